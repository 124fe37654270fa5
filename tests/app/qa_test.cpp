// Walks through what a user does after a comparison, on the real program: clicking rows of the
// newer file's pane, in normal mode and in INI mode, selects them; a text typed into the search
// dialog (Windows-1251, as the keyboard gives it) finds Cyrillic lines in files of either encoding.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing.h"
#include "tests/app/program.h"

namespace {

const char* const OlderIni = "[Alpha]\nx=1\ny=2\n[Beta]\nz=3\n";
const char* const NewerIni = "[Beta]\nz=4\n[Alpha]\ny=2\nx=1\n";

void ClickItem(int side, int item)
{
    RECT rect = PaneItemRect(side, item);
    TestClick(fileSides[side].paneWindow, rect.left + 40, (rect.top + rect.bottom) / 2);
    TestRunUntilIdle();
}

TEST(QaSelection, AClickSelectsARowOfTheNewerPaneAlsoInIniMode)
{
    for (int ini = 0; ini < 2; ini++) {
        SCOPED_TRACE(ini ? "INI mode" : "normal mode");
        FreshProgram();
        if (ini)
            WriteProfile("[TWINLOOK Display]\nIniMode=1\n");
        std::string older = WriteTestFile("old.ini", OlderIni, 200);
        std::string newer = WriteTestFile("new.ini", NewerIni, 100);
        RunProgram({older, newer}, [&] {
            EXPECT_EQ(app.iniModeActive != 0, ini != 0);
            EXPECT_EQ(leftIsNewer, 0);
            ClickItem(1, 2);
            EXPECT_GT(SendMessage(fileSides[1].paneWindow, LB_GETSEL, 2, 0), 0);
        });
        // Files of the same date and time: the left pane selects.
        FreshProgram();
        if (ini)
            WriteProfile("[TWINLOOK Display]\nIniMode=1\n");
        older = WriteTestFile("old.ini", OlderIni, 100);
        newer = WriteTestFile("new.ini", NewerIni, 100);
        RunProgram({older, newer}, [&] {
            EXPECT_EQ(leftIsNewer, 1);
            ClickItem(0, 2);
            EXPECT_GT(SendMessage(fileSides[0].paneWindow, LB_GETSEL, 2, 0), 0);
        });
    }
}

// The search's text comes from the keyboard in Windows-1251; a file may be Windows-1251 or UTF-8.
TEST(QaSearch, CyrillicTextIsFoundInWindows1251AndUtf8Files)
{
    for (int utf8 = 0; utf8 < 2; utf8++) {
        SCOPED_TRACE(utf8 ? "UTF-8 files" : "Windows-1251 files");
        FreshProgram();
        auto text = [&](const char* s) { return utf8 ? std::string(s) : Ansi(s); };
        std::string left = WriteTestFile("left.txt", text("Привет мир\nвторая строка\nтретья\n"), 200);
        std::string right = WriteTestFile("right.txt", text("Привет мир\nвторая строчка\nтретья\n"), 100);
        RunProgram({left, right}, [&] {
            ASSERT_EQ(rowCount, 3);
            struct Case {
                const char* text;
                BOOL matchCase;
                int from, item, panes;
            } cases[] = {
                {"ПРИВЕТ", FALSE, 0, 0, SearchHitLeft | SearchHitRight},
                {"ПРИВЕТ", TRUE, 0, 0, 0},
                {"строчка", TRUE, 0, 1, SearchHitRight},
                {"СТРОКА", FALSE, 0, 1, SearchHitLeft},
                {"Третья", FALSE, 2, 2, SearchHitLeft | SearchHitRight},
                {"мир", FALSE, 1, 1, 0},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.text);
                DWORD hit = FindText(c.from, Ansi(c.text).c_str(), TRUE, c.matchCase);
                EXPECT_EQ(HIWORD(hit), c.panes);
                if (c.panes) {
                    EXPECT_EQ(LOWORD(hit), c.item);
                }
            }
        });
    }
}

}  // namespace
