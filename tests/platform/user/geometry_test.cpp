// Geometry: client and window rectangles with the Windows 3.1 frame, coordinates, moving and
// sizing with WM_SIZE and WM_MOVE, the minimum tracking size, show states and placement.
#include "fixture.h"

namespace user_test {
namespace {

TEST_F(UserTest, ClientAreaIsTheWindowLessItsFrameAndCaption) {
    HWND top = Top(100, 50, 300, 200);
    RECT window, client;
    GetWindowRect(top, &window);
    GetClientRect(top, &client);
    int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.right - window.left, 300);
    EXPECT_EQ(client.right, 300 - 2 * frame);
    EXPECT_EQ(client.bottom, 200 - 2 * frame - GetSystemMetrics(SM_CYCAPTION) + 1);
    POINT p{0, 0};
    ClientToScreen(top, &p);
    EXPECT_EQ(p.x, 100 + frame);
    EXPECT_EQ(p.y, 50 + frame + GetSystemMetrics(SM_CYCAPTION) - 1);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // The framebuffer is the client area alone: the frame is the desktop's.
    EXPECT_EQ(TestFramebuffer(top)->width, client.right);
    EXPECT_EQ(TestFramebuffer(top)->height, client.bottom);
    // A child with a border and both scroll bars, the bars' outer lines on the border.
    HWND child = Child(top, 1, 10, 20, 100, 80, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL);
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 100 - 2 + 1 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 80 - 2 + 1 - GetSystemMetrics(SM_CYHSCROLL));
    GetWindowRect(child, &window);
    POINT origin{10, 20};
    ClientToScreen(top, &origin);
    EXPECT_EQ(window.left, origin.x);
    EXPECT_EQ(window.top, origin.y);
}

TEST_F(UserTest, MoveWindowSendsSizeAndMoveOnlyForWhatChanged) {
    HWND top = Top(0, 0, 300, 200);
    HWND child = Child(top, 1, 10, 10, 50, 50);
    Log().seen.clear();
    MoveWindow(child, 20, 10, 50, 50, TRUE);
    const Seen& move = Log().seen.back();
    EXPECT_EQ(move.message, static_cast<UINT>(WM_MOVE));
    EXPECT_EQ(LOWORD(move.lParam), 20);
    Log().seen.clear();
    MoveWindow(child, 20, 10, 50, 50, TRUE);
    EXPECT_TRUE(Log().seen.empty());
    SetWindowPos(child, 0, 0, 0, 70, 30, SWP_NOMOVE | SWP_NOZORDER);
    const Seen* size = nullptr;
    for (const Seen& s : Log().seen)
        if (s.message == WM_SIZE) size = &s;
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(LOWORD(size->lParam), 70);
    EXPECT_EQ(HIWORD(size->lParam), 30);
    RECT r;
    GetWindowRect(child, &r);
    POINT origin{20, 10};
    ClientToScreen(top, &origin);
    EXPECT_EQ(r.left, origin.x);
}

TEST_F(UserTest, MinimumTrackingSizeHoldsAgainstTheDesktop) {
    Log().hook = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_GETMINMAXINFO) return false;
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{250, 150};
        *result = 0;
        return true;
    };
    HWND top = Top(0, 0, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    TestDesktopResize(top, 50, 40);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.bottom - r.top, 150);
    TestDesktopResize(top, 400, 300);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
}

