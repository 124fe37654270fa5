// Text: measuring agrees with drawing, the UTF-8 / Windows-1251 reading, alignment and background.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canvas.h"

namespace {

int Width(HDC dc, const std::string& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
}

void Draw(HDC dc, int x, int y, const std::string& text) {
    TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
}

TEST(TextExtent, InkLiesInsideTheMeasuredCell) {
    struct Case {
        const char* face;
        int height;
        int weight;
        const char* text;
    } cases[] = {
        {"Courier New", -16, FW_NORMAL, "Hello, World! 0123"},
        {"Helv", -11, FW_NORMAL, "Sample text gjpqy"},
        {"System", 16, FW_BOLD, "WWW mmm iii"},
        {"Arial", -13, FW_NORMAL, "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0"},                   // Windows-1251
        {"Courier New", -13, FW_NORMAL, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},  // UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Canvas canvas(400, 60);
        TestFont font(c.face, c.height, c.weight);
        SelectObject(canvas.dc, font.font);
        SetBkMode(canvas.dc, TRANSPARENT);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint(canvas.dc, c.text, static_cast<int>(std::strlen(c.text)), &size));
        const int x = 20, y = 10;
        Draw(canvas.dc, x, y, c.text);
        RECT ink = canvas.Inked();
        ASSERT_LT(ink.left, ink.right) << "nothing drawn";
        // A glyph may overhang its advance by a pixel ('j', 'W'), no more.
        EXPECT_GE(ink.left, x - 1);
        EXPECT_LE(ink.right, x + size.cx + 1);
        EXPECT_GE(ink.top, y);
        EXPECT_LE(ink.bottom, y + size.cy);
        // The ink spans most of the measured width: the extent is not merely an upper bound.
        EXPECT_GE(ink.right - ink.left, size.cx * 3 / 4);
    }
}

// Drawing a string in pieces, each at the previous x plus the previous piece's extent, gives the
// very pixels of drawing it whole.
TEST(TextExtent, PiecesAtMeasuredOffsetsDrawTheWhole) {
    const std::string text = "The quick brown fox \xe8 \xd1\xfa\xe5\xf8\xfc AVAWAY";
    for (const char* face : {"Courier New", "MS Sans Serif", "Times New Roman"}) {
        SCOPED_TRACE(face);
        Canvas whole(500, 40), pieces(500, 40);
        TestFont a(face, -15);
        SelectObject(whole.dc, a.font);
        SelectObject(pieces.dc, a.font);
        SetBkMode(whole.dc, TRANSPARENT);
        SetBkMode(pieces.dc, TRANSPARENT);
        Draw(whole.dc, 5, 5, text);
        int x = 5;
        size_t from = 0;
        for (size_t cut : {size_t{3}, size_t{9}, size_t{20}, text.size()}) {
            std::string piece = text.substr(from, cut - from);
            Draw(pieces.dc, x, 5, piece);
            x += LOWORD(GetTextExtent(pieces.dc, piece.data(), static_cast<int>(piece.size())));
            from = cut;
        }
        EXPECT_EQ(x - 5, Width(whole.dc, text));
        EXPECT_TRUE(whole.surface.pixels == pieces.surface.pixels);
    }
}

