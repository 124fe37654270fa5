// Alignment by anchors: the lines that occur exactly once in each file say most about how the two
// files correspond, so they are placed first and everything else is fitted between them.
//
// For a range of lines of each file: strip the common head and tail; link every line that is
// unique in both ranges with its twin and grow each link over equal neighbours into a block; keep
// in place the chain of blocks that appear in the same order in both files and weigh the most lines
// (a longest increasing subsequence weighted by block length, found with a prefix-maximum tree in
// O(k log n)). Between chains of equal lines the reader's choice decides: the block kept in place
// is the one that keeps its neighbours, the one with more lines around it in both files that stayed
// (equal lines, or lines changed in place), and
// on a full tie (two blocks that changed places) the later one of the first file stays, so that
// the earlier one reads as moved down past it, as a diff read from the top shows it. A block off
// that chain was moved: it is marked as moved when it carries real
// content, and otherwise its lines stay free for the gaps. Each gap between two kept blocks is
// aligned the same way, because lines that repeat across the files are often unique within one
// gap. A range with no unique lines, or one nested deeper than AnchorDepthLimit, goes to the
// bounded Myers diff. Ranges of one depth are disjoint, so each depth costs linear time.
#include "support/scan/scanint.h"

namespace {

// Nesting depth after which a gap goes straight to Myers. Each depth costs one pass over the lines
// still unaligned, so this bounds the anchoring to 32 passes; the benchmark pairs and two unrelated
// library headers compared with each other nest 3 deep at most.
constexpr int AnchorDepthLimit = 32;

// Lines looked at on each side of a block to weigh the context it keeps: enough to tell which of
// two blocks kept its neighbours, and it bounds the work on files of one repeated line.
constexpr int32_t ContextLimit = 16;

void CountClasses(ScanContext* ctx, const ScanIndex* a, int32_t na, const ScanIndex* b, int32_t nb)
{
    const ScanIndex* clsA = ctx->side[0].cls;
    const ScanIndex* clsB = ctx->side[1].cls;
    for (int32_t u = 0; u < na; u++) {
        ScanCountOne(&ctx->classes[clsA[a[u]]], 0);
    }
    for (int32_t v = 0; v < nb; v++) {
        ScanClassCount& count = ctx->classes[clsB[b[v]]];
        ScanCountOne(&count, 1);
        count.pos = (int16_t)v;
    }
}

void ClearClasses(ScanContext* ctx, const ScanIndex* a, int32_t na, const ScanIndex* b, int32_t nb)
{
    for (int32_t u = 0; u < na; u++)
        ctx->classes[ctx->side[0].cls[a[u]]] = ScanClassCount{};
    for (int32_t v = 0; v < nb; v++)
        ctx->classes[ctx->side[1].cls[b[v]]] = ScanClassCount{};
}

// True when two lines at the same distance from a block in each file show that the block kept
// its neighbours there: they are equal, or both were changed in place (each occurs only in its
// own list). The class counts of the lists must be in place.
bool StayedAround(const ScanContext* ctx, int32_t first, int32_t second)
{
    int32_t clsA = ctx->side[0].cls[first], clsB = ctx->side[1].cls[second];
    return clsA == clsB || (ctx->classes[clsA].count[1] == 0 && ctx->classes[clsB].count[0] == 0);
}

// Links the lines unique in both lists and grows each link over equal unclaimed neighbours; the
// blocks go on the block stack in the order of the first list. Returns how many were pushed.
int32_t FindBlocks(ScanContext* ctx, const ScanIndex* a, int32_t na, const ScanIndex* b, int32_t nb)
{
    const ScanIndex* clsA = ctx->side[0].cls;
    const ScanIndex* clsB = ctx->side[1].cls;
    uint8_t* markA = ctx->side[0].mark;
    uint8_t* markB = ctx->side[1].mark;
    int32_t first = ctx->blockTop;
    CountClasses(ctx, a, na, b, nb);
    for (int32_t u = 0; u < na; u++) {
        const ScanClassCount& count = ctx->classes[clsA[a[u]]];
        if (count.count[0] != 1 || count.count[1] != 1 || markA[a[u]])
            continue;
        int32_t v = count.pos;
        int32_t s = u, t = v;
        while (s > 0 && t > 0 && !markA[a[s - 1]] && !markB[b[t - 1]] && clsA[a[s - 1]] == clsB[b[t - 1]]) {
            s--;
            t--;
        }
        int32_t e = u + 1, f = v + 1;
        while (e < na && f < nb && !markA[a[e]] && !markB[b[f]] && clsA[a[e]] == clsB[b[f]]) {
            e++;
            f++;
        }
        for (int32_t k = 0; k < e - s; k++) {
            markA[a[s + k]] = 1;
            markB[b[t + k]] = 1;
        }
        int32_t context = 0;
        while (context < ContextLimit && s - context > 0 && t - context > 0 &&
               StayedAround(ctx, a[s - context - 1], b[t - context - 1]))
            context++;
        for (int32_t k = 0; k < ContextLimit && e + k < na && f + k < nb && StayedAround(ctx, a[e + k], b[f + k]); k++)
            context++;
        // Lines weigh first; the context only decides between chains of equal lines.
        int64_t weight = ((int64_t)(e - s) << 32) + context;
        ctx->blocks[ctx->blockTop++] = ScanBlock{s, t, e - s, -1, 0, weight, 0};
    }
    ClearClasses(ctx, a, na, b, nb);
    return ctx->blockTop - first;
}

// Marks as kept the in-order chain of the blocks [first, first + count) with the most lines. The
// tree holds, for each end position in the second list, the block (+ 1; 0 for none) whose chain
// weighs most; blocks come sorted by the first list, so a prefix query finds the best chain a
// block can extend.
void KeepHeaviestChain(ScanContext* ctx, int32_t first, int32_t count, int32_t nb)
{
    ScanBlock* blocks = ctx->blocks;
    int32_t* tree = ctx->chainTree;
    int32_t heaviest = -1;
    for (int32_t k = first; k < first + count; k++) {
        ScanBlock& block = blocks[k];
        int32_t prev = -1;
        for (int32_t i = block.v; i > 0; i -= i & -i)
            if (tree[i] > 0 && (prev < 0 || blocks[tree[i] - 1].best > blocks[prev].best ||
                                (blocks[tree[i] - 1].best == blocks[prev].best && tree[i] - 1 > prev)))
                prev = tree[i] - 1;     // the later block on a tie
        block.prev = prev;
        block.best = block.weight + (prev >= 0 ? blocks[prev].best : 0);
        for (int32_t i = block.v + block.len; i <= nb; i += i & -i)
            if (tree[i] == 0 || block.best >= blocks[tree[i] - 1].best)
                tree[i] = k + 1;
        if (heaviest < 0 || block.best >= blocks[heaviest].best)     // the later on a tie
            heaviest = k;
    }
    for (int32_t k = heaviest; k >= 0; k = blocks[k].prev)
        blocks[k].kept = 1;
    for (int32_t k = first; k < first + count; k++)
        for (int32_t i = blocks[k].v + blocks[k].len; i <= nb; i += i & -i)
            tree[i] = 0;
}

// Matches the kept blocks in place and the others as moved when they carry content; frees the
// claim marks of all of them.
void PlaceBlocks(ScanContext* ctx, const ScanIndex* a, const ScanIndex* b, int32_t first, int32_t count)
{
    for (int32_t k = first; k < first + count; k++) {
        const ScanBlock& block = ctx->blocks[k];
        int32_t letters = 0;
        for (int32_t s = 0; s < block.len && !block.kept && letters < ScanMovedContentMinimum; s++)
            letters += ScanContentOf(&ctx->side[0], a[block.u + s]);
        bool moved = !block.kept && letters >= ScanMovedContentMinimum;
        for (int32_t s = 0; s < block.len; s++) {
            int32_t line1 = a[block.u + s], line2 = b[block.v + s];
            ctx->side[0].mark[line1] = 0;
            ctx->side[1].mark[line2] = 0;
            if (block.kept || moved)
                ScanMatch(ctx, line1, line2, block.kept ? LineSame : LineMoved);
        }
    }
}

// Drops the lines already matched (moved ones, in a gap) from list[0..count); returns the new count.
int32_t DropMatched(const ScanSide* side, ScanIndex* list, int32_t count)
{
    int32_t kept = 0;
    for (int32_t k = 0; k < count; k++)
        if (side->state[list[k]] == LineFree)
            list[kept++] = list[k];
    return kept;
}

void AlignLists(ScanContext* ctx, ScanIndex* a, int32_t na, ScanIndex* b, int32_t nb, int depth)
{
    const ScanIndex* clsA = ctx->side[0].cls;
    const ScanIndex* clsB = ctx->side[1].cls;
    // The common head and tail, less the lines of little content next to the middle (see
    // TrimCommon in number.cpp).
    int32_t head = 0, tail = 0;
    while (head < na && head < nb && clsA[a[head]] == clsB[b[head]])
        head++;
    while (tail < na - head && tail < nb - head && clsA[a[na - 1 - tail]] == clsB[b[nb - 1 - tail]])
        tail++;
    if (head < na && head < nb) {
        while (head > 0 && !ScanIsSubstantial(&ctx->side[0], a[head - 1]))
            head--;
        while (tail > 0 && !ScanIsSubstantial(&ctx->side[0], a[na - tail]))
            tail--;
    }
    for (int32_t k = 0; k < head; k++)
        ScanMatch(ctx, a[k], b[k], LineSame);
    for (int32_t k = 1; k <= tail; k++)
        ScanMatch(ctx, a[na - k], b[nb - k], LineSame);
    a += head, b += head, na -= head + tail, nb -= head + tail;
    if (na == 0 || nb == 0)
        return;
    int32_t first = ctx->blockTop;
    int32_t count = depth < AnchorDepthLimit ? FindBlocks(ctx, a, na, b, nb) : 0;
    if (count == 0) {
        ScanMyers(ctx, a, na, b, nb);
        return;
    }
    KeepHeaviestChain(ctx, first, count, nb);
    PlaceBlocks(ctx, a, b, first, count);
    // Only the kept blocks stay on the stack while the gaps are aligned: their lines are out of
    // every gap, so the stack never holds more blocks than the first file has lines.
    int32_t kept = 0;
    for (int32_t k = first; k < first + count; k++)
        if (ctx->blocks[k].kept)
            ctx->blocks[first + kept++] = ctx->blocks[k];
    count = kept;
    ctx->blockTop = first + count;
    int32_t u = 0, v = 0;
    for (int32_t k = first; k <= first + count; k++) {
        bool end = k == first + count;
        int32_t nextU = end ? na : ctx->blocks[k].u;
        int32_t nextV = end ? nb : ctx->blocks[k].v;
        int32_t gapA = DropMatched(&ctx->side[0], a + u, nextU - u);
        int32_t gapB = DropMatched(&ctx->side[1], b + v, nextV - v);
        AlignLists(ctx, a + u, gapA, b + v, gapB, depth + 1);
        if (!end) {
            u = nextU + ctx->blocks[k].len;
            v = nextV + ctx->blocks[k].len;
        }
    }
    ctx->blockTop = first;
}

}  // namespace

