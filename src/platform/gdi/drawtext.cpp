// drawtext.cpp: DrawText. The text goes through three steps: mnemonic prefixes are taken out
// ("&x" marks x to be underlined, "&&" is "&") unless DT_NOPREFIX; the result is cut into lines at
// line breaks (unless DT_SINGLELINE) and, with DT_WORDBREAK, wherever the next word would pass the
// rectangle's right edge; each line is then placed by the alignment flags and drawn, or only
// measured for DT_CALCRECT. Text is read by the DC's decoding (decode.h); lines and words are cut
// at ASCII bytes, so every piece reads as it does in the whole.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/decode.h"
#include "platform/gdi/text.h"
#include "platform/gdi/gdi.h"

namespace platform::gdi {
namespace {

struct Shown {
    std::string text;        // what is displayed
    std::vector<int> marks;  // byte offsets in `text` of characters to underline
};

Shown StripPrefixes(const char* text, int count, bool prefixes) {
    Shown s;
    s.text.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (prefixes && text[i] == '&') {
            if (++i >= count) break;  // a lone "&" at the end shows nothing
            if (text[i] != '&') s.marks.push_back(static_cast<int>(s.text.size()));
        }
        s.text.push_back(text[i]);
    }
    return s;
}

struct Layout {
    FontFace* face;
    Decoding decoding;
    bool tabs;
    int tabWidth;
};

// The width of text[from, to), tabs going to the next stop when expanded.
int LineWidth(const Layout& l, const std::string& text, int from, int to) {
    TextRun line{text.data() + from, to - from, l.decoding};
    return l.tabs ? TabbedRunWidth(*l.face, line, l.tabWidth, nullptr, 0) : RunWidth(*l.face, line);
}

struct Line {
    int from, to;
};

bool IsBlank(char c) { return c == ' '; }

// Cuts text[from, to) into lines no wider than `width`, breaking after words; a word wider than
// the whole line stays whole on a line of its own. Blanks at a break are dropped.
void WrapParagraph(const Layout& l, const std::string& text, int from, int to, int width, std::vector<Line>& out) {
    int pos = from;
    do {
        int end = pos;
        for (int i = pos; i < to;) {
            int j = i;
            while (j < to && IsBlank(text[static_cast<size_t>(j)])) ++j;
            while (j < to && !IsBlank(text[static_cast<size_t>(j)])) ++j;
            if (end != pos && LineWidth(l, text, pos, j) > width) break;
            end = i = j;
        }
        int trimmed = end;
        while (trimmed > pos && IsBlank(text[static_cast<size_t>(trimmed - 1)])) --trimmed;
        out.push_back(Line{pos, trimmed});
        pos = end;
        while (pos < to && IsBlank(text[static_cast<size_t>(pos)])) ++pos;
    } while (pos < to);
}

std::vector<Line> SplitLines(const Layout& l, const std::string& text, UINT format, int width) {
    std::vector<Line> lines;
    int n = static_cast<int>(text.size());
    if (format & DT_SINGLELINE) {
        lines.push_back(Line{0, n});
        return lines;
    }
    for (int from = 0;;) {
        int to = from;
        while (to < n && text[static_cast<size_t>(to)] != '\r' && text[static_cast<size_t>(to)] != '\n') ++to;
        if (format & DT_WORDBREAK) WrapParagraph(l, text, from, to, width, lines);
        else lines.push_back(Line{from, to});
        if (to >= n) break;
        from = to + (text[static_cast<size_t>(to)] == '\r' && to + 1 < n && text[static_cast<size_t>(to) + 1] == '\n' ? 2 : 1);
        if (from >= n) break;  // a final line break starts no new line
    }
    return lines;
}

// Draws one line with its cell's top left at (x, top), surface coordinates.
void DrawLine(const Target& t, const RECT& clip, GdiObject& font, const Layout& l, const Shown& shown,
              const Line& line, int x, int top) {
    const FontMetrics& m = l.face->Metrics();
    const DcState& state = t.dc->state;
    int width = LineWidth(l, shown.text, line.from, line.to);
    if (state.bkMode == OPAQUE)
        FillPixels(*t.surface, clip, RECT{x, top, x + width, top + m.height}, ToPixel(state.bkColor));
    TextRun run{shown.text.data(), static_cast<int>(shown.text.size()), l.decoding};
    int start = line.from;
    for (int i = line.from; i <= line.to; ++i) {
        if (i < line.to && !(l.tabs && shown.text[static_cast<size_t>(i)] == '\t')) continue;
        int at = x + LineWidth(l, shown.text, line.from, start);
        DrawRunInCell(t, clip, font, Piece(run, start, i - start), at, top, nullptr, false);
        start = i + 1;
    }
    for (int mark : shown.marks) {
        if (mark < line.from || mark >= line.to) continue;
        int next = mark;
        char32_t c = NextChar(shown.text.data(), static_cast<int>(shown.text.size()), next, l.decoding);
        int left = x + LineWidth(l, shown.text, line.from, mark);
        DrawBar(*t.surface, clip, left, left + l.face->Advance(c), top + m.ascent + m.underlineOffset,
                m.underlineThickness, ToPixel(state.textColor));
    }
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

// Returns the height of the text; with DT_VCENTER or DT_BOTTOM, the distance from the rectangle's
// top to the bottom of the text. 0 on failure.
int WINAPI DrawText(HDC dc, LPCSTR text, int count, RECT FAR* rect, UINT format) {
    Target t = TargetOf(dc);
    if (!t.dc || !rect || !text) return 0;
    if (count < 0) count = static_cast<int>(std::strlen(text));
    GdiObject& font = FontOf(*t.dc);
    FontFace& face = *font.face;
    const FontMetrics& m = face.Metrics();
    Layout layout{&face, DecodingOf(*t.dc), (format & DT_EXPANDTABS) != 0,
                  (std::max)(m.aveCharWidth * kTabChars, 1)};
    Shown shown = StripPrefixes(text, count, !(format & DT_NOPREFIX));
    std::vector<Line> lines = SplitLines(layout, shown.text, format, rect->right - rect->left);

    int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = (std::max)(widest, LineWidth(layout, shown.text, line.from, line.to));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM) top = rect->bottom - height;
        else if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - height) / 2;
    }
    if (!t.surface) return height;
    RECT clip = t.clip;
    if (!(format & DT_NOCLIP))
        clip = Intersect(clip, RECT{rect->left + t.dx, rect->top + t.dy, rect->right + t.dx, rect->bottom + t.dy});
    int y = top;
    for (const Line& line : lines) {
        int width = LineWidth(layout, shown.text, line.from, line.to);
        int x = rect->left;
        if (format & DT_RIGHT) x = rect->right - width;
        else if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - width) / 2;
        DrawLine(t, clip, font, layout, shown, line, x + t.dx, y + t.dy);
        y += lineHeight;
    }
    bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    return placed ? top - rect->top + height : height;
}
