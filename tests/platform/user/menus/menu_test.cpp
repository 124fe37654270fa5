// Menus: building and changing them, the menu loop from the mouse and from the keyboard (Latin and
// Cyrillic mnemonics), greyed and checked items, the messages the owner hears, accelerators of
// both kinds, and a picture of the bar with an open popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/internal/hooks.h"
#include "platform/user/menus/menu_internal.h"
#include "support.h"

namespace dialogs_test {
namespace {

using platform::ActiveMenuTracker;

// Positions in the test menu: titles, and items of the first two popups.
constexpr int kFileTitle = 0, kOptionsTitle = 1, kHelpTitle = 2;
constexpr int kRightItem = 1, kEditItem = 3;                    // in "&Файл"
constexpr int kSetupItem = 0, kSearchItem = 2, kDiffsItem = 3;  // in "&Параметры"

// For pixel positions of zero or more the centre lies inside even a rectangle one pixel wide, as
// right and bottom are exclusive: left 10 and right 11 give 21 / 2 = 10.
POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Works out the layout of the bar afresh at its present width and shifts the title's rectangle
// from bar to screen coordinates. It doesn't read the tracker, so it can be used before a menu
// loop has started, unlike ItemOnScreen.
POINT TitleOnScreen(HWND main, int index) {
    RECT bar;
    EXPECT_TRUE(platform::MenuBarScreenRect(main, &bar));
    platform::BarLayout layout = platform::LayoutMenuBar(GetMenu(main), bar.right - bar.left);
    RECT title = layout.titles.at(index);
    OffsetRect(&title, bar.left, bar.top);
    return Centre(title);
}

// Needs a running menu loop with a popup open, since it reads the live tracker. It looks at
// levels[0], the popup opened first, and shifts the item by that popup's origin on the screen.
POINT ItemOnScreen(int index) {
    const platform::PopupLevel& level = ActiveMenuTracker()->levels.at(0);
    RECT item = level.layout.items.at(index);
    OffsetRect(&item, level.origin.x, level.origin.y);
    return Centre(item);
}

// Outside a menu loop the result is -2, which is no title's position, so a check against a title
// fails with a readable value instead of following a null tracker.
int BarSelection() {
    return ActiveMenuTracker() ? ActiveMenuTracker()->barSelection : -2;
}

// Zero has two meanings: no menu loop, or a loop with a title selected and nothing dropped down. A
// test that must tell them apart checks BarSelection too.
size_t OpenPopups() {
    return ActiveMenuTracker() ? ActiveMenuTracker()->levels.size() : 0;
}

// Asking OpenPopups first covers both a missing tracker and an empty list of levels, so levels[0]
// is read only when it exists.
int PopupSelection() {
    return OpenPopups() ? ActiveMenuTracker()->levels[0].selection : -2;
}

// Keeps the whole wParam and the order of arrival, so comparing with a list of ids also catches a
// command sent twice.
std::vector<WPARAM> Commands() {
    std::vector<WPARAM> ids;
    for (const Logged& l : LoggedOf(WM_COMMAND)) ids.push_back(l.wParam);
    return ids;
}

// The way out given to each Script, so that a failed test doesn't stay in the menu loop. One Esc
// closes one stage, the popup or the bar, so an open popup under a title takes two calls. The
// result tells whether there was a menu to close.
bool CloseStuckMenu() {
    if (!ActiveMenuTracker()) return false;
    TestKey(VK_ESCAPE);
    return true;
}

class MenuTest : public ::testing::Test {
protected:
    // The platform has to be set up with the resources before LoadMenu can find the menu in them.
    // Each test gets a newly loaded menu, so items changed by one test don't show in the next.
    void SetUp() override {
        TestPlatformInit(Resources());
        main_ = CreateLoggingWindow(LoadMenu(PROGRAM_INSTANCE, MAKEINTRESOURCE(kMainMenu)));
        bar_ = GetMenu(main_);
    }
    void TearDown() override { TestDestroyAllWindows(); }
    // After a menu loop: it is over, the owner heard WM_INITMENU once and the closing
    // WM_MENUSELECT last.
    void ExpectClosedCleanly() {
        // The counts cover everything logged since the log was last cleared, so a test that runs
        // several menu loops must clear it before each one. A failed ASSERT here leaves this
        // function but not the test that called it.
        EXPECT_EQ(ActiveMenuTracker(), nullptr);
        std::vector<Logged> init = LoggedOf(WM_INITMENU);
        ASSERT_EQ(init.size(), 1u);
        EXPECT_EQ(init[0].wParam, bar_);
        std::vector<Logged> selects = LoggedOf(WM_MENUSELECT);
        ASSERT_FALSE(selects.empty());
        // A WM_MENUSELECT with flags 0xFFFF and menu 0 is the form that says the menu has closed.
        // Here the flags travel in the low word of lParam and the menu in the high word.
        EXPECT_EQ(LOWORD(selects.back().lParam), 0xFFFF);
        EXPECT_EQ(HIWORD(selects.back().lParam), 0);
    }
    HWND main_ = 0;
    HMENU bar_ = 0;
};

TEST_F(MenuTest, ResourceMenusNestAndItemsChange) {
    // Loads a copy of its own, because the test ends by destroying the menu, while bar_ stays
    // attached to main_.
    HMENU bar = LoadMenu(PROGRAM_INSTANCE, MAKEINTRESOURCE(kMainMenu));
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    // An item that opens a popup has no command id, which is reported as -1. A separator does have
    // one, 0, as checked below.
    EXPECT_EQ(GetMenuItemID(bar, kFileTitle), static_cast<UINT>(-1));
    HMENU file = GetSubMenu(bar, kFileTitle);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuItemID(file, 2), 0u);
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
    // For an item with a popup the high byte of the state is the number of items in that popup and
    // the low byte holds the flags: five items give 0x0500, joined with MF_POPUP.
    EXPECT_EQ(GetMenuState(bar, kOptionsTitle, MF_BYPOSITION), (5u << 8) | MF_POPUP);
    char text[64];
    GetMenuString(bar, 101, text, sizeof text, MF_BYCOMMAND);
    // The text comes back as stored, with the ampersand of the mnemonic and the tab before the
    // accelerator's name.
    EXPECT_EQ(std::string(text), Ansi("Открыть &правое окно...\tAlt+R"));

