// text.cpp: TextOut, ExtTextOut, text extents and metrics, and the glyph blending they share.
#include <algorithm>
#include <cstring>

#include "platform/gdi/text.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/textcopy.h"

namespace platform::gdi {
namespace {

// Largest value a 16-bit extent can carry (GetTextExtent packs width and height in one DWORD).
constexpr int kMaxExtent = 0x7FFF;

inline uint32_t Blend(uint32_t dst, uint32_t src, unsigned alpha) {
    if (alpha == 255) return src;
    auto mix = [alpha](uint32_t d, uint32_t s) { return (d * (255 - alpha) + s * alpha + 127) / 255; };
    uint32_t r = mix((dst >> 16) & 0xFF, (src >> 16) & 0xFF);
    uint32_t g = mix((dst >> 8) & 0xFF, (src >> 8) & 0xFF);
    uint32_t b = mix(dst & 0xFF, src & 0xFF);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void DrawGlyph(Surface& s, const RECT& clip, const Glyph& g, int penX, int baseline, uint32_t color) {
    int x0 = penX + g.left;
    int y0 = baseline - g.top;
    int left = (std::max)(x0, clip.left), right = (std::min)(x0 + g.width, clip.right);
    int top = (std::max)(y0, clip.top), bottom = (std::min)(y0 + g.rows, clip.bottom);
    for (int y = top; y < bottom; ++y) {
        const uint8_t* cover = g.coverage.data() + static_cast<size_t>(y - y0) * g.width - x0;
        uint32_t* row = s.Row(y);
        for (int x = left; x < right; ++x)
            if (cover[x]) row[x] = Blend(row[x], color, cover[x]);
    }
}

}  // namespace

Decoding DecodingOf(const Dc& dc) {
    return dc.state.textCodePage == kAnsiCodePage ? Decoding::Ansi : Decoding::Mixed;
}

TextRun MakeRun(const Dc& dc, const char* text, int count) {
    if (!text || count < 0) return TextRun{};
    return TextRun{text, count, DecodingOf(dc)};
}

int RunWidth(FontFace& face, const TextRun& run) {
    int width = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(run.text);
    if (run.decoding == Decoding::Ansi) {
        for (int i = 0; i < run.count; ++i) width += face.ByteAdvance(bytes[i]);
        return width;
    }
    char32_t c;
    for (int at = 0; at < run.count;) {
        if (bytes[at] >= 0x80 && DecodeUtf8Sequence(run.text, run.count, at, c)) {
            width += face.Advance(c);
            continue;
        }
        width += face.ByteAdvance(bytes[at++]);
    }
    return width;
}

int TabbedRunWidth(FontFace& face, const TextRun& run, int tabWidth, const int* stops, int stopCount) {
    int x = 0, start = 0, next = 0;
    for (int i = 0; i < run.count; ++i) {
        if (run.text[i] != '\t') continue;
        x += RunWidth(face, Piece(run, start, i - start));
        if (stopCount == 0) {
            x = (x / tabWidth + 1) * tabWidth;
        } else {
            while (next < stopCount && stops[next] <= x) ++next;
            if (next < stopCount) x = stops[next];
        }
        start = i + 1;
    }
    return x + RunWidth(face, Piece(run, start, run.count - start));
}

int DrawRun(Surface& s, const RECT& clip, FontFace& face, const TextRun& run, int x, int baseline,
            uint32_t color, const int* dx) {
    RECT cut = Intersect(clip, RECT{0, 0, s.width, s.height});
    for (int at = 0; at < run.count;) {
        int start = at;
        char32_t c = NextChar(run.text, run.count, at, run.decoding);
        const Glyph& g = face.GlyphOf(c);
        if (!Empty(cut)) DrawGlyph(s, cut, g, x, baseline, color);
        if (dx) {
            for (int i = start; i < at; ++i) x += dx[i];
        } else {
            x += g.advance;
        }
    }
    return x;
}

void DrawBar(Surface& s, const RECT& clip, int left, int right, int top, int thickness, uint32_t color) {
    FillPixels(s, clip, RECT{left, top, right, top + thickness}, color);
}

// The width a run takes when drawn: the sum of the caller's spacing dx where given, else the sum of
// the font's advances.
int PlacedWidth(FontFace& face, const TextRun& run, const int* dx) {
    if (!dx) return RunWidth(face, run);
    int width = 0;
    for (int i = 0; i < run.count; ++i) width += dx[i];
    return width;
}

int DrawRunInCell(const Target& t, const RECT& clip, GdiObject& font, const TextRun& run, int x, int top,
                  const int* dx, bool opaque) {
    FontFace& face = *font.face;
    const FontMetrics& m = face.Metrics();
    int width = PlacedWidth(face, run, dx);
    const DcState& state = t.dc->state;
    if (opaque)
        FillPixels(*t.surface, clip, RECT{x, top, x + width, top + m.height}, ToPixel(state.bkColor));
    uint32_t color = ToPixel(state.textColor);
    int baseline = top + m.ascent;
    DrawRun(*t.surface, clip, face, run, x, baseline, color, dx);
    if (font.font.lfUnderline)
        DrawBar(*t.surface, clip, x, x + width, baseline + m.underlineOffset, m.underlineThickness, color);
    if (font.font.lfStrikeOut)
        DrawBar(*t.surface, clip, x, x + width, baseline - m.strikeoutOffset, m.underlineThickness, color);
    return width;
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>((std::max)(count, 0)), nullptr);
}

BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT FAR* rect, LPCSTR text,
                       UINT count, const int FAR* dx) {
    Target t = TargetOf(dc);
    if (!t.surface) return FALSE;
    GdiObject& font = FontOf(*t.dc);
    const FontMetrics& m = font.face->Metrics();
    DcState& state = t.dc->state;
    RECT clip = t.clip;
    if (rect) {
        RECT r{rect->left + t.dx, rect->top + t.dy, rect->right + t.dx, rect->bottom + t.dy};
        if (options & ETO_OPAQUE) FillPixels(*t.surface, t.clip, r, ToPixel(state.bkColor));
        if (options & ETO_CLIPPED) clip = Intersect(clip, r);
    }
    TextRun run = MakeRun(*t.dc, text, static_cast<int>(count));
    if (run.count == 0) return TRUE;
    int width = PlacedWidth(*font.face, run, dx);

    bool updateCp = (state.textAlign & TA_UPDATECP) != 0;
    if (updateCp) x = state.penPos.x, y = state.penPos.y;
    int left = x;
    switch (state.textAlign & TA_CENTER) {
    case TA_RIGHT: left = x - width; break;
    case TA_CENTER: left = x - width / 2; break;
    default: break;
    }
    int top = y;
    switch (state.textAlign & TA_BASELINE) {
    case TA_BASELINE: top = y - m.ascent; break;
    case TA_BOTTOM: top = y - m.height; break;
    default: break;
    }
    DrawRunInCell(t, clip, font, run, left + t.dx, top + t.dy, dx, state.bkMode == OPAQUE);
    if (updateCp && (state.textAlign & TA_CENTER) == TA_LEFT) state.penPos.x = left + width;
    if (updateCp && (state.textAlign & TA_CENTER) == TA_RIGHT) state.penPos.x = left;
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE FAR* size) {
    Dc* d = Dcs().Get(dc);
    if (!d || !size) return FALSE;
    GdiObject& font = FontOf(*d);
    size->cx = text && count > 0 ? RunWidth(*font.face, MakeRun(*d, text, count)) : 0;
    size->cy = font.face->Metrics().height;
    return TRUE;
}

