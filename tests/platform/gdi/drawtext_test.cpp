// DrawText: measuring (DT_CALCRECT), placement by the alignment flags, clipping, prefixes, tabs and
// word wrapping. Courier New is used so that every character is exactly 10 pixels wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "canvas.h"

namespace {

constexpr int kChar = 10;  // Courier New's advance at -16
constexpr uint32_t kWhite = 0xFFFFFF;

struct DrawTextTest : ::testing::Test {
    Canvas canvas{260, 120};
    TestFont font{"Courier New", -16};
    int lineHeight = 0;
    void SetUp() override {
        SelectObject(canvas.dc, font.font);
        TEXTMETRIC tm{};
        GetTextMetrics(canvas.dc, &tm);
        lineHeight = tm.tmHeight;
        ASSERT_EQ(tm.tmAveCharWidth, kChar);
    }
};

TEST_F(DrawTextTest, CalcRectMeasuresLines) {
    struct Case {
        const char* text;
        UINT format;
        int width;  // of the rectangle given
        int right;  // expected width of the result
        int lines;
    } cases[] = {
        {"abc", DT_SINGLELINE, 200, 30, 1},
        {"abc\ndefgh", 0, 200, 50, 2},
        {"abc\r\ndefgh\r\n", 0, 200, 50, 2},
        {"ab\r\rcd", 0, 200, 20, 3},
        {"", 0, 200, 0, 1},
        {"ab\ncd", DT_SINGLELINE, 200, 50, 1},  // line breaks are characters on a single line
        {"a&bc", DT_SINGLELINE, 200, 30, 1},
        {"a&bc", DT_SINGLELINE | DT_NOPREFIX, 200, 40, 1},
        {"a&&b", DT_SINGLELINE, 200, 30, 1},
        {"ab&", DT_SINGLELINE, 200, 20, 1},
        {"a\tb", DT_SINGLELINE | DT_EXPANDTABS, 200, 8 * kChar + kChar, 1},
        {"abcdefghi\tb", DT_SINGLELINE | DT_EXPANDTABS, 200, 16 * kChar + kChar, 1},
        {"aaa bbb ccc", DT_WORDBREAK, 75, 70, 2},
        {"aaa bbb ccc", DT_WORDBREAK, 65, 30, 3},
        {"aaa   bbb", DT_WORDBREAK, 40, 30, 2},         // blanks at the break are dropped
        {"abcdefghij xy", DT_WORDBREAK, 50, 100, 2},    // a word too long keeps a line of its own
        {"aaa bbb\nc", DT_WORDBREAK, 40, 30, 3},
        {"aaa bbb ccc", 0, 40, 110, 1},                 // no wrapping without DT_WORDBREAK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RECT r{5, 7, 5 + c.width, 100};
        int height = DrawText(canvas.dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.top, 7);
        EXPECT_EQ(r.right - r.left, c.right);
        EXPECT_EQ(r.bottom - r.top, c.lines * lineHeight);
        EXPECT_EQ(height, c.lines * lineHeight);
    }
    EXPECT_EQ(canvas.Inked().right, 0) << "DT_CALCRECT draws nothing";
}

TEST_F(DrawTextTest, FlagsPlaceTheText) {
    const RECT box{10, 10, 210, 60};
    struct Case {
        UINT format;
        int left;
        int top;  // -1: centred, -2: at the bottom
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, 10, 10},
        {DT_CENTER | DT_SINGLELINE, 10 + (200 - 30) / 2, 10},
        {DT_RIGHT | DT_SINGLELINE, 210 - 30, 10},
        {DT_LEFT | DT_SINGLELINE | DT_VCENTER, 10, -1},
        {DT_RIGHT | DT_SINGLELINE | DT_BOTTOM, 180, -2},
        {DT_LEFT | DT_VCENTER, 10, 10},  // vertical placement needs DT_SINGLELINE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        canvas.surface.Resize(260, 120, 0xFFFFFFFFu);
        SetBkColor(canvas.dc, RGB(0, 0, 255));  // opaque background: the cell shows exactly
        RECT r = box;
        int result = DrawText(canvas.dc, "abc", 3, &r, c.format);
        int top = c.top == -1 ? 10 + (50 - lineHeight) / 2 : c.top == -2 ? 60 - lineHeight : c.top;
        RECT ink = canvas.Inked();
        EXPECT_EQ(ink.left, c.left);
        EXPECT_EQ(ink.right, c.left + 30);
        EXPECT_EQ(ink.top, top);
        EXPECT_EQ(ink.bottom, top + lineHeight);
        EXPECT_EQ(result, top - 10 + lineHeight);
        EXPECT_TRUE(EqualRect(&r, &box)) << "the rectangle is left alone";
    }
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
    RECT r{20, 20, 50, 40};
    DrawText(canvas.dc, "WWWWWWWW", -1, &r, DT_SINGLELINE);
    RECT ink = canvas.Inked();
    EXPECT_EQ(ink.left, 20);
    EXPECT_EQ(ink.right, 50);
    canvas.surface.Resize(260, 120, 0xFFFFFFFFu);
    DrawText(canvas.dc, "WWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(canvas.Inked().right, 20 + 8 * kChar);
}

// "&F" underlines F alone: the drawings of "&File" and "File" differ only below F.
TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
    SetBkMode(canvas.dc, TRANSPARENT);
    Canvas plain(260, 120);
    SelectObject(plain.dc, font.font);
    SetBkMode(plain.dc, TRANSPARENT);
    RECT r{10, 10, 200, 40};
    DrawText(canvas.dc, "&File", -1, &r, DT_SINGLELINE);
    DrawText(plain.dc, "File", -1, &r, DT_SINGLELINE);
    RECT diff{260, 120, 0, 0};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 260; ++x)
            if (canvas.At(x, y) != plain.At(x, y)) {
                diff.left = (std::min)(diff.left, x), diff.right = (std::max)(diff.right, x + 1);
                diff.top = (std::min)(diff.top, y), diff.bottom = (std::max)(diff.bottom, y + 1);
            }
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(diff.left, 10);
    EXPECT_EQ(diff.right, 10 + kChar);
    EXPECT_GE(diff.top, 10 + tm.tmAscent);
    EXPECT_LE(diff.bottom, 10 + tm.tmHeight);
    // With DT_NOPREFIX the "&" is an ordinary character.
    Canvas literal(260, 120);
    SelectObject(literal.dc, font.font);
    SetBkColor(literal.dc, RGB(0, 0, 255));  // the cell shows
    DrawText(literal.dc, "&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(literal.Inked().right - 10, 5 * kChar);
}

TEST_F(DrawTextTest, WordBreakDrawsLinesUnderEachOther) {
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    RECT r{10, 10, 10 + 75, 110};
    int height = DrawText(canvas.dc, "aaa bbb ccc", -1, &r, DT_WORDBREAK | DT_CENTER);
    EXPECT_EQ(height, 2 * lineHeight);
    RECT ink = canvas.Inked();
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.bottom, 10 + 2 * lineHeight);
    EXPECT_EQ(ink.left, 10 + (75 - 70) / 2);       // "aaa bbb", centred
    EXPECT_EQ(canvas.At(10 + (75 - 30) / 2, 10 + lineHeight), 0x0000FFu);  // "ccc" starts here
    EXPECT_EQ(canvas.At(10 + (75 - 30) / 2 - 1, 10 + lineHeight), kWhite);
}

}  // namespace
