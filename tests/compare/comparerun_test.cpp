// The compare run on real files through the real start-up: the rows and display lists of small
// file pairs, which file counts as the newer one, and what a failed comparison shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/app/program.h"

namespace {

std::string Kinds()
{
    std::string kinds;
    for (int row = 0; row < model.rowCount; row++)
        kinds += (char)('0' + model.RowTable[row].kind);
    return kinds;
}

struct PairCase {
    const char* what;
    const char* left;
    const char* right;
    const char* kinds;      // the kind of each row, '0' same to '2' moved
    int added, deleted, moved;
};

TEST(CompareRun, RowsOfSmallFilePairs)
{
    const PairCase cases[] = {
        {"equal files", "a\nb\n", "a\nb\n", "00", 0, 0, 0},
        // Blanks and case are ignored by default: "two" resembles "TWO 2" and shares its row.
        {"a changed line", "one\ntwo\nthree\n", "one\nTWO 2\nthree\n", "010", 1, 1, 0},
        {"an unrelated line", "one\ntwo\nthree\n", "one\n2\nthree\n", "0110", 1, 1, 0},
        {"an added line", "one\ntwo\nthree\n", "one\nthree\n", "010", 1, 0, 0},
        {"a deleted line", "one\nthree\n", "one\ntwo\nthree\n", "010", 0, 1, 0},
        {"a moved line",
         "the first line of text\nthe second line of text\nthe third line of text\nthe line that moves around\n"
         "the last line of text\n",
         "the first line of text\nthe line that moves around\nthe second line of text\nthe third line of text\n"
         "the last line of text\n",
         "020020", 0, 0, 1},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string left = WriteTestFile("left.txt", c.left);
        std::string right = WriteTestFile("right.txt", c.right);
        RunProgram({left, right}, [&] {
            EXPECT_EQ(Kinds(), c.kinds);
            EXPECT_EQ(model.leftIsNewer, 1);  // equal dates and times: the left file is the newer
            EXPECT_EQ(model.addedCount, c.added);
            EXPECT_EQ(model.deletedCount, c.deleted);
            EXPECT_EQ(model.movedCount, c.moved);
            int differing = 0;
            for (int row = 0; row < model.rowCount; row++) {
                if (model.RowTable[row].isDiff) {
                    EXPECT_EQ(model.DiffList[differing++], row);
                }
            }
            EXPECT_EQ(model.diffCount, differing);
            EXPECT_EQ(PaneItems(0), model.rowCount);
            EXPECT_EQ(PaneItems(1), model.rowCount);
        });
        EXPECT_TRUE(BoxTexts().empty());
    }
}

// A Windows-1251 file and its UTF-8 twin: every line the same, and each side measured in its own
// encoding. "\xD0\x9F" twice is "РџРџ" in Windows-1251 but would read as "ПП" if the line were
// taken for UTF-8; the file's other line is no UTF-8, so the file is Windows-1251 throughout.
TEST(CompareRun, EachFileIsReadAndMeasuredInItsOwnEncoding)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", "\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F\n\xC0\xC1\n");
    std::string right = WriteTestFile("right.txt", "РџРџРџРџ\nАБ\n");
    RunProgram({left, right}, [&] {
        EXPECT_EQ(Kinds(), "00");
        EXPECT_EQ(model.codePage[0], 1251u);
        EXPECT_EQ(model.codePage[1], (uint16_t)CP_UTF8);
        EXPECT_GT(fileSides[0].widestExtent, 0);
        EXPECT_EQ(fileSides[0].widestExtent, fileSides[1].widestExtent) << "the same text, as wide";
    });
}

TEST(CompareRun, ChangedLineRowsHoldBothLinesAndAddedLinesFaceAnEmptyRow)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", "one\ntwo\nthree\n");
    std::string right = WriteTestFile("right.txt", "one\nthree\nfour\n");
    RunProgram({left, right}, [] {
        ASSERT_EQ(Kinds(), "0101");
        EXPECT_EQ(RowTextAt(1, 0), "2: two");
        EXPECT_EQ(RowTextAt(1, 1), "");
        EXPECT_EQ(RowTextAt(3, 0), "");
        EXPECT_EQ(RowTextAt(3, 1), "3: four");
        EXPECT_EQ(fileSides[1].lineRows[2], 3);
    });
}

