// The comparison engine: matches the lines of two text files and reports the result row by row.
//
// ScanCompareFiles reads both files, decides which lines match in place, which moved and which
// changed, and calls the caller's row function once to open (with the two line counts) and then
// once per output row. Every line of each file is reported exactly once, in its file's order; a
// matched pair comes in one call with each line naming the other as its partner; a moved line
// comes in a call of its own whose partner names the line it matches in the other file; a changed
// line that resembles a line of the other file comes in one call with it, both partners -1. No call
// reports two missing lines. ScanGetStatistics then gives the counts of the last successful compare.
//
// Each file is read in one encoding, decided once for the whole file: UTF-8 when it is valid UTF-8
// with at least one multi-byte character, else Windows-1251. Lines are compared (and case folded)
// as the text they spell, so a file and its twin in the other encoding compare equal; the texts
// handed to the row function stay as read, and ScanGetEncodings tells the caller which encoding
// each file was read in, so that it can show each file in its own.
//
// The engine depends on the C++ standard library only and keeps no state between calls except
// those four counts and the two encodings.
#ifndef TWINLOOK_SUPPORT_SCAN_SCAN_H
#define TWINLOOK_SUPPORT_SCAN_SCAN_H

#include <cstdint>

// Options bits (the program's CompareOptions, handed over unchanged).
enum : uint16_t {
    SCAN_IGNOREBLANKS = 1,      // every blank and tab is ignored
    SCAN_COLLAPSEBLANKS = 2,    // a run of blanks and tabs counts as one blank; at a line's end as none
    SCAN_IGNORECASE = 4,        // letters compare without case (Windows-1251 Latin and Cyrillic)
};

// Results of ScanCompareFiles: 0, or the number of the string the program shows.
enum : int16_t {
    SCAN_OK = 0,
    SCAN_ERR_MEMORY = 1000,     // no memory for the work arrays
    SCAN_ERR_OPEN1 = 1001,      // the first file cannot be opened
    SCAN_ERR_OPEN2 = 1002,      // the second file cannot be opened
    SCAN_ERR_READ = 1003,       // a file cannot be read (a folder, a read failure)
    SCAN_ERR_DEVICE = 1004,     // a file is a device, which has no contents to compare
    SCAN_ERR_STOPPED = 1006,    // the row function returned 0
    SCAN_ERR_LINE = 1007,       // a line longer than SCAN_MAXLINE characters, or a NUL byte
    SCAN_ERR_SIZE = 1008,       // the two files hold more than SCAN_MAXLINES lines together
};

// Limits of the program that displays the rows: its row texts hold 542 characters of a line, and
// rows and lines are signed 16-bit.
enum : int32_t {
    SCAN_MAXLINE = 542,
    SCAN_MAXLINES = 32767,
};

// Markers of the row calls. The program only tells SCAN_MARK_OPEN from the rest; the others say
// what the engine meant by the row.
enum : int16_t {
    SCAN_MARK_OPEN = -1,        // opening call: firstLine and secondLine carry the line counts
    SCAN_MARK_SAME = 0,         // a matched pair
    SCAN_MARK_CHANGED = 1,      // a line that matches nothing, alone or beside a resembling one
    SCAN_MARK_MOVED = 2,        // a moved line; its partner is its match in the other file
};

// The row function. Lines and partners are 0-based, -1 for none; a text is null when its line is
// -1. Values are the caller's leftValue and rightValue, passed through. Returns 1 to go on, 0 to stop.
typedef int16_t (*SCANROWPROC)(int16_t marker, int16_t firstLine, int16_t firstPartner,
                               const char* firstText, uint32_t firstValue, int16_t secondLine,
                               int16_t secondPartner, const char* secondText, uint32_t secondValue);

// Compares the two files and reports the rows; returns SCAN_OK or one of the error numbers above.
// The texts handed to the row function are valid only during its call.
int16_t ScanCompareFiles(const char* first, const char* second, uint16_t options, SCANROWPROC rowProc,
                         uint32_t leftValue, uint32_t rightValue);

// Writes the counts of the last successful compare: lines matched in place, lines only in the
// first file, lines only in the second, moved lines (counted in one file). All 0 before the first
// successful compare. Returns 0.
int16_t ScanGetStatistics(int16_t* unusedCount, int16_t* onlyFirst, int16_t* onlySecond, int16_t* moved);

// Code pages of the files' encodings (the numbers Windows gives them).
enum : uint16_t {
    SCAN_CP_1251 = 1251,
    SCAN_CP_UTF8 = 65001,
};

// Writes the encoding of each file, SCAN_CP_UTF8 or SCAN_CP_1251: during the row calls of a compare
// (from its opening call on) that compare's, otherwise the last successful compare's; both
// SCAN_CP_1251 before the first. Returns 0.
int16_t ScanGetEncodings(uint16_t* firstCodePage, uint16_t* secondCodePage);

#endif
