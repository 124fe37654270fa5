// draw.cpp: rectangles, lines and pixels. Lines and Rectangle follow the DC's ROP2 mode; FillRect,
// FrameRect and InvertRect do what their names say whatever the mode, as in Windows.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/objects.h"
#include "platform/gdi/gdi.h"
#include "platform/metrics/metrics.h"

namespace platform::gdi {
namespace {

// Lengths (pixels on, off, on, ...) of the styled one-pixel pens; these are the lengths Windows
// uses for its cosmetic pens on the screen.
struct PenPattern {
    int lengths[6];
    int count;
};
constexpr PenPattern kDash{{18, 6}, 2};
constexpr PenPattern kDot{{3, 3}, 2};
constexpr PenPattern kDashDot{{9, 6, 3, 6}, 4};
constexpr PenPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6};

// The sixteen binary raster operations: bit ((pen << 1) | dest) of (mode - 1) gives each result bit.
uint32_t Rop2(int mode, uint32_t pen, uint32_t dest) {
    unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
    uint32_t r = 0;
    if (table & 1) r |= ~pen & ~dest;
    if (table & 2) r |= ~pen & dest;
    if (table & 4) r |= pen & ~dest;
    if (table & 8) r |= pen & dest;
    return 0xFF000000u | (r & 0xFFFFFF);
}

void PlotRop(Surface& s, const RECT& clip, int x, int y, uint32_t pen, int mode) {
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    uint32_t& p = s.Row(y)[x];
    p = mode == R2_COPYPEN ? pen : Rop2(mode, pen, p);
}

void FillRop(Surface& s, const RECT& clip, RECT r, uint32_t pen, int mode) {
    if (mode == R2_COPYPEN) return FillPixels(s, clip, r, pen);
    r = Intersect(r, clip);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) s.Row(y)[x] = Rop2(mode, pen, s.Row(y)[x]);
}

const PenPattern* PatternOf(UINT style) {
    switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
    }
}

// Draws from `from` to `to` (surface coordinates) leaving out the end point, as LineTo does.
void DrawLine(const Target& t, POINT from, POINT to) {
    const LOGPEN& pen = PenOf(*t.dc);
    if (pen.lopnStyle == PS_NULL) return;
    const DcState& state = t.dc->state;
    uint32_t color = ToPixel(pen.lopnColor);
    uint32_t gap = ToPixel(state.bkColor);
    int width = (std::max)(pen.lopnWidth.x, 1);
    const PenPattern* pattern = width == 1 ? PatternOf(pen.lopnStyle) : nullptr;
    int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
    int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int step = 0, segment = 0, left = pattern ? pattern->lengths[0] : 0;
    for (POINT p = from; p.x != to.x || p.y != to.y; ++step) {
        bool on = !pattern || segment % 2 == 0;
        if (on || state.bkMode == OPAQUE) {
            uint32_t c = on ? color : gap;
            if (width == 1) {
                PlotRop(*t.surface, t.clip, p.x, p.y, c, state.rop2);
            } else {
                int half = width / 2;
                FillRop(*t.surface, t.clip, RECT{p.x - half, p.y - half, p.x - half + width, p.y - half + width},
                        c, state.rop2);
            }
        }
        if (pattern && --left == 0) {
            segment = (segment + 1) % pattern->count;
            left = pattern->lengths[segment];
        }
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, p.x += sx;
        if (e2 <= dx) err += dx, p.y += sy;
    }
}

RECT ToSurface(const Target& t, const RECT& r) {
    return RECT{r.left + t.dx, r.top + t.dy, r.right + t.dx, r.bottom + t.dy};
}

}  // namespace

// A brush handle, or a system colour index plus one as Windows also takes (class backgrounds are
// often given as COLOR_WINDOW + 1). Null when nothing is to be painted.
bool BrushColor(HBRUSH brush, uint32_t& pixel) {
    constexpr HBRUSH kLastSysColorBrush = 32;
    if (brush > 0 && brush <= kLastSysColorBrush) {
        pixel = ToPixel(GetSysColor(brush - 1));
        return true;
    }
    GdiObject* o = Object(brush, ObjectKind::Brush);
    if (!o || o->brush.lbStyle == BS_NULL) return false;
    pixel = ToPixel(o->brush.lbColor);
    return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

int WINAPI FillRect(HDC dc, const RECT FAR* rect, HBRUSH brush) {
    Target t = TargetOf(dc);
    uint32_t pixel;
    if (!t.surface || !rect || !BrushColor(brush, pixel)) return 0;
    FillPixels(*t.surface, t.clip, ToSurface(t, *rect), pixel);
    return 1;
}

int WINAPI FrameRect(HDC dc, const RECT FAR* rect, HBRUSH brush) {
    Target t = TargetOf(dc);
    uint32_t pixel;
    if (!t.surface || !rect || !BrushColor(brush, pixel)) return 0;
    RECT r = ToSurface(t, *rect);
    if (Empty(r)) return 1;
    FillPixels(*t.surface, t.clip, RECT{r.left, r.top, r.right, r.top + 1}, pixel);
    FillPixels(*t.surface, t.clip, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);
    FillPixels(*t.surface, t.clip, RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);
    FillPixels(*t.surface, t.clip, RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);
    return 1;
}

void WINAPI InvertRect(HDC dc, const RECT FAR* rect) {
    Target t = TargetOf(dc);
    if (!t.surface || !rect) return;
    RECT r = Intersect(ToSurface(t, *rect), t.clip);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) t.surface->Row(y)[x] ^= 0x00FFFFFFu;
}

