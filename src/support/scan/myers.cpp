// Myers' O(ND) difference in linear space, bounded by cost: the alignment of a gap that has no
// unique lines to anchor it.
//
// Lines whose class does not occur in the other list can match nothing; they are dropped first,
// which often leaves little to do. The rest is split at a "middle snake" found by searching from
// both corners at once (Myers 1986, section 4b): each pass of the search costs one more edit, and
// the first point where the two searches meet lies on a shortest edit script. Each half is then
// solved the same way. The search is bounded by cost, not by a clock: when MyersCostLimit edits
// from either corner have not met, the box is cut at the points that got furthest, which keeps
// the work per split quadratic in the limit instead of in the file and makes a pathological input
// (thousands of lines from a handful of distinct ones) come out as a slightly longer edit script.
#include <cstdint>

#include "support/scan/scanint.h"

namespace {

// Edits searched from each corner before a box is cut at the furthest points. Measured on the
// worst pair of the benchmarks (two 16,000-line files drawn from the same eight lines), whole
// process: 48 keeps 95% of the matches of the unbounded search and takes 14 ms, where the unbounded
// search takes half a second (32: 93% in 12 ms; 96: 96% in 23 ms). Gaps between anchors in real
// files need far fewer edits and are solved exactly.
constexpr int32_t MyersCostLimit = 48;

constexpr int32_t Unreached = INT32_MAX;

// A split of a box: a snake on a shortest path; or, when the searches did not meet, the furthest
// points of the two searches (x, y from the start, endX, endY from the end, with len 0 and cut set;
// the box between them is what remains unsolved).
struct Snake {
    int32_t x;
    int32_t y;
    int32_t len;
    bool cut;
    int32_t endX;
    int32_t endY;
};

struct Box {
    const ScanIndex* x;   // classes of the first list
    const ScanIndex* y;   // classes of the second list
    int32_t n;          // entries of x
    int32_t m;          // entries of y
};

// Splits a box whose first and last entries differ: returns a snake on a shortest path when the
// two searches meet within MyersCostLimit edits, else an empty snake at the furthest point. The
// entries just outside the box hold classes that match nothing (SplitBox), so that a snake stops
// at the box's edges without a test of where it is.
Snake SplitWithin(ScanContext* ctx, const Box& box)
{
    const ScanIndex* x = box.x;
    const ScanIndex* y = box.y;
    const int32_t n = box.n, m = box.m;
    int32_t* fw = ctx->forward + m + 3;     // furthest x reached on diagonal k = x - y
    int32_t* bw = ctx->backward + m + 3;    // smallest x reached backwards on diagonal k
    const int32_t delta = n - m;
    const bool odd = delta & 1;
    fw[0] = 0;
    bw[delta] = n;
    int32_t fLo = 0, fHi = 0, bLo = delta, bHi = delta;
    for (int32_t d = 1; d <= MyersCostLimit; d++) {
        int32_t lo = -d > -m ? -d : -m, hi = d < n ? d : n;
        if ((lo + d) & 1)
            lo++;
        if ((hi + d) & 1)
            hi--;
        // The diagonals next to this step's lie within the last step's but for one at each end,
        // which reads as unreached, so that the loop needs no test of where a diagonal lies.
        fw[fLo - 2] = fw[fHi + 2] = -1;
        for (int32_t k = lo; k <= hi; k += 2) {
            int32_t right = fw[k - 1] >= 0 && fw[k - 1] < n ? fw[k - 1] + 1 : -1;
            int32_t down = fw[k + 1] >= 0 && fw[k + 1] - (k + 1) < m ? fw[k + 1] : -1;
            int32_t px = right > down ? right : down;
            if (px < 0) {
                fw[k] = -1;
                continue;
            }
            int32_t ex = px;
            while (x[ex] == y[ex - k])
                ex++;
            fw[k] = ex;
            // The range in one unsigned comparison; an unreached diagonal never passes bw[k] <= ex.
            if (odd && (uint32_t)(k - bLo) <= (uint32_t)(bHi - bLo) && bw[k] <= ex)
                return Snake{px, px - k, ex - px, false, 0, 0};
        }
        fLo = lo, fHi = hi;
        lo = delta - d > -m ? delta - d : -m, hi = delta + d < n ? delta + d : n;
        if ((lo - delta + d) & 1)
            lo++;
        if ((hi - delta + d) & 1)
            hi--;
        bw[bLo - 2] = bw[bHi + 2] = Unreached;
        for (int32_t k = lo; k <= hi; k += 2) {
            int32_t left = bw[k + 1] != Unreached && bw[k + 1] > 0 ? bw[k + 1] - 1 : Unreached;
            int32_t up = bw[k - 1] != Unreached && bw[k - 1] - (k - 1) > 0 ? bw[k - 1] : Unreached;
            int32_t px = left < up ? left : up;
            if (px == Unreached) {
                bw[k] = Unreached;
                continue;
            }
            int32_t sx = px;
            while (x[sx - 1] == y[sx - 1 - k])
                sx--;
            bw[k] = sx;
            if (!odd && (uint32_t)(k - fLo) <= (uint32_t)(fHi - fLo) && fw[k] >= sx)   // >= 0: reached
                return Snake{sx, sx - k, px - sx, false, 0, 0};
        }
        bLo = lo, bHi = hi;
    }
    // No meeting within the limit: cut at the points where each search got furthest towards the
    // other corner. Both cuts are used, so each round of MyersCostLimit edits settles the ends of
    // the box from both sides.
    Snake cut{-1, -1, 0, true, -1, -1};
    int32_t best = -1;
    for (int32_t k = fLo; k <= fHi; k += 2)
        if (fw[k] >= 0 && 2 * fw[k] - k > best)
            best = 2 * fw[k] - k, cut.x = fw[k], cut.y = fw[k] - k;
    best = -1;
    for (int32_t k = bLo; k <= bHi; k += 2)
        if (bw[k] != Unreached && n + m - (2 * bw[k] - k) > best)
            best = n + m - (2 * bw[k] - k), cut.endX = bw[k], cut.endY = bw[k] - k;
    if (cut.endX < cut.x || cut.endY < cut.y)   // the two cuts cross: keep the forward one alone
        cut.endX = cut.x, cut.endY = cut.y;
    return cut;
}

// Classes that stand just outside the boxes while they are split: they match no class and not
// each other.
constexpr ScanIndex OutsideFirst = -2, OutsideSecond = -3;

// SplitWithin, the entries on both sides of the box (the compact lists have room before their
// first entry and after their last) holding the classes outside while it runs.
Snake SplitBox(ScanContext* ctx, const Box& box)
{
    ScanIndex* x = const_cast<ScanIndex*>(box.x);
    ScanIndex* y = const_cast<ScanIndex*>(box.y);
    ScanIndex kept[4] = {x[-1], x[box.n], y[-1], y[box.m]};
    x[-1] = x[box.n] = OutsideFirst;
    y[-1] = y[box.m] = OutsideSecond;
    Snake snake = SplitWithin(ctx, box);
    x[-1] = kept[0], x[box.n] = kept[1], y[-1] = kept[2], y[box.m] = kept[3];
    return snake;
}

void MatchCompact(ScanContext* ctx, int32_t i, int32_t j)
{
    ScanMatch(ctx, ctx->side[0].compactLine[i], ctx->side[1].compactLine[j], LineSame);
}

// Aligns compact[x0..x1) of the first side with compact[y0..y1) of the second. The smaller part of
// each split is solved by recursion and the larger by the loop, so the stack stays logarithmic.
void AlignBox(ScanContext* ctx, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    const ScanIndex* x = ctx->side[0].compact;
    const ScanIndex* y = ctx->side[1].compact;
    for (;;) {
        while (x0 < x1 && y0 < y1 && x[x0] == y[y0])
            MatchCompact(ctx, x0++, y0++);
        while (x0 < x1 && y0 < y1 && x[x1 - 1] == y[y1 - 1])
            MatchCompact(ctx, --x1, --y1);
        if (x0 == x1 || y0 == y1)
            return;
        Box box{x + x0, y + y0, x1 - x0, y1 - y0};
        Snake snake = SplitBox(ctx, box);
        if (snake.cut) {
            if (snake.x < 0 || (snake.x == 0 && snake.y == 0 && snake.endX == box.n && snake.endY == box.m))
                return;     // cannot happen after the trims above; leaves the box unmatched
            AlignBox(ctx, x0, x0 + snake.x, y0, y0 + snake.y);
            AlignBox(ctx, x0 + snake.endX, x1, y0 + snake.endY, y1);
            x1 = x0 + snake.endX, y1 = y0 + snake.endY;
            x0 += snake.x, y0 += snake.y;
            continue;
        }
        for (int32_t s = 0; s < snake.len; s++)
            MatchCompact(ctx, x0 + snake.x + s, y0 + snake.y + s);
        int32_t midX = x0 + snake.x, midY = y0 + snake.y;
        int32_t endX = midX + snake.len, endY = midY + snake.len;
        if ((midX - x0) + (midY - y0) < (x1 - endX) + (y1 - endY)) {
            AlignBox(ctx, x0, midX, y0, midY);
            x0 = endX, y0 = endY;
        } else {
            AlignBox(ctx, endX, x1, endY, y1);
            x1 = midX, y1 = midY;
        }
    }
}

}  // namespace

