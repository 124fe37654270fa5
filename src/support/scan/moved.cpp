// Moved blocks among the lines left over: a block deleted in one place and inserted in another
// that the anchors did not catch, because its lines also occur elsewhere in the files (a copied
// function that was then moved, a section whose header repeats).
//
// Only the free lines take part. A free line whose class occurs exactly once among the free lines
// of each file seeds a block, which grows over equal free neighbours in both directions; the block
// counts as moved when it carries ScanMovedContentMinimum letters and digits in all. Seeding only
// from lines unique among the free ones keeps the pass linear: each line is looked at a fixed
// number of times, and no pair of lines is compared twice.
//
// Then every moved block, from whichever step, grows over the equal lines that continue it in both
// files, however short they are: the closing lines of a moved function ("return total;", "}", a
// blank line) belong to it, though alone they would never count as moved. A continuing line may
// be free, or matched in place to an equal line while an equal free line stands near it: the match
// in place then takes that free line instead (which keeps the same lines in place), and the line
// it leaves joins the moved block.
#include "support/scan/scanint.h"

namespace {

// Lists the free lines of side s (with a class) in side.list, counts them per class; returns how many.
int32_t CountFree(ScanContext* ctx, int s)
{
    ScanSide& side = ctx->side[s];
    int32_t count = 0;
    for (int32_t line = 0; line < side.lineCount; line++)
        if (side.state[line] == LineFree && side.cls[line] >= 0) {
            ScanClassCount& counts = ctx->classes[side.cls[line]];
            ScanCountOne(&counts, s);
            if (s == 1)
                counts.pos = (int16_t)line;
            side.list[count++] = (ScanIndex)line;
        }
    return count;
}

bool Joinable(const ScanContext* ctx, int32_t line1, int32_t line2)
{
    const ScanSide& a = ctx->side[0];
    const ScanSide& b = ctx->side[1];
    return line1 >= 0 && line2 >= 0 && line1 < a.lineCount && line2 < b.lineCount &&
           a.state[line1] == LineFree && b.state[line2] == LineFree && !a.mark[line1] &&
           a.cls[line1] >= 0 && a.cls[line1] == b.cls[line2];
}

// Lines looked at around a line matched in place for an equal free line to take its match.
constexpr int32_t RematchLimit = 256;

// Gives the in-place match of line of side s to an equal free line of side s between the same two
// neighbours matched in place (the nearest to the lower neighbour when low, else to the upper), so
// that line becomes free. Returns false when there is no such line within RematchLimit.
bool Rematch(ScanContext* ctx, int s, int32_t line, bool low)
{
    ScanSide& me = ctx->side[s];
    int32_t below = line - 1, above = line + 1;
    while (below >= 0 && line - below < RematchLimit && me.state[below] != LineSame)
        below--;
    while (above < me.lineCount && above - line < RematchLimit && me.state[above] != LineSame)
        above++;
    if ((below >= 0 && me.state[below] != LineSame) || (above < me.lineCount && me.state[above] != LineSame))
        return false;
    int32_t found = -1;
    for (int32_t k = below + 1; k < above; k++)
        if (k != line && me.state[k] == LineFree && me.cls[k] == me.cls[line] && (found < 0 || !low))
            found = k;
    if (found < 0)
        return false;
    int32_t other = me.partner[line];
    me.state[line] = LineFree, me.partner[line] = -1;
    if (s == 0)
        ScanMatch(ctx, found, other, LineSame);
    else
        ScanMatch(ctx, other, found, LineSame);
    return true;
}

// Makes first and second (equal lines that continue a moved block) moved, taking one of them from
// an in-place match where needed; returns false when they cannot continue it.
bool Continue(ScanContext* ctx, int32_t first, int32_t second, bool forward)
{
    ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    if (first < 0 || second < 0 || first >= a.lineCount || second >= b.lineCount)
        return false;
    if (a.cls[first] < 0 || a.cls[first] != b.cls[second])
        return false;
    uint8_t stateA = a.state[first], stateB = b.state[second];
    if (stateA == LineMoved || stateB == LineMoved || (stateA == LineSame && stateB == LineSame))
        return false;
    if (stateA == LineSame && !Rematch(ctx, 0, first, forward))
        return false;
    if (stateB == LineSame && !Rematch(ctx, 1, second, forward))
        return false;
    ScanMatch(ctx, first, second, LineMoved);
    return true;
}

// Grows each moved block of the first file over the lines that continue it on both sides.
void GrowMoved(ScanContext* ctx)
{
    ScanSide& a = ctx->side[0];
    for (int32_t line = 0; line < a.lineCount; line++) {
        if (a.state[line] != LineMoved || (line > 0 && a.state[line - 1] == LineMoved &&
                                           a.partner[line - 1] + 1 == a.partner[line]))
            continue;
        // Forward first: a block starts at its head line and collects its closing lines; what
        // stands before its head joins only when it continues the block too.
        int32_t e = line, f = a.partner[line];
        while (e + 1 < a.lineCount && a.state[e + 1] == LineMoved && a.partner[e + 1] == f + 1)
            e++, f++;
        while (Continue(ctx, e + 1, f + 1, true))
            e++, f++;
        int32_t s = line, t = a.partner[line];
        while (Continue(ctx, s - 1, t - 1, false))
            s--, t--;
        line = e;
    }
}

}  // namespace

void ScanFindMoved(ScanContext* ctx)
{
    ScanSide& a = ctx->side[0];
    int32_t freeCount[2] = {CountFree(ctx, 0), CountFree(ctx, 1)};
    for (int32_t k = 0; k < freeCount[0] && freeCount[1] > 0; k++) {
        int32_t seed = a.list[k];
        if (a.state[seed] != LineFree || a.mark[seed])
            continue;
        const ScanClassCount& count = ctx->classes[a.cls[seed]];
        if (count.count[0] != 1 || count.count[1] != 1)
            continue;
        int32_t other = count.pos;
        int32_t s = seed, t = other;
        while (Joinable(ctx, s - 1, t - 1))
            s--, t--;
        int32_t e = seed + 1, f = other + 1;
        while (Joinable(ctx, e, f))
            e++, f++;
        int32_t letters = 0;
        for (int32_t line = s; line < e; line++) {
            if (letters < ScanMovedContentMinimum)
                letters += ScanContentOf(&a, line);
            a.mark[line] = 1;
        }
        if (letters >= ScanMovedContentMinimum)
            for (int32_t j = 0; j < e - s; j++)
                ScanMatch(ctx, s + j, t + j, LineMoved);
    }
    for (int s = 0; s < 2; s++)
        for (int32_t k = 0; k < freeCount[s]; k++) {
            int32_t line = ctx->side[s].list[k];
            ctx->side[s].mark[line] = 0;
            ctx->classes[ctx->side[s].cls[line]] = ScanClassCount{};
        }
    GrowMoved(ctx);
}