    // EnableMenuItem and CheckMenuItem return the state from before the call, so each of these
    // lines also proves how the resource set the item up. The GetMenuState after it proves the
    // change.
    EXPECT_EQ(EnableMenuItem(bar, 105, MF_ENABLED), MF_GRAYED) << "found in a popup by command";
    EXPECT_EQ(GetMenuState(bar, 105, MF_BYCOMMAND), 0u);
    // An id that is in none of the popups gives -1, which can't be mistaken for an earlier state
    // such as 0, enabled.
    EXPECT_EQ(EnableMenuItem(bar, 999, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(bar, 106, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 106, MF_BYCOMMAND), 0u);
    EXPECT_TRUE(ModifyMenu(bar, 103, MF_BYCOMMAND | MF_STRING, 104, Ansi("Воз&врат").c_str()));
    // The item is changed in place: it stays at position 5 and takes the new id 104, so the popup
    // still has six items until the append makes it seven.
    EXPECT_EQ(GetMenuItemID(file, 5), 104u);
    EXPECT_TRUE(AppendMenu(file, MF_STRING, 200, "&Extra"));
    EXPECT_EQ(GetMenuItemCount(file), 7);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(file), -1) << "a menu goes with its popups";
}

TEST_F(MenuTest, SetMenuGivesAndTakesTheBar) {
    RECT withBar;
    // A client rectangle starts at 0, 0, so its bottom is the height of the client area and the
    // two bottoms can be subtracted directly.
    GetClientRect(main_, &withBar);
    // Taking the menu off the window doesn't destroy it. The same handle is attached again below.
    EXPECT_TRUE(SetMenu(main_, 0));
    EXPECT_EQ(GetMenu(main_), 0);
    RECT without;
    GetClientRect(main_, &without);
    const platform::Surface* frame = TestFramebuffer(main_);
    int barHeight = platform::MenuBarHeight(main_, frame->width);
    EXPECT_EQ(barHeight, 0);
    EXPECT_TRUE(SetMenu(main_, bar_));
    EXPECT_EQ(GetMenu(main_), bar_);
    barHeight = platform::MenuBarHeight(main_, frame->width);
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(without.bottom - withBar.bottom, barHeight) << "the client area gives the bar room";
    RECT again;
    GetClientRect(main_, &again);
    EXPECT_TRUE(EqualRect(&again, &withBar));
    HWND child = CreateWindow("BUTTON", "x", WS_CHILD, 0, 0, 10, 10, main_, 0, 0, nullptr);
    EXPECT_FALSE(SetMenu(child, bar_)) << "child windows have no menu bar";
}

TEST_F(MenuTest, ClickOpensThePopupAndAClickOnAnItemChoosesIt) {
    // The steps are queued before the click, because the menu loop keeps control until the menu
    // closes and the steps have to act inside it.
    Script script(CloseStuckMenu);
    script
        .Then([&] {
            EXPECT_EQ(BarSelection(), kFileTitle);
            EXPECT_EQ(OpenPopups(), 1u);
            std::vector<Logged> popups = LoggedOf(WM_INITMENUPOPUP);
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].wParam, GetSubMenu(bar_, kFileTitle));
            // The low word of lParam is the position of the popup's title in the bar.
            EXPECT_EQ(LOWORD(popups[0].lParam), kFileTitle);
            POINT title = TitleOnScreen(main_, kFileTitle);
            // Ends the click begun outside the script, so the checks above saw the popup with the
            // button still held down.
            TestMouseUpScreen(title.x, title.y);
        })
        .Then([&] {
            EXPECT_EQ(OpenPopups(), 1u) << "released on its title, the popup stays open";
            POINT item = ItemOnScreen(kRightItem);
            TestMouseMoveScreen(item.x, item.y);
            TestMouseDownScreen(item.x, item.y);
            TestMouseUpScreen(item.x, item.y);
        });
    POINT title = TitleOnScreen(main_, kFileTitle);
    TestMouseMoveScreen(title.x, title.y);
    TestMouseDownScreen(title.x, title.y);
    TestRunUntilIdle();
    // Without this count a menu that never opened would pass unnoticed, as the checks inside the
    // steps would not have run.
    EXPECT_EQ(script.Done(), script.Size());
    ExpectClosedCleanly();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{101});
    EXPECT_EQ(LoggedOf(WM_COMMAND).at(0).lParam, 0) << "a menu command has no control and code 0";
    // The selection is reported several times and the last report is the closing one, so the test
    // looks for at least one that names item 101 and carries the mouse flag.
    bool selectedByMouse = false;
    for (const Logged& l : LoggedOf(WM_MENUSELECT))
        selectedByMouse |= l.wParam == 101 && (LOWORD(l.lParam) & MF_MOUSESELECT);
    EXPECT_TRUE(selectedByMouse);
}