// Aligns the lines first[0..firstCount) with second[0..secondCount): matched pairs become LineSame.
void ScanMyers(ScanContext* ctx, const ScanIndex* first, int32_t firstCount, const ScanIndex* second,
               int32_t secondCount)
{
    ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    for (int32_t v = 0; v < secondCount; v++)
        ScanCountOne(&ctx->classes[b.cls[second[v]]], 1);
    for (int32_t u = 0; u < firstCount; u++)
        ScanCountOne(&ctx->classes[a.cls[first[u]]], 0);
    int32_t n = 0, m = 0;
    for (int32_t u = 0; u < firstCount; u++) {
        int32_t cls = a.cls[first[u]];
        if (ctx->classes[cls].count[1] > 0) {
            a.compact[n] = (ScanIndex)cls;
            a.compactLine[n++] = first[u];
        }
    }
    for (int32_t v = 0; v < secondCount; v++) {
        int32_t cls = b.cls[second[v]];
        if (ctx->classes[cls].count[0] > 0) {
            b.compact[m] = (ScanIndex)cls;
            b.compactLine[m++] = second[v];
        }
    }
    for (int32_t u = 0; u < firstCount; u++)
        ctx->classes[a.cls[first[u]]] = ScanClassCount{};
    for (int32_t v = 0; v < secondCount; v++)
        ctx->classes[b.cls[second[v]]] = ScanClassCount{};
    AlignBox(ctx, 0, n, 0, m);
}
