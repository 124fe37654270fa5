// The settings store: what a profile loads as, how values are repaired, and what closing writes.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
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
             EXPECT_STREQ(view.paneLogFont.lfFaceName, "Courier New");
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
        {"[TWINLOOK Font]\nHeight=73\nWeight=900\n[TWINLOOK Display]\nShowLines=2\n[TWINLOOK Compare]\nFlags=32\n",
         "one above the upper bound gives the default; the bound itself stays",
         [] {
             EXPECT_EQ(settings.Height, 12);
             EXPECT_EQ(settings.Weight, 900);
             EXPECT_EQ(settings.ShowLines, 1);
             EXPECT_EQ(settings.Flags, 5);
         }},
        {"[TWINLOOK Font]\nHeight=72\n[TWINLOOK Compare]\nFlags=31\n", "at the upper bound",
         [] {
             EXPECT_EQ(settings.Height, 72);
             EXPECT_EQ(settings.Flags, 31);
         }},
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
        {"[TWINLOOK Display]\nDifferColor=300 128 7\nMovedColor=99999999\n",
         "a colour with a part beyond 255 is the default whole",
         [] {
             EXPECT_EQ(settings.differRgb, RGB(255, 0, 0));
             EXPECT_EQ(settings.movedRgb, RGB(0, 0, 255));
         }},
        {"[TWINLOOK Display]\nDifferColor=0 -1 7\nMovedColor=255 255 255\n", "a negative part; white",
         [] {
             EXPECT_EQ(settings.differRgb, RGB(255, 0, 0));
             EXPECT_EQ(settings.movedRgb, RGB(255, 255, 255));
         }},
        {"[TWINLOOK Display]\nBtnBar=-1 -1 -1\n", "bar numbers below their ranges",
         [] {
             EXPECT_EQ(settings.barVisible, 1);
             EXPECT_EQ(settings.barStyle, 3);
             EXPECT_EQ(settings.barPosition, 1);
         }},
        {"[TWINLOOK Display]\nBtnBar=2 4 5\n", "bar numbers above their ranges",
         [] {
             EXPECT_EQ(settings.barVisible, 1);
             EXPECT_EQ(settings.barStyle, 3);
             EXPECT_EQ(settings.barPosition, 1);
         }},
        {"[TWINLOOK Display]\nBtnBar=0 1 4\n", "the bar's bounds stay",
         [] {
             EXPECT_EQ(settings.barVisible, 0);
             EXPECT_EQ(settings.barStyle, 1);
             EXPECT_EQ(settings.barPosition, 4);
         }},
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
             EXPECT_EQ(settings.barPosition, 1);  // the missing position is the default
         }},
        {"[twinlook font]\nface=Arial\nweight=700\n", "sections and keys without regard to case",
         [] {
             EXPECT_STREQ(view.paneLogFont.lfFaceName, "Arial");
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

// Show commands that would start the program without a window the user can see and use open it
// normally; the others are kept.
TEST(Settings, OnlyShowCommandsThatShowAUsableWindowAreKept)
{
    const struct {
        int show;
        int loaded;
    } cases[] = {
        {0, SW_SHOWNORMAL},           {-3, SW_SHOWNORMAL},
        {10, SW_SHOWNORMAL},          {SW_SHOWMINIMIZED, SW_SHOWNORMAL},
        {SW_MINIMIZE, SW_SHOWNORMAL}, {SW_SHOWMINNOACTIVE, SW_SHOWNORMAL},
        {SW_SHOWNORMAL, SW_SHOWNORMAL}, {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {SW_SHOWNOACTIVATE, SW_SHOWNOACTIVATE}, {SW_SHOW, SW_SHOW},
        {SW_SHOWNA, SW_SHOWNA},       {SW_RESTORE, SW_RESTORE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        FreshProgram();
        WriteProfile("[TWINLOOK Display]\nPosition=40 50 600 400 " + std::to_string(c.show) + "\n");
        LoadSettings();
        EXPECT_EQ(settings.windowShow, c.loaded);
    }
    // The repaired command starts a visible window that is not minimized.
    FreshProgram();
    WriteProfile("[TWINLOOK Display]\nPosition=40 50 600 400 -3\n");
    RunProgram({}, [] {
        EXPECT_TRUE(IsWindowVisible(app.mainWindow));
        EXPECT_FALSE(IsIconic(app.mainWindow));
    });
}

// Damaged values are repaired in memory and the repair is what closing writes, whole.
TEST(Settings, RepairedValuesAreWrittenBackWhole)
{
    FreshProgram();
    WriteProfile("[TWINLOOK Display]\nBtnBar=-1 -1 -1\nDifferColor=99999999\nMovedColor=1 2 300\n");
    RunProgram({}, [] {});
    std::string text;
    for (char c : ProfileText())
        if (c != '\r')
            text += c;
    for (const char* line : {"\nBtnBar=1 3 1\n", "\nDifferColor=255 0 0\n", "\nMovedColor=0 0 255\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

// The screen of the headless desktop while it lives, the default one again afterwards.
struct ScreenOfSize {
    explicit ScreenOfSize(const char* size) { setenv("TWINLOOK_SCREEN", size, 1); }
    ~ScreenOfSize() { unsetenv("TWINLOOK_SCREEN"); }
};

// A fresh profile places the window at a quarter of the screen from its top left corner, which
// the window keeps when it reaches a little past the screen's edges (a 600 x 400 window on a
// 640 x 480 screen): where the defaults put it is what closing saves.
TEST(Settings, ClosingWritesEveryKeyInTableOrder)
{
    const struct {
        const char* screen;
        const char* position;
    } cases[] = {{"1024x768", "256 192"}, {"640x480", "160 120"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ScreenOfSize screen(c.screen);
        FreshProgram();
        RunProgram({}, [] {});
        std::string expected = std::string("[TWINLOOK Display]\nShowStats=1\nShowLines=1\nShowDiffs=0\nIniMode=0\n") +
                               "DifferColor=255 0 0\nMovedColor=0 0 255\nPosition=" + c.position + " 600 400 1\n" +
                               "BtnBar=1 3 1\n[TWINLOOK Compare]\nFlags=5\n[TWINLOOK Font]\nHeight=12\nWeight=400\n" +
                               "Face=Courier New\n";
        std::string lines;
        for (char ch : ProfileText())
            if (ch != '\r')
                lines += ch;
        EXPECT_EQ(lines, expected);
    }
}

TEST(Settings, SavedValuesComeBackAsTheyWere)
{
    FreshProgram();
    WriteProfile("[TWINLOOK Font]\nHeight=10\n[TWINLOOK Display]\nDifferColor=0 0 0\nPosition=40 50 700 500 1\n");
    RunProgram({}, [] {
        // 10 points on 96 pixels per inch is a logical height of -13.
        EXPECT_EQ(view.paneLogFont.lfHeight, -13);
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

// Where the desktop frames the window more thinly than the window system's own frame reckons,
// the saved place is where the frame stood: a window first shown stands where its place says, and
// one left at the top left corner of the screen saves 0 0 and comes back there.
TEST(Settings, TheSavedPlaceIsWhereTheDesktopsFrameStood)
{
    RECT frame = {1, 20, 1, 1};
    const struct {
        const char* what;
        const char* position;
        POINT moveTo;   // where the user moves the framebuffer to; -1: not moved
        const char* saved;
    } cases[] = {
        {"left where it was first shown", "100 80 600 400 1", {-1, -1}, "Position=100 80 600 400 1"},
        {"moved to the top left corner", "100 80 600 400 1", {1, 20}, "Position=0 0 600 400 1"},
        {"first shown at the top left corner", "0 0 600 400 1", {-1, -1}, "Position=0 0 600 400 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        TestDesktopFrame(&frame);
        WriteProfile(std::string("[TWINLOOK Display]\nPosition=") + c.position + "\n");
        RunProgram({}, [&] {
            if (c.moveTo.x >= 0)
                TestDesktopMove(app.mainWindow, c.moveTo.x, c.moveTo.y);
        });
        EXPECT_NE(ProfileText().find(c.saved), std::string::npos) << ProfileText();
    }
}

}  // namespace