// Every other pixel of the frame inverted, so a second call takes the rectangle away again.
void WINAPI DrawFocusRect(HDC dc, const RECT FAR* rect) {
    Target t = TargetOf(dc);
    if (!t.surface || !rect || Empty(*rect)) return;
    RECT r = ToSurface(t, *rect);
    auto dot = [&t](int x, int y) {
        if ((x + y) % 2 == 0) PlotRop(*t.surface, t.clip, x, y, 0xFFFFFFFFu, R2_XORPEN);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
}

// The outline is drawn inside the rectangle with the pen (as thick as the pen), the inside filled
// with the brush; the right and bottom edges are excluded as Windows does. Without a pen the
// filled area is one pixel smaller on the right and at the bottom.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Target t = TargetOf(dc);
    if (!t.surface) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    RECT r = ToSurface(t, RECT{left, top, right, bottom});
    const LOGPEN& pen = PenOf(*t.dc);
    int rop = t.dc->state.rop2;
    int thickness = pen.lopnStyle == PS_NULL ? 0 : (std::max)(pen.lopnWidth.x, 1);
    const LOGBRUSH& brush = BrushOf(*t.dc);
    if (brush.lbStyle != BS_NULL) {
        RECT inside = thickness ? RECT{r.left + thickness, r.top + thickness, r.right - thickness, r.bottom - thickness}
                                : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
        if (!Empty(inside)) FillRop(*t.surface, t.clip, inside, ToPixel(brush.lbColor), rop);
    }
    for (int i = 0; i < thickness; ++i) {
        int l = r.left + i, tp = r.top + i, rt = r.right - 1 - i, bt = r.bottom - 1 - i;
        if (l > rt || tp > bt) break;
        if (l == rt || tp == bt) {  // a frame one pixel thick or tall is a bar; draw each pixel once
            FillRop(*t.surface, t.clip, RECT{l, tp, rt + 1, bt + 1}, ToPixel(pen.lopnColor), rop);
            break;
        }
        DrawLine(t, POINT{l, tp}, POINT{rt, tp});
        DrawLine(t, POINT{rt, tp}, POINT{rt, bt});
        DrawLine(t, POINT{rt, bt}, POINT{l, bt});
        DrawLine(t, POINT{l, bt}, POINT{l, tp});
    }
    return TRUE;
}

DWORD WINAPI MoveTo(HDC dc, int x, int y) {
    POINT old{0, 0};
    if (!MoveToEx(dc, x, y, &old)) return 0;
    return static_cast<DWORD>(MAKELONG(old.x, old.y));
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, POINT FAR* old) {
    Dc* d = Dcs().Get(dc);
    if (!d) return FALSE;
    if (old) *old = d->state.penPos;
    d->state.penPos = POINT{x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
    Target t = TargetOf(dc);
    if (!t.dc) return FALSE;
    POINT& pos = t.dc->state.penPos;
    if (t.surface) DrawLine(t, POINT{pos.x + t.dx, pos.y + t.dy}, POINT{x + t.dx, y + t.dy});
    pos = POINT{x, y};
    return TRUE;
}

// Polyline neither uses nor moves the current position.
BOOL WINAPI Polyline(HDC dc, const POINT FAR* points, int count) {
    Target t = TargetOf(dc);
    if (!t.surface || !points || count < 2) return FALSE;
    for (int i = 1; i < count; ++i)
        DrawLine(t, POINT{points[i - 1].x + t.dx, points[i - 1].y + t.dy},
                 POINT{points[i].x + t.dx, points[i].y + t.dy});
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
    Target t = TargetOf(dc);
    if (!t.surface) return CLR_INVALID;
    x += t.dx, y += t.dy;
    if (x < t.clip.left || x >= t.clip.right || y < t.clip.top || y >= t.clip.bottom) return CLR_INVALID;
    t.surface->Row(y)[x] = ToPixel(color);
    return color & 0xFFFFFF;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    Target t = TargetOf(dc);
    if (!t.surface) return CLR_INVALID;
    x += t.dx, y += t.dy;
    if (x < t.clip.left || x >= t.clip.right || y < t.clip.top || y >= t.clip.bottom) return CLR_INVALID;
    return ToColorRef(t.surface->Row(y)[x]);
}
