// Scroll bars: the notifications of clicks on the arrows and the trough, dragging the thumb,
// auto-repeat, a range that hides a window scroll bar, and the scroll bar control.
#include "fixture.h"

namespace user_test {
namespace {

struct Scroll {
    UINT message;
    int code;
    int pos;
    HWND bar;
};

std::vector<Scroll> Scrolls(HWND hwnd) {
    std::vector<Scroll> out;
    for (const Seen& s : Log().seen)
        if (s.hwnd == hwnd && (s.message == WM_VSCROLL || s.message == WM_HSCROLL))
            out.push_back(Scroll{s.message, static_cast<int>(s.wParam), static_cast<int16_t>(LOWORD(s.lParam)),
                                 static_cast<HWND>(HIWORD(s.lParam))});
    return out;
}

std::vector<int> Codes(const std::vector<Scroll>& scrolls) {
    std::vector<int> codes;
    for (const Scroll& s : scrolls) codes.push_back(s.code);
    return codes;
}

class ScrollBarTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        top = Top(0, 0, 400, 300);
        // The window keeps its position where its scroll messages say, as a program does.
        Log().hook = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
            if (hwnd != pane || message != WM_VSCROLL) return false;
            int pos = GetScrollPos(hwnd, SB_VERT);
            switch (wParam) {
                case SB_LINEDOWN: pos += 1; break;
                case SB_LINEUP: pos -= 1; break;
                case SB_PAGEDOWN: pos += 10; break;
                case SB_PAGEUP: pos -= 10; break;
                case SB_THUMBPOSITION: pos = static_cast<int16_t>(LOWORD(lParam)); break;
            }
            SetScrollPos(hwnd, SB_VERT, pos, TRUE);
            return false;
        };
        pane = Child(top, 1, 10, 10, 120, 200, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL);
        SetScrollRange(pane, SB_VERT, 0, 100, TRUE);
        ASSERT_TRUE(TestRunUntilIdle());
        Log().seen.clear();
        RECT w;
        GetWindowRect(pane, &w);
        barX = w.right - 8;  // screen coordinates inside the bar
        barTop = w.top;
        barBottom = w.bottom;
    }
    // A screen point of the bar, as client coordinates of the top-level window.
    POINT At(int screenY) const {
        POINT p{barX, screenY};
        ScreenToClient(top, &p);
        return p;
    }
    HWND top = 0, pane = 0;
    int barX = 0, barTop = 0, barBottom = 0;
};

TEST_F(ScrollBarTest, ArrowsAndTroughSendLinesAndPages) {
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    POINT down = At(barBottom - arrow / 2);
    TestClick(top, down.x, down.y);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Codes(Scrolls(pane)), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(Scrolls(pane)[0].bar, 0) << "a window scroll bar names no control";
    EXPECT_EQ(GetScrollPos(pane, SB_VERT), 1);
    Log().seen.clear();
    POINT trough = At(barBottom - arrow - 10);
    TestClick(top, trough.x, trough.y);
    POINT up = At(barTop + arrow / 2);
    TestClick(top, up.x, up.y);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(Codes(Scrolls(pane)), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(pane, SB_VERT), 10);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    POINT thumb = At(barTop + arrow + 5);
    POINT end = At(barBottom - arrow - 5);
    TestDrag(top, thumb.x, thumb.y, end.x, end.y, 4);
    ASSERT_TRUE(TestRunUntilIdle());
    std::vector<Scroll> s = Scrolls(pane);
    ASSERT_GE(s.size(), 4u);
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        EXPECT_EQ(s[i].code, SB_THUMBTRACK);
        if (i > 0) {
            EXPECT_GT(s[i].pos, s[i - 1].pos);
        }
    }
    EXPECT_EQ(s[s.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(s[s.size() - 2].pos, 100) << "dragged to the end of the trough";
    EXPECT_EQ(s.back().code, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(pane, SB_VERT), 100);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeats) {
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    POINT down = At(barBottom - arrow / 2);
    TestMouseMove(top, down.x, down.y);
    TestMouseDown(top, down.x, down.y);
    TestOnIdle([&] {
        if (Scrolls(pane).size() >= 4) TestMouseUp(top, down.x, down.y);
    });
    // The press runs the tracking loop, which waits for the repeats and ends at the release.
    ASSERT_TRUE(TestRunUntilIdle());
    std::vector<int> codes = Codes(Scrolls(pane));
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < codes.size(); ++i) EXPECT_EQ(codes[i], SB_LINEDOWN);
}

TEST_F(ScrollBarTest, AnEmptyRangeHidesTheWindowScrollBar) {
    RECT before, after;
    GetClientRect(pane, &before);
    SetScrollRange(pane, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(pane, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(pane, &after);
    EXPECT_EQ(after.right, before.right + GetSystemMetrics(SM_CXVSCROLL) - 1);
    EXPECT_GT(Log().Count(pane, WM_SIZE), 0);
    SetScrollRange(pane, SB_VERT, 0, 5, TRUE);
    EXPECT_TRUE(GetWindowLong(pane, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SetScrollPos(pane, SB_VERT, 50, TRUE), 0);
    EXPECT_EQ(GetScrollPos(pane, SB_VERT), 5) << "kept inside the range";
}

TEST_F(ScrollBarTest, ScrollBarControlReportsToItsParent) {
    constexpr DWORD kSbsHorz = 0;
    HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | kSbsHorz, 10, 250, 200, 17, top,
                            static_cast<HMENU>(5), PROGRAM_INSTANCE, nullptr);
    ASSERT_NE(bar, 0);
    SetScrollRange(bar, SB_CTL, 0, 20, TRUE);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    TestClick(bar, 195, 8);
    ASSERT_TRUE(TestRunUntilIdle());
    std::vector<Scroll> s = Scrolls(top);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(s[0].code, SB_LINERIGHT);
    EXPECT_EQ(s[0].bar, bar);
    EXPECT_EQ(s[1].code, SB_ENDSCROLL);
}

}  // namespace
}  // namespace user_test
