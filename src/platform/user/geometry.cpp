// geometry.cpp: where windows are and how they are shown. A child's rectangle is in its
// parent's client coordinates; a top-level window's is on the screen, frame included (see
// window.h). Moving or sizing a window repaints it whole and repaints what it uncovered; it
// sends WM_SIZE and WM_MOVE when the client area changed, as Windows 3.1 does.
#include <algorithm>

#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/internal/hooks.h"

namespace platform::user {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{(std::max)(a.left, b.left), (std::max)(a.top, b.top), (std::min)(a.right, b.right),
           (std::min)(a.bottom, b.bottom)};
    return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return RECT{(std::min)(a.left, b.left), (std::min)(a.top, b.top), (std::max)(a.right, b.right),
                (std::max)(a.bottom, b.bottom)};
}

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool HasDesktopFrame(const Window& w) {
    return w.top && (!(w.style & WS_POPUP) || (w.style & WS_CAPTION) == WS_CAPTION);
}

namespace {

int FrameThickness(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
        return GetSystemMetrics(SM_CXDLGFRAME);
    return (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

}  // namespace

RECT DesktopInsets(const Window& w) {
    if (!HasDesktopFrame(w)) return RECT{0, 0, 0, 0};
    int f = FrameThickness(w.style, w.exStyle);
    // The caption's lower line is the frame's upper one, so it adds one pixel less than its height.
    int caption = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    return RECT{f, f + caption, f, f};
}

void NoteDesktopFrame(HWND hwnd) {
    Window* w = Find(hwnd);
    const backend::Backend* b = backend::Current();
    if (!w || !w->top || !w->top->backendCreated || !b || w->top->state != ShowState::Normal) return;
    RECT extents;
    if (b->frameExtents && b->frameExtents(hwnd, &extents)) {
        w->top->desktopFrame = extents;
        w->top->desktopFrameKnown = true;
    }
}

POINT DesktopPlaceOffset(HWND hwnd) {
    NoteDesktopFrame(hwnd);
    Window* w = Find(hwnd);
    if (!w || !w->top || !w->top->desktopFrameKnown || !HasDesktopFrame(*w)) return POINT{0, 0};
    RECT d = DesktopInsets(*w);
    return POINT{d.left - w->top->desktopFrame.left, d.top - w->top->desktopFrame.top};
}

// Scroll bars sit inside a drawn one-pixel border with their outer lines on it, as in Windows,
// so a list box with a scroll bar shows one line between its items and the bar, not two.
Layout LayoutOf(const Window& w) {
    Layout l;
    RECT d = DesktopInsets(w);
    int width = Width(w.rect), height = Height(w.rect);
    l.border = HasDesktopFrame(w) ? 0 : FrameThickness(w.style, w.exStyle);
    int menu = w.top ? w.top->menuHeight : 0;
    RECT inner{d.left + l.border, d.top + l.border, width - d.right - l.border,
               height - d.bottom - l.border};
    if (menu > 0) {
        l.menu = RECT{inner.left, inner.top, inner.right, inner.top + menu};
        inner.top += menu;
    }
    int overlap = l.border == 1 ? 1 : 0;
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    bool v = (w.style & WS_VSCROLL) != 0, h = (w.style & WS_HSCROLL) != 0;
    int right = v ? inner.right + overlap - cx : inner.right;
    int bottom = h ? inner.bottom + overlap - cy : inner.bottom;
    if (v) l.vscroll = RECT{right, inner.top - overlap, inner.right + overlap, h ? bottom : inner.bottom + overlap};
    if (h) l.hscroll = RECT{inner.left - overlap, bottom, v ? right : inner.right + overlap, inner.bottom + overlap};
    if (v && h) l.corner = RECT{right, bottom, inner.right + overlap, inner.bottom + overlap};
    l.client = RECT{inner.left, inner.top, (std::max)(right, inner.left), (std::max)(bottom, inner.top)};
    return l;
}

POINT FrameOrigin(const Window& w) {
    const Window* top = w.top ? &w : Find(TopLevelOf(w.hwnd));
    if (!top) return POINT{0, 0};
    RECT d = DesktopInsets(*top);
    return POINT{top->rect.left + d.left, top->rect.top + d.top};
}

RECT WindowInFrame(const Window& w) {
    if (w.top) {
        RECT d = DesktopInsets(w);
        return RECT{-d.left, -d.top, Width(w.rect) - d.left, Height(w.rect) - d.top};
    }
    Window* parent = Find(w.parent);
    if (!parent) return RECT{0, 0, 0, 0};
    RECT pc = ClientInFrame(*parent);
    return Offset(w.rect, pc.left, pc.top);
}

RECT ClientInFrame(const Window& w) {
    RECT win = WindowInFrame(w);
    return Offset(LayoutOf(w).client, win.left, win.top);
}

namespace {

RECT AncestorClip(const Window& w) {
    const Window* top = w.top ? &w : Find(TopLevelOf(w.hwnd));
    if (!top) return RECT{0, 0, 0, 0};
    RECT clip{0, 0, top->top->surface.width, top->top->surface.height};
    for (Window* a = Find(w.parent); a; a = Find(a->parent)) clip = Intersect(clip, ClientInFrame(*a));
    return clip;
}

}  // namespace

RECT VisibleClientInFrame(const Window& w) { return Intersect(ClientInFrame(w), AncestorClip(w)); }
RECT VisibleWindowInFrame(const Window& w) { return Intersect(WindowInFrame(w), AncestorClip(w)); }

bool IsDrawable(const Window& w) {
    for (const Window* a = &w; a; a = Find(a->parent)) {
        if (!(a->style & WS_VISIBLE) || !a->redraw) return false;
        if (a->top && a->top->state == ShowState::Minimized) return false;
    }
    return true;
}

bool UpdateMenuHeight(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->top) return false;
    int height = 0;
    if (w->menu) {
        RECT d = DesktopInsets(*w);
        height = MenuBarHeight(hwnd, Width(w->rect) - d.left - d.right);
        if (!(w = Find(hwnd))) return false;
    }
    bool changed = height != w->top->menuHeight;
    w->top->menuHeight = height;
    return changed;
}

void SendSizeAndMove(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    RECT client = LayoutOf(*w).client;
    WPARAM type = SIZE_RESTORED;
    if (w->top && w->top->state == ShowState::Maximized) type = SIZE_MAXIMIZED;
    if (w->top && w->top->state == ShowState::Minimized) type = SIZE_MINIMIZED;
    int width = type == SIZE_MINIMIZED ? 0 : Width(client), height = type == SIZE_MINIMIZED ? 0 : Height(client);
    SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(width, height));
    if (!(w = Find(hwnd))) return;
    POINT origin{client.left + w->rect.left, client.top + w->rect.top};
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

void FrameChanged(HWND hwnd, const RECT* oldClient) {
    Window* w = Find(hwnd);
    if (!w) return;
    RECT before = oldClient ? *oldClient : LayoutOf(*w).client;
    UpdateMenuHeight(hwnd);
    if (!(w = Find(hwnd))) return;
    w->ncDirty = true;
    RECT after = LayoutOf(*w).client;
    InvalidateClient(hwnd, nullptr, true);
    if (Width(before) != Width(after) || Height(before) != Height(after)) SendSizeAndMove(hwnd);
}

MINMAXINFO QueryMinMax(HWND hwnd) {
    MINMAXINFO mm{};
    Window* w = Find(hwnd);
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
    if (w && !(w->style & WS_THICKFRAME)) fx = fy = 0;
    mm.ptMaxSize = POINT{sx + 2 * fx, sy + 2 * fy};
    mm.ptMaxPosition = POINT{-fx, -fy};
    mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    mm.ptMaxTrackSize = mm.ptMaxSize;
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    return mm;
}

// The user may not make a window smaller than its minimum tracking size; the desktop enforces it
// on the framebuffer, so the frame we pretend to have is taken off.
void UpdateMinTrack(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->top || !(w->style & WS_THICKFRAME)) return;
    MINMAXINFO mm = QueryMinMax(hwnd);
    if (!(w = Find(hwnd))) return;
    w->top->minTrack = mm.ptMinTrackSize;
    RECT d = DesktopInsets(*w);
    int width = (std::max)(1, mm.ptMinTrackSize.x - d.left - d.right);
    int height = (std::max)(1, mm.ptMinTrackSize.y - d.top - d.bottom);
    if (w->top->backendCreated && backend::Current())
        backend::Current()->setMinimumSize(hwnd, width, height);
}

