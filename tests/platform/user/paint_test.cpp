// Painting: the background from the class brush, the order of WM_PAINT between parents and
// children, WM_SETREDRAW, validation, ScrollWindow, GetDC of the screen, and presenting only
// what changed.
#include "fixture.h"

namespace user_test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t Pixel(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class PaintTest : public UserTest {
protected:
    // A class that fills its background with `brush` and paints nothing else.
    void RegisterBrushClass(const char* name, HBRUSH brush) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = PROGRAM_INSTANCE;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
};

TEST_F(PaintTest, BackgroundComesFromTheClassBrushHandleOrSystemColour) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RegisterBrushClass("Red", red);
    RegisterBrushClass("Face", COLOR_BTNFACE + 1);
    HWND top = Top(0, 0, 300, 200);
    HWND a = CreateWindow("Red", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, top, 0, PROGRAM_INSTANCE, nullptr);
    HWND b = CreateWindow("Face", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 60, 10, 40, 40, top, 0, PROGRAM_INSTANCE, nullptr);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(TestClientPixel(a, 5, 5), Pixel(RGB(255, 0, 0)));
    EXPECT_EQ(TestClientPixel(b, 5, 5), Pixel(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(TestClientPixel(top, 5, 5), kWhite);
    // The border of b is drawn outside its client area, in the window frame colour.
    RECT client;
    GetClientRect(b, &client);
    EXPECT_EQ(client.right, 38);
    EXPECT_EQ(TestClientPixel(top, 60, 30), Pixel(GetSysColor(COLOR_WINDOWFRAME)));
    DeleteObject(red);
}

TEST_F(PaintTest, ParentPaintsBeforeTheChildrenItCovers) {
    HWND top = Top(0, 0, 300, 200);
    HWND inside = Child(top, 1, 10, 10, 50, 50);
    HWND away = Child(top, 2, 200, 100, 50, 50);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    RECT part{0, 0, 100, 100};
    InvalidateRect(top, &part, TRUE);
    ASSERT_TRUE(TestRunUntilIdle());
    std::vector<HWND> painted;
    for (const Seen& s : Log().seen)
        if (s.message == WM_PAINT) painted.push_back(s.hwnd);
    EXPECT_EQ(painted, (std::vector<HWND>{top, inside})) << "the child away from the rectangle is left alone";
    (void)away;
}

TEST_F(PaintTest, SetRedrawFalseStopsPaintingUntilTurnedOnAndInvalidated) {
    HWND top = Top(0, 0, 300, 200);
    HWND list = Child(top, 1, 10, 10, 100, 100);
    ASSERT_TRUE(TestRunUntilIdle());
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    Log().seen.clear();
    InvalidateRect(list, nullptr, TRUE);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Count(list, WM_PAINT), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Count(list, WM_PAINT), 0) << "turning redraw on paints nothing by itself";
    InvalidateRect(list, nullptr, TRUE);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Count(list, WM_PAINT), 1);
}

