// Multi-line edit: how the text breaks into lines (hard breaks, word wrap, words longer than the
// width), and a read-only help text that shows its lines, scrolls them with its bar and the keys.
#include "fixture.h"
#include "platform/testing/testing.h"
#include "platform/user/controls/edit_lines.h"

namespace controls_test {
namespace {

using platform::controls::EditLine;
using platform::controls::LineOfPosition;
using platform::controls::WrapEditText;

std::vector<std::string> Wrapped(const std::string& text, int width) {
    // Every character is 1 pixel wide, so the width counts characters.
    std::vector<EditLine> lines = WrapEditText(text, width, [](int from, int to) { return to - from; });
    std::vector<std::string> out;
    for (const EditLine& l : lines) out.push_back(text.substr(l.start, l.end - l.start));
    return out;
}

TEST(EditLines, BreaksAtLineBreaksAndWrapsAtBlanks) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 10, {""}},
        {"one\r\ntwo\nthree", 10, {"one", "two", "three"}},
        {"one\r\n", 10, {"one", ""}},
        {"alpha beta gamma", 11, {"alpha beta ", "gamma"}},
        {"alpha beta gamma", 16, {"alpha beta gamma"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word wider than the box is cut
        {"ab cdefghij", 4, {"ab ", "cdef", "ghij"}},
        {"abc", 0, {"a", "b", "c"}},                // no room at all still moves on
    };
    for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.width), c.lines) << c.text << " in " << c.width;
    std::vector<EditLine> lines = WrapEditText("alpha beta\r\ngamma", 6, [](int from, int to) { return to - from; });
    ASSERT_EQ(lines.size(), 3u);  // "alpha ", "beta", "gamma"
    EXPECT_EQ(LineOfPosition(lines, 5), 0);
    EXPECT_EQ(LineOfPosition(lines, 6), 1) << "the end of a wrapped line is the start of the next";
    EXPECT_EQ(LineOfPosition(lines, 10), 1) << "before the line break";
    EXPECT_EQ(LineOfPosition(lines, 12), 2);
}

class MultiLineEditTest : public ControlTest {
protected:
    // A read-only text as the help window shows it: 40 numbered lines in a box of a few.
    HWND CreateHelpText() {
        std::string text;
        for (int i = 1; i <= 40; ++i) text += "Line " + std::to_string(i) + "\r\n";
        HWND e = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0,
                              200, 100, owner_, (HMENU)51, 0, nullptr);
        SetWindowText(e, text.c_str());
        RunUntilIdle();
        return e;
    }
    // Whether any pixel of text colour is in the client row band [top, top + height).
    static bool InkInBand(HWND e, int top, int height) {
        for (int y = top; y < top + height; ++y)
            for (int x = 2; x < 60; ++x)
                if (PixelAt(e, x, y) == 0x000000) return true;
        return false;
    }
};

TEST_F(MultiLineEditTest, ShowsItsLinesAndScrollsThem) {
    HWND e = CreateHelpText();
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 41);
    HDC dc = GetDC(e);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(e, dc);
    int h = tm.tmHeight;
    // The text starts at the top, one line under another, not as one line across the middle.
    EXPECT_TRUE(InkInBand(e, 0, h));
    EXPECT_TRUE(InkInBand(e, h, h));
    WritePng(owner_, "edit_multiline.png");
    // The bar shows the lines that overflow, and moves them.
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & WS_VSCROLL);
    int low = 0, high = 0;
    GetScrollRange(e, SB_VERT, &low, &high);
    int visible = 100 / h;
    EXPECT_EQ(high, 41 - visible);
    SendMessage(e, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), visible);
    SendMessage(e, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), high);
    SendMessage(e, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(3, 0));
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 3);
    // The caret keys walk the lines and the view follows the caret.
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    SetFocus(e);
    for (int i = 0; i < visible + 2; ++i) Key(VK_DOWN);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 3) << "the caret's line is the last one shown";
    size_t lineStart = 0;  // where line visible + 3 starts in the text
    for (int i = 1; i <= visible + 2; ++i) lineStart += ("Line " + std::to_string(i) + "\r\n").size();
    EXPECT_EQ(LOWORD(SendMessage(e, EM_GETSEL, 0, 0)), lineStart);
    KeyWith(VK_CONTROL, VK_END);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), high);
    // The wheel moves the lines three a notch.
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    TestMouseWheel(e, 10, 10, -2);
    RunUntilIdle();
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 6);
}

}  // namespace
}  // namespace controls_test