DWORD WINAPI GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int stopCount, const int FAR* stops) {
    Dc* d = Dcs().Get(dc);
    if (!d || !text || count <= 0) return 0;
    GdiObject& font = FontOf(*d);
    const FontMetrics& m = font.face->Metrics();
    // One stop is the distance between stops; none is eight average character widths.
    int tabWidth = stopCount == 1 && stops ? stops[0] : m.aveCharWidth * kTabChars;
    bool positions = stopCount > 1 && stops;
    int width = TabbedRunWidth(*font.face, MakeRun(*d, text, count), (std::max)(tabWidth, 1),
                               positions ? stops : nullptr, positions ? stopCount : 0);
    return static_cast<DWORD>(MAKELONG((std::min)(width, kMaxExtent), (std::min)(m.height, kMaxExtent)));
}

DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count) {
    SIZE size{0, 0};
    if (!GetTextExtentPoint(dc, text, count, &size)) return 0;
    return static_cast<DWORD>(MAKELONG((std::min)(size.cx, kMaxExtent), (std::min)(size.cy, kMaxExtent)));
}

BOOL WINAPI GetTextMetrics(HDC dc, TEXTMETRIC FAR* tm) {
    Dc* d = Dcs().Get(dc);
    if (!d || !tm) return FALSE;
    GdiObject& font = FontOf(*d);
    const FontMetrics& m = font.face->Metrics();
    const LOGFONT& lf = font.font;
    *tm = TEXTMETRIC{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.bold ? FW_BOLD : FW_NORMAL;
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? FF_MODERN : TMPF_FIXED_PITCH | FF_SWISS) |
                                             TMPF_VECTOR | TMPF_TRUETYPE);
    tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    return TRUE;
}

// Gives the family of the font actually used ("Liberation Mono" for "Courier New"), as Windows
// gives the realised face.
int WINAPI GetTextFace(HDC dc, int size, LPSTR face) {
    Dc* d = Dcs().Get(dc);
    if (!d || !face || size <= 0) return 0;
    const std::string& family = FontOf(*d).face->Family();
    return static_cast<int>(platform::CopyToBuffer(family, face, static_cast<size_t>(size)));
}