TEST_F(MenuTest, GreyedItemsAreNotChosenAndDraggingAcrossTitlesSwitchesPopups) {
    Script script(CloseStuckMenu);
    script
        .Then([&] {
            POINT item = ItemOnScreen(kEditItem);
            // The button pressed on the title is still down, so this is a drag from the title into
            // the popup, ending with a release on the greyed item.
            TestMouseMoveScreen(item.x, item.y, MK_LBUTTON);
            TestMouseUpScreen(item.x, item.y);
        })
        .Then([&] {
            EXPECT_EQ(OpenPopups(), 1u) << "releasing on a greyed item leaves the menu open";
            // A greyed item can be selected, it just can't be chosen: the selection stands on it
            // and no command has been sent.
            EXPECT_EQ(PopupSelection(), kEditItem);
            EXPECT_TRUE(Commands().empty());
            POINT title = TitleOnScreen(main_, kOptionsTitle);
            // The button is up by now. With the menu open, moving over another title is enough to
            // switch to its popup.
            TestMouseMoveScreen(title.x, title.y);
        })
        .Then([&] {
            EXPECT_EQ(BarSelection(), kOptionsTitle);
            // Still one level: the popup of the first title was replaced and not left open beside
            // the new one.
            ASSERT_EQ(OpenPopups(), 1u);
            EXPECT_EQ(ActiveMenuTracker()->levels[0].menu, GetSubMenu(bar_, kOptionsTitle));
            POINT item = ItemOnScreen(kDiffsItem);
            TestMouseMoveScreen(item.x, item.y);
            TestMouseDownScreen(item.x, item.y);
            TestMouseUpScreen(item.x, item.y);
        });
    POINT title = TitleOnScreen(main_, kFileTitle);
    TestMouseMoveScreen(title.x, title.y);
    TestMouseDownScreen(title.x, title.y);
    TestRunUntilIdle();
    ExpectClosedCleanly();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{106});
}

