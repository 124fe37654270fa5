// src/support/scan: the comparison engine, ScanCompareFiles, ScanGetStatistics and
// ScanGetEncodings (scan.h).
//
// A compare runs as a pipeline of steps over one context record (scanint.h), one file per step:
// read.cpp reads and splits the files, encoding.cpp decides each file's encoding, number.cpp
// matches the common head and tail and gives each other line a class, anchor.cpp aligns the
// files on lines unique in both and detects the blocks that moved, myers.cpp aligns what lies
// between the anchors, slide.cpp moves runs of changes onto natural boundaries, moved.cpp finds
// the moved blocks the anchors missed and grows every moved block over the lines that continue
// it, and emit.cpp (with pair.cpp, which pairs changed lines) reports the rows. Start reading here, then anchor.cpp. probe.cpp is the command-line probe
// twinlook-scan over the same library, used by the tests and the benchmarks.
#include <cstdint>
#include <cstdlib>

#include "support/scan/scanint.h"

namespace {

// The counts and encodings of the last successful compare: the only state the engine keeps
// between calls, because ScanGetStatistics and ScanGetEncodings have no context to read them from.
// While a compare reports its rows, the encodings are its own, so that the row function can ask for
// them.
struct ScanStatistics {
    int16_t counts[4];
    uint16_t codePage[2];
    uint16_t runningCodePage[2];
    bool running;
};

ScanStatistics lastStatistics = {{0, 0, 0, 0}, {SCAN_CP_1251, SCAN_CP_1251}, {SCAN_CP_1251, SCAN_CP_1251}, false};

void FreeAll(ScanContext* ctx)
{
    for (int32_t k = 0; k < ctx->allocationCount; k++)
        std::free(ctx->allocations[k]);
    ctx->allocationCount = 0;
}

int16_t Compare(ScanContext* ctx, const char* first, const char* second, int16_t counts[4])
{
    int16_t result = ScanReadFiles(ctx, first, second);
    if (result == SCAN_OK)
        result = ScanNumberLines(ctx);
    if (result == SCAN_OK)
        result = ScanAlign(ctx);
    if (result != SCAN_OK)
        return result;
    ScanSlide(ctx);
    ScanFindMoved(ctx);
    for (int s = 0; s < 2; s++)
        lastStatistics.runningCodePage[s] = ctx->side[s].utf8 ? SCAN_CP_UTF8 : SCAN_CP_1251;
    lastStatistics.running = true;
    result = ScanEmitRows(ctx, counts);
    lastStatistics.running = false;
    return result;
}

}  // namespace

namespace {

void* Keep(ScanContext* ctx, void* block)
{
    if (block)
        ctx->allocations[ctx->allocationCount++] = block;
    return block;
}

}  // namespace

void* ScanAllocate(ScanContext* ctx, size_t count, size_t size)
{
    if (ctx->allocationCount == ScanMaxAllocations || size > SIZE_MAX / (count ? count : 1))
        return nullptr;
    return Keep(ctx, std::malloc(count ? count * size : 1));
}

void* ScanAllocateZero(ScanContext* ctx, size_t count, size_t size)
{
    if (ctx->allocationCount == ScanMaxAllocations)
        return nullptr;
    return Keep(ctx, std::calloc(count ? count : 1, size));
}

int16_t ScanCompareFiles(const char* first, const char* second, uint16_t options, SCANROWPROC rowProc,
                         uint32_t leftValue, uint32_t rightValue)
{
    if (!first)
        return SCAN_ERR_OPEN1;
    if (!second)
        return SCAN_ERR_OPEN2;
    if (!rowProc)
        return SCAN_ERR_STOPPED;     // no one to report to: stopped before the first row
    ScanContext ctx{};
    ctx.options = options & (SCAN_IGNOREBLANKS | SCAN_COLLAPSEBLANKS | SCAN_IGNORECASE);
    ctx.rowProc = rowProc;
    ctx.value[0] = leftValue;
    ctx.value[1] = rightValue;
    int16_t counts[4] = {0, 0, 0, 0};
    int16_t result = Compare(&ctx, first, second, counts);
    FreeAll(&ctx);
    if (result == SCAN_OK) {
        for (int k = 0; k < 4; k++)
            lastStatistics.counts[k] = counts[k];
        for (int s = 0; s < 2; s++)
            lastStatistics.codePage[s] = lastStatistics.runningCodePage[s];
    }
    return result;
}

int16_t ScanGetStatistics(int16_t* unusedCount, int16_t* onlyFirst, int16_t* onlySecond, int16_t* moved)
{
    int16_t* targets[4] = {unusedCount, onlyFirst, onlySecond, moved};
    for (int k = 0; k < 4; k++)
        if (targets[k])
            *targets[k] = lastStatistics.counts[k];
    return 0;
}

int16_t ScanGetEncodings(uint16_t* firstCodePage, uint16_t* secondCodePage)
{
    const uint16_t* codePage = lastStatistics.running ? lastStatistics.runningCodePage : lastStatistics.codePage;
    if (firstCodePage)
        *firstCodePage = codePage[0];
    if (secondCodePage)
        *secondCodePage = codePage[1];
    return 0;
}
