// Test harness of the comparison engine: runs ScanCompareFiles on texts written to files, records
// every row call, and checks the protocol the program relies on.
#ifndef TWINLOOK_TESTS_SCANHARNESS_H
#define TWINLOOK_TESTS_SCANHARNESS_H

#include <cstdint>
#include <string>
#include <vector>

struct ScanRow {
    int16_t marker;
    int16_t left, leftPartner, right, rightPartner;
    bool leftNull, rightNull;
    std::string leftText, rightText;
};

struct ScanRun {
    int16_t result = -1;
    int opens = 0;
    int16_t count1 = -1, count2 = -1;
    uint16_t openCodePages[2] = {0, 0};  // ScanGetEncodings asked in the opening call
    bool valuesPassed = true;       // every call carried the caller's two values
    std::vector<ScanRow> rows;
    int16_t stats[4] = {0, 0, 0, 0};
};

// A file in the test's output folder holding text; returns its path.
std::string WriteTestFile(const std::string& name, const std::string& text);

// Compares two files; stopAfter >= 0 makes the row function return 0 at that call (0 = opening).
ScanRun CompareFiles(const std::string& first, const std::string& second, uint16_t options, int stopAfter = -1);
// Writes both texts to files and compares them.
ScanRun CompareTexts(const std::string& first, const std::string& second, uint16_t options = 0);

// The lines of a text as the engine must read them (LF, CR LF or CR ends a line).
std::vector<std::string> SplitText(const std::string& text);
// True when the text is valid UTF-8 with a multi-byte character (else it reads as Windows-1251).
bool ReferenceIsUtf8(const std::string& text);
// A line's characters as the options see them, the line read as UTF-8 or as Windows-1251; written
// independently of the engine.
std::u32string ReferenceKey(const std::string& line, uint16_t options, bool utf8 = false);

// Checks every protocol rule on run against the two texts; returns "" or the first broken rule.
std::string CheckProtocol(const ScanRun& run, const std::string& first, const std::string& second, uint16_t options);

// The rows as "L Lp R Rp" lines, as the probe prints them.
std::string RowsText(const ScanRun& run);

#endif
