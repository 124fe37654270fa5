// paint.cpp: update rectangles, WM_PAINT, device contexts on the framebuffers, and presenting.
//
// Each window keeps one update rectangle (the bounds of what was invalidated) in client
// coordinates. WM_PAINT is made when the queue is otherwise empty, for the first window that has
// something to paint, parents before children and lower siblings before upper ones. A DC only
// clips to one rectangle, so a window that paints may cover its children and the siblings above
// it: BeginPaint therefore invalidates those that touch the painted rectangle, and they paint
// after it. Painting descends only into windows that touch a dirty rectangle. Whatever a DC drew
// in is remembered per top-level window and presented, and only that, when the queue runs dry.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/user/window.h"
#include "platform/backend/backend.h"

namespace platform::user {
namespace {

struct DcRecord {
    HWND hwnd = 0;
    HWND top = 0;
    RECT clip{};  // framebuffer pixels
    bool paint = false;
    bool whole = false;  // a DC of the whole window (GetWindowDC)
};

std::unordered_map<HDC, DcRecord>& DcRecords() {
    static std::unordered_map<HDC, DcRecord> records;
    return records;
}

// Beyond this many separate rectangles a window presents their bounds instead: one larger
// update costs less than many small ones.
constexpr size_t kMaxUnpresented = 16;

// GetDC(0) before any top-level window exists still gives a DC, for metrics: it draws into a
// one-pixel surface nobody sees.
Surface& SpareSurface() {
    static Surface spare;
    if (spare.width == 0) spare.Resize(1, 1, 0xFFFFFFFFu);
    return spare;
}

void InvalidateTree(HWND hwnd, const RECT& frameRect);

// A DC clips to one rectangle, so drawing through GetDC may have covered what Windows would have
// clipped away: the children of a window with WS_CLIPCHILDREN, and the siblings above it. They
// paint again before anything is presented, so the screen shows what Windows would show.
void CoverDrawnArea(HWND hwnd, const RECT& frameRect, bool whole) {
    Window* w = Find(hwnd);
    if (!w || Empty(frameRect)) return;
    if (!whole && (w->style & WS_CLIPCHILDREN))
        for (HWND child : w->children) InvalidateTree(child, frameRect);
    InvalidateAbove(hwnd, frameRect);
}

HDC MakeDC(HWND hwnd, HWND top, Surface* surface, POINT origin, RECT clip, bool paint, bool whole = false) {
    HDC dc = GdiCreateSurfaceDC(surface, origin, clip, hwnd);
    if (dc) DcRecords()[dc] = DcRecord{hwnd, top, clip, paint, whole};
    return dc;
}

void FinishDC(HDC dc) {
    auto it = DcRecords().find(dc);
    if (it == DcRecords().end()) return;
    DcRecord record = it->second;
    DcRecords().erase(it);
    if (record.top) MarkDrawn(record.top, record.clip);
    GdiReleaseSurfaceDC(dc);
    if (!record.paint && record.hwnd) CoverDrawnArea(record.hwnd, record.clip, record.whole);
}

RECT ClientBounds(const Window& w) {
    RECT c = LayoutOf(w).client;
    return RECT{0, 0, Width(c), Height(c)};
}

// The client-coordinates part of `frameRect` in window `w`.
RECT FrameToClient(const Window& w, const RECT& frameRect) {
    RECT client = ClientInFrame(w);
    return Offset(Intersect(frameRect, client), -client.left, -client.top);
}

void InvalidateWindowPart(Window& w, const RECT& frameRect) {
    if (!IsDrawable(w)) return;
    RECT hit = Intersect(VisibleWindowInFrame(w), frameRect);
    if (Empty(hit)) return;
    RECT clientFrame = ClientInFrame(w);
    RECT inClient = Intersect(hit, clientFrame);
    if (!EqualRect(&inClient, &hit)) w.ncDirty = true;
    RECT local = Offset(inClient, -clientFrame.left, -clientFrame.top);
    if (!Empty(local)) InvalidateClient(w.hwnd, &local, true);
}

void InvalidateTree(HWND hwnd, const RECT& frameRect) {
    Window* w = Find(hwnd);
    if (!w) return;
    InvalidateWindowPart(*w, frameRect);
    for (HWND child : w->children) InvalidateTree(child, frameRect);
}

HWND PaintableIn(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !IsDrawable(*w)) return 0;
    if (w->ncDirty) {
        PaintNonClient(hwnd);
        if (!(w = Find(hwnd))) return 0;
    }
    if (!Empty(w->update)) return hwnd;
    std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (HWND found = PaintableIn(*it)) return found;
    return 0;
}

}  // namespace

void InvalidateClient(HWND hwnd, const RECT* rect, bool erase) {
    Window* w = Find(hwnd);
    if (!w || !IsDrawable(*w)) return;
    RECT bounds = ClientBounds(*w);
    RECT r = rect ? Intersect(*rect, bounds) : bounds;
    if (Empty(r)) return;
    w->update = Union(w->update, r);
    w->erase = w->erase || erase;
}