TEST_F(MenuTest, TrackPopupMenuChoosesFromAPopupOfItsOwn) {
    HMENU popup = GetSubMenu(bar_, kFileTitle);
    Script script(CloseStuckMenu);
    // TrackPopupMenu returns when the popup has closed, so the click that chooses an item has to
    // be queued before the call.
    script.Then([&] {
        ASSERT_EQ(OpenPopups(), 1u);
        // The 300 is the x passed to TrackPopupMenu below, in screen coordinates.
        EXPECT_EQ(ActiveMenuTracker()->levels[0].origin.x, 300) << "the popup stands where asked";
        POINT item = ItemOnScreen(0);
        TestMouseMoveScreen(item.x, item.y);
        TestMouseDownScreen(item.x, item.y);
        TestMouseUpScreen(item.x, item.y);
    });
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 300, 200, 0, main_, nullptr));
    // The command is posted, so the queue is run empty before the log is read.
    TestRunUntilIdle();
    EXPECT_EQ(script.Done(), script.Size());
    EXPECT_EQ(Commands(), std::vector<WPARAM>{100});
    EXPECT_EQ(ActiveMenuTracker(), nullptr);
}

// Keyboard sessions of the menu loop: how each starts, the steps inside (each checks the state
// and presses the next key), and the command it ends with (0: none).
struct KeyboardCase {
    const char* name;
    std::function<void()> start;
    std::vector<std::function<void()>> steps;
    WPARAM command;
};

