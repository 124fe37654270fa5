// scrollbar.cpp: scroll bars in the look of Windows 3.1 - a grey trough in a black frame, an
// arrow button at each end, and a square thumb - both the window scroll bars of WS_HSCROLL and
// WS_VSCROLL (drawn in the non-client area, reporting to the window itself) and the "SCROLLBAR"
// control (reporting to its parent). One drawing and one tracking routine serve both.
//
// Tracking follows Windows: a press on an arrow or on the trough beside the thumb sends
// SB_LINEx or SB_PAGEx at once and again while the button stays down on that part; dragging the
// thumb sends SB_THUMBTRACK with each new position and SB_THUMBPOSITION when it is let go; every
// press ends with SB_ENDSCROLL. The position only changes when the owner calls SetScrollPos.
#include <algorithm>

#include "platform/user/window.h"


namespace platform::user {
namespace {

// Styles of the scroll bar control.
constexpr DWORD kSbsVert = 0x0001;

// The bits of EnableScrollBar: the up (left) arrow and the down (right) arrow.
constexpr UINT kDisableLtUp = 0x0001;
constexpr UINT kDisableRtDn = 0x0002;

// Auto-repeat while a part stays pressed: the first repeat after the keyboard's default delay
// of Windows 3.1 (about 0.4 s), then at twenty per second, close to its typematic rate.
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 50;

enum Part { kNone = 0, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct Geometry {
    bool vertical = true;
    int start = 0, end = 0;  // along the bar, in the DC's coordinates
    int across0 = 0, across1 = 0;
    int arrow = 0;           // length of each arrow button
    int thumbStart = -1;     // -1: no thumb
    int thumbLength = 0;
};

// What a drag of the thumb has reached: drawn in place of the position until it ends.
struct Tracking {
    HWND hwnd = 0;
    int bar = -1;
    Part part = kNone;
    bool pressed = false;
    int dragPos = 0;
    POINT last{};  // screen
    int grab = 0;  // pointer offset into the thumb when it was taken
    UINT timer = 0;
    bool ended = false;
};
Tracking tracking;

int Along(const Geometry& g, POINT p) { return g.vertical ? p.y : p.x; }

Geometry Measure(const RECT& rect, const ScrollBarInfo& info, bool vertical, int posOverride) {
    Geometry g;
    g.vertical = vertical;
    g.start = vertical ? rect.top : rect.left;
    g.end = vertical ? rect.bottom : rect.right;
    g.across0 = vertical ? rect.left : rect.top;
    g.across1 = vertical ? rect.right : rect.bottom;
    int length = g.end - g.start;
    int thickness = g.across1 - g.across0;
    g.arrow = (std::min)(thickness, length / 2);
    // The trough shares its frame lines with the arrows and the thumb with the trough.
    int troughStart = g.start + g.arrow - 1, troughEnd = g.end - g.arrow + 1;
    int thumb = vertical ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB);
    int room = troughEnd - troughStart - thumb;
    bool disabled = (info.disabled & (kDisableLtUp | kDisableRtDn)) == (kDisableLtUp | kDisableRtDn);
    if (room >= 0 && info.maxPos > info.minPos && !disabled) {
        int pos = std::clamp(posOverride, info.minPos, info.maxPos);
        g.thumbStart = troughStart + static_cast<int>(static_cast<long long>(pos - info.minPos) * room /
                                                      (info.maxPos - info.minPos));
        g.thumbLength = thumb;
    }
    return g;
}

RECT Span(const Geometry& g, int from, int to) {
    return g.vertical ? RECT{g.across0, from, g.across1, to} : RECT{from, g.across0, to, g.across1};
}

Part PartAt(const Geometry& g, POINT p) {
    int across = g.vertical ? p.x : p.y;
    int at = Along(g, p);
    if (across < g.across0 || across >= g.across1 || at < g.start || at >= g.end) return kNone;
    if (at < g.start + g.arrow) return kLineUp;
    if (at >= g.end - g.arrow) return kLineDown;
    if (g.thumbStart < 0) return kNone;
    if (at < g.thumbStart) return kPageUp;
    if (at >= g.thumbStart + g.thumbLength) return kPageDown;
    return kThumb;
}

void FillSolid(HDC dc, const RECT& r, int color) { FillRect(dc, &r, SysBrush(color)); }

// A raised grey face with a black frame: the arrow buttons and the thumb.
void DrawFace(HDC dc, RECT r, bool pressed) {
    FrameRect(dc, &r, SysBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
    FillSolid(dc, r, COLOR_BTNFACE);
    if (pressed) {
        FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
        FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
        return;
    }
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
    if (r.bottom - r.top > 4 && r.right - r.left > 4) {
        FillSolid(dc, RECT{r.left + 1, r.bottom - 2, r.right, r.bottom - 1}, COLOR_BTNSHADOW);
        FillSolid(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom}, COLOR_BTNSHADOW);
    }
}

// A solid triangle pointing up, down, left or right, centred in `r`.
void DrawArrow(HDC dc, const RECT& r, bool vertical, bool towardsStart, bool shifted, int color) {
    // Four rows (7 pixels at the base) in the 17-pixel buttons of Windows 3.1, fewer in smaller ones.
    int size = (std::max)(2, ((std::min)(r.right - r.left, r.bottom - r.top) - 1) / 4);
    int cx = (r.left + r.right) / 2 + (shifted ? 1 : 0), cy = (r.top + r.bottom) / 2 + (shifted ? 1 : 0);
    for (int i = 0; i < size; ++i) {
        int half = towardsStart ? i : size - 1 - i;
        int along = (vertical ? cy : cx) - size / 2 + i;
        RECT line = vertical ? RECT{cx - half, along, cx + half + 1, along + 1}
                             : RECT{along, cy - half, along + 1, cy + half + 1};
        FillSolid(dc, line, color);
    }
}

}  // namespace

void DrawScrollBar(HDC dc, const RECT& rect, const ScrollBarInfo& info, bool vertical, bool enabled,
                   int pressedPart) {
    int pos = info.pos;
    Geometry g = Measure(rect, info, vertical, pos);
    if (g.end - g.start <= 0 || g.across1 - g.across0 <= 0) return;
    RECT trough = Span(g, g.start + g.arrow - 1, g.end - g.arrow + 1);
    FillSolid(dc, trough, COLOR_SCROLLBAR);
    FrameRect(dc, &trough, SysBrush(COLOR_WINDOWFRAME));
    if (g.thumbStart >= 0) {
        int troughStart = g.start + g.arrow - 1;
        RECT page{0, 0, 0, 0};
        if (pressedPart == kPageUp) page = Span(g, troughStart + 1, g.thumbStart);
        if (pressedPart == kPageDown) page = Span(g, g.thumbStart + g.thumbLength, g.end - g.arrow);
        if (!Empty(page)) {
            InflateRect(&page, g.vertical ? -1 : 0, g.vertical ? 0 : -1);
            InvertRect(dc, &page);
        }
        DrawFace(dc, Span(g, g.thumbStart, g.thumbStart + g.thumbLength), false);
    }
    bool upEnabled = enabled && !(info.disabled & kDisableLtUp) && g.thumbStart >= 0;
    bool downEnabled = enabled && !(info.disabled & kDisableRtDn) && g.thumbStart >= 0;
    RECT up = Span(g, g.start, g.start + g.arrow), down = Span(g, g.end - g.arrow, g.end);
    DrawFace(dc, up, pressedPart == kLineUp);
    DrawFace(dc, down, pressedPart == kLineDown);
    DrawArrow(dc, up, vertical, true, pressedPart == kLineUp, upEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    DrawArrow(dc, down, vertical, false, pressedPart == kLineDown, downEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

namespace {

bool IsControl(int bar) { return bar == SB_CTL; }

ScrollBarInfo* InfoOf(HWND hwnd, int bar) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (bar == SB_HORZ) return &w->hscroll;
    if (bar == SB_VERT || bar == SB_CTL) return &w->vscroll;
    return nullptr;
}

bool IsVertical(HWND hwnd, int bar) {
    if (bar == SB_CTL) return (GetWindowLong(hwnd, GWL_STYLE) & kSbsVert) != 0;
    return bar == SB_VERT;
}

// The bar's rectangle in its window's client coordinates (control) or window coordinates.
RECT BarRect(HWND hwnd, int bar) {
    Window* w = Find(hwnd);
    if (!w) return RECT{0, 0, 0, 0};
    if (IsControl(bar)) {
        RECT r;
        GetClientRect(hwnd, &r);
        return r;
    }
    return ScrollBarInWindow(*w, bar);
}

// Screen position of the bar rectangle's coordinate origin.
POINT BarOrigin(HWND hwnd, int bar) {
    POINT p{0, 0};
    if (IsControl(bar)) {
        ClientToScreen(hwnd, &p);
    } else {
        RECT win;
        GetWindowRect(hwnd, &win);
        p = POINT{win.left, win.top};
    }
    return p;
}

void Redraw(HWND hwnd, int bar) {
    Window* w = Find(hwnd);
    ScrollBarInfo* info = InfoOf(hwnd, bar);
    if (!w || !info || !IsDrawable(*w)) return;
    RECT r = BarRect(hwnd, bar);
    if (Empty(r)) return;
    HDC dc = IsControl(bar) ? GetDC(hwnd) : WindowAreaDC(hwnd);
    ScrollBarInfo shown = *info;
    int pressed = 0;
    if (tracking.hwnd == hwnd && tracking.bar == bar) {
        if (tracking.part == kThumb) shown.pos = tracking.dragPos;
        else if (tracking.pressed) pressed = tracking.part;
    }
    DrawScrollBar(dc, r, shown, IsVertical(hwnd, bar), !(w->style & WS_DISABLED), pressed);
    ReleaseDC(hwnd, dc);
}

void Notify(HWND hwnd, int bar, int code, int pos) {
    Window* w = Find(hwnd);
    if (!w) return;
    bool vertical = IsVertical(hwnd, bar);
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    if (IsControl(bar)) SendMessage(w->parent, message, code, MAKELPARAM(pos, hwnd));
    else SendMessage(hwnd, message, code, MAKELPARAM(pos, 0));
}

Geometry CurrentGeometry() {
    ScrollBarInfo* info = InfoOf(tracking.hwnd, tracking.bar);
    RECT r = BarRect(tracking.hwnd, tracking.bar);
    return Measure(r, info ? *info : ScrollBarInfo{}, IsVertical(tracking.hwnd, tracking.bar),
                   info ? info->pos : 0);
}

POINT InBar(POINT screen) {
    POINT o = BarOrigin(tracking.hwnd, tracking.bar);
    return POINT{screen.x - o.x, screen.y - o.y};
}

int CodeOf(Part part) {
    switch (part) {
        case kLineUp: return SB_LINEUP;
        case kLineDown: return SB_LINEDOWN;
        case kPageUp: return SB_PAGEUP;
        case kPageDown: return SB_PAGEDOWN;
        default: return -1;
    }
}

// Sends the pressed part's code again while the pointer stays on that part; a page press stops
// once the thumb has come under the pointer.
void Repeat(void*) {
    if (!IsWindow(tracking.hwnd) || tracking.ended) return;
    if (tracking.timer) {
        StopSystemTimer(tracking.timer);
        tracking.timer = StartSystemTimer(kRepeatInterval, Repeat, nullptr);
    }
    bool on = PartAt(CurrentGeometry(), InBar(tracking.last)) == tracking.part;
    if (on != tracking.pressed) {
        tracking.pressed = on;
        Redraw(tracking.hwnd, tracking.bar);
    }
    if (on) Notify(tracking.hwnd, tracking.bar, CodeOf(tracking.part), 0);
}

int DragPosition(POINT inBar) {
    ScrollBarInfo* info = InfoOf(tracking.hwnd, tracking.bar);
    Geometry g = CurrentGeometry();
    int troughStart = g.start + g.arrow - 1;
    int room = (g.end - g.arrow + 1) - troughStart - g.thumbLength;
    if (!info || room <= 0) return info ? info->pos : 0;
    int offset = std::clamp(Along(g, inBar) - tracking.grab - troughStart, 0, room);
    int span = info->maxPos - info->minPos;
    return info->minPos + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

void OnTrackMove(POINT screen) {
    tracking.last = screen;
    if (tracking.part == kThumb) {
        int pos = DragPosition(InBar(screen));
        if (pos != tracking.dragPos) {
            tracking.dragPos = pos;
            Redraw(tracking.hwnd, tracking.bar);
            Notify(tracking.hwnd, tracking.bar, SB_THUMBTRACK, pos);
        }
        return;
    }
    bool on = PartAt(CurrentGeometry(), InBar(screen)) == tracking.part;
    if (on != tracking.pressed) {
        tracking.pressed = on;
        Redraw(tracking.hwnd, tracking.bar);
    }
}

// Runs until the left button comes up; other messages are dispatched meanwhile.
void TrackLoop() {
    MSG msg;
    while (!tracking.ended && IsWindow(tracking.hwnd)) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            if (msg.message == WM_MOUSEMOVE) OnTrackMove(msg.pt);
            if (msg.message == WM_LBUTTONUP) {
                OnTrackMove(msg.pt);
                return;
            }
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void Track(HWND hwnd, int bar, POINT screen) {
    ScrollBarInfo* info = InfoOf(hwnd, bar);
    if (!info || tracking.hwnd) return;
    tracking = Tracking{};
    tracking.hwnd = hwnd;
    tracking.bar = bar;
    tracking.last = screen;
    Geometry g = CurrentGeometry();
    POINT p = InBar(screen);
    tracking.part = PartAt(g, p);
    if (tracking.part == kNone) {
        tracking = Tracking{};
        return;
    }
    bool upDisabled = info->disabled & kDisableLtUp, downDisabled = info->disabled & kDisableRtDn;
    if ((tracking.part == kLineUp && upDisabled) || (tracking.part == kLineDown && downDisabled)) {
        tracking = Tracking{};
        return;
    }
    tracking.pressed = true;
    tracking.dragPos = info->pos;
    tracking.grab = Along(g, p) - g.thumbStart;
    SetCapture(hwnd);
    Redraw(hwnd, bar);
    if (tracking.part != kThumb) {
        Notify(hwnd, bar, CodeOf(tracking.part), 0);
        tracking.timer = StartSystemTimer(kFirstRepeatDelay, Repeat, nullptr);
    }
    TrackLoop();
    tracking.ended = true;
    if (tracking.timer) StopSystemTimer(tracking.timer);
    Part part = tracking.part;
    int dragPos = tracking.dragPos;
    if (GetCapture() == hwnd) ReleaseCapture();
    tracking = Tracking{};
    if (!IsWindow(hwnd)) return;
    Redraw(hwnd, bar);
    if (part == kThumb) Notify(hwnd, bar, SB_THUMBPOSITION, dragPos);
    Notify(hwnd, bar, SB_ENDSCROLL, 0);
}

LRESULT OnControlPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    Redraw(hwnd, SB_CTL);
    return 0;
}

LRESULT OnControlButtonDown(HWND hwnd, LPARAM lParam) {
    POINT p = MAKEPOINT(lParam);
    ClientToScreen(hwnd, &p);
    Track(hwnd, SB_CTL, p);
    return 0;
}

LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: return OnControlPaint(hwnd);
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnControlButtonDown(hwnd, lParam);
        case WM_CREATE: SetScrollRange(hwnd, SB_CTL, 0, 0, FALSE); return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void WindowBarShown(HWND hwnd, int bar, bool show) {
    Window* w = Find(hwnd);
    if (!w) return;
    DWORD flags = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) flags |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) flags |= WS_VSCROLL;
    DWORD style = show ? (w->style | flags) : (w->style & ~flags);
    if (style == w->style) return;
    RECT before = LayoutOf(*w).client;
    w->style = style;
    FrameChanged(hwnd, &before);
}

}  // namespace

RECT ScrollBarInWindow(const Window& w, int bar) {
    Layout l = LayoutOf(w);
    return bar == SB_HORZ ? l.hscroll : l.vscroll;
}

void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen) { Track(hwnd, bar, screen); }

void RegisterScrollBarClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ScrollBarWndProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "SCROLLBAR";
    RegisterClass(&wc);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBarInfo* info = InfoOf(hwnd, bar);
    if (!info) return 0;
    int old = info->pos;
    info->pos = std::clamp(pos, info->minPos, (std::max)(info->minPos, info->maxPos));
    if (redraw && info->pos != old) Redraw(hwnd, bar);
    return old;
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
    ScrollBarInfo* info = InfoOf(hwnd, bar);
    return info ? info->pos : 0;
}