TEST_F(PaintTest, BeginPaintGivesTheUpdateRectangleAndValidates) {
    HWND top = Top(0, 0, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    RECT got{};
    bool erased = false;
    Log().hook = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message == WM_ERASEBKGND) erased = true;
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        got = ps.rcPaint;
        EndPaint(hwnd, &ps);
        *result = 0;
        return true;
    };
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    RECT bounds{10, 5, 40, 20};
    EXPECT_TRUE(EqualRect(&update, &bounds));
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 5);
    EXPECT_EQ(got.right, 40);
    EXPECT_EQ(got.bottom, 20);
    EXPECT_FALSE(erased);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    InvalidateRect(top, &a, TRUE);
    ValidateRect(top, nullptr);
    Log().seen.clear();
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Log().Count(top, WM_PAINT), 0);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnce) {
    HWND top = Top(0, 0, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    EXPECT_EQ(Log().Count(top, WM_PAINT), 1);
    EXPECT_EQ(Log().Count(top, WM_ERASEBKGND), 1);
}

TEST_F(PaintTest, PresentingShowsOnlyWhatChanged) {
    HWND top = Top(0, 0, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    TestPresentedArea();
    RECT small{0, 0, 10, 10};
    InvalidateRect(top, &small, TRUE);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(TestPresentedArea(), 100);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(TestPresentedArea(), 0);
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
    HWND top = Top(0, 0, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    HDC dc = GetDC(top);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT band{0, 20, 50, 30};
    FillRect(dc, &band, blue);
    ReleaseDC(top, dc);
    DeleteObject(blue);
    ScrollWindow(top, 0, -10, nullptr, nullptr);
    EXPECT_EQ(TestClientPixel(top, 5, 15), Pixel(RGB(0, 0, 255)));
    EXPECT_EQ(TestClientPixel(top, 5, 25), kWhite);
    RECT client, update;
    GetClientRect(top, &client);
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.top, client.bottom - 10);
    EXPECT_EQ(update.bottom, client.bottom);
}

TEST_F(PaintTest, ScreenDCWorksInScreenCoordinates) {
    HDC before = GetDC(0);
    ASSERT_NE(before, 0) << "a screen DC exists before any window, for measuring";
    ReleaseDC(0, before);
    HWND top = Top(100, 50, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    POINT p{20, 30};
    ClientToScreen(top, &p);
    HDC dc = GetDC(0);
    SetPixel(dc, p.x, p.y, RGB(0, 255, 0));
    ReleaseDC(0, dc);
    EXPECT_EQ(TestClientPixel(top, 20, 30), Pixel(RGB(0, 255, 0)));
}

TEST_F(PaintTest, WindowIsWrittenAsPng) {
    HWND top = Top(0, 0, 200, 100);
    HWND child = Child(top, 1, 10, 10, 40, 30, WS_CHILD | WS_VISIBLE | WS_BORDER);
    ASSERT_TRUE(TestRunUntilIdle());
    std::string path = std::string(TWINLOOK_TEST_OUT) + "/user_child.png";
    EXPECT_TRUE(TestWriteWindowPng(child, path.c_str()));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char header[24];
    ASSERT_EQ(fread(header, 1, sizeof header, f), sizeof header);
    fclose(f);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 40) << "width";
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 30) << "height";
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(PaintTest, CaretInvertsItsPlaceAndSurvivesPainting) {
    HWND top = Top(0, 0, 300, 200);
    ASSERT_TRUE(TestRunUntilIdle());
    ASSERT_TRUE(CreateCaret(top, 0, 2, 10));
    SetCaretPos(5, 5);
    EXPECT_EQ(TestClientPixel(top, 5, 5), kWhite) << "hidden until shown";
    ShowCaret(top);
    EXPECT_EQ(TestClientPixel(top, 6, 14), 0xFF000000u);
    EXPECT_EQ(TestClientPixel(top, 7, 5), kWhite);
    // Painting over it takes it off first and puts it back after, so it stays inverted once.
    InvalidateRect(top, nullptr, TRUE);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(TestClientPixel(top, 5, 5), 0xFF000000u);
    HideCaret(top);
    EXPECT_EQ(TestClientPixel(top, 5, 5), kWhite);
    ShowCaret(top);
    SetCaretPos(20, 5);
    EXPECT_EQ(TestClientPixel(top, 5, 5), kWhite);
    EXPECT_EQ(TestClientPixel(top, 20, 5), 0xFF000000u);
    DestroyCaret();
    EXPECT_EQ(TestClientPixel(top, 20, 5), kWhite);
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

// Drawing through the parent's GetDC over a child: WS_CLIPCHILDREN keeps the child as it was,
// without it the drawing stays on top, as in Windows.
TEST_F(PaintTest, ParentDrawingOverAChildFollowsClipChildren) {
    RegisterBrushClass("Grey", COLOR_BTNFACE + 1);
    for (DWORD clip : {static_cast<DWORD>(WS_CLIPCHILDREN), DWORD{0}}) {
        HWND top = Top(0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE | clip);
        HWND child = CreateWindow("Grey", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 0, PROGRAM_INSTANCE, nullptr);
        ASSERT_TRUE(TestRunUntilIdle());
        HDC dc = GetDC(top);
        RECT across{0, 20, 200, 30};
        FillRect(dc, &across, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(top, dc);
        ASSERT_TRUE(TestRunUntilIdle());
        EXPECT_EQ(TestClientPixel(child, 20, 15), clip ? Pixel(GetSysColor(COLOR_BTNFACE)) : 0xFF000000u) << clip;
        EXPECT_EQ(TestClientPixel(top, 100, 25), 0xFF000000u);
        DestroyWindow(top);
    }
}

}  // namespace
}  // namespace user_test