TEST_F(MenuTest, KeyboardOpensWalksAndChooses) {
    const std::vector<KeyboardCase> cases = {
        {"Alt, arrows, Enter on a greyed item, Enter",
         [] { TestKey(VK_MENU); },
         {[] {
              // Alt alone selects the first title without dropping its popup. Down opens the
              // popup, with the first item already selected.
              EXPECT_EQ(BarSelection(), kFileTitle);
              EXPECT_EQ(OpenPopups(), 0u);
              TestKey(VK_RIGHT);
          },
          [] {
              EXPECT_EQ(BarSelection(), kOptionsTitle);
              TestKey(VK_DOWN);
          },
          [] {
              EXPECT_EQ(PopupSelection(), kSetupItem);
              TestKey(VK_DOWN);
          },
          [] {
              // Items 0 and 2 lie on either side of the separator at 1, so one Down goes from 0 to
              // 2. Item 2 is greyed and is still stopped at, which lets the next step press Enter
              // on it.
              EXPECT_EQ(PopupSelection(), kSearchItem) << "the separator is passed over";
              TestKey(VK_RETURN);
          },
          [] {
              EXPECT_EQ(OpenPopups(), 1u) << "Enter on a greyed item chooses nothing";
              TestKey(VK_DOWN);
          },
          [] {
              EXPECT_EQ(PopupSelection(), kDiffsItem);
              TestKey(VK_RETURN);
          }},
         106},
        {"Alt+ф opens \"&Файл\", п chooses \"Открыть &правое окно...\"",
         [] { PostAltChar("ф"); },
         {[] {
             EXPECT_EQ(BarSelection(), kFileTitle);
             EXPECT_EQ(PopupSelection(), 0);
             // The letter is typed in upper case and without Alt, while the item's text has a
             // small one: inside a popup a mnemonic matches in either case.
             TestTypeUtf8("П");
         }},
         101},
        {"Alt+H opens the Latin title, Enter chooses its first item",
         [] { TestKey('H', TEST_ALT); },
         {[] {
             EXPECT_EQ(BarSelection(), kHelpTitle);
             TestKey(VK_RETURN);
         }},
         131},
        {"F10, Left goes round to the last title, Esc leaves",
         [] { TestKey(VK_F10); },
         {[] {
              EXPECT_EQ(BarSelection(), kFileTitle);
              // Left from title 0 goes round to the last one, title 2.
              TestKey(VK_LEFT);
          },
          [] {
              EXPECT_EQ(BarSelection(), kHelpTitle);
              TestKey(VK_ESCAPE);
          }},
         0},
        {"Esc closes the popup first, then the bar",
         [] { TestKey(VK_MENU); },
         {[] { TestKey(VK_DOWN); },
          [] {
              EXPECT_EQ(OpenPopups(), 1u);
              TestKey(VK_ESCAPE);
          },
          [] {
              EXPECT_EQ(OpenPopups(), 0u);
              // The first Esc takes away the popup but leaves its title selected, so a second Esc
              // is needed to leave the menu.
              EXPECT_EQ(BarSelection(), kFileTitle);
              TestKey(VK_ESCAPE);
          }},
         0},
        {"Alt again leaves the menu",
         [] { TestKey(VK_MENU); },
         {[] {
             EXPECT_EQ(BarSelection(), kFileTitle);
             TestKey(VK_MENU);
         }},
         0},
    };
    for (const KeyboardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ExpectClosedCleanly wants exactly one WM_INITMENU, so what the previous case logged has
        // to go first.
        Log().clear();
        {
            // The inner block gives each case a script of its own, which is gone before the next
            // case starts.
            Script script(CloseStuckMenu);
            for (const auto& step : c.steps) script.Then(step);
            c.start();
            TestRunUntilIdle();
            EXPECT_EQ(script.Done(), script.Size());
        }
        ExpectClosedCleanly();
        // A command of 0 means that an empty list is expected, not a list that holds a 0.
        EXPECT_EQ(Commands(), c.command ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
        bool idle = false;
        for (const Logged& l : LoggedOf(WM_ENTERIDLE)) idle |= l.wParam == MSGF_MENU;
        EXPECT_TRUE(idle) << "the owner hears WM_ENTERIDLE while the menu waits";
    }
}

// The program's main loop with its accelerators.
void PumpAccelerators(HWND main, HACCEL accel) {
    MSG msg;
    // PeekMessage ends the loop once the queue is empty, where GetMessage would wait. A message
    // that was taken as an accelerator is neither translated nor dispatched, so its key doesn't
    // also reach the window as a character or a mnemonic.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (!TranslateAccelerator(main, accel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    TestRunUntilIdle();
}

TEST_F(MenuTest, AcceleratorsOfBothKindsSendCommands) {
    HACCEL accel = LoadAccelerators(PROGRAM_INSTANCE, kAcceleratorsName);
    ASSERT_TRUE(accel);
    EXPECT_EQ(LoadAccelerators(PROGRAM_INSTANCE, kAcceleratorsName), accel) << "a table loads once";
    EXPECT_EQ(LoadAccelerators(PROGRAM_INSTANCE, "NOSUCHTABLE"), 0);
    // F1, F2 and the Alt letters are matched as keys, with Shift and Alt taken into account, and q
    // is matched as a typed character. That is why Shift changes the outcome for F1 and F2, and
    // why q and Q differ.
    const struct {
        const char* name;
        std::function<void()> input;
        WPARAM command;
        size_t initMenus;  // WM_INITMENU comes before a command that is in the menu
    } cases[] = {
        {"F1", [] { TestKey(VK_F1); }, 130, 0},
        {"Shift+F1 is not F1", [] { TestKey(VK_F1, MK_SHIFT); }, 0, 0},
        {"Shift+F2", [] { TestKey(VK_F2, MK_SHIFT); }, 140, 0},
        {"F2 without Shift", [] { TestKey(VK_F2); }, 0, 0},
        {"Alt+D", [] { TestKey('D', TEST_ALT); }, 106, 1},
        {"Alt+Shift+D: letters with Alt match either case",
         [] { TestKey('D', TEST_ALT | MK_SHIFT); }, 106, 1},
        {"q typed", [] { TestTypeUtf8("q"); }, 150, 0},
        {"Q typed is another character", [] { TestTypeUtf8("Q"); }, 0, 0},
        {"Alt+E: the greyed item sends nothing", [] { TestKey('E', TEST_ALT); }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        c.input();
        PumpAccelerators(main_, accel);
        EXPECT_EQ(Commands(), c.command ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
        if (c.command) {
            // The high word of lParam is 1 for an accelerator and 0 for a choice from the menu.
            // The test for a command comes first because at(0) would throw on an empty log.
            EXPECT_EQ(HIWORD(LoggedOf(WM_COMMAND).at(0).lParam), 1);
        }
        // The greyed Alt+E has a count of 1 although it sends no command: the owner hears
        // WM_INITMENU before the item's state decides whether the command goes out.
        EXPECT_EQ(LoggedOf(WM_INITMENU).size(), c.initMenus);
        EXPECT_TRUE(LoggedOf(WM_MENUSELECT).empty()) << "no menu opened on the way";
    }
}

// Whichever layout is active, Alt+key opens the title or sends the accelerator of that key: a
// character that matches nothing is tried as the one the key types in the other layout; a title
// that has the character typed wins over an accelerator of the other layout's.
TEST_F(MenuTest, KeysWorkWhicheverLayoutIsActive) {
    // In the cases below 0xF4 is ф, the mnemonic of the first title, and 0xEF is п, that of the
    // second. 0xE2 belongs to no title, so Alt with it is tried as d and sends 106. The last case
    // gives the D key the letter п, so that a title and an accelerator both claim it.
    HACCEL accel = LoadAccelerators(PROGRAM_INSTANCE, kAcceleratorsName);
    const struct {
        const char* name;
        int vk, typed, other;  // the key, and what it types in the active and the other layout
        int title;             // the title that opens, -1 none
        WPARAM command;        // the accelerator's command, 0 none
    } cases[] = {
        {"Cyrillic active, Alt+A is Alt+ф", 'A', 0xF4, 'a', kFileTitle, 0},
        {"Latin active, Alt+A is the key of ф", 'A', 'a', 0xF4, kFileTitle, 0},
        {"Cyrillic active, Alt+D is the accelerator Alt+D", 'D', 0xE2, 'd', -1, 106},
        {"a title with the typed letter wins", 'D', 0xEF, 'd', kOptionsTitle, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        TestKeyCharacters(c.vk, c.typed, c.other);
        // Declared outside the block because it is read after the script has gone. It keeps -1
        // when no menu opens, as in the Alt+D case, whose step doesn't run. For that reason this
        // loop doesn't compare the script's Done with its Size.
        int opened = -1;  // the title the menu loop opened with, -1 when none opened
        {
            Script script(CloseStuckMenu);
            script.Then([&] {
                opened = BarSelection();
                TestKey(VK_ESCAPE);  // the popup
                TestKey(VK_ESCAPE);  // the bar
            });
            TestKey(c.vk, TEST_ALT);
            PumpAccelerators(main_, accel);
        }
        EXPECT_EQ(opened, c.title);
        EXPECT_EQ(Commands(), c.command ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
    }
    // In an open popup, a Latin letter picks the item of its key's Cyrillic letter.
    TestKeyCharacters('G', 'g', 0xEF);
    Log().clear();
    {
        Script script(CloseStuckMenu);
        script.Then([] {
            // The character is typed between the key's press and release, so the menu can tell
            // which key it came from.
            TestKeyDown('G');
            TestTypeUtf8("g");
            TestKeyUp('G');
        });
        PostAltChar("ф");
        TestRunUntilIdle();
        EXPECT_EQ(script.Done(), script.Size());
    }
    EXPECT_EQ(Commands(), std::vector<WPARAM>{101}) << "\"Открыть &правое окно...\"";
}

// Alt and a title's letter open its popup. Where the popup takes the desktop's focus for a moment
// (a desktop without a window manager, which the backend answers by handing the focus back) the
// desktop reports Alt, still held, as pressed again. The popup stays open when Alt is let go, as
// it does where the focus stays on the owner.
TEST_F(MenuTest, APopupThatTakesTheFocusWhileAltIsHeldStaysOpen) {
    HACCEL accel = LoadAccelerators(PROGRAM_INSTANCE, kAcceleratorsName);
    // Set once for all the cases: with Alt the key types the mnemonic of the first title.
    TestKeyCharacters('A', 0xF4, 'a');  // the key of "ф" under a Cyrillic layout
    enum Focus { Stays, ComesToPopup, LeavesPopup };
    const struct {
        const char* name;
        Focus focus;
    } cases[] = {{"the focus stays on the owner", Stays},
                 {"the desktop says the popup gained it", ComesToPopup},
                 {"the desktop says the popup lost it", LeavesPopup}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Focus focus = c.focus;
        Log().clear();
        // Starts at 0, so the check for 1 below also fails when the second step is never reached.
        size_t open = 0;
        {
            Script script(CloseStuckMenu);
            script
                .Then([&] {
                    HWND popup = ActiveMenuTracker()->levels.at(0).window;
                    // The desktop's report goes out with Alt among the held keys, before Alt is
                    // released. The popup must not take this, or the release after it, for the
                    // separate press of Alt that leaves a menu.
                    if (focus != Stays) TestDesktopFocus(popup, focus == ComesToPopup, TEST_ALT);
                    TestKeyUp(VK_MENU);
                })
                .Then([&] {
                    // The popups are counted in a step of their own, so that the release of Alt
                    // has been dealt with by then.
                    open = OpenPopups();
                    TestKey(VK_ESCAPE);
                    TestKey(VK_ESCAPE);
                });
            // Alt goes down here and is released only inside the script, when the popup is already
            // open. Both keys have to be separate events for that order.
            TestKeyDown(VK_MENU, TEST_ALT);
            TestKeyDown('A', TEST_ALT);
            TestKeyUp('A', TEST_ALT);
            PumpAccelerators(main_, accel);
            EXPECT_EQ(script.Done(), script.Size());
        }
        EXPECT_EQ(open, 1u);
        EXPECT_EQ(ActiveMenuTracker(), nullptr);
    }
}

TEST_F(MenuTest, PictureOfTheBarWithAnOpenPopup) {
    Script script(CloseStuckMenu);
    // From the first title, Right goes to the second one and the first Down opens its popup at
    // item 0. The next goes to 2, past the separator, and the last to 3, the item the picture
    // needs.
    script.Then([] { TestKey(VK_RIGHT); })
        .Then([] { TestKey(VK_DOWN); })
        .Then([] { TestKey(VK_DOWN); })
        .Then([] { TestKey(VK_DOWN); })
        .Then([&] {
            ASSERT_EQ(PopupSelection(), kDiffsItem);
            const platform::PopupLevel& level = ActiveMenuTracker()->levels[0];
            RECT selected = level.layout.items[kDiffsItem];
            // Takes the pixel one in from the item's top left corner. The mask drops the top byte,
            // so only the 24 bits of colour are compared.
            EXPECT_EQ(
                TestFramebuffer(level.window)->Row(selected.top + 1)[selected.left + 1] & 0xFFFFFF,
                0x000080u)
                << "the selected item is in the highlight colour";
            // One picture has the popup over its owner and the other the popup alone. Both are
            // written before Esc, which closes the popup that level refers to.
            EXPECT_TRUE(
                WriteComposedPng(main_, level.window, OutPath("menu_open_popup.png").c_str()));
            EXPECT_TRUE(TestWriteWindowPng(level.window, OutPath("menu_popup.png").c_str()));
            TestKey(VK_ESCAPE);
        })
        .Then([] { TestKey(VK_ESCAPE); });
    TestKey(VK_MENU);
    TestRunUntilIdle();
    EXPECT_EQ(script.Done(), script.Size());
    ExpectClosedCleanly();
}

}  // namespace
}  // namespace dialogs_test