void PlaceWindow(HWND hwnd, RECT rect, bool repaint, bool tellBackend) {
    Window* w = Find(hwnd);
    if (!w) return;
    RECT old = w->rect;
    if (EqualRect(&old, &rect)) return;
    RECT oldClient = LayoutOf(*w).client;
    bool sized = Width(old) != Width(rect) || Height(old) != Height(rect);
    if (!w->top && repaint) InvalidateFrameArea(TopLevelOf(hwnd), VisibleWindowInFrame(*w));
    w->rect = rect;
    if (w->top) {
        if (w->top->state == ShowState::Normal) w->top->normalRect = rect;
        if (sized) {
            RECT d = DesktopInsets(*w);
            w->top->surface.Resize(Width(rect) - d.left - d.right, Height(rect) - d.top - d.bottom,
                                   SysPixel(COLOR_WINDOW));
            w->top->unpresented.clear();
            UpdateMenuHeight(hwnd);
            if (!(w = Find(hwnd))) return;
        }
        if (tellBackend && w->top->backendCreated && backend::Current()) {
            POINT o = FrameOrigin(*w);
            RECT fb{o.x, o.y, o.x + w->top->surface.width, o.y + w->top->surface.height};
            backend::Current()->setFrame(hwnd, fb);
        }
    }
    if (sized || !w->top) {
        w->ncDirty = true;
        InvalidateClient(hwnd, nullptr, true);
    }
    RECT client = LayoutOf(*w).client;
    if (Width(client) != Width(oldClient) || Height(client) != Height(oldClient) ||
        old.left != rect.left || old.top != rect.top)
        SendSizeAndMove(hwnd);
}