void MarkDrawn(HWND top, const RECT& frameRect) {
    Window* w = Find(top);
    if (!w || !w->top || Empty(frameRect)) return;
    RECT r = Intersect(frameRect, RECT{0, 0, w->top->surface.width, w->top->surface.height});
    if (Empty(r)) return;
    std::vector<RECT>& list = w->top->unpresented;
    for (RECT& old : list) {
        RECT both = Intersect(old, r);
        if (EqualRect(&both, &r)) return;  // already inside one
        if (EqualRect(&both, &old)) {
            old = r;
            return;
        }
    }
    list.push_back(r);
    if (list.size() > kMaxUnpresented) {
        RECT all{0, 0, 0, 0};
        for (const RECT& x : list) all = Union(all, x);
        list.assign(1, all);
    }
}

void InvalidateFrameArea(HWND top, const RECT& frameRect) {
    if (!Empty(frameRect)) InvalidateTree(top, frameRect);
}

void InvalidateAbove(HWND hwnd, const RECT& frameRect) {
    if (Empty(frameRect)) return;
    for (Window* a = Find(hwnd); a && a->parent; a = Find(a->parent)) {
        Window* parent = Find(a->parent);
        for (HWND sibling : parent->children) {
            if (sibling == a->hwnd) break;  // the rest lie below
            InvalidateTree(sibling, frameRect);
        }
    }
}

void InvalidateCovering(HWND hwnd, const RECT& frameRect) {
    if (Empty(frameRect)) return;
    Window* w = Find(hwnd);
    if (!w) return;
    for (HWND child : w->children) InvalidateTree(child, frameRect);
    InvalidateAbove(hwnd, frameRect);
}

HWND FindWindowToPaint(HWND filter) {
    if (filter) {
        Window* w = Find(filter);
        if (!w || !IsDrawable(*w)) return 0;
        if (w->ncDirty) PaintNonClient(filter);
        w = Find(filter);
        return w && !Empty(w->update) ? filter : 0;
    }
    std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
        if (HWND found = PaintableIn(top)) return found;
    return 0;
}

void PresentAll() {
    const backend::Backend* b = backend::Current();
    for (HWND top : TopLevels()) {
        Window* w = Find(top);
        if (!w->top || w->top->unpresented.empty()) continue;
        if (b && w->top->backendCreated && (w->style & WS_VISIBLE)) {
            b->present(top, w->top->surface, w->top->unpresented);
            if (Seams().onPresent) {
                long area = 0;
                for (const RECT& r : w->top->unpresented) area += static_cast<long>(Width(r)) * Height(r);
                Seams().onPresent(area);
            }
        }
        w->top->unpresented.clear();
    }
}

// The whole framebuffer must be shown again (the desktop lost it).
void PresentWhole(HWND top) {
    if (Window* w = Find(top); w && w->top)
        MarkDrawn(top, RECT{0, 0, w->top->surface.width, w->top->surface.height});
}

HDC WindowAreaDC(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    HWND top = TopLevelOf(hwnd);
    Window* t = Find(top);
    RECT win = WindowInFrame(*w);
    RECT clip = IsDrawable(*w) ? VisibleWindowInFrame(*w) : RECT{0, 0, 0, 0};
    return MakeDC(hwnd, top, &t->top->surface, POINT{win.left, win.top}, clip, false, true);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

void WINAPI InvalidateRect(HWND hwnd, const RECT FAR* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND top : TopLevels()) InvalidateTree(top, RECT{-32768, -32768, 32767, 32767});
        return;
    }
    InvalidateClient(hwnd, rect, erase != FALSE);
}

void WINAPI ValidateRect(HWND hwnd, const RECT FAR* rect) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (!rect) {
        w->update = RECT{0, 0, 0, 0};
        w->erase = false;
        return;
    }
    RECT rest;
    if (!SubtractRect(&rest, &w->update, rect)) rest = RECT{0, 0, 0, 0};
    w->update = Empty(rest) ? RECT{0, 0, 0, 0} : rest;
    if (Empty(w->update)) w->erase = false;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->update;
    if (Empty(w->update)) return FALSE;
    if (erase && w->erase) {
        HDC dc = GetDC(hwnd);
        RECT frame = Offset(w->update, ClientInFrame(*w).left, ClientInFrame(*w).top);
        GdiSetSurfaceClip(dc, Intersect(frame, VisibleClientInFrame(*w)));
        w->erase = SendMessage(hwnd, WM_ERASEBKGND, dc, 0) == 0;
        ReleaseDC(hwnd, dc);
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* paint) {
    Window* w = Find(hwnd);
    if (!w || !paint) return 0;
    std::memset(paint, 0, sizeof *paint);
    CaretBeforePaint(hwnd);
    if (w->ncDirty && IsDrawable(*w)) {
        PaintNonClient(hwnd);
        if (!(w = Find(hwnd))) return 0;
    }
    RECT update = w->update;
    bool erase = w->erase;
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    RECT client = ClientInFrame(*w);
    RECT clip = IsDrawable(*w) ? Intersect(Offset(update, client.left, client.top), VisibleClientInFrame(*w))
                               : RECT{0, 0, 0, 0};
    HWND top = TopLevelOf(hwnd);
    HDC dc = MakeDC(hwnd, top, &Find(top)->top->surface, POINT{client.left, client.top}, clip, true);
    paint->hdc = dc;
    paint->rcPaint = Empty(clip) ? RECT{0, 0, 0, 0} : Offset(clip, -client.left, -client.top);
    InvalidateCovering(hwnd, clip);
    if (erase && !Empty(clip)) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, dc, 0) == 0;
    return dc;
}

