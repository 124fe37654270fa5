// Input: where mouse and keyboard messages go (the window under the pointer, the capture, the
// focus), their flags and coordinates, double clicks by Windows' rules, system keys and the menu
// bar keys, typed text in Windows-1251, focus and activation messages, disabled windows.
#include "fixture.h"

namespace user_test {
namespace {

using Messages = std::vector<UINT>;

const Seen* Last(HWND hwnd, UINT message) {
    for (auto it = Log().seen.rbegin(); it != Log().seen.rend(); ++it)
        if (it->hwnd == hwnd && it->message == message) return &*it;
    return nullptr;
}

TEST_F(UserTest, MouseGoesToTheDeepestWindowWithClientCoordinatesAndFlags) {
    HWND top = Top(0, 0, 300, 200);
    HWND child = Child(top, 1, 50, 40, 100, 100);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    TestMouseDown(top, 60, 50, TEST_LEFT, MK_SHIFT);
    ASSERT_TRUE(TestRunUntilIdle());
    const Seen* down = Last(child, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(LOWORD(down->lParam), 10);
    EXPECT_EQ(HIWORD(down->lParam), 10);
    EXPECT_EQ(down->wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(Log().Count(top, WM_LBUTTONDOWN), 0);
    // WM_SETCURSOR came first, and the class cursor was set.
    EXPECT_GT(Log().Count(child, WM_SETCURSOR), 0);
    EXPECT_EQ(TestCurrentCursor(), LoadCursor(0, IDC_ARROW));
}

TEST_F(UserTest, TransparentWindowsLetClicksThroughToTheSiblingBeneath) {
    HWND top = Top(0, 0, 300, 200);
    HWND group = Child(top, 1, 10, 10, 200, 100);  // above: created first, as a group box in a template
    HWND radio = Child(top, 2, 20, 30, 80, 20);
    Log().hook = [group](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (hwnd != group || message != WM_NCHITTEST) return false;
        *result = HTTRANSPARENT;
        return true;
    };
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    TestClick(top, 30, 35);
    TestClick(top, 150, 50);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Count(radio, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Log().Count(top, WM_LBUTTONDOWN), 1) << "where nothing lies beneath, the parent";
    EXPECT_EQ(Log().Count(group, WM_LBUTTONDOWN), 0);
}

TEST_F(UserTest, CaptureTakesTheMouseOutsideTheWindow) {
    HWND top = Top(0, 0, 300, 200);
    HWND child = Child(top, 1, 50, 40, 100, 100);
    ASSERT_TRUE(TestRunUntilIdle());
    SetCapture(child);
    Log().seen.clear();
    TestMouseMove(top, 10, 5);
    ASSERT_TRUE(TestRunUntilIdle());
    const Seen* move = Last(child, WM_MOUSEMOVE);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(move->lParam)), -40);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(move->lParam)), -35);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    TestMouseMove(top, 10, 5);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_NE(Last(top, WM_MOUSEMOVE), nullptr);
}

struct ClickCase {
    const char* name;
    bool dblclks;     // the class asks for double clicks
    DWORD delay;      // between the two presses
    int dx;           // the second press is this far to the right
    UINT second;      // what the second press becomes
};

