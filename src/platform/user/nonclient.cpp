// nonclient.cpp: the parts of a window outside its client area that we draw ourselves: the
// one-pixel border of child windows and caption-less popups, the menu bar at the top of a
// top-level framebuffer (drawn by the menus part), the window scroll bars and the grey square
// between two of them; and hit testing, which tells which of these parts a point is on.
#include "platform/user/window.h"
#include "platform/internal/hooks.h"

namespace platform::user {
namespace {

// Hit-test codes of Windows 3.1 beyond the ones winconst.h names.
constexpr int kHtGrowBox = 4;
constexpr int kHtBorder = 18;

void FrameBorder(HDC dc, const RECT& rect, int thickness) {
    RECT r = rect;
    for (int i = 0; i < thickness; ++i) {
        FrameRect(dc, &r, SysBrush(i == 0 ? COLOR_WINDOWFRAME : COLOR_ACTIVEBORDER));
        InflateRect(&r, -1, -1);
    }
}

}  // namespace

// Draws the non-client parts; what DefWindowProc does for WM_NCPAINT.
void DrawNonClient(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !IsDrawable(*w)) return;
    w->ncDirty = false;
    Layout l = LayoutOf(*w);
    HDC dc = WindowAreaDC(hwnd);
    if (!dc) return;
    if (l.border > 0) FrameBorder(dc, RECT{0, 0, Width(w->rect), Height(w->rect)}, l.border);
    bool enabled = !(w->style & WS_DISABLED);
    if (!Empty(l.vscroll)) DrawScrollBar(dc, l.vscroll, w->vscroll, true, enabled, 0);
    if (!Empty(l.hscroll)) DrawScrollBar(dc, l.hscroll, w->hscroll, false, enabled, 0);
    if (!Empty(l.corner)) FillRect(dc, &l.corner, SysBrush(COLOR_BTNFACE));
    if (!Empty(l.menu)) {
        RECT bar = l.menu;
        PaintMenuBar(hwnd, dc, bar);
    }
    ReleaseDC(hwnd, dc);  // which repaints the windows above that this may have covered
}

void PaintNonClient(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    w->ncDirty = false;
    Layout l = LayoutOf(*w);
    if (l.border == 0 && Empty(l.vscroll) && Empty(l.hscroll) && Empty(l.menu)) return;
    SendMessage(hwnd, WM_NCPAINT, 0, 0);
}

int HitTest(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    if (!w) return HTNOWHERE;
    RECT win;
    GetWindowRect(hwnd, &win);
    if (!PtInRect(&win, screen)) return HTNOWHERE;
    POINT p{screen.x - win.left, screen.y - win.top};
    Layout l = LayoutOf(*w);
    if (PtInRect(&l.client, p)) return HTCLIENT;
    if (PtInRect(&l.menu, p)) return HTMENU;
    if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
    if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
    if (PtInRect(&l.corner, p)) return kHtGrowBox;
    if (l.border > 0) return kHtBorder;
    return w->top && (w->style & WS_CAPTION) == WS_CAPTION ? HTCAPTION : HTNOWHERE;
}

}  // namespace platform::user
