// Pairing changed lines: inside one run of deleted and inserted lines, decide which deleted line
// became which inserted line, so that each is shown beside its true counterpart and the panes'
// word highlight compares the right two lines, and leave lines no reader would call an edit of
// each other apart, as deleted and added.
//
// Lines are compared as a reader sees them: blanks, tabs and indentation do not count. Two lines
// are a pair when they share enough of their words (runs of letters, digits and underscores) and
// enough of their characters. Shared words are counted as a multiset, over the longer line's
// words; shared characters are the longest common subsequence of the two lines without blanks,
// twice its length over both lengths, in thousandths. The subsequence is taken after the common
// beginning and end of the two lines are set aside, and the middle is computed bit-parallel
// (Hyyro's algorithm: one bit per character of the first line, one add and a few logic operations
// per character of the second and 64 characters of the first), so two long lines that differ in a
// few characters cost little more than reading them. Among the monotone pairings (the k-th pair of
// a run comes after the (k-1)-th in both files) the one with the largest total character
// similarity is found by dynamic programming over the run's grid. A run too large for the grid, or
// one that would exceed the compare's similarity budget, is paired by position instead: the k-th
// deleted line with the k-th inserted one, when they are a pair.
#include <algorithm>

#include "support/scan/scanint.h"

namespace {

// Character similarity (thousandths) from which two lines may be shown side by side. Measured on
// 400 lines of the C++ library's headers: a line with one identifier replaced scores 890 in the
// median and below 500 in 5% of cases; two unrelated lines score 300 in the median and 500 or
// more in 3%.
constexpr int32_t PairSimilarityMinimum = 500;

// Share of the longer line's words (thousandths) that the other line must hold as well. Lines of
// prose share their small words ("the", "of", "or"), and the character test alone paired headings
// such as "GNU GENERAL PUBLIC LICENSE" with "TERMS AND CONDITIONS". Measured on the system's
// licence texts (GPL-2 to GPL-3, LGPL-2 to LGPL-3) and Python modules of successive versions:
// with 400 every pair shown reads as an edit, the least alike being lines such as "Version 2,
// June 1991" beside "Version 3, 29 June 2007", while the lines changed in all stay those of a
// histogram diff.
constexpr int32_t PairWordShareMinimum = 400;

// Largest grid ((deleted + 1) x (inserted + 1) cells) paired exactly: 320 KB of scores and steps,
// a run of 250 deleted and 250 inserted lines; beyond it lines are paired by position.
constexpr int32_t PairCellLimit = 65536;

// Work on similarities (characters of the second line times 64-character words of the first)
// allowed per byte of the two files, plus a floor for small files. Measured on a worst case, 63
// runs of 250 edited lines in two files of 16,000 lines: 4 per byte holds the whole process to
// 17 ms (16 would allow 33 ms), while the edited benchmark pair spends less than a tenth of it.
constexpr int64_t PairWorkPerByte = 4;
constexpr int64_t PairWorkFloor = 1 << 20;

// A key takes at most three bytes per character of its line (a Windows-1251 line in UTF-8).
constexpr int32_t MaxKeyBytes = 3 * SCAN_MAXLINE;
constexpr int32_t MaskWords = (MaxKeyBytes + 63) / 64;

enum : uint8_t { StepUp = 0, StepLeft = 1, StepPair = 2 };

// The loaded line: for each 64 characters and each character value, the bits of the positions
// where the value occurs (word-major, so that a line of up to 64 characters uses 2 KB).
struct LoadedLine {
    uint64_t mask[MaskWords][256];
    const unsigned char* key;
    int32_t length;
    int32_t words;
    const uint32_t* wordHash;
    int32_t wordCount;
};

// What pairing reads of one free line: its key without blanks, and the hashes of its words,
// sorted, so that two lines' shared words are counted by one merge.
struct PairLines {
    const char** bare;
    uint16_t* bareLength;
    uint32_t** wordHash;
    uint16_t* wordCount;
};

struct PairWork {
    LoadedLine loaded;      // all masks 0 when no line is loaded
    PairLines lines[2];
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

// Writes line's key without blanks and its sorted word hashes (FNV-1a) into the arenas.
void PrepareLine(const ScanSide& side, int32_t line, PairLines* out, char** bareArena, uint32_t** wordArena)
{
    const unsigned char* key = (const unsigned char*)side.key[line];
    int32_t length = side.keyLength[line];
    char* bare = *bareArena;
    uint32_t* words = *wordArena;
    int32_t used = 0, count = 0;
    uint32_t hash = 0;
    bool inWord = false;
    for (int32_t k = 0; k <= length; k++) {
        unsigned char c = k < length ? key[k] : ' ';
        bool wordByte = k < length && ScanIsWordByte(&side, c);
        if (wordByte)
            hash = ((inWord ? hash : 2166136261u) ^ c) * 16777619u;
        else if (inWord)
            words[count++] = hash;
        inWord = wordByte;
        if (k < length && c != ' ' && c != '\t')
            bare[used++] = (char)c;
    }
    bare[used] = 0;
    std::sort(words, words + count);
    out->bare[line] = bare;
    out->bareLength[line] = (uint16_t)used;
    out->wordHash[line] = words;
    out->wordCount[line] = (uint16_t)count;
    *bareArena += used + 1;
    *wordArena += count;
}

void LoadLine(LoadedLine* loaded, const PairLines& lines, int32_t line)
{
    loaded->key = (const unsigned char*)lines.bare[line];
    loaded->length = lines.bareLength[line];
    loaded->words = (loaded->length + 63) / 64;
    loaded->wordHash = lines.wordHash[line];
    loaded->wordCount = lines.wordCount[line];
    for (int32_t k = 0; k < loaded->length; k++)
        loaded->mask[k >> 6][loaded->key[k]] |= 1ull << (k & 63);
}

void UnloadLine(LoadedLine* loaded)
{
    for (int32_t k = 0; k < loaded->length; k++)
        loaded->mask[k >> 6][loaded->key[k]] = 0;
}

// True when the two lines share PairWordShareMinimum of the longer one's words (or both have none).
bool ShareWords(const uint32_t* a, int32_t na, const uint32_t* b, int32_t nb)
{
    int32_t longer = na > nb ? na : nb;
    if (longer == 0)
        return true;
    int32_t shared = 0;
    for (int32_t i = 0, j = 0; i < na && j < nb;) {
        if (a[i] == b[j])
            shared++, i++, j++;
        else if (a[i] < b[j])
            i++;
        else
            j++;
    }
    return 1000 * shared >= PairWordShareMinimum * longer;
}

// Bits [from, to) of the 64 positions of word w.
uint64_t RangeBits(int32_t w, int32_t from, int32_t to)
{
    int32_t lo = from - 64 * w, hi = to - 64 * w;
    uint64_t below = hi >= 64 ? ~0ull : (1ull << hi) - 1;
    uint64_t above = lo <= 0 ? ~0ull : ~((1ull << lo) - 1);
    return below & above;
}

// The longest common subsequence of the loaded line's characters [from, to) and key[0, length):
// the masks outside the range count as no match, and only the range's bits are counted.
int32_t CommonInRange(const LoadedLine& loaded, int32_t from, int32_t to, const unsigned char* key, int32_t length)
{
    int32_t w0 = from >> 6, w1 = (to + 63) >> 6;
    uint64_t range[MaskWords];
    uint64_t v[MaskWords];
    for (int32_t w = w0; w < w1; w++)
        range[w] = RangeBits(w, from, to), v[w] = ~0ull;
    for (int32_t k = 0; k < length; k++) {
        unsigned char c = key[k];
        uint64_t carry = 0;
        for (int32_t w = w0; w < w1; w++) {
            uint64_t mask = loaded.mask[w][c] & range[w];
            uint64_t u = v[w] & mask;
            uint64_t sum = v[w] + u;
            uint64_t carried = sum + carry;
            carry = (sum < v[w]) | (carried < sum);
            v[w] = carried | (v[w] & ~mask);
        }
    }
    int32_t common = 0;
    for (int32_t w = w0; w < w1; w++)
        common += CountBits(~v[w] & range[w]);
    return common;
}

// The character similarity of the loaded line and the given one, in thousandths; 0 when they are
// no pair.
int32_t SimilarityToLoaded(const LoadedLine& loaded, const PairLines& lines, int32_t line)
{
    const unsigned char* key = (const unsigned char*)lines.bare[line];
    int32_t length = lines.bareLength[line];
    int32_t total = loaded.length + length;
    int32_t shorter = loaded.length < length ? loaded.length : length;
    if (total == 0)
        return 1000;
    if (2000LL * shorter / total < PairSimilarityMinimum)
        return 0;
    if (!ShareWords(loaded.wordHash, loaded.wordCount, lines.wordHash[line], lines.wordCount[line]))
        return 0;
    int32_t head = 0, tail = 0;
    while (head < shorter && loaded.key[head] == key[head])
        head++;
    while (tail < shorter - head && loaded.key[loaded.length - 1 - tail] == key[length - 1 - tail])
        tail++;
    int32_t common = head + tail;
    if (head + tail < shorter)
        common += CommonInRange(loaded, head, loaded.length - tail, key + head, length - head - tail);
    int32_t similarity = (int32_t)(2000LL * common / total);
    return similarity >= PairSimilarityMinimum ? similarity : 0;
}

void PairByPosition(ScanContext* ctx, const ScanIndex* first, int32_t p, const ScanIndex* second, int32_t q,
                    ScanIndex* pairOf)
{
    PairWork* work = WorkOf(ctx);
    for (int32_t i = 0; i < p && i < q; i++) {
        LoadLine(&work->loaded, work->lines[0], first[i]);
        if (SimilarityToLoaded(work->loaded, work->lines[1], second[i]) > 0)
            pairOf[i] = (ScanIndex)i;
        UnloadLine(&work->loaded);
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
        LoadLine(&work->loaded, work->lines[0], first[i - 1]);
        for (int32_t j = 1; j <= q; j++) {
            int32_t cell = i * width + j;
            int32_t best = score[cell - width];
            uint8_t how = StepUp;
            if (score[cell - 1] > best)
                best = score[cell - 1], how = StepLeft;
            int32_t similarity = SimilarityToLoaded(work->loaded, work->lines[1], second[j - 1]);
            if (similarity > 0 && score[cell - width - 1] + similarity > best)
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

// Prepares every free line of side s (the only lines pairing reads), in arenas sized to them.
int16_t PrepareSide(ScanContext* ctx, int s)
{
    const ScanSide& side = ctx->side[s];
    PairLines& lines = WorkOf(ctx)->lines[s];
    size_t n = (size_t)side.lineCount + 1;
    lines.bare = (const char**)ScanAllocate(ctx, n, sizeof(const char*));
    lines.bareLength = (uint16_t*)ScanAllocate(ctx, n, sizeof(uint16_t));
    lines.wordHash = (uint32_t**)ScanAllocate(ctx, n, sizeof(uint32_t*));
    lines.wordCount = (uint16_t*)ScanAllocate(ctx, n, sizeof(uint16_t));
    size_t bytes = 1, words = 1;
    for (int32_t line = 0; line < side.lineCount; line++)
        if (side.state[line] == LineFree)
            bytes += side.keyLength[line] + 1u, words += side.keyLength[line] / 2u + 1u;
    char* bareArena = (char*)ScanAllocate(ctx, bytes, 1);
    uint32_t* wordArena = (uint32_t*)ScanAllocate(ctx, words, sizeof(uint32_t));
    if (!lines.bare || !lines.bareLength || !lines.wordHash || !lines.wordCount || !bareArena || !wordArena)
        return SCAN_ERR_MEMORY;
    for (int32_t line = 0; line < side.lineCount; line++)
        if (side.state[line] == LineFree)
            PrepareLine(side, line, &lines, &bareArena, &wordArena);
    return SCAN_OK;
}

}  // namespace

// Prepares the pairing of a compare: the free lines as pairing reads them, the line masks and the
// similarity budget.
int16_t ScanPairSetup(ScanContext* ctx)
{
    PairWork* work = (PairWork*)ScanAllocateZero(ctx, 1, sizeof(PairWork));
    if (!work)
        return SCAN_ERR_MEMORY;
    ctx->pairWork = work;
    ctx->pairBudget = PairWorkFloor + PairWorkPerByte * ((int64_t)ctx->side[0].size + ctx->side[1].size);
    int16_t result = PrepareSide(ctx, 0);
    return result == SCAN_OK ? PrepareSide(ctx, 1) : result;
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
    PairWork* work = WorkOf(ctx);
    int64_t wordsFirst = 0, lengthSecond = 0;
    for (int32_t i = 0; i < p; i++)
        wordsFirst += (work->lines[0].bareLength[first[i]] + 63) / 64;
    for (int32_t j = 0; j < q; j++)
        lengthSecond += work->lines[1].bareLength[second[j]];
    int64_t gridWork = wordsFirst * lengthSecond;
    int64_t cells = (int64_t)(p + 1) * (q + 1);
    if (cells > PairCellLimit || gridWork > ctx->pairBudget) {
        PairByPosition(ctx, first, p, second, q, pairOf);
        return SCAN_OK;
    }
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
