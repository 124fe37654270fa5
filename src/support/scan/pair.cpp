// Pairing changed lines: inside one run of deleted and inserted lines, decide which deleted line
// became which inserted line, so that each is shown beside its true counterpart and the panes'
// word highlight compares the right two lines.
//
// Two lines are as alike as the longest common subsequence of their keys' characters: twice its
// length over both lengths, in thousandths. It is computed bit-parallel (Hyyro's algorithm: one
// bit per character of the first line, one add and a few logic operations per character of the
// second and 64 characters of the first), so comparing two lines costs about as much as reading
// them. A pair below PairSimilarityMinimum is no pair. Among the monotone pairings (the k-th pair
// of a run comes after the (k-1)-th in both files) the one with the largest total similarity is
// found by dynamic programming over the run's grid. A run too large for the grid, or one that
// would exceed the compare's similarity budget, is paired by position instead: the k-th deleted
// line with the k-th inserted one, when alike.
#include "support/scan/scanint.h"

namespace {

// Similarity (thousandths) from which two lines are shown side by side. Measured on 400 lines of
// the C++ library's headers: a line with one identifier replaced scores 890 in the median and
// below 500 in 5% of cases; two unrelated lines score 300 in the median and 500 or more in 3%.
constexpr int32_t PairSimilarityMinimum = 500;

// Largest grid ((deleted + 1) x (inserted + 1) cells) paired exactly: 320 KB of scores and steps,
// a run of 250 deleted and 250 inserted lines; beyond it lines are paired by position.
constexpr int32_t PairCellLimit = 65536;

// Work on similarities (characters of the second line times 64-character words of the first)
// allowed per byte of the two files, plus a floor for small files. Measured on a worst case, 63
// runs of 250 edited lines in two files of 16,000 lines: 4 per byte holds the whole process to
// 17 ms (16 would allow 33 ms), while the edited benchmark pair spends less than a tenth of it.
constexpr int64_t PairWorkPerByte = 4;
constexpr int64_t PairWorkFloor = 1 << 20;

constexpr int32_t MaskWords = (SCAN_MAXLINE + 63) / 64;

enum : uint8_t { StepUp = 0, StepLeft = 1, StepPair = 2 };

// The loaded line: for each 64 characters and each character value, the bits of the positions
// where the value occurs (word-major, so that a line of up to 64 characters uses 2 KB).
struct LoadedLine {
    uint64_t mask[MaskWords][256];
    const unsigned char* key;
    int32_t length;
    int32_t words;
};

struct PairWork {
    LoadedLine loaded;      // all masks 0 when no line is loaded
    int32_t* score;
    uint8_t* step;
};

// Set bits of a word, by halves; the run-time library's routine is a call per word on processors
// without a population count instruction.
int32_t CountBits(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (int32_t)((x * 0x0101010101010101ull) >> 56);
}

PairWork* WorkOf(ScanContext* ctx)
{
    return (PairWork*)ctx->pairWork;
}

void LoadLine(LoadedLine* loaded, const ScanSide& side, int32_t line)
{
    loaded->key = (const unsigned char*)side.key[line];
    loaded->length = side.keyLength[line];
    loaded->words = (loaded->length + 63) / 64;
    for (int32_t k = 0; k < loaded->length; k++)
        loaded->mask[k >> 6][loaded->key[k]] |= 1ull << (k & 63);
}

void UnloadLine(LoadedLine* loaded)
{
    for (int32_t k = 0; k < loaded->length; k++)
        loaded->mask[k >> 6][loaded->key[k]] = 0;
}

// The similarity of the loaded line and the given one, in thousandths.
int32_t SimilarityToLoaded(const LoadedLine& loaded, const ScanSide& side, int32_t line)
{
    const unsigned char* key = (const unsigned char*)side.key[line];
    int32_t length = side.keyLength[line];
    int32_t total = loaded.length + length;
    int32_t shorter = loaded.length < length ? loaded.length : length;
    if (total == 0)
        return 1000;
    if (2000LL * shorter / total < PairSimilarityMinimum)
        return 0;
    // V has a 0 bit for each character of the loaded line used by the common subsequence so far.
    if (loaded.words <= 1) {
        uint64_t v1 = ~0ull;
        for (int32_t k = 0; k < length; k++) {
            uint64_t u = v1 & loaded.mask[0][key[k]];
            v1 = (v1 + u) | (v1 - u);
        }
        uint64_t used = loaded.length == 64 ? ~v1 : ~v1 & ((1ull << loaded.length) - 1);
        return (int32_t)(2000LL * CountBits(used) / total);
    }
    uint64_t v[MaskWords];
    for (int32_t w = 0; w < loaded.words; w++)
        v[w] = ~0ull;
    for (int32_t k = 0; k < length; k++) {
        unsigned char c = key[k];
        uint64_t carry = 0;
        for (int32_t w = 0; w < loaded.words; w++) {
            uint64_t mask = loaded.mask[w][c];
            uint64_t u = v[w] & mask;
            uint64_t sum = v[w] + u;
            uint64_t carried = sum + carry;
            carry = (sum < v[w]) | (carried < sum);
            v[w] = carried | (v[w] & ~mask);
        }
    }
    int32_t common = 0;
    for (int32_t w = 0; w < loaded.words; w++) {
        int32_t bits = w + 1 < loaded.words || loaded.length % 64 == 0 ? 64 : loaded.length % 64;
        uint64_t used = bits == 64 ? ~v[w] : ~v[w] & ((1ull << bits) - 1);
        common += CountBits(used);
    }
    return (int32_t)(2000LL * common / total);
}

void PairByPosition(ScanContext* ctx, const ScanIndex* first, int32_t p, const ScanIndex* second, int32_t q,
                    ScanIndex* pairOf)
{
    LoadedLine* loaded = &WorkOf(ctx)->loaded;
    for (int32_t i = 0; i < p && i < q; i++) {
        LoadLine(loaded, ctx->side[0], first[i]);
        if (SimilarityToLoaded(*loaded, ctx->side[1], second[i]) >= PairSimilarityMinimum)
            pairOf[i] = (ScanIndex)i;
        UnloadLine(loaded);
    }
}

void PairByGrid(ScanContext* ctx, const ScanIndex* first, int32_t p, const ScanIndex* second, int32_t q, ScanIndex* pairOf)
{
    PairWork* work = WorkOf(ctx);
    int32_t width = q + 1;
    int32_t* score = work->score;
    uint8_t* step = work->step;
    for (int32_t j = 0; j <= q; j++)
        score[j] = 0, step[j] = StepLeft;
    for (int32_t i = 1; i <= p; i++) {
        score[i * width] = 0, step[i * width] = StepUp;
        LoadLine(&work->loaded, ctx->side[0], first[i - 1]);
        for (int32_t j = 1; j <= q; j++) {
            int32_t cell = i * width + j;
            int32_t best = score[cell - width];
            uint8_t how = StepUp;
            if (score[cell - 1] > best)
                best = score[cell - 1], how = StepLeft;
            int32_t similarity = SimilarityToLoaded(work->loaded, ctx->side[1], second[j - 1]);
            if (similarity >= PairSimilarityMinimum && score[cell - width - 1] + similarity > best)
                best = score[cell - width - 1] + similarity, how = StepPair;
            score[cell] = best, step[cell] = how;
        }
        UnloadLine(&work->loaded);
    }
    for (int32_t i = p, j = q; i > 0 && j > 0;) {
        uint8_t how = step[i * width + j];
        if (how == StepPair)
            pairOf[--i] = (ScanIndex)--j;
        else if (how == StepUp)
            i--;
        else
            j--;
    }
}

}  // namespace

