// Fonts: face names resolve to our fonts whatever their case, metrics are Windows-like, weight and
// underline show, and characters a font lacks come from a fallback font.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "canvas.h"

namespace {

std::string FaceOf(HDC dc) {
    char face[LF_FACESIZE] = {};
    GetTextFace(dc, LF_FACESIZE, face);
    return face;
}

TEST(FontMatch, WindowsNamesMapToOurFamilies) {
    struct Case {
        const char* face;
        BYTE pitch;
        const char* family;
    } cases[] = {
        {"Courier New", DEFAULT_PITCH, "Liberation Mono"},
        {"courier new", DEFAULT_PITCH, "Liberation Mono"},
        {"COURIERNEW", DEFAULT_PITCH, "Liberation Mono"},
        {"Courier", FIXED_PITCH | FF_MODERN, "Liberation Mono"},
        {"Helv", DEFAULT_PITCH, "Liberation Sans"},
        {"ms sans serif", DEFAULT_PITCH, "Liberation Sans"},
        {"System", DEFAULT_PITCH, "Liberation Sans"},
        {"Arial", DEFAULT_PITCH, "DejaVu Sans"},
        {"No Such Font", DEFAULT_PITCH, "DejaVu Sans"},
        {"", DEFAULT_PITCH, "DejaVu Sans"},
        {"Fixedsys", FIXED_PITCH, "DejaVu Sans Mono"},
        {"Terminal", FF_MODERN, "DejaVu Sans Mono"},
    };
    Canvas canvas(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        TestFont font(c.face, -12, FW_NORMAL, c.pitch);
        HGDIOBJ old = SelectObject(canvas.dc, font.font);
        EXPECT_EQ(FaceOf(canvas.dc), c.family);
        SelectObject(canvas.dc, old);
    }
}

TEST(FontMetrics, CourierNewTwelvePointIsSane) {
    Canvas canvas(4, 4);
    TestFont font("Courier New", -16);  // 12 pt at 96 dpi
    SelectObject(canvas.dc, font.font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);  // a negative height is the em
    EXPECT_GE(tm.tmHeight, 17);
    EXPECT_LE(tm.tmHeight, 20);
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 10);  // Courier New's advance is 0.6 em
    EXPECT_EQ(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmPitchAndFamily & 0x01, 0);  // TMPF_FIXED_PITCH clear: a fixed-pitch font
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc, "0123456789", 10)), 100);
    EXPECT_EQ(HIWORD(GetTextExtent(canvas.dc, "0123456789", 10)), tm.tmHeight);
}

TEST(FontMetrics, HeightRules) {
    Canvas canvas(4, 4);
    auto metrics = [&](int height) {
        TestFont font("Helv", height);
        HGDIOBJ old = SelectObject(canvas.dc, font.font);
        TEXTMETRIC tm{};
        GetTextMetrics(canvas.dc, &tm);
        SelectObject(canvas.dc, old);
        return tm;
    };
    // A positive height is the cell: the largest font whose cell fits.
    for (int cell : {13, 16, 20, 31}) {
        TEXTMETRIC tm = metrics(cell);
        EXPECT_LE(tm.tmHeight, cell);
        EXPECT_GE(tm.tmHeight, cell - 2);
    }
    TEXTMETRIC byEm = metrics(-16);
    TEXTMETRIC byCell = metrics(byEm.tmHeight);
    EXPECT_EQ(byCell.tmHeight, byEm.tmHeight);
    EXPECT_EQ(byCell.tmAveCharWidth, byEm.tmAveCharWidth);
    // Height 0 is a default size of about 12 points.
    TEXTMETRIC byDefault = metrics(0);
    EXPECT_EQ(byDefault.tmHeight, byEm.tmHeight);
}

TEST(FontStyle, WeightAndUnderlineShow) {
    Canvas canvas(4, 4);
    TestFont normal("MS Sans Serif", -16), bold("MS Sans Serif", -16, FW_BOLD);
    TEXTMETRIC tm{};
    SelectObject(canvas.dc, normal.font);
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    int normalWidth = LOWORD(GetTextExtent(canvas.dc, "Bold text", 9));
    SelectObject(canvas.dc, bold.font);
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GT(LOWORD(GetTextExtent(canvas.dc, "Bold text", 9)), normalWidth);

    // An underlined font draws a line under the whole text, spaces included, below the baseline.
    Canvas lined(200, 40);
    TestFont underlined("Courier New", -16, FW_NORMAL, DEFAULT_PITCH, 1);
    SelectObject(lined.dc, underlined.font);
    TextOut(lined.dc, 10, 5, "a  b", 4);
    GetTextMetrics(lined.dc, &tm);
    int w = LOWORD(GetTextExtent(lined.dc, "a  b", 4));
    int row = -1;
    for (int y = 5; y < 5 + tm.tmHeight && row < 0; ++y)
        if (lined.At(10 + w / 2, y) != 0xFFFFFF) row = y;  // between the letters only the line is inked
    ASSERT_GE(row, 5 + tm.tmAscent) << "no underline below the baseline";
    EXPECT_NE(lined.At(10, row), 0xFFFFFFu);
    EXPECT_NE(lined.At(10 + w - 1, row), 0xFFFFFFu);
    EXPECT_EQ(lined.At(10 + w + 1, row), 0xFFFFFFu);
}

// Liberation Mono has no snowman (U+2603); DejaVu has one. A character no font of ours has
// (a private-use one) is drawn as the font's missing-glyph box instead.
TEST(FontFallback, MissingCharactersComeFromDejaVu) {
    TestFont font("Courier New", -20);
    auto draw = [&](const char* utf8) {
        auto canvas = std::make_unique<Canvas>(60, 40);
        SelectObject(canvas->dc, font.font);
        SetBkMode(canvas->dc, TRANSPARENT);
        TextOut(canvas->dc, 10, 5, utf8, static_cast<int>(std::strlen(utf8)));
        return canvas;
    };
    auto snowman = draw("\xe2\x98\x83");
    auto missing = draw("\xee\x80\x80");
    EXPECT_LT(snowman->Inked().left, snowman->Inked().right);
    EXPECT_FALSE(snowman->surface.pixels == missing->surface.pixels);
}

TEST(StockFonts, SystemFontIsBoldSansAndSelectedByDefault) {
    Canvas canvas(4, 4);
    EXPECT_EQ(FaceOf(canvas.dc), "Liberation Sans");
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmHeight, 16);  // the Windows 3.1 VGA system font's cell
    HGDIOBJ fixed = GetStockObject(ANSI_FIXED_FONT);
    SelectObject(canvas.dc, fixed);
    EXPECT_EQ(FaceOf(canvas.dc), "Liberation Mono");
    EXPECT_EQ(GetStockObject(ANSI_FIXED_FONT), fixed);
}

}  // namespace