// GetTabbedTextExtent takes each tab to its stop, measured from the text's start: every eighth
// average character width without stops (as DrawText's DT_EXPANDTABS draws it), multiples of one
// stop's distance, or the next of several positions; a tab past the last position takes no room.
TEST(TextExtent, TabbedExtentTakesTabsToTheirStops) {
    for (const char* face : {"Courier New", "Arial"}) {
        SCOPED_TRACE(face);
        Canvas canvas(100, 20);
        TestFont font(face, -15);
        SelectObject(canvas.dc, font.font);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
        int eight = 8 * tm.tmAveCharWidth;
        int ab = Width(canvas.dc, "ab"), longer = Width(canvas.dc, std::string(20, 'w'));
        ASSERT_GT(longer, eight);
        const int positions[] = {30, 200};
        const struct {
            std::string text;
            int stopCount;
            const int* stops;
            int width;
        } cases[] = {
            {"ab", 0, nullptr, ab},
            {"\tab", 0, nullptr, eight + ab},
            {"ab\tab", 0, nullptr, eight + ab},
            {std::string(20, 'w') + "\tab", 0, nullptr, (longer / eight + 1) * eight + ab},
            {"ab\t\t", 1, positions, 60},
            {"ab\tab\tab", 2, positions, 200 + ab},
            {"ab\tab\tab\tab", 2, positions, 200 + 2 * ab},
        };
        for (const auto& c : cases) {
            DWORD extent = GetTabbedTextExtent(canvas.dc, c.text.data(), static_cast<int>(c.text.size()),
                                               c.stopCount, c.stops);
            EXPECT_EQ(LOWORD(extent), c.width) << c.text;
            EXPECT_EQ(HIWORD(extent), tm.tmHeight);
        }
        // DrawText measures a line with DT_EXPANDTABS alike.
        RECT r{0, 0, 0, 0};
        DrawText(canvas.dc, "a\tbc\td", -1, &r, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(r.right, LOWORD(GetTabbedTextExtent(canvas.dc, "a\tbc\td", 6, 0, nullptr)));
    }
}

// By default each valid UTF-8 multi-byte sequence is one character and every other byte is
// Windows-1251, so UTF-8 and Windows-1251 mixed in one string (a UTF-8 file name in a Windows-1251
// title) read right; code page 1251 reads every byte as Windows-1251, CP_UTF8 as the default does.
TEST(TextDecoding, EachSequenceOrByteByTheDcsCodePage) {
    Canvas canvas(10, 10);
    TestFont font("Arial", -20);
    SelectObject(canvas.dc, font.font);
    const UINT ansi = 1251;
    struct Case {
        const char* text;
        UINT codePage;
        const char* same;  // Windows-1251 text that must measure the same
    } cases[] = {
        {"\xd0\x9f\xd1\x80\xd0\xb8", CP_ACP, "\xcf\xf0\xe8"},                  // "При"
        {"a\xd1\x91z", CP_ACP, "a\xb8z"},                                       // "aёz"
        {"\xe2\x80\x94", CP_ACP, "\x97"},                                       // em dash, three bytes
        {"\xe2\x84\x96 1", CP_UTF8, "\xb9 1"},                                  // numero sign
        {"\xcf\xe0\xef\xea\xe0 \xd0\xbf\xd0\xb0", CP_ACP, "\xcf\xe0\xef\xea\xe0 \xef\xe0"},  // "Папка па"
        {"\xd0\x9f\xff", CP_ACP, "\xcf\xff"},                                  // "П" then "я"
        {"\xc0\xaf\xd0\xb0", CP_ACP, "\xc0\xaf\xe0"},                           // overlong form, then "а"
        {"\xed\xa0\x80", CP_UTF8, "\xed\xa0\x80"},                              // a surrogate
        {"\xd0\xe2\x80", CP_ACP, "\xd0\xe2\x80"},                               // cut short
        {"\xd0\x9f\xd1\x80", ansi, "\xd0\x9f\xd1\x80"},                         // "РџСЂ" in 1251
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetTextCodePage(canvas.dc, c.codePage);
        int width = Width(canvas.dc, c.text);
        SetTextCodePage(canvas.dc, ansi);
        EXPECT_EQ(width, Width(canvas.dc, c.same));
    }
    // The two readings differ, so the cases above tell them apart.
    SetTextCodePage(canvas.dc, CP_ACP);
    int mixed = Width(canvas.dc, cases[0].text);
    SetTextCodePage(canvas.dc, ansi);
    EXPECT_NE(mixed, Width(canvas.dc, cases[0].text));

    // Drawing, DrawText included, reads by the same rule: a mixed title gives the pixels of the
    // same title all in Windows-1251.
    const Case& title = cases[4];
    Canvas mixedOut(200, 60), ansiOut(200, 60);
    for (Canvas* c : {&mixedOut, &ansiOut}) SelectObject(c->dc, font.font);
    SetTextCodePage(ansiOut.dc, ansi);
    Draw(mixedOut.dc, 2, 2, title.text);
    Draw(ansiOut.dc, 2, 2, title.same);
    RECT r{2, 30, 200, 60};
    DrawText(mixedOut.dc, title.text, -1, &r, DT_SINGLELINE);
    DrawText(ansiOut.dc, title.same, -1, &r, DT_SINGLELINE);
    EXPECT_LT(ansiOut.Inked().top, 30);
    EXPECT_GT(ansiOut.Inked().bottom, 30);
    EXPECT_TRUE(mixedOut.surface.pixels == ansiOut.surface.pixels);
}

TEST(TextDecoding, SetTextCodePageAnswersAndKeepsWithTheDcState) {
    Canvas canvas(10, 10);
    EXPECT_EQ(SetTextCodePage(canvas.dc, 1251), UINT{CP_ACP});
    EXPECT_EQ(SetTextCodePage(canvas.dc, 866), GDI_ERROR);  // not one it knows: nothing changes
    int saved = SaveDC(canvas.dc);
    EXPECT_EQ(SetTextCodePage(canvas.dc, CP_UTF8), 1251u);
    RestoreDC(canvas.dc, saved);
    EXPECT_EQ(SetTextCodePage(canvas.dc, CP_ACP), 1251u);
    EXPECT_EQ(SetTextCodePage(0, CP_ACP), GDI_ERROR);
    HDC memory = CreateCompatibleDC(canvas.dc);  // a new DC starts with the default
    EXPECT_EQ(SetTextCodePage(memory, CP_ACP), UINT{CP_ACP});
    DeleteDC(memory);
}

TEST(TextOut, AlignmentPlacesTheCell) {
    TestFont font("Courier New", -16);
    const std::string text = "Align";
    struct Case {
        UINT align;
        int dx;  // expected left of the cell relative to x, in units of the text width
        int dy;  // 0: top at y, 1: bottom at y, 2: baseline at y
        int half;
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0, 0},   {TA_RIGHT | TA_TOP, -1, 0, 0}, {TA_CENTER | TA_TOP, 0, 0, 1},
        {TA_LEFT | TA_BOTTOM, 0, 1, 0}, {TA_LEFT | TA_BASELINE, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Canvas canvas(300, 100);
        SelectObject(canvas.dc, font.font);
        SetBkColor(canvas.dc, RGB(0, 0, 255));  // opaque background: the cell shows exactly
        SetTextAlign(canvas.dc, c.align);
        TEXTMETRIC tm{};
        GetTextMetrics(canvas.dc, &tm);
        int w = Width(canvas.dc, text);
        const int x = 150, y = 50;
        Draw(canvas.dc, x, y, text);
        RECT cell = canvas.Inked();
        int left = c.half ? x - w / 2 : x + c.dx * w;
        int top = c.dy == 0 ? y : c.dy == 1 ? y - tm.tmHeight : y - tm.tmAscent;
        EXPECT_EQ(cell.left, left);
        EXPECT_EQ(cell.right, left + w);
        EXPECT_EQ(cell.top, top);
        EXPECT_EQ(cell.bottom, top + tm.tmHeight);
    }
}

TEST(TextOut, UpdateCpMovesThePen) {
    Canvas canvas(300, 40);
    TestFont font("Courier New", -16);
    SelectObject(canvas.dc, font.font);
    SetTextAlign(canvas.dc, TA_UPDATECP);
    MoveTo(canvas.dc, 10, 5);
    Draw(canvas.dc, 0, 0, "abc");
    EXPECT_EQ(LOWORD(GetCurrentPosition(canvas.dc)), 10 + Width(canvas.dc, "abc"));
}

TEST(ExtTextOut, OpaqueFillsTheRectangleAndClippedCutsTheText) {
    Canvas canvas(200, 40);
    TestFont font("Courier New", -16);
    SelectObject(canvas.dc, font.font);
    SetBkMode(canvas.dc, TRANSPARENT);  // ETO_OPAQUE fills whatever the background mode
    SetBkColor(canvas.dc, RGB(255, 0, 0));
    RECT r{10, 5, 60, 30};
    const std::string text = "WWWWWWWWWW";  // far wider than the rectangle
    ExtTextOut(canvas.dc, 12, 8, ETO_OPAQUE | ETO_CLIPPED, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
    RECT ink = canvas.Inked();
    EXPECT_TRUE(EqualRect(&ink, &r));
    const uint32_t red = 0xFF0000;  // pixels are 0xRRGGBB
    EXPECT_EQ(canvas.At(10, 5), red);
    EXPECT_EQ(canvas.At(59, 29), red);
    int glyphPixels = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) glyphPixels += canvas.At(x, y) != red;
    EXPECT_GT(glyphPixels, 0);
}

// A dx array places each character itself: "ab" with advances {20, 10} draws "b" 20 pixels on.
TEST(ExtTextOut, DxArrayPlacesEachCharacter) {
    Canvas spaced(100, 30), separate(100, 30);
    TestFont font("MS Sans Serif", -16);
    SelectObject(spaced.dc, font.font);
    SelectObject(separate.dc, font.font);
    const int dx[] = {20, 10};
    ExtTextOut(spaced.dc, 5, 5, 0, nullptr, "ab", 2, dx);
    Draw(separate.dc, 5, 5, "a");
    Draw(separate.dc, 25, 5, "b");
    EXPECT_LT(spaced.Inked().left, spaced.Inked().right);
    EXPECT_TRUE(spaced.surface.pixels == separate.surface.pixels);
}

}  // namespace