TEST(CompareRun, TheNewerFileDecidesNotesAndCounts)
{
    const char* moved = "the first line of text\nthe second line of text\nthe third line of text\n"
                        "the line that moves around\nthe last line of text\n";
    const char* original = "the first line of text\nthe line that moves around\nthe second line of text\n"
                           "the third line of text\nthe last line of text\nan extra line at the end\n";
    // The times of the last writes decide, to the nanosecond: files written within the same two
    // seconds show the same time and are still told apart; equal times make the left file the
    // newer. --newer names the newer side instead: a version control tool's copy of the old
    // version is the newer file on disk.
    const struct {
        const char* what;
        int64_t leftUs, rightUs;  // when each file was last written, in microseconds after an even second
        const char* newerSwitch;
        int rightNewer;
    } cases[] = {
        {"left newer", 990000000, 0, nullptr, 0},
        {"right newer", 0, 990000000, nullptr, 1},
        {"right newer by 300 ms within the same two seconds", 100000, 400000, nullptr, 1},
        {"right newer by a microsecond", 1000000, 1000001, nullptr, 1},
        {"left newer by 300 ms", 400000, 100000, nullptr, 0},
        {"equal times", 700000, 700000, nullptr, 0},
        {"--newer=right", 990000000, 0, "--newer=right", 1},
        {"--newer=left", 0, 990000000, "--newer=left", 0},
    };
    // An even second well before now, so that every time above lies in the past.
    auto base = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()) -
                std::chrono::seconds(2000);
    base -= std::chrono::seconds(std::chrono::duration_cast<std::chrono::seconds>(base.time_since_epoch()).count() % 2);
    for (const auto& c : cases) {
        int rightNewer = c.rightNewer;
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string left = WriteTestFile("left.txt", moved);
        std::string right = WriteTestFile("right.txt", original);
        std::filesystem::last_write_time(left, base + std::chrono::microseconds(c.leftUs));
        std::filesystem::last_write_time(right, base + std::chrono::microseconds(c.rightUs));
        std::vector<std::string> line = {left, right};
        if (c.newerSwitch)
            line.insert(line.begin(), c.newerSwitch);
        RunProgram(line, [&] {
            EXPECT_EQ(model.leftIsNewer, rightNewer ? 0 : 1);
            // The line only in the right file is deleted when the left is newer, added otherwise.
            EXPECT_EQ(model.addedCount, rightNewer ? 1 : 0);
            EXPECT_EQ(model.deletedCount, rightNewer ? 0 : 1);
            int16_t oldPlace = (int16_t)fileSides[1].lineRows[1];
            EXPECT_EQ(model.RowTable[oldPlace].kind, RowMoved);
            std::string note = RowTextAt(oldPlace, 0).substr(model.lineNumberWidth);
            EXPECT_EQ(note, rightNewer ? Ansi("\x01Сдвиг со строки 4") : Ansi("Сдвиг на строку 4"));
        });
    }
}

TEST(CompareRun, OnlyDifferencesAreShownWhenAsked)
{
    FreshProgram();
    WriteProfile("[TWINLOOK Display]\nShowDiffs=1\n");
    std::string left = WriteTestFile("left.txt", "one\ntwo\nthree\nfour\n");
    std::string right = WriteTestFile("right.txt", "one\nthree\nfour\n");
    RunProgram({left, right}, [] {
        EXPECT_EQ(model.rowCount, 4);
        EXPECT_EQ(model.diffCount, 1);
        EXPECT_EQ(PaneItems(0), 1);
        EXPECT_EQ(PaneItems(1), 1);
        EXPECT_TRUE(GetMenuState(app.menu, CmdShowDiffs, MF_BYCOMMAND) & MF_CHECKED);
    });
}

