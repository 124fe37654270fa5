// Emitting: the alignment becomes the row calls, in the order the program displays them.
//
// The lines matched in place split both files into runs: between two matched pairs lie some lines
// of the first file and some of the second, each free or moved. A run is reported in file order on
// both sides: its free lines are paired (pair.cpp), and before each pair come the first file's
// lines that precede it, then the second file's. A matched pair and a changed pair take one call
// each; a moved line or a line standing alone takes a call of its own, the other side -1 (a moved
// line's partner names its match, which is reported where it stands in the other file).
#include "support/scan/scanint.h"

namespace {

struct Emitter {
    ScanContext* ctx;
    ScanIndex* runFirst;      // the free lines of the current run, per side
    ScanIndex* runSecond;
    ScanIndex* pairOf;
    int16_t counts[4];      // in place, only in the first file, only in the second, moved
};

bool Report(Emitter* out, int16_t marker, int32_t first, int32_t second)
{
    ScanContext* ctx = out->ctx;
    const ScanSide& a = ctx->side[0];
    const ScanSide& b = ctx->side[1];
    int16_t firstPartner = first >= 0 && a.state[first] != LineFree ? (int16_t)a.partner[first] : -1;
    int16_t secondPartner = second >= 0 && b.state[second] != LineFree ? (int16_t)b.partner[second] : -1;
    return ctx->rowProc(marker, (int16_t)first, firstPartner, first >= 0 ? ScanLineText(&a, first) : nullptr,
                        ctx->value[0], (int16_t)second, secondPartner,
                        second >= 0 ? ScanLineText(&b, second) : nullptr, ctx->value[1]) != 0;
}

// Reports the lines [from, to) of side s, each alone: moved (its partner its match) or only in its
// file. The lines of a run are free or moved, never matched in place.
bool ReportRange(Emitter* out, int s, int32_t from, int32_t to)
{
    ScanContext* ctx = out->ctx;
    const ScanSide& side = ctx->side[s];
    for (int32_t line = from; line < to; line++) {
        bool moved = side.state[line] == LineMoved;
        if (moved)
            out->counts[3] += s == 0;
        else
            out->counts[1 + s]++;
        int16_t marker = moved ? SCAN_MARK_MOVED : SCAN_MARK_CHANGED;
        int16_t partner = moved ? (int16_t)side.partner[line] : -1;
        const char* text = ScanLineText(&side, line);
        int16_t called = s == 0 ? ctx->rowProc(marker, (int16_t)line, partner, text, ctx->value[0], -1, -1, nullptr,
                                               ctx->value[1])
                                : ctx->rowProc(marker, -1, -1, nullptr, ctx->value[0], (int16_t)line, partner, text,
                                               ctx->value[1]);
        if (!called)
            return false;
    }
    return true;
}

// Reports the run of lines [i0, i1) of the first file and [j0, j1) of the second.
int16_t EmitRun(Emitter* out, int32_t i0, int32_t i1, int32_t j0, int32_t j1)
{
    ScanContext* ctx = out->ctx;
    if (i0 == i1 && j0 == j1)
        return SCAN_OK;
    int32_t p = 0, q = 0;
    for (int32_t line = i0; line < i1; line++)
        if (ctx->side[0].state[line] == LineFree)
            out->runFirst[p++] = (ScanIndex)line;
    for (int32_t line = j0; line < j1; line++)
        if (ctx->side[1].state[line] == LineFree)
            out->runSecond[q++] = (ScanIndex)line;
    int16_t result = ScanPairRun(ctx, out->runFirst, p, out->runSecond, q, out->pairOf);
    if (result != SCAN_OK)
        return result;
    int32_t i = i0, j = j0;
    for (int32_t k = 0; k < p; k++) {
        if (out->pairOf[k] < 0)
            continue;
        int32_t first = out->runFirst[k], second = out->runSecond[out->pairOf[k]];
        if (!ReportRange(out, 0, i, first) || !ReportRange(out, 1, j, second))
            return SCAN_ERR_STOPPED;
        out->counts[1]++, out->counts[2]++;
        if (!Report(out, SCAN_MARK_CHANGED, first, second))
            return SCAN_ERR_STOPPED;
        i = first + 1, j = second + 1;
    }
    if (!ReportRange(out, 0, i, i1) || !ReportRange(out, 1, j, j1))
        return SCAN_ERR_STOPPED;
    return SCAN_OK;
}

}  // namespace

// Makes the opening call and every row call; on success writes the four counts to counts.
int16_t ScanEmitRows(ScanContext* ctx, int16_t counts[4])
{
    const ScanSide& a = ctx->side[0];
    const ScanSide& b = ctx->side[1];
    if (!ctx->rowProc(SCAN_MARK_OPEN, (int16_t)a.lineCount, -1, nullptr, ctx->value[0],
                      (int16_t)b.lineCount, -1, nullptr, ctx->value[1]))
        return SCAN_ERR_STOPPED;
    Emitter out{ctx, nullptr, nullptr, nullptr, {0, 0, 0, 0}};
    out.runFirst = (ScanIndex*)ScanAllocate(ctx, (size_t)a.lineCount + 1, sizeof(ScanIndex));
    out.runSecond = (ScanIndex*)ScanAllocate(ctx, (size_t)b.lineCount + 1, sizeof(ScanIndex));
    out.pairOf = (ScanIndex*)ScanAllocate(ctx, (size_t)a.lineCount + 1, sizeof(ScanIndex));
    if (!out.runFirst || !out.runSecond || !out.pairOf)
        return SCAN_ERR_MEMORY;
    int16_t result = ScanPairSetup(ctx);
    int32_t i = 0, j = 0;
    while (result == SCAN_OK) {
        // Lines in place one after another, most rows of most compares, go straight to the row
        // function: no run lies between them, and each is its partner's partner.
        for (; i < a.lineCount && a.state[i] == LineSame && a.partner[i] == j; i++, j++) {
            out.counts[0]++;
            if (!ctx->rowProc(SCAN_MARK_SAME, (int16_t)i, (int16_t)j, ScanLineText(&a, i), ctx->value[0], (int16_t)j,
                              (int16_t)i, ScanLineText(&b, j), ctx->value[1]))
                return SCAN_ERR_STOPPED;
        }
        int32_t nextI = i;
        while (nextI < a.lineCount && a.state[nextI] != LineSame)
            nextI++;
        int32_t nextJ = nextI < a.lineCount ? a.partner[nextI] : b.lineCount;
        result = EmitRun(&out, i, nextI, j, nextJ);
        if (result != SCAN_OK || nextI == a.lineCount)
            break;
        out.counts[0]++;
        if (!Report(&out, SCAN_MARK_SAME, nextI, nextJ))
            return SCAN_ERR_STOPPED;
        i = nextI + 1, j = nextJ + 1;
    }
    for (int k = 0; k < 4 && result == SCAN_OK; k++)
        counts[k] = out.counts[k];
    return result;
}