void RaiseTopLevel(HWND hwnd) {
    std::vector<HWND>& list = TopLevels();
    auto at = std::find(list.begin(), list.end(), hwnd);
    if (at == list.end()) return;
    list.erase(at);
    list.insert(list.begin(), hwnd);
    // The desktop raises it first, so that the windows it owns, raised after it, stay above it
    // there too (a desktop without a window manager keeps no owner above its windows).
    Window* w = Find(hwnd);
    if (w && w->top && w->top->backendCreated && (w->style & WS_VISIBLE) && backend::Current())
        backend::Current()->raise(hwnd);
    // The windows it owns stay above it, in their order.
    std::vector<HWND> owned;
    for (HWND h : list)
        if (Window* o = Find(h); o && o->owner == hwnd) owned.push_back(h);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseTopLevel(*it);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace {

void ShowChild(HWND hwnd, bool show) {
    Window* w = Find(hwnd);
    if (!w || ((w->style & WS_VISIBLE) != 0) == show) return;
    SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!(w = Find(hwnd))) return;
    if (show) {
        w->style |= WS_VISIBLE;
        w->ncDirty = true;
        InvalidateClient(hwnd, nullptr, true);
    } else {
        InvalidateFrameArea(TopLevelOf(hwnd), VisibleWindowInFrame(*w));
        w->style &= ~WS_VISIBLE;
    }
}

// Whether a user can take hold of a window at r: at least a third of its width, and its caption's
// height, lie on the screen. A window that reaches a little past an edge stays where it was put.
bool WithinReach(const RECT& r, int sx, int sy) {
    int across = (std::min)(static_cast<int>(r.right), sx) - (std::max)(static_cast<int>(r.left), 0);
    int down = (std::min)(static_cast<int>(r.bottom), sy) - (std::max)(static_cast<int>(r.top), 0);
    return across * 3 >= Width(r) && down >= GetSystemMetrics(SM_CYCAPTION);
}

// A framed window shown for the first time can be taken hold of: moved onto the screen when too
// little of it would lie there (a place saved on a larger screen), and made no larger than the
// screen. A sizable one is first made as large as its minimum tracking size, which the desktop
// will hold it to.
void KeepOnScreen(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !HasDesktopFrame(*w) || w->top->shownOnce) return;
    w->top->shownOnce = true;
    POINT least{0, 0};
    if (w->style & WS_THICKFRAME) {
        least = QueryMinMax(hwnd).ptMinTrackSize;
        if (!(w = Find(hwnd))) return;
    }
    RECT r = w->top->normalRect;
    int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
    int width = (std::max)(Width(r), static_cast<int>(least.x));
    int height = (std::max)(Height(r), static_cast<int>(least.y));
    RECT fit{r.left, r.top, r.left + width, r.top + height};
    if (width > sx || height > sy || !WithinReach(fit, sx, sy)) {
        width = (std::min)(width, sx);
        height = (std::min)(height, sy);
        int left = (std::max)(0, (std::min)(static_cast<int>(r.left), sx - width));
        int top = (std::max)(0, (std::min)(static_cast<int>(r.top), sy - height));
        fit = RECT{left, top, left + width, top + height};
    }
    if (EqualRect(&fit, &r)) return;
    if (w->top->state == ShowState::Normal) PlaceWindow(hwnd, fit, true, true);
    else w->top->normalRect = fit;
}