// Prepares the pairing of a compare: the line masks and the similarity budget.
int16_t ScanPairSetup(ScanContext* ctx)
{
    PairWork* work = (PairWork*)ScanAllocateZero(ctx, 1, sizeof(PairWork));
    if (!work)
        return SCAN_ERR_MEMORY;
    ctx->pairWork = work;
    ctx->pairBudget = PairWorkFloor + PairWorkPerByte * ((int64_t)ctx->side[0].size + ctx->side[1].size);
    return SCAN_OK;
}

// Pairs the free lines first[0..p) with second[0..q) of one run: pairOf[i] is the index in
// second of first[i]'s counterpart, or -1.
int16_t ScanPairRun(ScanContext* ctx, const ScanIndex* first, int32_t p, const ScanIndex* second, int32_t q,
                    ScanIndex* pairOf)
{
    for (int32_t i = 0; i < p; i++)
        pairOf[i] = -1;
    if (p == 0 || q == 0)
        return SCAN_OK;
    int64_t wordsFirst = 0, lengthSecond = 0;
    for (int32_t i = 0; i < p; i++)
        wordsFirst += (ctx->side[0].keyLength[first[i]] + 63) / 64;
    for (int32_t j = 0; j < q; j++)
        lengthSecond += ctx->side[1].keyLength[second[j]];
    int64_t gridWork = wordsFirst * lengthSecond;
    int64_t cells = (int64_t)(p + 1) * (q + 1);
    if (cells > PairCellLimit || gridWork > ctx->pairBudget) {
        PairByPosition(ctx, first, p, second, q, pairOf);
        return SCAN_OK;
    }
    PairWork* work = WorkOf(ctx);
    if (!work->score) {
        work->score = (int32_t*)ScanAllocate(ctx, PairCellLimit, sizeof(int32_t));
        work->step = (uint8_t*)ScanAllocate(ctx, PairCellLimit, 1);
        if (!work->score || !work->step)
            return SCAN_ERR_MEMORY;
    }
    ctx->pairBudget -= gridWork;
    PairByGrid(ctx, first, p, second, q, pairOf);
    return SCAN_OK;
}
