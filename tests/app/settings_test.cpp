// The settings store: what a profile loads as, how values are repaired, and what closing writes.
#include <gtest/gtest.h>

#include "tests/app/program.h"

namespace {

struct LoadCase {
    const char* profile;   // lines of orbcfg.ini
    const char* what;
    std::function<void()> check;
};

TEST(Settings, LoadRepairsWhatIsOutOfRange)
{
    FreshProgram();
    int W = GetSystemMetrics(SM_CXSCREEN);
    int H = GetSystemMetrics(SM_CYSCREEN);
    const LoadCase cases[] = {
        {"", "defaults", [&] {
             EXPECT_EQ(settings.ShowStats, 1);
             EXPECT_EQ(settings.ShowLines, 1);
             EXPECT_EQ(settings.ShowDiffs, 0);
             EXPECT_EQ(settings.Flags, 5);
             EXPECT_EQ(settings.Height, 12);
             EXPECT_EQ(settings.Weight, 400);
             EXPECT_STREQ(paneLogFont.lfFaceName, "Courier New");
             EXPECT_EQ(settings.differRgb, RGB(255, 0, 0));
             EXPECT_EQ(settings.movedRgb, RGB(0, 0, 255));
             // 10000 is beyond every screen: a quarter of the screen from its corner.
             EXPECT_EQ(settings.windowX, W / 4);
             EXPECT_EQ(settings.windowY, H / 4);
             EXPECT_EQ(settings.windowWidth, 600);
             EXPECT_EQ(settings.windowHeight, 400);
             EXPECT_EQ(settings.windowShow, SW_SHOWNORMAL);
             EXPECT_EQ(settings.barVisible, 1);
             EXPECT_EQ(settings.barStyle, 3);
             EXPECT_EQ(settings.barPosition, 1);
         }},
        {"[TWINLOOK Font]\nHeight=100\n", "a size out of range gives the default, not the bound",
         [] { EXPECT_EQ(settings.Height, 12); }},
        {"[TWINLOOK Display]\nShowStats=5\n[TWINLOOK Compare]\nFlags=40\n", "numbers out of range",
         [] {
             EXPECT_EQ(settings.ShowStats, 1);
             EXPECT_EQ(settings.Flags, 5);
         }},
        {"[TWINLOOK Display]\nDifferColor=0 0 0\nMovedColor=12\n", "black stays black; a short text is no colour",
         [] {
             EXPECT_EQ(settings.differRgb, RGB(0, 0, 0));
             EXPECT_EQ(settings.movedRgb, RGB(0, 0, 255));
         }},
        {"[TWINLOOK Display]\nDifferColor=300 128 7\n", "each colour part is its low byte",
         [] { EXPECT_EQ(settings.differRgb, RGB(300 & 0xFF, 128, 7)); }},
        {"[TWINLOOK Display]\nPosition=-5 20 600 400 3\n", "x off the screen, maximized",
         [&] {
             EXPECT_EQ(settings.windowX, W / 4);
             EXPECT_EQ(settings.windowY, 20);
             EXPECT_EQ(settings.windowShow, SW_SHOWMAXIMIZED);
         }},
        {"[TWINLOOK Display]\nPosition=0 0 50 50 0\n", "a window smaller than a tenth of the screen",
         [&] {
             EXPECT_EQ(settings.windowWidth, 50 < W / 10 ? W / 2 : 50);
             EXPECT_EQ(settings.windowHeight, 50 < H / 10 ? H / 2 : 50);
             EXPECT_EQ(settings.windowShow, SW_SHOWNORMAL);  // a hidden window opens normally
         }},
        {"[TWINLOOK Display]\nPosition=10 10\nBtnBar=0 2\n", "missing numbers",
         [&] {
             EXPECT_EQ(settings.windowX, 10);
             EXPECT_EQ(settings.windowWidth, W / 2);
             EXPECT_EQ(settings.windowShow, SW_SHOWNORMAL);
             EXPECT_EQ(settings.barVisible, 0);
             EXPECT_EQ(settings.barStyle, 2);
             EXPECT_EQ(settings.barPosition, 0);
         }},
        {"[twinlook font]\nface=Arial\nweight=700\n", "sections and keys without regard to case",
         [] {
             EXPECT_STREQ(paneLogFont.lfFaceName, "Arial");
             EXPECT_EQ(settings.Weight, 700);
         }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        WriteProfile(c.profile);
        LoadSettings();
        c.check();
    }
}

TEST(Settings, ClosingWritesEveryKeyInTableOrder)
{
    FreshProgram();
    RunProgram({}, [] {
        // The window was not moved: it saves where the defaults put it.
        EXPECT_EQ(settings.windowX, GetSystemMetrics(SM_CXSCREEN) / 4);
    });
    char expected[512];
    wsprintf(expected,
             "[TWINLOOK Display]\nShowStats=1\nShowLines=1\nShowDiffs=0\nIniMode=0\nDifferColor=255 0 0\n"
             "MovedColor=0 0 255\nPosition=%d %d 600 400 1\nBtnBar=1 3 1\n[TWINLOOK Compare]\nFlags=5\n"
             "[TWINLOOK Font]\nHeight=12\nWeight=400\nFace=Courier New\n",
             GetSystemMetrics(SM_CXSCREEN) / 4, GetSystemMetrics(SM_CYSCREEN) / 4);
    std::string text = ProfileText();
    std::string lines;
    for (char c : text)
        if (c != '\r')
            lines += c;
    EXPECT_EQ(lines, expected);
}

TEST(Settings, SavedValuesComeBackAsTheyWere)
{
    FreshProgram();
    WriteProfile("[TWINLOOK Font]\nHeight=10\n[TWINLOOK Display]\nDifferColor=0 0 0\nPosition=40 50 700 500 1\n");
    RunProgram({}, [] {
        // 10 points on 96 pixels per inch is a logical height of -13.
        EXPECT_EQ(paneLogFont.lfHeight, -13);
    });
    std::string saved = ProfileText();
    FreshProgram();
    WriteProfile(saved);
    LoadSettings();
    EXPECT_EQ(settings.Height, 10);
    EXPECT_EQ(settings.differRgb, RGB(0, 0, 0));
    EXPECT_EQ(settings.windowX, 40);
    EXPECT_EQ(settings.windowY, 50);
    EXPECT_EQ(settings.windowWidth, 700);
    EXPECT_EQ(settings.windowHeight, 500);
}

TEST(Settings, HiddenWindowSavesShowCommandZero)
{
    FreshProgram();
    RunProgram({}, [] { ShowWindow(app.mainWindow, SW_HIDE); });
    EXPECT_NE(ProfileText().find("Position="), std::string::npos);
    LoadSettings();
    std::string position = settings.Position;
    EXPECT_EQ(position.substr(position.size() - 2), " 0") << position;
    EXPECT_EQ(settings.windowShow, SW_SHOWNORMAL);
}

TEST(Settings, EndOfSessionSavesButDestroysNothing)
{
    FreshProgram();
    RunProgram({}, [] {
        SendMessage(app.mainWindow, WM_ENDSESSION, 0, 0);
        EXPECT_TRUE(ProfileText().empty());
        SendMessage(app.mainWindow, WM_ENDSESSION, 1, 0);
        EXPECT_NE(ProfileText().find("[TWINLOOK Font]"), std::string::npos);
        EXPECT_TRUE(IsWindow(app.mainWindow));
        EXPECT_TRUE(IsWindow(fileSides[0].paneWindow));
    });
}

}  // namespace