// Each compare run reads the files' facts anew, so that after another program (or a save) changed
// a file, "Обновить обе панели" shows its size and time as they are and the newer side follows it.
// In INI mode the facts are the real file's, not those of its sorted copy.
TEST(CompareRun, EachRunReadsTheFilesFactsAnew)
{
    for (int iniMode = 0; iniMode < 2; iniMode++) {
        SCOPED_TRACE(iniMode ? "INI mode" : "normal mode");
        FreshProgram();
        std::string left = WriteTestFile("left.ini", "[s]\nk=1\n", 1000);
        std::string right = WriteTestFile("right.ini", "[s]\nk=2\n", 10);
        RunProgram({left, right}, [&] {
            if (iniMode) {
                ASSERT_EQ(ToggleIniMode(0, 0), 0);
            }
            ASSERT_EQ(model.leftIsNewer, 0);
            std::string longer = "[s]\nk=1\nanother=key with a long value\n";
            WriteTestFile("left.ini", longer, 0);
            SendMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
            EXPECT_EQ(model.leftIsNewer, 1);
            char title[TitleSize];
            TitleOfSide(title, 0);
            std::string size = "   " + std::to_string(longer.size()) + Ansi(" байт");
            EXPECT_NE(std::string(title).find(size), std::string::npos) << title;
        });
    }
}

struct FailureCase {
    const char* what;
    bool leftExists, rightExists;
    bool longLineRight;
    std::vector<std::string> boxes;
    bool leftShown, rightShown;   // which name is left after the run
};

TEST(CompareRun, FailuresShowTheirBoxAndTheFileThatCanBeShown)
{
    const FailureCase cases[] = {
        {"the right file is missing", true, false, false, {"Twinlook: нельзя открыть файл 2"}, true, false},
        {"the left file is missing", false, true, false, {"Twinlook: нельзя открыть файл 1"}, false, true},
        {"both files are missing", false, false, false,
         {"Twinlook: нельзя открыть файл 1", "Twinlook: нельзя открыть файл 1"}, false, false},
        {"a line too long in the right file", true, true, true,
         {"Twinlook: строка слишком длинная, м.б. файл двоичный"}, true, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string left = TestFolder() + "/left.txt";
        std::string right = TestFolder() + "/right.txt";
        if (c.leftExists)
            WriteTestFile("left.txt", "left one\nleft two\n");
        if (c.rightExists)
            WriteTestFile("right.txt", c.longLineRight ? std::string(600, 'x') + "\n" : "right one\n");
        RunProgram({left, right}, [&] {
            EXPECT_EQ(fileSides[0].fileName[0] != 0, c.leftShown);
            EXPECT_EQ(fileSides[1].fileName[0] != 0, c.rightShown);
            bool shown = c.leftShown || c.rightShown;
            EXPECT_EQ(IsWindowVisible(fileSides[0].paneWindow) != 0, shown);
            if (!shown) {
                EXPECT_EQ(model.rowCount, 0);
                return;
            }
            int side = c.leftShown ? 0 : 1;
            EXPECT_EQ(model.rowCount, c.leftShown ? 2 : 1);
            for (int row = 0; row < model.rowCount; row++) {
                EXPECT_EQ(model.RowTable[row].kind, RowSame);
                EXPECT_EQ(RowTextAt(row, 1 - side), "");
            }
            EXPECT_EQ(PaneItems(1 - side), model.rowCount);
        });
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

// A file shown alone is compared with itself, and only the one copy counts against the engine's
// limit of 32,767 lines: 16,384 lines, twice that together, are shown, every row matching.
TEST(CompareRun, AFileShownAloneCountsOnceAgainstTheLimit)
{
    std::string lines;
    for (int i = 0; i < 16384; i++)
        lines += "line " + std::to_string(i) + "\n";
    const struct {
        const char* what;
        bool both;          // named with a second file as long, which together pass the limit
        std::vector<std::string> boxes;
    } cases[] = {
        {"named alone", false, {}},
        {"beside a file too long to go with it", true, {"Twinlook: файл велик для обработки"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string left = WriteTestFile("left.txt", lines);
        std::vector<std::string> args = {left};
        if (c.both)
            args.push_back(WriteTestFile("right.txt", lines + "one more\n"));
        RunProgram(args, [&] {
            ASSERT_TRUE(SideHasFile(0));
            EXPECT_FALSE(SideHasFile(1));
            ASSERT_EQ(model.rowCount, 16384);
            EXPECT_EQ(model.diffCount, 0);
            for (int row : {0, 8191, 16383}) {
                EXPECT_EQ(model.RowTable[row].kind, RowSame);
                EXPECT_EQ(RowTextAt(row, 0).substr(model.lineNumberWidth), "line " + std::to_string(row));
                EXPECT_EQ(RowTextAt(row, 1), "");
            }
            EXPECT_EQ(PaneItems(0), 16384);
        });
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

}  // namespace
