// Sliding: a run of added (or deleted) lines between two matched lines can often be shifted up or
// down without changing what matches, when the line just above the run equals the run's last line
// (or the line just below equals its first). Any of those positions is correct; a reader expects
// the one that follows the text's structure: a new function with its blank line after it, not a
// blank line of the old function and the new function without its own.
//
// Each run whose other side is empty (the lines around it match consecutive lines of the other
// file) gets the range it can slide over; every position is scored by its two boundaries, and the
// run goes to the cheapest, the lowest on a tie. A boundary costs nothing at a file's edge and
// after a blank line, and costs more before a blank line and between a line and one indented
// deeper (the head of a block and its body) than between a line and one indented less.
#include "support/scan/scanint.h"

namespace {

// Boundary costs, chosen on C and INI examples so that a run of whole functions or sections with
// their blank lines wins over every shifted variant, and a run of whole blocks over one that
// starts with the closing brace of the block before it.
constexpr int32_t BoundaryAfterText = 2;    // the line above is not blank
constexpr int32_t BoundaryBeforeBlank = 1;  // the line below is blank
constexpr int32_t BoundaryIndent = 3;       // the line below is indented deeper than the one above
constexpr int32_t BoundaryOutdent = 1;      // the line below is indented less
constexpr int32_t TabWidth = 8;

bool IsBlank(const ScanSide& side, int32_t line)
{
    for (const char* p = ScanLineText(&side, line); *p; p++)
        if (*p != ' ' && *p != '\t')
            return false;
    return true;
}

int32_t IndentOf(const ScanSide& side, int32_t line)
{
    int32_t column = 0;
    for (const char* p = ScanLineText(&side, line); *p == ' ' || *p == '\t'; p++)
        column = *p == '\t' ? (column / TabWidth + 1) * TabWidth : column + 1;
    return column;
}

// The cost of a run boundary just before line k.
int32_t BoundaryCost(const ScanSide& side, int32_t k)
{
    if (k == 0 || k == side.lineCount)
        return 0;
    bool blankAbove = IsBlank(side, k - 1), blankBelow = IsBlank(side, k);
    int32_t cost = (blankAbove ? 0 : BoundaryAfterText) + (blankBelow ? BoundaryBeforeBlank : 0);
    if (!blankAbove && !blankBelow) {
        int32_t above = IndentOf(side, k - 1), below = IndentOf(side, k);
        cost += below > above ? BoundaryIndent : below < above ? BoundaryOutdent : 0;
    }
    return cost;
}

void Match(ScanContext* ctx, int s, int32_t line, int32_t otherLine)
{
    if (s == 0)
        ScanMatch(ctx, line, otherLine, LineSame);
    else
        ScanMatch(ctx, otherLine, line, LineSame);
}

// True when line k of side s (or the file edge) matches otherLine of the other side in place.
bool MatchesAt(const ScanContext* ctx, int s, int32_t k, int32_t otherLine)
{
    const ScanSide& me = ctx->side[s];
    if (k < 0 || k >= me.lineCount)
        return (k < 0 && otherLine == -1) || (k >= me.lineCount && otherLine == ctx->side[1 - s].lineCount);
    return me.state[k] == LineSame && me.partner[k] == otherLine;
}

// Slides the free run [g0, g1) of side s, whose neighbours match pb and pb + 1 of the other side.
void SlideRun(ScanContext* ctx, int s, int32_t g0, int32_t g1, int32_t pb)
{
    const ScanSide& me = ctx->side[s];
    int32_t up = 0;
    while (g0 - up - 1 >= 0 && ScanSameLines(ctx, s, g0 - up - 1, g1 - up - 1) &&
           MatchesAt(ctx, s, g0 - up - 2, pb - up - 1))
        up++;
    int32_t down = 0;
    while (g1 + down < me.lineCount && ScanSameLines(ctx, s, g0 + down, g1 + down) &&
           MatchesAt(ctx, s, g1 + down + 1, pb + 1 + down + 1))
        down++;
    if (up == 0 && down == 0)
        return;
    int32_t bestShift = 0, bestCost = INT32_MAX;
    for (int32_t shift = -up; shift <= down; shift++) {
        int32_t cost = BoundaryCost(me, g0 + shift) + BoundaryCost(me, g1 + shift);
        if (cost <= bestCost)
            bestCost = cost, bestShift = shift;
    }
    if (bestShift < 0) {
        int32_t t = -bestShift;
        for (int32_t line = g0 - t; line < g0; line++)
            ctx->side[s].state[line] = LineFree, ctx->side[s].partner[line] = -1;
        for (int32_t k = 0; k < t; k++)
            Match(ctx, s, g1 - t + k, pb - t + 1 + k);
    } else if (bestShift > 0) {
        int32_t t = bestShift;
        for (int32_t line = g1; line < g1 + t; line++)
            ctx->side[s].state[line] = LineFree, ctx->side[s].partner[line] = -1;
        for (int32_t k = 0; k < t; k++)
            Match(ctx, s, g0 + k, pb + 1 + k);
    }
}

void SlideSide(ScanContext* ctx, int s)
{
    const ScanSide& me = ctx->side[s];
    int32_t line = 0;
    while (line < me.lineCount) {
        if (me.state[line] != LineFree) {
            line++;
            continue;
        }
        int32_t g0 = line;
        while (line < me.lineCount && me.state[line] == LineFree)
            line++;
        int32_t g1 = line;
        int32_t pb = g0 == 0 ? -1 : me.state[g0 - 1] == LineSame ? me.partner[g0 - 1] : -2;
        if (pb != -2 && MatchesAt(ctx, s, g1, pb + 1))
            SlideRun(ctx, s, g0, g1, pb);
    }
}

}  // namespace

// Slides the pure runs of deleted lines, then those of added lines.
void ScanSlide(ScanContext* ctx)
{
    SlideSide(ctx, 0);
    SlideSide(ctx, 1);
}