void ShowTopLevel(HWND hwnd, bool show, bool activate) {
    if (show) KeepOnScreen(hwnd);
    Window* w = Find(hwnd);
    if (!w) return;
    bool was = (w->style & WS_VISIBLE) != 0;
    if (was != show) {
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        if (!(w = Find(hwnd))) return;
    }
    backend::ShowMode mode = backend::ShowMode::Hidden;
    if (show) {
        w->style |= WS_VISIBLE;
        mode = w->top->state == ShowState::Minimized   ? backend::ShowMode::Minimized
               : w->top->state == ShowState::Maximized ? backend::ShowMode::Maximized
                                                        : backend::ShowMode::Normal;
        if (!was) {
            UpdateMinTrack(hwnd);
            if (!(w = Find(hwnd))) return;
            w->ncDirty = true;
            InvalidateClient(hwnd, nullptr, true);
        }
    } else {
        w->style &= ~WS_VISIBLE;
        // The window that takes over (its owner first) is active before this one leaves the
        // desktop: a window manager that saw the active window go would hand the focus to a window
        // of its own choosing, the last one it had focused.
        if (was) {
            ActivateNextAfter(hwnd);
            if (!(w = Find(hwnd))) return;
        }
    }
    if (w->top->backendCreated && backend::Current()) backend::Current()->show(hwnd, mode, activate);
    if (show && activate) {
        RaiseTopLevel(hwnd);
        ActivateWindow(hwnd, WA_ACTIVE);
    }
}

RECT MaximizedRect(HWND hwnd) {
    MINMAXINFO mm = QueryMinMax(hwnd);
    return RECT{mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxPosition.x + mm.ptMaxSize.x,
                mm.ptMaxPosition.y + mm.ptMaxSize.y};
}

void SetShowState(HWND hwnd, ShowState state) {
    Window* w = Find(hwnd);
    if (!w || !w->top || w->top->state == state) return;
    ShowState old = w->top->state;
    if (old == ShowState::Normal) w->top->normalRect = w->rect;
    w->top->state = state;
    if (state == ShowState::Minimized) {
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        return;
    }
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (state == ShowState::Maximized) w->style |= WS_MAXIMIZE;
    RECT target = state == ShowState::Maximized ? MaximizedRect(hwnd) : w->top->normalRect;
    if (!(w = Find(hwnd))) return;
    if (state == ShowState::Maximized && w->top->backendCreated && backend::Current()) {
        RECT d = DesktopInsets(*w), n = w->top->normalRect;
        backend::Current()->setRestoredFrame(hwnd, RECT{n.left + d.left, n.top + d.top, n.right - d.right, n.bottom - d.bottom});
    }
    if (EqualRect(&target, &w->rect)) {
        w->ncDirty = true;
        InvalidateClient(hwnd, nullptr, true);
        SendSizeAndMove(hwnd);
    } else {
        RECT normal = w->top->normalRect;
        PlaceWindow(hwnd, target, true, true);
        if ((w = Find(hwnd)) && state == ShowState::Maximized) w->top->normalRect = normal;
    }
}

}  // namespace

