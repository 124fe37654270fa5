// Moved blocks among the lines left over: a block deleted in one place and inserted in another
// that the anchors did not catch, because its lines also occur elsewhere in the files (a copied
// function that was then moved, a section whose header repeats).
//
// Only the free lines take part. A free line whose class occurs exactly once among the free lines
// of each file seeds a block, which grows over equal free neighbours in both directions; the block
// counts as moved when it carries ScanMovedContentMinimum letters and digits. Seeding only from
// lines unique among the free ones keeps the pass linear: each line is looked at a fixed number of
// times, and no pair of lines is compared twice.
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
            counts.count[s]++;
            counts.pos[s] = (int16_t)line;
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
        int32_t other = count.pos[1];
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
}
