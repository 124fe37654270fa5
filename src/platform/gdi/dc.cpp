// dc.cpp: device contexts. A surface DC draws into a window's framebuffer through an origin and a
// clip the window system gives; a memory DC (CreateCompatibleDC) draws into the bitmap selected
// into it. Both keep the same state record, which SaveDC and RestoreDC stack.
#include <algorithm>

#include "platform/gdi/decode.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/gdi.h"

namespace platform {

void Surface::Resize(int w, int h, uint32_t fill) {
    width = (std::max)(w, 0);
    height = (std::max)(h, 0);
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

HDC GdiCreateSurfaceDC(Surface* surface, POINT origin, RECT clip, HWND owner) {
    if (!surface) return 0;
    auto dc = std::make_unique<gdi::Dc>();
    dc->surface = surface;
    dc->owner = owner;
    dc->origin = origin;
    gdi::InitDcState(dc->state);
    dc->state.clip = clip;
    return gdi::Dcs().Add(std::move(dc));
}

void GdiSetSurfaceClip(HDC handle, RECT clip) {
    if (gdi::Dc* dc = gdi::Dcs().Get(handle)) dc->state.clip = clip;
}

void GdiReleaseSurfaceDC(HDC handle) {
    gdi::Dc* dc = gdi::Dcs().Get(handle);
    if (dc && !dc->memory) gdi::Dcs().Remove(handle);
}

HWND GdiDCOwner(HDC handle) {
    gdi::Dc* dc = gdi::Dcs().Get(handle);
    return dc ? dc->owner : 0;
}

}  // namespace platform

namespace platform::gdi {

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{(std::max)(a.left, b.left), (std::max)(a.top, b.top), (std::min)(a.right, b.right),
           (std::min)(a.bottom, b.bottom)};
    if (Empty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

Target TargetOf(HDC handle) {
    Target t;
    Dc* dc = Dcs().Get(handle);
    if (!dc) return t;
    t.dc = dc;
    if (dc->memory) {
        GdiObject* bitmap = Object(dc->state.bitmap, ObjectKind::Bitmap);
        if (!bitmap) return t;
        t.surface = &bitmap->image;
    } else {
        t.surface = dc->surface;
        t.dx = dc->origin.x;
        t.dy = dc->origin.y;
    }
    t.dx += dc->state.viewportOrg.x;
    t.dy += dc->state.viewportOrg.y;
    t.clip = Intersect(dc->state.clip, RECT{0, 0, t.surface->width, t.surface->height});
    return t;
}

namespace {

// Fills n pixels. Every background, erase and opaque text cell goes through here, so the bulk is
// written eight pixels a step, which the compiler turns into a few wide stores.
void FillRow(uint32_t* row, int n, uint32_t pixel) {
    constexpr int kStep = 8;
    int i = 0;
    for (; i + kStep <= n; i += kStep)
        for (int k = 0; k < kStep; ++k) row[i + k] = pixel;
    for (; i < n; ++i) row[i] = pixel;
}

}  // namespace

void FillPixels(Surface& s, const RECT& clip, RECT r, uint32_t pixel) {
    r = Intersect(Intersect(r, clip), RECT{0, 0, s.width, s.height});
    for (int y = r.top; y < r.bottom; ++y) FillRow(s.Row(y) + r.left, r.right - r.left, pixel);
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// Runs `change` on the DC's state and returns what it gives, or `fail` for a bad handle.
template <typename R, typename F>
R WithState(HDC handle, R fail, F change) {
    Dc* dc = Dcs().Get(handle);
    return dc ? change(dc->state) : fail;
}

template <typename T>
T Exchange(T& slot, T value) {
    T old = slot;
    slot = value;
    return old;
}

}  // namespace

HDC WINAPI CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<Dc>();
    dc->memory = true;
    InitDcState(dc->state);
    HDC handle = Dcs().Add(std::move(dc));
    if (handle) SelectObject(handle, StockBitmap());
    return handle;
}

BOOL WINAPI DeleteDC(HDC handle) {
    Dc* dc = Dcs().Get(handle);
    if (!dc) return FALSE;
    if (GdiObject* bitmap = Object(dc->state.bitmap, ObjectKind::Bitmap)) --bitmap->selections;
    Dcs().Remove(handle);
    return TRUE;
}

int WINAPI SaveDC(HDC handle) {
    Dc* dc = Dcs().Get(handle);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

// `saved` is a level SaveDC returned, or negative: that many levels back from the newest.
BOOL WINAPI RestoreDC(HDC handle, int saved) {
    Dc* dc = Dcs().Get(handle);
    if (!dc) return FALSE;
    int levels = static_cast<int>(dc->saved.size());
    int level = saved < 0 ? levels + saved + 1 : saved;
    if (level < 1 || level > levels) return FALSE;
    DcState state = dc->saved[static_cast<size_t>(level - 1)];
    dc->saved.resize(static_cast<size_t>(level - 1));
    if (dc->memory && state.bitmap != dc->state.bitmap) {
        SelectObject(handle, state.bitmap);
        state.bitmap = dc->state.bitmap;
    }
    dc->state = state;
    return TRUE;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
    return WithState(dc, CLR_INVALID, [&](DcState& s) { return Exchange(s.textColor, color); });
}
COLORREF WINAPI GetTextColor(HDC dc) {
    return WithState(dc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
    return WithState(dc, CLR_INVALID, [&](DcState& s) { return Exchange(s.bkColor, color); });
}
COLORREF WINAPI GetBkColor(HDC dc) {
    return WithState(dc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}
int WINAPI SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return WithState(dc, 0, [&](DcState& s) { return Exchange(s.bkMode, mode); });
}
int WINAPI GetBkMode(HDC dc) {
    return WithState(dc, 0, [](DcState& s) { return s.bkMode; });
}
UINT WINAPI SetTextAlign(HDC dc, UINT align) {
    return WithState(dc, 0u, [&](DcState& s) { return Exchange(s.textAlign, align); });
}
UINT WINAPI GetTextAlign(HDC dc) {
    return WithState(dc, 0u, [](DcState& s) { return s.textAlign; });
}
UINT WINAPI SetTextCodePage(HDC dc, UINT codePage) {
    if (codePage != CP_ACP && codePage != CP_UTF8 && codePage != kAnsiCodePage) return GDI_ERROR;
    return WithState(dc, UINT{GDI_ERROR}, [&](DcState& s) { return Exchange(s.textCodePage, codePage); });
}
int WINAPI SetROP2(HDC dc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return WithState(dc, 0, [&](DcState& s) { return Exchange(s.rop2, mode); });
}
int WINAPI GetROP2(HDC dc) {
    return WithState(dc, 0, [](DcState& s) { return s.rop2; });
}

DWORD WINAPI SetViewportOrg(HDC dc, int x, int y) {
    return WithState(dc, DWORD{0}, [&](DcState& s) {
        POINT old = Exchange(s.viewportOrg, POINT{x, y});
        return static_cast<DWORD>(MAKELONG(old.x, old.y));
    });
}
DWORD WINAPI GetViewportOrg(HDC dc) {
    return WithState(dc, DWORD{0}, [](DcState& s) {
        return static_cast<DWORD>(MAKELONG(s.viewportOrg.x, s.viewportOrg.y));
    });
}
DWORD WINAPI GetCurrentPosition(HDC dc) {
    return WithState(dc, DWORD{0}, [](DcState& s) {
        return static_cast<DWORD>(MAKELONG(s.penPos.x, s.penPos.y));
    });
}

int WINAPI IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    Target t = TargetOf(handle);
    if (!t.dc) return 0;
    RECT r{left + t.dx, top + t.dy, right + t.dx, bottom + t.dy};
    t.dc->state.clip = Intersect(t.dc->state.clip, r);
    return Empty(t.dc->state.clip) ? NULLREGION : SIMPLEREGION;
}

// The clip in logical coordinates.
int WINAPI GetClipBox(HDC handle, RECT FAR* rect) {
    Target t = TargetOf(handle);
    if (!t.dc || !rect) return 0;
    *rect = RECT{t.clip.left - t.dx, t.clip.top - t.dy, t.clip.right - t.dx, t.clip.bottom - t.dy};
    if (Empty(t.clip)) *rect = RECT{0, 0, 0, 0};
    return Empty(t.clip) ? NULLREGION : SIMPLEREGION;
}