namespace platform::user {

// A change of show state that the desktop made (the user minimized, maximized or restored the
// window): the desktop also places the window, and its size follows as a resize of its own, so
// only the state changes here.
void DesktopChangedState(HWND hwnd, ShowState state) {
    Window* w = Find(hwnd);
    if (!w || !w->top || w->top->state == state) return;
    if (w->top->state == ShowState::Normal) w->top->normalRect = w->rect;
    w->top->state = state;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (state == ShowState::Minimized) w->style |= WS_MINIMIZE;
    if (state == ShowState::Maximized) w->style |= WS_MAXIMIZE;
    if (state != ShowState::Minimized) {
        w->ncDirty = true;
        InvalidateClient(hwnd, nullptr, true);
    }
    SendSizeAndMove(hwnd);
}

}  // namespace platform::user

BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    if (!w->top) {
        ShowChild(hwnd, command != SW_HIDE);
        return wasVisible;
    }
    switch (command) {
        case SW_HIDE: ShowTopLevel(hwnd, false, false); break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWNOACTIVATE:
            SetShowState(hwnd, ShowState::Normal);
            ShowTopLevel(hwnd, true, command != SW_SHOWNOACTIVATE);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            SetShowState(hwnd, ShowState::Minimized);
            ShowTopLevel(hwnd, true, command == SW_SHOWMINIMIZED);
            if (command == SW_MINIMIZE) ActivateNextAfter(hwnd);
            break;
        case SW_SHOWMAXIMIZED:
            SetShowState(hwnd, ShowState::Maximized);
            ShowTopLevel(hwnd, true, true);
            break;
        case SW_SHOW: ShowTopLevel(hwnd, true, true); break;
        case SW_SHOWNA: ShowTopLevel(hwnd, true, false); break;
        default: return wasVisible;
    }
    return wasVisible;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->top && w->top->state == ShowState::Minimized;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->top && w->top->state == ShowState::Maximized;
}

namespace {

void Reorder(HWND hwnd, HWND after) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (w->top) {
        if (after == HWND_TOP || after == HWND_TOPMOST) {
            RaiseTopLevel(hwnd);
            return;
        }
        std::vector<HWND>& list = TopLevels();
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        auto at = after == HWND_BOTTOM ? list.end() : std::find(list.begin(), list.end(), after);
        list.insert(at == list.end() ? list.end() : at + 1, hwnd);
        return;
    }
    Window* parent = Find(w->parent);
    std::vector<HWND>& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    auto at = list.begin();
    if (after == HWND_BOTTOM) at = list.end();
    else if (after != HWND_TOP && after != HWND_TOPMOST) {
        at = std::find(list.begin(), list.end(), after);
        at = at == list.end() ? list.end() : at + 1;
    }
    list.insert(at, hwnd);
    w->ncDirty = true;
    InvalidateClient(hwnd, nullptr, true);
}

}  // namespace

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    RECT rect = w->rect;
    if (!(flags & SWP_NOMOVE)) rect = Offset(rect, x - rect.left, y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + (std::max)(cx, 0);
        rect.bottom = rect.top + (std::max)(cy, 0);
    }
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (!Find(hwnd)) return FALSE;
    if (!(flags & SWP_NOZORDER)) Reorder(hwnd, after);
    PlaceWindow(hwnd, rect, !(flags & SWP_NOREDRAW), true);
    if (!Find(hwnd)) return FALSE;
    if (flags & SWP_FRAMECHANGED) FrameChanged(hwnd);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    w = Find(hwnd);
    if (w && w->top && !(flags & SWP_NOACTIVATE) && (w->style & WS_VISIBLE))
        ActivateWindow(hwnd, WA_ACTIVE);
    return Find(hwnd) != nullptr;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    Reorder(hwnd, HWND_TOP);
    if ((w = Find(hwnd)) && w->top && (w->style & WS_VISIBLE)) ActivateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

void WINAPI GetClientRect(HWND hwnd, RECT FAR* rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    if (Window* w = Find(hwnd)) {
        RECT c = LayoutOf(*w).client;
        *rect = RECT{0, 0, Width(c), Height(c)};
    }
}

