// wsprintf: a numbered table of formats and results, and the 1024-byte limit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

// Checks wsprintf by comparing both the text it writes and the count it returns. Each row wraps
// its own call in a lambda, since the calls differ in the number and types of their arguments and
// a variadic call cannot be stored as plain data. The table test runs the rows one by one on a new
// buffer, and a separate test covers output too long for the limit.
struct FormatCase {
    int number;
    const char* expected;
    std::function<int(char*)> format;
};

// Some rows pin down edge cases. In case 10 only the low 16 bits count: 0xFFFF reads as -1 and
// 0xFFFFF as 65535. In case 11 a zero gets no 0x prefix. In case 18 the unknown %q loses its
// percent sign and leaves q, and in case 22 a lone percent sign at the end writes nothing.
const FormatCase kCases[] = {
    {1, "00042", [](char* b) { return wsprintf(b, "%05d", 42); }},
    {2, "-0042", [](char* b) { return wsprintf(b, "%05d", -42); }},
    {3, "   42", [](char* b) { return wsprintf(b, "%5d", 42); }},
    {4, "42   |", [](char* b) { return wsprintf(b, "%-5d|", 42); }},
    {5, "007", [](char* b) { return wsprintf(b, "%.3d", 7); }},
    {6, "-2147483648", [](char* b) { return wsprintf(b, "%i", INT32_MIN); }},
    {7, "4294967295", [](char* b) { return wsprintf(b, "%u", -1); }},
    {8, "123456789 -5", [](char* b) { return wsprintf(b, "%ld %li", LONG{123456789}, LONG{-5}); }},
    {9, "4000000000", [](char* b) { return wsprintf(b, "%lu", DWORD{4000000000u}); }},
    {10, "-1 65535", [](char* b) { return wsprintf(b, "%hd %hu", 0xFFFF, 0xFFFFF); }},
    {11, "ff FF 0xff 0XFF 0", [](char* b) { return wsprintf(b, "%x %X %#x %#X %#x", 255, 255, 255, 255, 0); }},
    {12, "00AB 0000abcd", [](char* b) { return wsprintf(b, "%04X %08lx", 0xAB, DWORD{0xABCD}); }},
    {13, "abc                                   |", [](char* b) { return wsprintf(b, "%-38.38s|", "abc"); }},
    {14, "abcde", [](char* b) { return wsprintf(b, "%5.5s", "abcdefgh"); }},
    {15, "   ab", [](char* b) { return wsprintf(b, "%5.5s", "ab"); }},
    {16, "(null)", [](char* b) { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }},
    {17, "A  B", [](char* b) { return wsprintf(b, "%c%3c", 'A', 'B'); }},
    {18, "100% q", [](char* b) { return wsprintf(b, "%d%% %q", 100); }},
    {19, "160 120 600 400 1", [](char* b) { return wsprintf(b, "%d %d %d %d %d", 160, 120, 600, 400, 1); }},
    {20, "quillpad.exe  /home/u/a b.txt /g12",
     [](char* b) { return wsprintf(b, "%s %s /g%ld", "quillpad.exe ", "/home/u/a b.txt", LONG{12}); }},
    {21, "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC: x.ini.",
     [](char* b) { return wsprintf(b, "%s: %s.", "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC", "x.ini"); }},
    {22, "", [](char* b) { return wsprintf(b, "%"); }},
};

TEST(Wsprintf, TableOfFormats) {
    for (const FormatCase& c : kCases) {
        // Left unfilled, so the string comparison also depends on wsprintf writing the terminator.
        char buffer[1024];
        int length = c.format(buffer);
        EXPECT_STREQ(buffer, c.expected) << "case " << c.number;
        // The count leaves out the terminator: 5 for case 1, 0 for case 22.
        EXPECT_EQ(length, static_cast<int>(std::string(c.expected).size())) << "case " << c.number;
    }
}

// Windows writes at most 1024 bytes, the terminator included, however long the output would be.
TEST(Wsprintf, OutputStopsAt1024Bytes) {
    std::string longText(3000, 'x');
    // Larger than the limit, so that a write just past it lands in bytes the test can inspect.
    char buffer[2048];
    std::memset(buffer, '#', sizeof buffer);
    // The full output would be 3002 characters; 1023 remain, the opening bracket and 1022 x's, and
    // the closing bracket is lost.
    EXPECT_EQ(wsprintf(buffer, "<%s>", longText.c_str()), 1023);
    EXPECT_EQ(std::string(buffer), "<" + std::string(1022, 'x'));
    // The terminator sits at index 1023, so this is the first byte that must stay untouched.
    EXPECT_EQ(buffer[1024], '#');
}

}  // namespace