// A window scroll bar disappears when its range is empty and comes back when it is not, as in
// Windows; a scroll bar control stays and only loses its thumb.
void WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    ScrollBarInfo* info = InfoOf(hwnd, bar);
    if (!info) return;
    info->minPos = minPos;
    info->maxPos = maxPos;
    info->pos = std::clamp(info->pos, minPos, (std::max)(minPos, maxPos));
    if (!IsControl(bar)) {
        bool show = maxPos > minPos;
        DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        if (((GetWindowLong(hwnd, GWL_STYLE) & flag) != 0) != show) {
            WindowBarShown(hwnd, bar, show);
            return;
        }
    }
    if (redraw) Redraw(hwnd, bar);
}

void WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    ScrollBarInfo* info = InfoOf(hwnd, bar);
    if (minPos) *minPos = info ? info->minPos : 0;
    if (maxPos) *maxPos = info ? info->maxPos : 0;
}

void WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    WindowBarShown(hwnd, bar, show != FALSE);
}

BOOL WINAPI EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    if (bar == SB_BOTH) {
        BOOL a = EnableScrollBar(hwnd, SB_HORZ, arrows);
        BOOL b = EnableScrollBar(hwnd, SB_VERT, arrows);
        return a || b;
    }
    ScrollBarInfo* info = InfoOf(hwnd, bar);
    if (!info || info->disabled == arrows) return FALSE;
    info->disabled = arrows;
    Redraw(hwnd, bar);
    return TRUE;
}