void WINAPI GetWindowRect(HWND hwnd, RECT FAR* rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    Window* w = Find(hwnd);
    if (!w) return;
    if (w->top) {
        *rect = w->rect;
        return;
    }
    POINT origin{0, 0};
    ClientToScreen(w->parent, &origin);
    *rect = Offset(w->rect, origin.x, origin.y);
}

void WINAPI PlatformPopupArea(HWND hwnd, RECT FAR* area) {
    if (!area) return;
    *area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND top = TopLevelOf(hwnd);
    Window* w = Find(top);
    const backend::Backend* b = backend::Current();
    RECT within;
    if (w && w->top && w->top->backendCreated && b && b->popupArea && b->popupArea(top, &within)) *area = within;
}

void WINAPI ClientToScreen(HWND hwnd, POINT FAR* point) {
    Window* w = Find(hwnd);
    if (!w || !point) return;
    RECT client = ClientInFrame(*w);
    POINT o = FrameOrigin(*w);
    point->x += client.left + o.x;
    point->y += client.top + o.y;
}

void WINAPI ScreenToClient(HWND hwnd, POINT FAR* point) {
    Window* w = Find(hwnd);
    if (!w || !point) return;
    RECT client = ClientInFrame(*w);
    POINT o = FrameOrigin(*w);
    point->x -= client.left + o.x;
    point->y -= client.top + o.y;
}

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT FAR* placement) {
    Window* w = Find(hwnd);
    if (!w || !placement) return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = SW_SHOWNORMAL;
    placement->rcNormalPosition = w->rect;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    if (w->top) {
        if (w->top->state == ShowState::Minimized) placement->showCmd = SW_SHOWMINIMIZED;
        if (w->top->state == ShowState::Maximized) placement->showCmd = SW_SHOWMAXIMIZED;
        placement->rcNormalPosition = w->top->normalRect;
        if (w->top->state == ShowState::Maximized) placement->ptMaxPosition = POINT{w->rect.left, w->rect.top};
        // The place is where the window stands on the desktop, its frame's outer corner.
        POINT shift = DesktopPlaceOffset(hwnd);
        OffsetRect(&placement->rcNormalPosition, shift.x, shift.y);
    }
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT FAR* placement) {
    Window* w = Find(hwnd);
    if (!w || !placement) return FALSE;
    RECT normal = placement->rcNormalPosition;
    if (w->top) {
        POINT shift = DesktopPlaceOffset(hwnd);
        OffsetRect(&normal, -shift.x, -shift.y);
        if (!(w = Find(hwnd))) return FALSE;
    }
    if (!w->top || w->top->state == ShowState::Normal)
        PlaceWindow(hwnd, normal, true, true);
    else
        w->top->normalRect = normal;
    if (Find(hwnd)) ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return Find(hwnd) != nullptr;
}

namespace {

bool ContainsScreen(const Window& w, POINT screen) {
    RECT r;
    GetWindowRect(w.hwnd, &r);
    return PtInRect(&r, screen);
}

HWND DeepestVisibleAt(HWND parent, POINT screen) {
    Window* p = Find(parent);
    for (HWND child : p->children) {
        Window* c = Find(child);
        if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && ContainsScreen(*c, screen))
            return DeepestVisibleAt(child, screen);
    }
    return parent;
}

}  // namespace

HWND WINAPI WindowFromPoint(POINT point) {
    for (HWND top : TopLevels()) {
        Window* w = Find(top);
        if ((w->style & WS_VISIBLE) && w->top->state != ShowState::Minimized && ContainsScreen(*w, point))
            return DeepestVisibleAt(top, point);
    }
    return 0;
}

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point) {
    Window* p = Find(parent);
    if (!p) return 0;
    RECT whole = LayoutOf(*p).client;
    whole = Offset(RECT{0, 0, Width(p->rect), Height(p->rect)}, -whole.left, -whole.top);
    if (!PtInRect(&whole, point)) return 0;
    for (HWND child : p->children)
        if (Window* c = Find(child); c && PtInRect(&c->rect, point)) return child;
    return parent;
}
