// draw.cpp: the drawing pieces and small services the controls share (see controls.h).
#include <algorithm>
#include <unordered_map>

#include "platform/user/controls/controls.h"
#include "platform/kernel/kernel.h"

namespace platform::controls {

namespace {

// Brushes of plain colours, made on first use and kept: controls fill and frame with a handful
// of colours (the system colours and what parents answer to WM_CTLCOLOR), so the cache stays
// small. It is emptied when it grows past this many, which only a program that hands out ever
// new colours would cause.
constexpr size_t kBrushCacheLimit = 64;

HBRUSH BrushOfColor(COLORREF color) {
    static std::unordered_map<COLORREF, HBRUSH> brushes;
    auto found = brushes.find(color);
    if (found != brushes.end()) return found->second;
    if (brushes.size() >= kBrushCacheLimit) {
        for (auto& [key, brush] : brushes) DeleteObject(brush);
        brushes.clear();
    }
    HBRUSH brush = CreateSolidBrush(color);
    brushes[color] = brush;
    return brush;
}

}  // namespace

void Notify(HWND to, HWND control, WORD code) {
    if (!to) return;
    SendMessage(to, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                MAKELPARAM(control, code));
}

HBRUSH ControlColors(HWND to, HWND control, HDC dc, int type) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH brush = 0;
    if (to) brush = static_cast<HBRUSH>(SendMessage(to, WM_CTLCOLOR, dc, MAKELPARAM(control, type)));
    return brush ? brush : SysColorBrush(COLOR_WINDOW);
}

HBRUSH SysColorBrush(int colorIndex) { return BrushOfColor(GetSysColor(colorIndex)); }

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right > rect.left && rect.bottom > rect.top) FillRect(dc, &rect, BrushOfColor(color));
}

void FrameColor(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right > rect.left && rect.bottom > rect.top) FrameRect(dc, &rect, BrushOfColor(color));
}

void HorizontalLine(HDC dc, int left, int right, int y, COLORREF color) {
    RECT line = {left, y, right, y + 1};
    FillColor(dc, line, color);
}

void VerticalLine(HDC dc, int x, int top, int bottom, COLORREF color) {
    RECT line = {x, top, x + 1, bottom};
    FillColor(dc, line, color);
}

// Windows 3.1 draws its raised buttons with bevels this many pixels wide.
constexpr int kBevelWidth = 2;

void DrawButtonFace(HDC dc, const RECT& rect, bool pressed) {
    FillColor(dc, rect, GetSysColor(COLOR_BTNFACE));
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        HorizontalLine(dc, rect.left, rect.right, rect.top, shadow);
        VerticalLine(dc, rect.left, rect.top, rect.bottom, shadow);
        return;
    }
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < kBevelWidth; ++i) {
        // Each ring is one pixel narrower, so the highlight and the shadow meet on a diagonal.
        HorizontalLine(dc, rect.left, rect.right - i - 1, rect.top + i, light);
        VerticalLine(dc, rect.left + i, rect.top, rect.bottom - i - 1, light);
        HorizontalLine(dc, rect.left + i + 1, rect.right, rect.bottom - i - 1, shadow);
        VerticalLine(dc, rect.right - i - 1, rect.top + i + 1, rect.bottom, shadow);
    }
}

void DrawRoundedFrame(HDC dc, const RECT& rect) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    HorizontalLine(dc, rect.left + 1, rect.right - 1, rect.top, frame);
    HorizontalLine(dc, rect.left + 1, rect.right - 1, rect.bottom - 1, frame);
    VerticalLine(dc, rect.left, rect.top + 1, rect.bottom - 1, frame);
    VerticalLine(dc, rect.right - 1, rect.top + 1, rect.bottom - 1, frame);
}

void DrawGlyph(HDC dc, int x, int y, const Glyph& glyph, const GlyphColor* palette, int paletteSize) {
    for (int row = 0; row < glyph.height; ++row) {
        const char* line = glyph.rows[row];
        // Runs of one colour become one rectangle: fewer calls than pixel by pixel.
        int col = 0;
        while (col < glyph.width) {
            char key = line[col];
            int end = col + 1;
            while (end < glyph.width && line[end] == key) ++end;
            for (int p = 0; p < paletteSize; ++p) {
                if (palette[p].key != key) continue;
                RECT run = {x + col, y + row, x + end, y + row + 1};
                FillColor(dc, run, palette[p].color);
                break;
            }
            col = end;
        }
    }
}

void DrawDropArrow(HDC dc, const RECT& rect, COLORREF color) {
    // The Windows 3.1 combo box arrow: a small triangle over a bar.
    static const char* const kRows[] = {
        "#######",
        ".#####.",
        "..###..",
        "...#...",
        ".......",
        "#######",
    };
    static const Glyph kArrow = {7, 6, kRows};
    GlyphColor palette[] = {{'#', color}};
    int x = rect.left + (rect.right - rect.left - kArrow.width) / 2;
    int y = rect.top + (rect.bottom - rect.top - kArrow.height) / 2;
    DrawGlyph(dc, x, y, kArrow, palette, 1);
}

HFONT FontOrSystem(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

TEXTMETRIC FontMetrics(HWND hwnd, HFONT font) {
    TEXTMETRIC metrics = {};
    WindowDC dc(hwnd);
    if (dc.get()) {
        SavedDC saved(dc.get());
        SelectObject(dc.get(), FontOrSystem(font));
        GetTextMetrics(dc.get(), &metrics);
    }
    return metrics;
}

std::string WindowText(HWND hwnd) {
    std::string text(static_cast<size_t>(std::max(GetWindowTextLength(hwnd), 0)) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

namespace {

BYTE UpperByte(char c) {
    char one[2] = {c, 0};
    AnsiUpperBuff(one, 1);
    return static_cast<BYTE>(one[0]);
}

}  // namespace

bool SamePrefixIgnoringCase(const std::string& text, LPCSTR prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() || UpperByte(text[i]) != UpperByte(prefix[i])) return false;
    }
    return true;
}

bool SameTextIgnoringCase(const std::string& text, LPCSTR other) {
    return std::char_traits<char>::length(other) == text.size() && SamePrefixIgnoringCase(text, other);
}

HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (StyleOf(hwnd) & WS_CHILD)) {
        HWND parent = GetParent(hwnd);
        if (!parent) break;
        hwnd = parent;
    }
    return hwnd;
}

}  // namespace platform::controls
