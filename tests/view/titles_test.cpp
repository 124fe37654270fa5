// The title strip and the statistics panel: what the titles say, which one is underlined, and when
// the counts are shown.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "tests/app/program.h"

namespace {

const uint16_t December20 = (uint16_t)(((2023 - 1980) << 9) | (12 << 5) | 20);
const uint16_t FiveToThree = (uint16_t)((14 << 11) | (55 << 5));

TEST(Titles, NameWithSizeDateAndTime)
{
    FreshProgram();
    app.instance = PROGRAM_INSTANCE;
    FileSide& left = fileSides[0];
    lstrcpy(left.fileName, "/home/anna/a.txt");
    left.fileSize = 1234;
    left.fileDate = December20;
    left.fileTime = FiveToThree;
    char title[TitleSize];
    TitleOfSide(title, 0);
    EXPECT_EQ(std::string(title), Ansi("/home/anna/a.txt   1234 байт  20.12.2023   14:55"));

    // The driving program's caption stands alone; a side without a name has no title.
    lstrcpy(left.caption, "Report of today");
    TitleOfSide(title, 0);
    EXPECT_STREQ(title, "Report of today");
    TitleOfSide(title, 1);
    EXPECT_STREQ(title, "");

    // In INI mode the real file is named, not its sorted copy.
    left.caption[0] = 0;
    lstrcpy(left.savedName, "/home/anna/win.ini");
    lstrcpy(left.fileName, "/tmp/~qv1234.");
    app.iniModeActive = 1;
    TitleOfSide(title, 0);
    EXPECT_EQ(std::string(title).substr(0, 18), "/home/anna/win.ini");

    // A name that fills the title leaves no room for the facts, and nothing overruns.
    std::string longName(300, 'n');
    app.iniModeActive = 0;
    lstrcpyn(left.fileName, longName.c_str(), NameSize);
    TitleOfSide(title, 0);
    EXPECT_EQ(lstrlen(title), TitleSize - 1);
}

// The longest horizontal run of dark pixels in a rectangle of the main window: an underline runs
// under the whole title, a letter is a few pixels wide.
int LongestDarkRun(const RECT& rect)
{
    int longest = 0;
    for (int y = rect.top; y < rect.bottom; y++) {
        int run = 0;
        for (int x = rect.left; x < rect.right; x++) {
            uint32_t p = TestClientPixel(app.mainWindow, x, y);
            bool dark = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 100;
            run = dark ? run + 1 : 0;
            if (run > longest)
                longest = run;
        }
    }
    return longest;
}

void TitleRects(RECT* left, RECT* right)
{
    RECT strip;
    PaneAreaRect(&strip);
    int x = DividerCenterX(app.mainWindow, app.divider);
    SetRect(left, strip.left + 5, strip.top + 3, x - 5, strip.top + 18);
    SetRect(right, x + 5, strip.top + 3, strip.right, strip.top + 18);
}

TEST(Titles, TheNewerFilesTitleIsUnderlined)
{
    for (int rightNewer = 0; rightNewer < 2; rightNewer++) {
        SCOPED_TRACE(rightNewer ? "right newer" : "left newer");
        FreshProgram();
        std::string left = WriteTestFile("left.txt", "a line\n", rightNewer ? 1000 : 10);
        std::string right = WriteTestFile("right.txt", "a line\n", rightNewer ? 10 : 1000);
        RunProgram({left, right}, [&] {
            UpdateWindow(app.mainWindow);
            RECT l, r;
            TitleRects(&l, &r);
            EXPECT_EQ(LongestDarkRun(l) > 60, !rightNewer);
            EXPECT_EQ(LongestDarkRun(r) > 60, rightNewer != 0);
        });
    }
}

RECT PanelRect()
{
    RECT panel;
    GetClientRect(app.mainWindow, &panel);
    panel.left = app.barExtentH;
    panel.bottom = app.buttonHeight + 2;
    return panel;
}

TEST(Statistics, CountsBesideTheButtons)
{
    struct Case {
        const char* profile;
        bool shown;
    } cases[] = {{"", true}, {"[TWINLOOK Display]\nShowStats=0\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        FreshProgram();
        WriteProfile(c.profile);
        std::string left = WriteTestFile("left.txt", "one\ntwo\nthree\n");
        std::string right = WriteTestFile("right.txt", "one\nthree\nfour\n");
        RunProgram({left, right}, [&] {
            EXPECT_EQ(model.addedCount, 1);
            EXPECT_EQ(model.deletedCount, 1);
            UpdateWindow(app.mainWindow);
            RECT panel = PanelRect();
            ASSERT_GT(panel.right - panel.left, 100);
            EXPECT_EQ(PixelsNear(app.mainWindow, panel, RGB(255, 0, 0)) > 10, c.shown);
            EXPECT_EQ(PixelsNear(app.mainWindow, panel, RGB(0, 0, 255)) > 10, c.shown);
            // The panel's face is painted in any case.
            EXPECT_GT(PixelsNear(app.mainWindow, panel, GetSysColor(COLOR_BTNFACE)), 100);
        });
    }
}

TEST(Statistics, NotShownUntilBothSidesHaveFiles)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", "one\n");
    RunProgram({left}, [] {
        UpdateWindow(app.mainWindow);
        EXPECT_EQ(PixelsNear(app.mainWindow, PanelRect(), RGB(255, 0, 0)), 0);
    });
}

}  // namespace
