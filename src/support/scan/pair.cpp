// Pairing changed lines: inside one run of deleted and inserted lines, decide which deleted line
// became which inserted line, so that each is shown beside its true counterpart and the panes'
// word highlight compares the right two lines.
//
// Two lines are as alike as the character pairs of their keys (with the line's start and end as
// characters of their own) that they share: twice the shared pairs over all pairs, the Dice
// coefficient of the two multisets, in thousandths. A pair below PairSimilarityMinimum is no
// pair. Among the monotone pairings (the k-th pair of a run comes after the (k-1)-th in both
// files) the one with the largest total similarity is found by dynamic programming over the run's
// grid. A run too large for the grid, or one that would exceed the compare's similarity budget,
// is paired by position instead: the k-th deleted line with the k-th inserted one, when alike.
#include <algorithm>

#include "support/scan/scanint.h"

namespace {

// Similarity (thousandths) from which two lines are shown side by side. Measured on C++ and INI
// sources: a line and its copy with one word changed score 650 and more; two unrelated lines of
// the same file score below 300 in nine cases out of ten; 500 keeps the first and drops the second.
constexpr int32_t PairSimilarityMinimum = 500;

// Largest grid ((deleted + 1) x (inserted + 1) cells) paired exactly: 256 KB of scores, a run of
// 250 deleted and 250 inserted lines; beyond it lines are paired by position.
constexpr int32_t PairCellLimit = 65536;

// Work on similarities (character pairs merged) allowed per byte of the two files, plus a floor
// for small files: a few milliseconds at worst, while ordinary edits use a small part of it.
constexpr int64_t PairWorkPerByte = 16;
constexpr int64_t PairWorkFloor = 1 << 20;

enum : uint8_t { StepUp = 0, StepLeft = 1, StepPair = 2 };

struct PairWork {
    uint16_t* gramArena[2];
    int32_t* score;
    uint8_t* step;
};

PairWork* WorkOf(ScanContext* ctx)
{
    return (PairWork*)ctx->pairWork;
}

// Writes the sorted character pairs of a line's key to out and returns how many there are.
int32_t MakeGrams(const ScanSide& side, int32_t line, uint16_t* out)
{
    const unsigned char* key = (const unsigned char*)side.key[line];
    int32_t length = side.keyLength[line];
    unsigned previous = 0;
    for (int32_t k = 0; k < length; k++) {
        out[k] = (uint16_t)(previous << 8 | key[k]);
        previous = key[k];
    }
    out[length] = (uint16_t)(previous << 8);
    std::sort(out, out + length + 1);
    return length + 1;
}

int32_t Similarity(const ScanGrams& a, const ScanGrams& b)
{
    int32_t i = 0, j = 0, shared = 0;
    while (i < a.count && j < b.count) {
        if (a.code[i] < b.code[j])
            i++;
        else if (a.code[i] > b.code[j])
            j++;
        else
            shared++, i++, j++;
    }
    return (int32_t)(2000LL * shared / (a.count + b.count));
}

// Fills grams[0..count) for the lines of one side of a run; returns the pairs made (work spent).
int64_t GramsOfRun(ScanContext* ctx, int s, const int32_t* lines, int32_t count, ScanGrams* grams)
{
    uint16_t* out = WorkOf(ctx)->gramArena[s];
    int64_t total = 0;
    for (int32_t k = 0; k < count; k++) {
        grams[k].code = out;
        grams[k].count = MakeGrams(ctx->side[s], lines[k], out);
        out += grams[k].count;
        total += grams[k].count;
    }
    return total;
}

void PairByPosition(const ScanGrams* first, int32_t p, const ScanGrams* second, int32_t q, int32_t* pairOf)
{
    for (int32_t i = 0; i < p && i < q; i++)
        if (Similarity(first[i], second[i]) >= PairSimilarityMinimum)
            pairOf[i] = i;
}

void PairByGrid(PairWork* work, const ScanGrams* first, int32_t p, const ScanGrams* second, int32_t q, int32_t* pairOf)
{
    int32_t width = q + 1;
    int32_t* score = work->score;
    uint8_t* step = work->step;
    for (int32_t j = 0; j <= q; j++)
        score[j] = 0, step[j] = StepLeft;
    for (int32_t i = 1; i <= p; i++) {
        score[i * width] = 0, step[i * width] = StepUp;
        for (int32_t j = 1; j <= q; j++) {
            int32_t cell = i * width + j;
            int32_t best = score[cell - width];
            uint8_t how = StepUp;
            if (score[cell - 1] > best)
                best = score[cell - 1], how = StepLeft;
            int32_t similarity = Similarity(first[i - 1], second[j - 1]);
            if (similarity >= PairSimilarityMinimum && score[cell - width - 1] + similarity > best)
                best = score[cell - width - 1] + similarity, how = StepPair;
            score[cell] = best, step[cell] = how;
        }
    }
    for (int32_t i = p, j = q; i > 0 && j > 0;) {
        uint8_t how = step[i * width + j];
        if (how == StepPair)
            pairOf[--i] = --j;
        else if (how == StepUp)
            i--;
        else
            j--;
    }
}

}  // namespace

// Prepares the pairing of a compare: the character-pair arenas and the similarity budget.
int16_t ScanPairSetup(ScanContext* ctx)
{
    PairWork* work = (PairWork*)ScanAllocate(ctx, 1, sizeof(PairWork));
    if (!work)
        return SCAN_ERR_MEMORY;
    for (int s = 0; s < 2; s++) {
        const ScanSide& side = ctx->side[s];
        work->gramArena[s] = (uint16_t*)ScanAllocate(ctx, (size_t)side.size + side.lineCount + 1, sizeof(uint16_t));
        if (!work->gramArena[s])
            return SCAN_ERR_MEMORY;
    }
    ctx->pairWork = work;
    ctx->pairBudget = PairWorkFloor + PairWorkPerByte * ((int64_t)ctx->side[0].size + ctx->side[1].size);
    return SCAN_OK;
}

// Pairs the free lines first[0..p) with second[0..q) of one run: pairOf[i] is the index in
// second of first[i]'s counterpart, or -1. grams has room for p + q entries.
int16_t ScanPairRun(ScanContext* ctx, const int32_t* first, int32_t p, const int32_t* second, int32_t q,
                    int32_t* pairOf, ScanGrams* grams)
{
    for (int32_t i = 0; i < p; i++)
        pairOf[i] = -1;
    if (p == 0 || q == 0)
        return SCAN_OK;
    int64_t gramsFirst = GramsOfRun(ctx, 0, first, p, grams);
    int64_t gramsSecond = GramsOfRun(ctx, 1, second, q, grams + p);
    int64_t gridWork = gramsFirst * q + gramsSecond * p;
    int64_t cells = (int64_t)(p + 1) * (q + 1);
    PairWork* work = WorkOf(ctx);
    if (cells > PairCellLimit || gridWork > ctx->pairBudget) {
        PairByPosition(grams, p, grams + p, q, pairOf);
        return SCAN_OK;
    }
    if (!work->score) {
        work->score = (int32_t*)ScanAllocate(ctx, PairCellLimit, sizeof(int32_t));
        work->step = (uint8_t*)ScanAllocate(ctx, PairCellLimit, 1);
        if (!work->score || !work->step)
            return SCAN_ERR_MEMORY;
    }
    ctx->pairBudget -= gridWork;
    PairByGrid(work, grams, p, grams + p, q, pairOf);
    return SCAN_OK;
}
