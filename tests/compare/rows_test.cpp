// The row model as the row function builds it from the engine's reports: the kinds of rows, the
// texts with their number columns and move notes, DiffList, the 64 KB bank rule of the text heaps,
// and the INI line classes and section lists that the display lists use.
#include <gtest/gtest.h>

#include "tests/app/program.h"

namespace {

// Row records are packed, so their fields are read as values ("+"), never bound to references.

// A fresh row model for two files of the given line counts, named so that both sides show text.
void Open(int16_t leftCount, int16_t rightCount, int32_t leftSize = 1000, int32_t rightSize = 1000)
{
    FreshProgram();
    LoadString(PROGRAM_INSTANCE, StrMovedFrom, model.movedFromText, sizeof(model.movedFromText));
    LoadString(PROGRAM_INSTANCE, StrMovedTo, model.movedToText, sizeof(model.movedToText));
    // Both names must be non-empty before any report, because a side whose name is empty gets no
    // text in its rows.
    lstrcpy(fileSides[0].fileName, "left");
    lstrcpy(fileSides[1].fileName, "right");
    fileSides[0].fileSize = leftSize;
    fileSides[1].fileSize = rightSize;
    // A first argument of -1 opens the model with the two line counts, while Report passes 0 to
    // add rows. A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_EQ(COMPARECALLBACK(-1, leftCount, 0, nullptr, 0, rightCount, 0, nullptr, 0), 1);
}

int16_t Report(int16_t L, int16_t Lp, const char* Lt, int16_t R, int16_t Rp, const char* Rt)
{
    return COMPARECALLBACK(0, L, Lp, Lt, 0, R, Rp, Rt, 0);
}

// Takes the fill counters over as the final counts. Reports alone advance only nextRow and
// diffFill, so loops over rowCount and DisplayList need this call first; a single row's text can
// be read without it.
void Finish()
{
    model.rowCount = model.nextRow;
    model.diffCount = model.diffFill;
}

// What one row must show; an empty string stands for a side without text.
struct ExpectedRow {
    int kind;
    std::string left;
    std::string right;
};

struct KindCase {
    const char* what;
    int16_t L, Lp, R, Rp;
    std::vector<ExpectedRow> rows;
};

TEST(RowModel, KindsOfRowsByWhatIsMissing)
{
    // The three blanks take the place of the number column, which is "1: " wide for files of three
    // lines, so a note lines up with the texts.
    std::string from2 = "   " + Ansi("\x01Сдвиг со строки 2");
    std::string to2 = "   " + Ansi("Сдвиг на строку 2");
    std::string from3 = "   " + Ansi("\x01Сдвиг со строки 3");
    std::string to3 = "   " + Ansi("Сдвиг на строку 3");
    const KindCase cases[] = {
        {"a matched pair", 0, 0, 0, 0, {{RowSame, "1: a", "1: b"}}},
        {"two unmatched lines side by side", 0, -1, 0, -1, {{RowDiffer, "1: a", "1: b"}}},
        {"a left line alone", 0, -1, -1, -1, {{RowDiffer, "1: a", ""}}},
        {"a right line alone", -1, -1, 0, -1, {{RowDiffer, "", "1: b"}}},
        {"left unmatched, right moved", 0, -1, 1, 2, {{RowDiffer, "1: a", ""}, {RowMoved, to3, "2: b"}}},
        {"left moved, right unmatched", 0, 2, 0, -1, {{RowMoved, "1: a", from3}, {RowDiffer, "", "1: b"}}},
        {"both moved elsewhere", 0, 1, 0, 1, {{RowMoved, "1: a", from2}, {RowMoved, to2, "1: b"}}},
        {"a moved left line alone", 0, 1, -1, -1, {{RowMoved, "1: a", from2}}},
        {"a moved right line alone", -1, -1, 0, 1, {{RowMoved, to2, "1: b"}}},
        {"a partner without its line", -1, 0, 0, 0, {{RowInvalid, "", "1: b"}}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(3, 3);
        // The wording of the notes depends on this flag: with the left file newer, a moved left
        // line reads "from" on the right, and a moved right line reads "to" on the left.
        model.leftIsNewer = 1;
        ASSERT_EQ(Report(c.L, c.Lp, c.L >= 0 ? "a" : nullptr, c.R, c.Rp, c.R >= 0 ? "b" : nullptr), 1);
        Finish();
        // Stops the test on a wrong count, since the loop below indexes c.rows by the model's
        // rows.
        ASSERT_EQ(model.rowCount, (int)c.rows.size());
        int differing = 0;
        for (int row = 0; row < model.rowCount; row++) {
            EXPECT_EQ(model.RowTable[row].kind, c.rows[row].kind) << "row " << row;
            EXPECT_EQ(model.RowTable[row].isDiff, c.rows[row].kind != RowSame);
            EXPECT_EQ(RowTextAt(row, 0), c.rows[row].left) << "row " << row;
            EXPECT_EQ(RowTextAt(row, 1), c.rows[row].right) << "row " << row;
            EXPECT_EQ(+model.RowTable[row].textLen[0], c.rows[row].left.size());
            if (model.RowTable[row].kind != RowSame) {
                // DiffList must hold the numbers of all rows that are not RowSame, in rising
                // order, the invalid kind included.
                EXPECT_EQ(model.DiffList[differing++], row);
            }
        }
        EXPECT_EQ(model.diffCount, differing);
    }
}

TEST(RowModel, NumberColumnFollowsTheLargerLineCount)
{
    struct Case {
        int16_t left, right;
        int width;
        const char* text;
    } cases[] = {{7, 9, 3, "7: x"}, {9, 10, 4, "07: x"}, {100, 3, 5, "007: x"}, {20000, 100, 7, "00007: x"}};
    for (const Case& c : cases) {
        Open(c.left, c.right);
        // This right line takes row 0, so that the left line lands in row 1 and the lineRows check
        // below cannot pass on a zero entry.
        Report(-1, -1, nullptr, 0, -1, "y");
        Report(6, -1, "x", -1, -1, nullptr);
        EXPECT_EQ(model.lineNumberWidth, c.width);
        EXPECT_EQ(RowTextAt(1, 0), c.text);
        EXPECT_EQ(fileSides[0].lineRows[6], 1);
    }
}

TEST(RowModel, MoveNotesNameTheOtherEndByWhichFileIsNewer)
{
    Open(20000, 100);
    model.leftIsNewer = 1;
    Report(11, 39, "moved line", -1, -1, nullptr);
    EXPECT_EQ(RowTextAt(0, 0), "00012: moved line");
    EXPECT_EQ(RowTextAt(0, 1), "       " + Ansi("\x01Сдвиг со строки 40"));

    Open(20000, 100);
    model.leftIsNewer = 0;
    Report(11, 39, "moved line", -1, -1, nullptr);
    EXPECT_EQ(RowTextAt(0, 1), "       " + Ansi("Сдвиг на строку 40"));
    EXPECT_EQ(model.RowTable[0].kind, RowMoved);
}

TEST(RowModel, ASideWithoutAFileShowsNoText)
{
    Open(2, 2);
    // Cleared only after Open, which sets both names. The row is still made, but this side keeps
    // offset 0 and length 0.
    fileSides[1].fileName[0] = 0;
    Report(0, 0, "same", 0, 0, "same");
    EXPECT_EQ(RowTextAt(0, 0), "1: same");
    EXPECT_EQ(+model.RowTable[0].textOffset[1], 0u);
    EXPECT_EQ(+model.RowTable[0].textLen[1], 0);
}

TEST(RowModel, NoTextCrossesA64KBank)
{
    // A text of 6 characters at 65530 would end beyond 65535: it starts the next bank.
    Open(1, 1, 70000);
    // Moving the fill mark by hand brings the heap to the edge of its first bank without thousands
    // of reports; the file size of 70000 gives it room beyond that edge.
    fileSides[0].textHeapUsed = 65530;
    Report(0, -1, "abc", -1, -1, nullptr);
    EXPECT_EQ(+model.RowTable[0].textOffset[0], 65536u);
    EXPECT_EQ(RowTextAt(0, 0), "1: abc");

    // A text of 5 characters fits, its zero at 65535.
    Open(1, 1, 70000);
    fileSides[0].textHeapUsed = 65530;
    Report(0, -1, "ab", -1, -1, nullptr);
    EXPECT_EQ(+model.RowTable[0].textOffset[0], 65530u);
    EXPECT_EQ(fileSides[0].textBase[65535], 0);
    // The used size counts the closing zero: 65530 + 5 + 1 = 65536.
    EXPECT_EQ(fileSides[0].textHeapUsed, 65536u);
}

TEST(RowModel, ABankSkipNearTheHeapsEndGrowsTheHeap)
{
    // Heap of 65540 bytes: the skip to 65536 leaves no room for 8 characters and their zero.
    Open(1, 1, 65540 - 1000 - 3);
    // The size passed is 64537, and 1000 + 3 more make 65540. The case rests on this exact size,
    // so a change in how heaps are sized stops the test here.
    ASSERT_EQ(fileSides[0].textHeapSize, 65540u);
    fileSides[0].textHeapUsed = 65530;
    Report(0, -1, "abcde", -1, -1, nullptr);
    EXPECT_EQ(+model.RowTable[0].textOffset[0], 65536u);
    // The text starts at 65536 and takes 8 characters and a zero, hence at least 65545 bytes.
    EXPECT_GE(fileSides[0].textHeapSize, 65545u);
    EXPECT_EQ(RowTextAt(0, 0), "1: abcde");
}

TEST(RowModel, HeapsGrowWhenTheFileWasLargerThanItsSize)
{
    // File sizes of 0 make the first heaps far too small for 300 texts of 105 characters each,
    // "300: " being 5 wide, so they must grow while rows are added and keep the earlier texts.
    Open(300, 300, 0, 0);
    std::string line(100, 'x');
    for (int16_t i = 0; i < 300; i++)
        ASSERT_EQ(Report(i, i, line.c_str(), i, i, line.c_str()), 1);
    Finish();
    EXPECT_EQ(model.rowCount, 300);
    EXPECT_EQ(RowTextAt(299, 1), "300: " + line);
    EXPECT_GT(fileSides[1].textHeapSize, 300u * 105);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST(RowModel, AnEngineReportingTooManyRowsIsStopped)
{
    // Files of one and no lines leave room for a single row, so the second report gets 0.
    Open(1, 0);
    EXPECT_EQ(Report(0, -1, "a", -1, -1, nullptr), 1);
    EXPECT_EQ(Report(-1, -1, nullptr, 0, -1, "b"), 0);
}

TEST(RowModel, IniLineClasses)
{
    // The bits add up: 1 blank, 2 starting with a semicolon, 4 section header, 8 key line. ";
    // [old]" is 2 + 4 = 6 and ";Beep=yes" 2 + 8 = 10, while a line that fits no class gives 0.
    struct Case {
        const char* line;
        int bits;
    } cases[] = {
        {"", 1}, {"   ", 1}, {";", 3}, {"; remark", 2}, {"[windows]", 4}, {"  [windows]  ; x", 4},
        {"[windows] x", 0}, {"; [old]", 6}, {"Beep=yes", 8}, {";Beep=yes", 10}, {"a;b=c", 0},
        {"=value", 0}, {"[unclosed", 0}, {"plain words", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyIniLine(c.line), c.bits) << "'" << c.line << "'";
    // The row function marks the section headers among its rows by the same rule.
    int16_t count = (int16_t)(sizeof cases / sizeof cases[0]);
    Open(count, count);
    for (int16_t i = 0; i < count; i++)
        Report(i, i, cases[i].line, i, i, cases[i].line);
    Finish();
    for (int16_t i = 0; i < count; i++)
        EXPECT_EQ(model.RowTable[i].flags[0] & RowSectionHeader, (cases[i].bits & 4) ? RowSectionHeader : 0)
            << "'" << cases[i].line << "'";
}

// Builds rows from pairs of texts: equal texts are one matched row, different ones a changed row.
void BuildRows(const std::vector<std::pair<const char*, const char*>>& rows)
{
    Open((int16_t)rows.size(), (int16_t)rows.size());
    model.leftIsNewer = 1;
    for (int16_t i = 0; i < (int16_t)rows.size(); i++) {
        // Compares the characters; comparing the two pointers would depend on how literals are
        // stored.
        bool same = std::string(rows[i].first) == rows[i].second;
        // Either way a pair makes exactly one row, so a pair's place in the list is its row
        // number.
        Report(i, same ? i : -1, rows[i].first, i, same ? i : -1, rows[i].second);
    }
    Finish();
}

std::vector<int> DisplayList()
{
    return std::vector<int>(model.DiffList, model.DiffList + model.diffCount);
}

TEST(DisplayLists, SectionHeadersStayInViewOfTheirDifferences)
{
    BuildRows({{"[a]", "[a]"}, {"k=1", "k=1"}, {"x=1", "x=2"}, {"y=1", "y=2"}, {"z=1", "z=1"},
               {"[b]", "[c]"}, {"w=1", "w=2"}});
    ASSERT_EQ(DisplayList(), (std::vector<int> {2, 3, 5, 6}));
    // Row 0 is added as the header above rows 2 and 3. Row 5 differs itself and is listed already,
    // so it must not appear twice.
    AddSectionContext();
    EXPECT_EQ(DisplayList(), (std::vector<int> {0, 2, 3, 5, 6}));

    BuildRows({{"[a]", "[a]"}, {"k=1", "k=1"}, {"x=1", "x=2"}, {"y=1", "y=2"}, {"z=1", "z=1"},
               {"[b]", "[b]"}, {"w=1", "w=2"}});
    ASSERT_EQ(DisplayList(), (std::vector<int> {2, 3, 6}));
    AddSectionContext();
    EXPECT_EQ(DisplayList(), (std::vector<int> {0, 2, 3, 5, 6}));
    // A second call must change nothing, as the headers are in the list by now.
    AddSectionContext();
    EXPECT_EQ(DisplayList(), (std::vector<int> {0, 2, 3, 5, 6}));

    // Row 0 lies before the first header and so brings none in; row 1 is added for row 2.
    BuildRows({{"q=1", "q=2"}, {"[a]", "[a]"}, {"x=1", "x=2"}});
    AddSectionContext();
    EXPECT_EQ(DisplayList(), (std::vector<int> {0, 1, 2}));
}

TEST(DisplayLists, SectionsAndHeaders)
{
    BuildRows({{"[a]", "[a]"}, {"k=1", "k=2"}, {"[b]", "[b]"}});
    EXPECT_TRUE(BothSectioned());
    // From row 1, a step of -1 finds the header at row 0 and a step of +1 the one at row 2.
    EXPECT_EQ(FindSectionHeader(0, 1, -1, 0), 0);
    EXPECT_EQ(FindSectionHeader(0, 1, +1, 1), 2);
    // The result is a position in DiffList, not a row: row 1 is its first entry, and the unchanged
    // row 2 is not in it.
    EXPECT_EQ(DisplayIndexOfRow(1), 0);
    EXPECT_EQ(DisplayIndexOfRow(2), -1);

    BuildRows({{"plain", "plain"}});
    EXPECT_FALSE(IsSectioned(0));
    EXPECT_EQ(fileSides[0].iniClass, 3);

    Open(12, 12);
    model.rowCount = 12;
    AddSectionRow(0, 4);
    AddSectionRow(0, 9);
    // The entry equal to rowCount closes the list, so the last section, from row 9, also has an
    // end to report: 12.
    AddSectionRow(0, 12);
    int16_t next = -1;
    EXPECT_EQ(SectionOf(0, 3, &next), -1);
    EXPECT_EQ(SectionOf(0, 4, &next), 4);
    EXPECT_EQ(next, 9);
    EXPECT_EQ(SectionOf(0, 11, &next), 9);
    EXPECT_EQ(next, 12);
    // Nothing was added for side 1, so no section is found there; the next header may be left out
    // by passing null.
    EXPECT_EQ(SectionOf(1, 5, nullptr), -1);
}

}  // namespace
