// The comparison engine on two arbitrary files with arbitrary options. When it compares, the
// rows must report every line of each file exactly once and in order, never two missing lines in
// one row, texts exactly for the lines given, partners within the other file, a matched pair
// naming each other and a changed line without a partner.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/check.h"
#include "fuzz/scratch.h"
#include "support/scan/scan.h"

namespace {

struct Report {
    bool opened = false;
    int lines[2] = {0, 0};  // the counts the opening call gave
    int next[2] = {0, 0};   // the next line expected of each file
};
Report report;

void CheckLine(int side, int16_t line, int16_t partner, const char* text)
{
    CHECK((line >= 0) == (text != nullptr));
    CHECK(partner >= -1 && partner < report.lines[1 - side]);
    if (line < 0) {
        CHECK(partner == -1);
        return;
    }
    CHECK(line == report.next[side]);  // each line once, in order
    report.next[side]++;
}

int16_t OnRow(int16_t marker, int16_t firstLine, int16_t firstPartner, const char* firstText, uint32_t firstValue,
              int16_t secondLine, int16_t secondPartner, const char* secondText, uint32_t secondValue)
{
    CHECK(firstValue == 1 && secondValue == 2);
    if (marker == SCAN_MARK_OPEN) {
        CHECK(!report.opened);
        CHECK(firstLine >= 0 && secondLine >= 0 && firstLine + secondLine <= SCAN_MAXLINES);
        report.opened = true;
        report.lines[0] = firstLine;
        report.lines[1] = secondLine;
        return 1;
    }
    CHECK(report.opened);
    CHECK(firstLine >= 0 || secondLine >= 0);
    CheckLine(0, firstLine, firstPartner, firstText);
    CheckLine(1, secondLine, secondPartner, secondText);
    switch (marker) {
    case SCAN_MARK_SAME:
        CHECK(firstLine >= 0 && secondLine >= 0 && firstPartner == secondLine && secondPartner == firstLine);
        break;
    case SCAN_MARK_CHANGED: CHECK(firstPartner == -1 && secondPartner == -1); break;
    case SCAN_MARK_MOVED:
        CHECK((firstLine >= 0) != (secondLine >= 0));
        CHECK(firstLine >= 0 ? firstPartner >= 0 : secondPartner >= 0);
        break;
    default: CHECK(!"an unknown marker");
    }
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    uint16_t options = input.ConsumeIntegral<uint8_t>() & (SCAN_IGNOREBLANKS | SCAN_COLLAPSEBLANKS | SCAN_IGNORECASE);
    std::string first = WriteScratch("first.txt", input.ConsumeRandomLengthString(size));
    std::string second = WriteScratch("second.txt", input.ConsumeRemainingBytesAsString());
    report = Report{};
    int16_t result = ScanCompareFiles(first.c_str(), second.c_str(), options, OnRow, 1, 2);
    if (result == SCAN_OK) {
        CHECK(report.opened);
        CHECK(report.next[0] == report.lines[0] && report.next[1] == report.lines[1]);
        int16_t unused, onlyFirst, onlySecond, moved;
        ScanGetStatistics(&unused, &onlyFirst, &onlySecond, &moved);
        CHECK(unused >= 0 && onlyFirst >= 0 && onlySecond >= 0 && moved >= 0);
        CHECK(unused + onlyFirst <= report.lines[0] && unused + onlySecond <= report.lines[1]);
    } else {
        CHECK(result == SCAN_ERR_LINE || result == SCAN_ERR_SIZE || result == SCAN_ERR_MEMORY);
    }
    return 0;
}