void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* paint) {
    if (paint) FinishDC(paint->hdc);
    CaretAfterPaint(hwnd);
}

HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd) {
        for (HWND top : TopLevels()) {
            Window* w = Find(top);
            if (!(w->style & WS_VISIBLE)) continue;
            POINT o = FrameOrigin(*w);
            Surface& s = w->top->surface;
            return MakeDC(0, top, &s, POINT{-o.x, -o.y}, RECT{0, 0, s.width, s.height}, false);
        }
        return MakeDC(0, 0, &SpareSurface(), POINT{0, 0}, RECT{0, 0, 1, 1}, false);
    }
    Window* w = Find(hwnd);
    if (!w) return 0;
    HWND top = TopLevelOf(hwnd);
    RECT client = ClientInFrame(*w);
    RECT clip = IsDrawable(*w) ? VisibleClientInFrame(*w) : RECT{0, 0, 0, 0};
    return MakeDC(hwnd, top, &Find(top)->top->surface, POINT{client.left, client.top}, clip, false);
}

HDC WINAPI GetWindowDC(HWND hwnd) { return hwnd ? WindowAreaDC(hwnd) : GetDC(0); }

int WINAPI ReleaseDC(HWND, HDC dc) {
    if (DcRecords().find(dc) == DcRecords().end()) return 0;
    FinishDC(dc);
    return 1;
}

void WINAPI UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !IsDrawable(*w)) return;
    if (w->ncDirty) PaintNonClient(hwnd);
    if ((w = Find(hwnd)) && !Empty(w->update)) SendMessage(hwnd, WM_PAINT, 0, 0);
    if (!(w = Find(hwnd))) return;
    std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) UpdateWindow(*it);
}

namespace {

// Moves the pixels of `dest` (framebuffer) from `dest` shifted back by (dx, dy).
void MovePixels(Surface& s, const RECT& dest, int dx, int dy) {
    int width = Width(dest);
    if (width <= 0) return;
    auto copyRow = [&](int y) {
        std::memmove(s.Row(y) + dest.left, s.Row(y - dy) + dest.left - dx, static_cast<size_t>(width) * 4);
    };
    if (dy > 0)
        for (int y = dest.bottom - 1; y >= dest.top; --y) copyRow(y);
    else
        for (int y = dest.top; y < dest.bottom; ++y) copyRow(y);
}

}  // namespace

void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT FAR* scroll, const RECT FAR* clip) {
    Window* w = Find(hwnd);
    if (!w || (!dx && !dy)) return;
    if (!IsDrawable(*w)) return;
    CaretBeforePaint(hwnd);
    RECT client = ClientInFrame(*w);
    RECT visible = VisibleClientInFrame(*w);
    RECT area = Intersect(scroll ? Offset(*scroll, client.left, client.top) : client, visible);
    RECT limit = clip ? Intersect(Offset(*clip, client.left, client.top), visible) : visible;
    RECT moved = Intersect(Intersect(Offset(area, dx, dy), area), limit);
    HWND top = TopLevelOf(hwnd);
    if (!Empty(moved)) {
        MovePixels(Find(top)->top->surface, moved, dx, dy);
        MarkDrawn(top, moved);
    }
    // What the move did not fill is painted anew: the strips left behind on each axis.
    RECT exposed = Intersect(area, limit);
    RECT strips[2] = {exposed, exposed};
    if (dx > 0) strips[0].right = (std::min)(exposed.right, exposed.left + dx);
    else if (dx < 0) strips[0].left = (std::max)(exposed.left, exposed.right + dx);
    else strips[0] = RECT{0, 0, 0, 0};
    if (dy > 0) strips[1].bottom = (std::min)(exposed.bottom, exposed.top + dy);
    else if (dy < 0) strips[1].top = (std::max)(exposed.top, exposed.bottom + dy);
    else strips[1] = RECT{0, 0, 0, 0};
    if (Empty(moved)) strips[0] = exposed;
    w = Find(hwnd);
    if (!Empty(w->update)) {
        RECT shifted = Offset(w->update, dx, dy);
        w->update = Intersect(Union(w->update, shifted), ClientBounds(*w));
    }
    for (const RECT& strip : strips) {
        RECT local = FrameToClient(*w, strip);
        if (!Empty(local)) InvalidateClient(hwnd, &local, true);
    }
    if (!scroll) {
        for (HWND child : w->children) {
            Window* c = Find(child);
            c->rect = Offset(c->rect, dx, dy);
            c->ncDirty = true;
            InvalidateClient(child, nullptr, true);
        }
    }
    InvalidateCovering(hwnd, moved);
    CaretAfterPaint(hwnd);
}