TEST_F(UserTest, ShowStatesAndPlacement) {
    HWND top = Top(40, 30, 300, 200);
    Log().seen.clear();
    ShowWindow(top, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(IsWindowVisible(top));
    ASSERT_NE(Log().Count(top, WM_SIZE), 0);
    EXPECT_EQ(Log().seen.back().message == WM_SIZE ? Log().seen.back().wParam : SIZE_MINIMIZED,
              static_cast<WPARAM>(SIZE_MINIMIZED));
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(top, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_EQ(wp.rcNormalPosition.left, 40);
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME));
    ShowWindow(top, SW_RESTORE);
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right - r.left, 300);
    wp.rcNormalPosition = RECT{10, 20, 210, 220};
    wp.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(SetWindowPlacement(top, &wp));
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 220);
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(top));
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(UserTest, TheDesktopMinimizesAndRestores) {
    HWND top = Top(40, 30, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    TestDesktopShowState(top, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(top));
    ASSERT_EQ(Log().Count(top, WM_SIZE), 1);
    TestDesktopShowState(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    std::vector<WPARAM> types;
    for (const Seen& s : Log().seen)
        if (s.message == WM_SIZE) types.push_back(s.wParam);
    EXPECT_EQ(types, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_GT(Log().Count(top, WM_PAINT), 0) << "painted again once restored";
}

// A framed window first shown where less than a third of its width, or less than its caption's
// height, would lie on the screen (its place saved on a larger screen) is moved in; one larger
// than the screen is made as large as the screen. A smaller overhang stays, as do windows that
// fit and popups. A sizable one first grows to its minimum tracking size.
TEST_F(UserTest, AFramedWindowFirstShownLiesOnTheScreen) {
    Log().hook = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_GETMINMAXINFO) return false;
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{390, 180};
        *result = 0;
        return true;
    };
    const int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        RECT asked;
        DWORD style;
        RECT shown;
    } cases[] = {
        {{100, 50, 600, 300}, WS_OVERLAPPEDWINDOW, {100, 50, 600, 300}},
        // A quarter of the width on the screen, then a third.
        {{sx - 100, sy - 250, sx + 300, sy - 50}, WS_OVERLAPPEDWINDOW, {sx - 400, sy - 250, sx, sy - 50}},
        {{sx - 200, sy - 250, sx + 400, sy - 50}, WS_OVERLAPPEDWINDOW, {sx - 200, sy - 250, sx + 400, sy - 50}},
        {{-301, 10, 149, 210}, WS_OVERLAPPEDWINDOW, {0, 10, 450, 210}},
        {{-300, 10, 150, 210}, WS_OVERLAPPEDWINDOW, {-300, 10, 150, 210}},
        // Less than the caption's height on the screen, then as much.
        {{100, sy - caption + 1, 500, sy + 200}, WS_OVERLAPPEDWINDOW, {100, sy - 199 - caption, 500, sy}},
        {{100, sy - caption, 500, sy + 200}, WS_OVERLAPPEDWINDOW, {100, sy - caption, 500, sy + 200}},
        {{-50, -20, 2 * sx, 2 * sy}, WS_OVERLAPPEDWINDOW, {0, 0, sx, sy}},
        // Grown to its minimum tracking size, which leaves most of it on the screen.
        {{sx - 300, 10, sx - 150, 100}, WS_OVERLAPPEDWINDOW, {sx - 300, 10, sx + 90, 190}},
        {{sx - 200, 10, sx, 100}, WS_POPUP | WS_CAPTION, {sx - 200, 10, sx, 100}},
        {{sx - 100, 10, sx + 100, 100}, WS_POPUP, {sx - 100, 10, sx + 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.left << "," << c.asked.top << " style " << std::hex << c.style);
        HWND top = Top(c.asked.left, c.asked.top, c.asked.right - c.asked.left, c.asked.bottom - c.asked.top,
                       c.style);
        ShowWindow(top, SW_SHOWNORMAL);
        RECT r;
        GetWindowRect(top, &r);
        EXPECT_EQ(r.left, c.shown.left);
        EXPECT_EQ(r.top, c.shown.top);
        EXPECT_EQ(r.right, c.shown.right);
        EXPECT_EQ(r.bottom, c.shown.bottom);
        // Only the first show: the program may move it off the screen afterwards.
        MoveWindow(top, sx - 10, 0, 300, 200, TRUE);
        ShowWindow(top, SW_HIDE);
        ShowWindow(top, SW_SHOWNORMAL);
        GetWindowRect(top, &r);
        EXPECT_EQ(r.left, sx - 10);
        DestroyWindow(top);
    }
}

TEST_F(UserTest, ZOrderAndRelations) {
    HWND top = Top(0, 0, 300, 200);
    HWND a = Child(top, 1, 0, 0, 50, 50);
    HWND b = Child(top, 2, 0, 0, 50, 50);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a) << "new children go below the older ones";
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    BringWindowToTop(b);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    POINT p{10, 10};
    ClientToScreen(top, &p);
    EXPECT_EQ(WindowFromPoint(p), b);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{10, 10}), b);
    EnableWindow(b, FALSE);
    EXPECT_EQ(WindowFromPoint(p), a) << "a disabled window is passed over";
    EXPECT_TRUE(IsChild(top, a));
    HWND owned = Top(10, 10, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE, a);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top) << "the owner is the top-level ancestor";
}

}  // namespace
}  // namespace user_test