void ScanMatch(ScanContext* ctx, int32_t first, int32_t second, uint8_t state)
{
    ctx->side[0].state[first] = state;
    ctx->side[0].partner[first] = (ScanIndex)second;
    ctx->side[1].state[second] = state;
    ctx->side[1].partner[second] = (ScanIndex)first;
}

// Aligns the whole files: every line ends LineSame, LineMoved or LineFree.
int16_t ScanAlign(ScanContext* ctx)
{
    int32_t n1 = ctx->side[0].lineCount, n2 = ctx->side[1].lineCount;
    ctx->blocks = (ScanBlock*)ScanAllocate(ctx, (size_t)n1 + 1, sizeof(ScanBlock));
    // The tree spans positions of the second file's middle list only; the common head and tail
    // are matched already.
    ctx->chainTree = (int32_t*)ScanAllocateZero(ctx, (size_t)(n2 - ctx->head - ctx->tail) + 2, sizeof(int32_t));
    // Every diagonal of a box of the Myers step, with two more at each end (myers.cpp).
    ctx->forward = (int32_t*)ScanAllocate(ctx, (size_t)n1 + n2 + 7, sizeof(int32_t));
    ctx->backward = (int32_t*)ScanAllocate(ctx, (size_t)n1 + n2 + 7, sizeof(int32_t));
    if (!ctx->blocks || !ctx->chainTree || !ctx->forward || !ctx->backward)
        return SCAN_ERR_MEMORY;
    int32_t middle1 = n1 - ctx->head - ctx->tail, middle2 = n2 - ctx->head - ctx->tail;
    for (int32_t k = 0; k < middle1; k++)
        ctx->side[0].list[k] = (ScanIndex)(ctx->head + k);
    for (int32_t k = 0; k < middle2; k++)
        ctx->side[1].list[k] = (ScanIndex)(ctx->head + k);
    AlignLists(ctx, ctx->side[0].list, middle1, ctx->side[1].list, middle2, 0);
    return SCAN_OK;
}
