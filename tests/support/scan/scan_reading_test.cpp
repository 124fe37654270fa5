// The engine read as a careful person reads two files: which changed lines stand side by side,
// how far a moved block reaches, which of two equally heavy blocks counts as moved, and one text
// in two encodings.
#include <gtest/gtest.h>

#include "scanharness.h"
#include "support/scan/scan.h"

namespace {

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Of each pair, the first file's line and the second's changed between two kept lines: shown side
// by side (one row, both partners -1) or apart (two rows).
TEST(ScanReading, OnlyLinesAReaderCallsEditsStandSideBySide)
{
    const std::string longLine = std::string(270, 'x') + " " + std::string(270, 'y');
    std::string manyWords, signs, spacedWords;
    for (int k = 0; k < 30; k++)
        manyWords += "word" + std::to_string(k) + " ", signs += "-- = ";
    for (int k = 0; k < 7; k++)
        spacedWords += "a" + std::string(20, ' ');
    struct PairCase {
        const char* name;
        std::string first, second;
        bool sideBySide;
    } cases[] = {
        {"one argument changed", "int alpha = compute(1);", "int alpha = compute(2);", true},
        {"a date changed", "Version 2, June 1991", "Version 3, 29 June 2007", true},
        {"only the indentation changed", "    return value;", "\t\treturn value;", true},
        {"a brace gained a semicolon", "}", "};", true},
        {"long lines that differ in their last character", longLine + "a", longLine + "b", true},
        {"two headings in capitals", "GNU GENERAL PUBLIC LICENSE", "TERMS AND CONDITIONS", false},
        {"sentences that share one small word", "if you distribute copies of such a program",
         "for the purposes of this section", false},
        {"deep indentation alike, the text not", "                x = first;", "                y = other;",
         false},
        {"a word and a number", "alpha beta gamma", "1234 5678 90", false},
        {"one word of four alike, the letters of all", "alpha beta gamma delta", "alpha bxta gxmma dxlta", false},
        // A long common beginning decides early only when it makes the lines a pair by itself.
        {"long lines alike but for their last words", manyWords + "one two three", manyWords + "four five six", true},
        {"a long indentation alike, the text not", std::string(150, ' ') + "x = first;",
         std::string(150, ' ') + "y = other;", false},
        {"a long beginning of signs alike, the words not", signs + "alpha beta gamma delta",
         signs + "one two three four", false},
        {"short words far apart alike, long ends of signs not", spacedWords + std::string(40, '#') + " x",
         spacedWords + std::string(40, '%') + " y", false},
        {"one long word alike, the words after it not", std::string(200, 'a') + " one two three",
         std::string(200, 'a') + " four five six", false},
    };
    for (const PairCase& c : cases) {
        std::string first = Lines({"kept line before", c.first, "kept line after"});
        std::string second = Lines({"kept line before", c.second, "kept line after"});
        ScanRun run = CompareTexts(first, second);
        ASSERT_EQ(CheckProtocol(run, first, second, 0), "") << c.name;
        EXPECT_EQ(RowsText(run), c.sideBySide ? "0 0 0 0\n1 -1 1 -1\n2 2 2 2\n"
                                              : "0 0 0 0\n1 -1 -1 -1\n-1 -1 1 -1\n2 2 2 2\n")
            << c.name;
        // The same beside two lines that match nothing: a run of two lines a side is weighed in a
        // grid, whose lines are counted before they are compared.
        first = Lines({"kept line before", c.first, "1111 2222 3333", "kept line after"});
        second = Lines({"kept line before", c.second, "zzzz yyyy xxxx", "kept line after"});
        run = CompareTexts(first, second);
        ASSERT_EQ(CheckProtocol(run, first, second, 0), "") << c.name;
        bool paired = false;
        for (const ScanRow& row : run.rows)
            paired |= row.left == 1 && row.right == 1;
        EXPECT_EQ(paired, c.sideBySide) << c.name << " in a grid\n" << RowsText(run);
    }
}

// A run of changed lines long enough that their words are first counted into buckets pairs each
// line with its own edit, a line of one word said 271 times among them.
TEST(ScanReading, EveryLineOfALongRunPairsWithItsEdit)
{
    std::string many;
    for (int k = 0; k < 270; k++)
        many += "a ";
    std::string first = "kept line before\n", second = first;
    for (int k = 0; k < 10; k++) {
        first += "int value" + std::to_string(k) + " = compute(" + std::to_string(k) + ", alpha);\n";
        second += "int value" + std::to_string(k) + " = compute(" + std::to_string(k) + ", beta);\n";
    }
    first += many + "x\nkept line after\n";
    second += many + "y\nkept line after\n";
    ScanRun run = CompareTexts(first, second);
    ASSERT_EQ(CheckProtocol(run, first, second, 0), "");
    int pairs = 0;
    for (const ScanRow& row : run.rows)
        pairs += row.left >= 0 && row.right == row.left && row.leftPartner < 0;
    EXPECT_EQ(pairs, 11) << RowsText(run);
}

// The lines of side s the run reports as moved (side 0 or 1).
std::vector<int> MovedLines(const ScanRun& run, int s)
{
    std::vector<int> moved;
    for (const ScanRow& row : run.rows) {
        int line = s == 0 ? row.left : row.right;
        int partner = s == 0 ? row.leftPartner : row.rightPartner;
        int other = s == 0 ? row.right : row.left;
        if (line >= 0 && partner >= 0 && other < 0)
            moved.push_back(line);
    }
    return moved;
}

std::string Join(std::initializer_list<std::initializer_list<std::string>> blocks)
{
    std::string text;
    for (const auto& block : blocks)
        text += Lines(block);
    return text;
}

TEST(ScanReading, MovedBlocksTakeTheirShortClosingLines)
{
    // A function moved up carries its "break;", "return ...;", "}" and blank line, though those
    // lines also close the function before it and alone carry too little to count as moved.
    std::initializer_list<std::string> seven = {"int Function_7(int value) {", "    return total * 2;",
                                                "    return total * 2;", "    return 0;", "    break;",
                                                "    return total * 2;", "}", ""};
    std::initializer_list<std::string> ten = {"int Function_10(int value) {", "    compute_step_10_0(value);",
                                              "    compute_step_10_1(value);", "    compute_step_10_2(value);",
                                              "    return total * 2;", "    return 0;", "}", ""};
    std::initializer_list<std::string> eleven = {"int Function_11(int value) {", "    i++;", "    break;",
                                                 "    return total * 2;", "}", ""};
    std::string first = Join({seven, ten, eleven}), second = Join({seven, eleven, ten});
    ScanRun run = CompareTexts(first, second);
    ASSERT_EQ(CheckProtocol(run, first, second, 0), "");
    EXPECT_EQ(MovedLines(run, 0), (std::vector<int>{16, 17, 18, 19, 20, 21}));
    EXPECT_EQ(MovedLines(run, 1), (std::vector<int>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(run.stats[1] + run.stats[2], 0);

    // Three short INI keys moved together carry enough between them; two alone do not.
    std::string keys = Lines({"[window]", "Width=100", "Height=200", "Depth=300", "Left=10", "Top=20",
                              "State=max", "Font=Arial", "[colors]", "Text=black"});
    std::string keysMoved = Lines({"[window]", "Left=10", "Top=20", "State=max", "Font=Arial", "Width=100",
                                   "Height=200", "Depth=300", "[colors]", "Text=black"});
    ScanRun three = CompareTexts(keys, keysMoved);
    ASSERT_EQ(CheckProtocol(three, keys, keysMoved, 0), "");
    EXPECT_EQ(MovedLines(three, 0), (std::vector<int>{1, 2, 3}));
    std::string twoKeys = Lines({"[window]", "Width=100", "Height=200", "Left=10", "Top=20", "[colors]"});
    std::string twoMoved = Lines({"[window]", "Left=10", "Top=20", "Width=100", "Height=200", "[colors]"});
    EXPECT_EQ(CompareTexts(twoKeys, twoMoved).stats[3], 0);
}

TEST(ScanReading, TiesKeepInPlaceWhatKeepsItsNeighbours)
{
    std::initializer_list<std::string> before = {"int prologue_one = 1;", "int prologue_two = 2;"};
    std::initializer_list<std::string> after = {"int epilogue_one = 1;", "int epilogue_two = 2;"};
    std::initializer_list<std::string> block = {"int Compute(int x) {", "    int total = x + 1;",
                                                "    total = total * 3 + offset;", "    log_value(total);",
                                                "    return total * 2;", "}"};
    std::initializer_list<std::string> kept = {"void Keep_0(void) { call_something(0); }",
                                               "void Keep_1(void) { call_something(1); }",
                                               "void Keep_2(void) { call_something(2); }",
                                               "void Keep_3(void) { call_something(3); }",
                                               "void Keep_4(void) { call_something(4); }",
                                               "void Keep_5(void) { call_something(5); }"};
    struct TieCase {
        const char* name;
        std::string first, second;
        std::vector<int> movedInFirst;
    } cases[] = {
        // Six lines moved down past six: the block that went reads as moved, not the lines it passed.
        {"a block moved down past as many lines", Join({before, block, kept, after}),
         Join({before, kept, block, after}), {2, 3, 4, 5, 6, 7}},
        // One line moved up past one: the line that stays beside its edited neighbour stays.
        {"a line that keeps its changed neighbour stays",
         Lines({"same line here", "int alpha = compute(1);", "The moved line with content"}),
         Lines({"The moved line with content", "same line here", "int alpha = compute(2);"}), {2}},
    };
    for (const TieCase& c : cases) {
        ScanRun run = CompareTexts(c.first, c.second);
        ASSERT_EQ(CheckProtocol(run, c.first, c.second, 0), "") << c.name;
        EXPECT_EQ(MovedLines(run, 0), c.movedInFirst) << c.name;
    }
}

TEST(ScanReading, OneTextInTwoEncodingsComparesEqual)
{
    // "Привет, мир", "Ёлка и Ґанок", "№ 5" and an ASCII line, in UTF-8 and in Windows-1251.
    std::string utf8 = Lines({"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80",
                              "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xD0\xB8 \xD2\x90\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xBA",
                              "\xE2\x84\x96 5", "plain ASCII line"});
    std::string cp1251 = Lines({"\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", "\xA8\xEB\xEA\xE0 \xE8 \xA5\xE0\xED\xEE\xEA",
                                "\xB9 5", "plain ASCII line"});
    std::string lower1251 = Lines({"\xEF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", "\xB8\xEB\xEA\xE0 \xE8 \xB4\xE0\xED\xEE\xEA",
                                   "\xB9 5", "plain ascii line"});
    struct TwinCase {
        const char* name;
        std::string first, second;
        uint16_t options;
        uint16_t codePages[2];
    } cases[] = {
        {"UTF-8 beside Windows-1251", utf8, cp1251, 0, {SCAN_CP_UTF8, SCAN_CP_1251}},
        {"Windows-1251 beside UTF-8", cp1251, utf8, 0, {SCAN_CP_1251, SCAN_CP_UTF8}},
        {"capitals in UTF-8, small letters in Windows-1251", utf8, lower1251, SCAN_IGNORECASE,
         {SCAN_CP_UTF8, SCAN_CP_1251}},
    };
    for (const TwinCase& c : cases) {
        ScanRun run = CompareTexts(c.first, c.second, c.options);
        ASSERT_EQ(CheckProtocol(run, c.first, c.second, c.options), "") << c.name;
        EXPECT_EQ(run.stats[0], 4) << c.name << ": every line matched in place";
        uint16_t codePages[2] = {0, 0};
        ScanGetEncodings(&codePages[0], &codePages[1]);
        EXPECT_EQ(codePages[0], c.codePages[0]) << c.name;
        EXPECT_EQ(codePages[1], c.codePages[1]) << c.name;
        EXPECT_EQ(run.openCodePages[0], c.codePages[0]) << c.name << ": known from the opening call";
        EXPECT_EQ(run.openCodePages[1], c.codePages[1]) << c.name << ": known from the opening call";
    }
    EXPECT_EQ(CompareTexts(utf8, lower1251).stats[0], 1) << "without the option case still counts";

    // "Рџ" in Windows-1251 is the byte pair of a UTF-8 "П"; the file's other line is no UTF-8, so
    // the whole file reads as Windows-1251 and matches "Рџ" written in UTF-8, not "П".
    std::string mixed1251 = Lines({"\xD0\x9F", "\xC0\xC1"});
    std::string twinUtf8 = Lines({"\xD0\xA0\xD1\x9F", "\xD0\x90\xD0\x91"});
    ScanRun run = CompareTexts(mixed1251, twinUtf8);
    ASSERT_EQ(CheckProtocol(run, mixed1251, twinUtf8, 0), "");
    EXPECT_EQ(run.stats[0], 2);
    EXPECT_EQ(CompareTexts(mixed1251, Lines({"\xD0\x9F", "\xD0\x90\xD0\x91"})).stats[0], 1) << "only the second line";
    // A file of ASCII alone reads as Windows-1251.
    CompareTexts("a\n", "b\n");
    uint16_t codePages[2] = {0, 0};
    ScanGetEncodings(&codePages[0], &codePages[1]);
    EXPECT_EQ(codePages[0], SCAN_CP_1251);
    EXPECT_EQ(codePages[1], SCAN_CP_1251);
}

}  // namespace