class DoubleClickTest : public UserTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTest, SecondPress) {
    const ClickCase& c = GetParam();
    WNDCLASS wc{};
    GetClassInfo(PROGRAM_INSTANCE, kLogClass, &wc);
    wc.style = c.dblclks ? CS_DBLCLKS : 0;
    wc.lpszClassName = "ClickWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND top = CreateWindow("ClickWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, 0, 0,
                            PROGRAM_INSTANCE, nullptr);
    ASSERT_TRUE(TestRunUntilIdle());
    TestClick(top, 20, 20);
    TestAdvanceClock(c.delay);
    TestClick(top, 20 + c.dx, 20);
    // A third press right after a double click is a plain press again.
    TestClick(top, 20 + c.dx, 20);
    ASSERT_TRUE(TestRunUntilIdle());
    Messages presses = Log().Messages(top, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0], static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(presses[1], c.second);
    if (c.second == WM_LBUTTONDBLCLK) {
        EXPECT_EQ(presses[2], static_cast<UINT>(WM_LBUTTONDOWN));
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, DoubleClickTest,
                         ::testing::Values(ClickCase{"quick", true, 100, 0, WM_LBUTTONDBLCLK},
                                           ClickCase{"withinTwoPixels", true, 100, 2, WM_LBUTTONDBLCLK},
                                           ClickCase{"tooFar", true, 100, 3, WM_LBUTTONDOWN},
                                           ClickCase{"tooSlow", true, 501, 0, WM_LBUTTONDOWN},
                                           ClickCase{"classWithoutDblClks", false, 0, 0, WM_LBUTTONDOWN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserTest, FocusMessagesNameTheOtherWindow) {
    HWND top = Top(0, 0, 300, 200);
    HWND a = Child(top, 1, 0, 0, 50, 50);
    HWND b = Child(top, 2, 60, 0, 50, 50);
    SetFocus(a);
    Log().seen.clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(Log().seen.size(), 2u);
    EXPECT_EQ(Log().seen[0].hwnd, a);
    EXPECT_EQ(Log().seen[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(Log().seen[0].wParam, static_cast<WPARAM>(b));
    EXPECT_EQ(Log().seen[1].hwnd, b);
    EXPECT_EQ(Log().seen[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(Log().seen[1].wParam, static_cast<WPARAM>(a));
    EXPECT_EQ(GetFocus(), b);
    // Keys go to the focus.
    TestKey(VK_DOWN);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Messages(b, {WM_KEYDOWN, WM_KEYUP}), (Messages{WM_KEYDOWN, WM_KEYUP}));
    // Destroying the focus leaves none.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(UserTest, ActivationMessagesInOrder) {
    HWND first = Top(0, 0, 200, 200, WS_OVERLAPPEDWINDOW);
    Log().seen.clear();
    ShowWindow(first, SW_SHOWNORMAL);
    EXPECT_EQ(Log().Messages(first, {WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              (Messages{WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetActiveWindow(), first);
    HWND second = Top(50, 50, 200, 200);
    EXPECT_EQ(GetActiveWindow(), second);
    const Seen* off = Last(first, WM_ACTIVATE);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(LOWORD(off->lParam), second);
    // The desktop's focus leaving the program altogether.
    Log().seen.clear();
    TestDesktopFocus(second, false);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(Log().Count(first, WM_ACTIVATEAPP), 1);
    EXPECT_EQ(Log().Count(second, WM_ACTIVATEAPP), 1);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(UserTest, DisabledWindowsGetNoInput) {
    HWND top = Top(0, 0, 300, 200);
    HWND child = Child(top, 1, 0, 0, 100, 100);
    SetFocus(child);
    ASSERT_TRUE(TestRunUntilIdle());
    EnableWindow(top, FALSE);
    EXPECT_EQ(GetFocus(), 0);
    Log().seen.clear();
    TestClick(top, 10, 10);
    TestKey('A');
    TestTypeUtf8("a");
    ASSERT_TRUE(TestRunUntilIdle());
    for (UINT m : {WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN})
        EXPECT_EQ(Log().Count(0, m), 0) << m;
    EXPECT_TRUE(EnableWindow(top, TRUE)) << "it was disabled";
}

// A character Windows-1251 lacks comes as the bytes of its UTF-8 sequence, each marked.
TEST_F(UserTest, TextBecomesWindows1251Characters) {
    HWND top = Top(0, 0, 300, 200);
    SetFocus(top);
    Log().seen.clear();
    TestTypeUtf8("a\xd0\xaf\xe2\x82\xac\xc3\xbc");  // a, Cyrillic Ya, the euro sign, u umlaut
    ASSERT_TRUE(TestRunUntilIdle());
    std::vector<std::pair<WPARAM, bool>> chars;
    for (const Seen& s : Log().seen)
        if (s.message == WM_CHAR) chars.emplace_back(s.wParam, (s.lParam & CHAR_UTF8_BYTE) != 0);
    std::vector<std::pair<WPARAM, bool>> expected = {{'a', false}, {0xDF, false}, {0x88, false}, {0xC3, true}, {0xBC, true}};
    EXPECT_EQ(chars, expected);
}

TEST_F(UserTest, TranslateMessageMakesControlAndSystemCharacters) {
    HWND top = Top(0, 0, 300, 200);
    SetFocus(top);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    TestKey(VK_RETURN);
    TestKey('C', MK_CONTROL);
    TestKey('F', TEST_ALT);
    ASSERT_TRUE(TestRunUntilIdle());
    std::vector<std::pair<UINT, WPARAM>> chars;
    for (const Seen& s : Log().seen)
        if (s.message == WM_CHAR || s.message == WM_SYSCHAR) chars.emplace_back(s.message, s.wParam);
    std::vector<std::pair<UINT, WPARAM>> expected = {{WM_CHAR, '\r'}, {WM_CHAR, 3}, {WM_SYSCHAR, 'f'}};
    EXPECT_EQ(chars, expected);
    // Alt held makes system keys; the letter opened the menu through SC_KEYMENU.
    EXPECT_EQ(Log().Count(top, WM_SYSKEYDOWN), 2);
    const Seen* menu = Last(top, WM_SYSCOMMAND);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->wParam & 0xFFF0, static_cast<WPARAM>(SC_KEYMENU));
    EXPECT_EQ(menu->lParam, 'f');
}

TEST_F(UserTest, AltOrF10AloneAsksForTheMenuBar) {
    HWND top = Top(0, 0, 300, 200);
    SetFocus(top);
    ASSERT_TRUE(TestRunUntilIdle());
    for (int vk : {VK_MENU, VK_F10}) {
        Log().seen.clear();
        TestKeyDown(vk, vk == VK_MENU ? TEST_ALT : 0);
        TestKeyUp(vk);
        ASSERT_TRUE(TestRunUntilIdle());
        const Seen* menu = Last(top, WM_SYSCOMMAND);
        ASSERT_NE(menu, nullptr) << vk;
        EXPECT_EQ(menu->wParam, static_cast<WPARAM>(SC_KEYMENU));
        EXPECT_EQ(menu->lParam, 0);
    }
    // Alt with another key between is no menu key.
    Log().seen.clear();
    TestKey(VK_LEFT, TEST_ALT);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Count(top, WM_SYSCOMMAND), 0);
}

// A desktop reports the keys it finds held when the focus arrives as presses (Alt still down
// after Alt+Tab, or after Alt and a letter closed a dialog). They are held, not pressed: no key
// message, and releasing Alt then asks for no menu bar; a press after the focus came is one.
TEST_F(UserTest, KeysHeldWhenTheFocusArrivesAreNoPresses) {
    HWND top = Top(0, 0, 300, 200);
    HWND other = Top(320, 0, 300, 200);
    SetFocus(other);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    TestDesktopFocus(top, true, TEST_ALT | MK_SHIFT);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(GetFocus(), top);
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    TestKeyUp(VK_SHIFT, TEST_ALT);
    TestKeyUp(VK_MENU);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Count(top, WM_SYSKEYDOWN) + Log().Count(top, WM_KEYDOWN), 0);
    EXPECT_EQ(Log().Count(top, WM_SYSCOMMAND), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    TestKeyDown(VK_MENU, TEST_ALT);
    TestKeyUp(VK_MENU);
    ASSERT_TRUE(TestRunUntilIdle());
    const Seen* menu = Last(top, WM_SYSCOMMAND);
    ASSERT_NE(menu, nullptr) << "Alt pressed after the focus came";
    EXPECT_EQ(menu->wParam, static_cast<WPARAM>(SC_KEYMENU));
}

// The wheel goes to the window under the pointer as WM_MOUSEWHEEL (WM_MOUSEHWHEEL sideways);
// DefWindowProc scrolls a window that has the bar for it three lines a notch and hands the wheel
// to the parent otherwise.
TEST_F(UserTest, TheWheelScrollsTheWindowUnderThePointer) {
    HWND top = Top(0, 0, 400, 300);
    HWND bars = Child(top, 1, 10, 10, 150, 150, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    HWND plain = Child(top, 2, 200, 10, 150, 150);
    ASSERT_TRUE(TestRunUntilIdle());
    struct Case {
        const char* name;
        HWND under;
        int notches;
        UINT keys;
        bool sideways;
        HWND scrolled;  // the window that hears the scroll messages, 0 for none
        UINT bar;
        WPARAM code;
        int lines;
    };
    const Case cases[] = {
        {"away", bars, 1, 0, false, bars, WM_VSCROLL, SB_LINEUP, 3},
        {"towards, two notches", bars, -2, 0, false, bars, WM_VSCROLL, SB_LINEDOWN, 6},
        {"with Shift", bars, 1, MK_SHIFT, false, bars, WM_HSCROLL, SB_LINELEFT, 3},
        {"sideways to the right", bars, 1, 0, true, bars, WM_HSCROLL, SB_LINERIGHT, 3},
        {"over a window without bars", plain, 1, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().seen.clear();
        TestMouseWheel(c.under, 20, 20, c.notches, c.keys, c.sideways);
        ASSERT_TRUE(TestRunUntilIdle());
        const Seen* wheel = Last(c.under, c.sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(static_cast<int16_t>(HIWORD(wheel->wParam)), c.notches * WHEEL_DELTA);
        EXPECT_EQ(LOWORD(wheel->wParam), c.keys);
        int lines = 0;
        for (const Seen& s : Log().seen)
            if (s.message == WM_VSCROLL || s.message == WM_HSCROLL) {
                EXPECT_EQ(s.hwnd, c.scrolled);
                EXPECT_EQ(s.message, c.bar);
                if (s.wParam != SB_ENDSCROLL) {
                    EXPECT_EQ(s.wParam, c.code);
                    ++lines;
                }
            }
        EXPECT_EQ(lines, c.lines);
    }
    // The window without bars handed the wheel to its parent.
    EXPECT_EQ(Log().Count(top, WM_MOUSEWHEEL), 1);
}

TEST_F(UserTest, KeyStateFollowsTheMessagesTaken) {
    HWND top = Top(0, 0, 300, 200);
    SetFocus(top);
    ASSERT_TRUE(TestRunUntilIdle());
    int shiftDuringKey = 0;
    Log().hook = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        if (message == WM_KEYDOWN && wParam == VK_DOWN) shiftDuringKey = GetKeyState(VK_SHIFT);
        return false;
    };
    TestKey(VK_DOWN, MK_SHIFT);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "not yet taken from the queue";
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_LT(shiftDuringKey, 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

const char* const kCursorRows[] = {"XX..", "X#X.", "X##X", "XXXX"};
const ResColorKey kCursorColors[] = {{'X', 0xFF000000u}, {'#', 0xFFFFFFFFu}, {'.', 0}};
const ResPicture kPictures[] = {{19, RES_CURSOR, 4, 4, 1, 2, kCursorRows, kCursorColors, 3},
                                {10, RES_ICON, 4, 4, 0, 0, kCursorRows, kCursorColors, 3}};
const ResourceSet kResources = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, kPictures, 2};

TEST_F(UserTest, CursorsAndIconsFromPicturesAndStandardCursors) {
    PlatformSetResources(&kResources);
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    HCURSOR own = LoadCursor(PROGRAM_INSTANCE, MAKEINTRESOURCE(19));
    EXPECT_NE(arrow, 0);
    EXPECT_NE(wait, 0);
    EXPECT_NE(own, 0);
    EXPECT_NE(own, arrow);
    EXPECT_EQ(LoadCursor(PROGRAM_INSTANCE, MAKEINTRESOURCE(19)), own) << "loaded once";
    EXPECT_EQ(LoadCursor(PROGRAM_INSTANCE, IDC_SIZEWE), LoadCursor(0, IDC_SIZEWE));
    EXPECT_EQ(LoadCursor(PROGRAM_INSTANCE, MAKEINTRESOURCE(20)), 0);
    EXPECT_EQ(LoadCursor(PROGRAM_INSTANCE, MAKEINTRESOURCE(10)), 0) << "an icon is no cursor";
    HICON icon = LoadIcon(PROGRAM_INSTANCE, MAKEINTRESOURCE(10));
    EXPECT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(PROGRAM_INSTANCE, MAKEINTRESOURCE(10)), icon);
    EXPECT_EQ(LoadIcon(PROGRAM_INSTANCE, MAKEINTRESOURCE(19)), 0) << "a cursor is no icon";
    WNDCLASS wc{};
    GetClassInfo(PROGRAM_INSTANCE, kLogClass, &wc);
    wc.hCursor = own;
    wc.lpszClassName = "OwnCursor";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND top = Top(0, 0, 300, 200);
    HWND pane = CreateWindow("OwnCursor", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, 0, PROGRAM_INSTANCE, nullptr);
    SetCursor(wait);
    EXPECT_EQ(TestCurrentCursor(), wait);
    TestMouseMove(pane, 10, 10);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(TestCurrentCursor(), own) << "the next move sets the class cursor again";
    TestMouseMove(top, 200, 10);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(TestCurrentCursor(), arrow);
}

TEST_F(UserTest, ClipCursorKeepsThePointerInside) {
    HWND top = Top(0, 0, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    RECT clip{50, 50, 100, 100};
    ClipCursor(&clip);
    TestMouseMoveScreen(200, 150);
    ASSERT_TRUE(TestRunUntilIdle());
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 99);
    EXPECT_EQ(p.y, 99);
    ClipCursor(nullptr);
    TestMouseMoveScreen(200, 150);
    ASSERT_TRUE(TestRunUntilIdle());
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 200);
    (void)top;
}

}  // namespace
}  // namespace user_test
