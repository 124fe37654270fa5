// defwnd.cpp: DefWindowProc, what a window does with a message its procedure leaves alone. The
// cases follow Windows 3.1: the text, the background from the class brush, closing (WM_CLOSE
// destroys, SC_CLOSE closes), the menu bar from a click on it or from Alt, F10 and Alt+letter
// (SC_KEYMENU), Alt+F4, the class cursor, the default colours of controls, the window scroll
// bars, the wheel, and the non-client parts we draw.
#include <algorithm>
#include <cstring>

#include "platform/user/window.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/textcopy.h"
#include "platform/user/wheel.h"

namespace platform::user {
namespace {

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
    const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) StoreWindowText(hwnd, cs->lpszName);
    return TRUE;
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
    StoreWindowText(hwnd, reinterpret_cast<LPCSTR>(lParam));
    return TRUE;
}

LRESULT OnGetText(HWND hwnd, WPARAM size, LPARAM lParam) {
    Window* w = Find(hwnd);
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!w || !buffer || size == 0) return 0;
    return static_cast<LRESULT>(CopyToBuffer(w->text, buffer, size));
}

LRESULT OnGetTextLength(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? static_cast<LRESULT>(w->text.size()) : 0;
}

LRESULT OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT OnEraseBackground(HWND hwnd, HDC dc) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    HBRUSH brush = ClassBrush(*w->cls);
    if (!brush) return 0;
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
    return 1;
}

// The colours of Windows 3.1's defaults: window text on the window colour; scroll bars grey.
LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam) {
    HDC dc = static_cast<HDC>(wParam);
    if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return SysBrush(COLOR_SCROLLBAR);
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return SysBrush(COLOR_WINDOW);
}

// The parent may set the cursor for its children first; in the client area the class cursor
// serves, elsewhere the arrow. A press where nothing is (HTERROR) beeps.
LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (!(w = Find(hwnd))) return FALSE;
    int hit = static_cast<int16_t>(LOWORD(lParam));
    if (hit == HTERROR) {
        UINT message = HIWORD(lParam);
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) MessageBeep(0);
        return FALSE;
    }
    if (hit == HTCLIENT) {
        if (w->cls->info.hCursor) SetCursor(w->cls->info.hCursor);
        return FALSE;
    }
    SetCursor(LoadCursor(0, IDC_ARROW));
    return FALSE;
}

HWND RootOf(HWND hwnd) { return TopLevelOf(hwnd); }

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_KEYMENU: {
            Window* w = Find(hwnd);
            if (w && w->top && w->menu) TrackMenuBarKey(hwnd, static_cast<UINT>(LOWORD(lParam)));
            else if (LOWORD(lParam)) MessageBeep(0);
            return 0;
        }
    }
    return 0;
}

LRESULT OnNcButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
    POINT screen = MAKEPOINT(lParam);
    switch (static_cast<int>(hit)) {
        case HTMENU: TrackMenuBarMouse(hwnd, screen); return 0;
        case HTVSCROLL: TrackWindowScrollBar(hwnd, SB_VERT, screen); return 0;
        case HTHSCROLL: TrackWindowScrollBar(hwnd, SB_HORZ, screen); return 0;
    }
    return 0;
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM vk, LPARAM lParam) {
    bool alt = (lParam & (1L << 29)) != 0;
    if (alt && vk == VK_F4) PostMessage(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Alt or F10 pressed and released with no other key between opens the menu bar.
LRESULT OnSysKeyUp(HWND hwnd, WPARAM vk) {
    if ((vk == VK_MENU || vk == VK_F10) && AltAloneReleased(static_cast<int>(vk)))
        SendMessage(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
}

LRESULT OnSysChar(HWND hwnd, WPARAM ch, LPARAM lParam) {
    bool alt = (lParam & (1L << 29)) != 0;
    if (!alt) {
        MessageBeep(0);
        return 0;
    }
    if (ch == ' ' || ch == VK_TAB || ch == VK_ESCAPE) return 0;  // the system menu and task switching are the desktop's
    SendMessage(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch & 0xFF));
    return 0;
}

// A window scrolls by the wheel when it has the scroll bar for it; else its parent may.
LRESULT OnMouseWheel(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (ScrollByWheel(hwnd, message, wParam, (w->style & WS_VSCROLL) != 0, (w->style & WS_HSCROLL) != 0)) return 0;
    if ((w->style & WS_CHILD) && w->parent) return SendMessage(w->parent, message, wParam, lParam);
    return 0;
}

LRESULT OnSetRedraw(HWND hwnd, WPARAM on) {
    Window* w = Find(hwnd);
    if (w) w->redraw = on != 0;
    return 0;
}

LRESULT OnQueryDragIcon(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->cls->info.hIcon : 0;
}

LRESULT OnActivate(HWND hwnd, WPARAM state) {
    if (LOWORD(state) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
    return 0;
}

LRESULT OnNcHitTest(HWND hwnd, LPARAM lParam) {
    POINT screen = MAKEPOINT(lParam);
    return HitTest(hwnd, screen);
}

LRESULT OnNcPaint(HWND hwnd) {
    DrawNonClient(hwnd);
    return 0;
}

}  // namespace

}  // namespace platform::user

namespace platform {

bool ScrollByWheel(HWND hwnd, UINT message, WPARAM wParam, bool canScrollDown, bool canScrollSideways) {
    bool sideways = message == WM_MOUSEHWHEEL || (LOWORD(wParam) & MK_SHIFT);
    if (sideways ? !canScrollSideways : !canScrollDown) return false;
    int notches = static_cast<int16_t>(HIWORD(wParam)) / WHEEL_DELTA;
    // Away from the user scrolls up; with Shift, left. A sideways wheel pushed right scrolls right.
    bool back = message == WM_MOUSEHWHEEL ? notches < 0 : notches > 0;
    UINT bar = sideways ? WM_HSCROLL : WM_VSCROLL;
    WPARAM code = sideways ? (back ? SB_LINELEFT : SB_LINERIGHT) : (back ? SB_LINEUP : SB_LINEDOWN);
    for (int i = 0; i < kWheelLines * std::abs(notches); ++i) SendMessage(hwnd, bar, code, 0);
    if (notches) SendMessage(hwnd, bar, SB_ENDSCROLL, 0);
    return true;
}

}  // namespace platform

using namespace platform;
using namespace platform::user;

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: return OnNcCreate(hwnd, lParam);
        case WM_SETTEXT: return OnSetText(hwnd, lParam);
        case WM_GETTEXT: return OnGetText(hwnd, wParam, lParam);
        case WM_GETTEXTLENGTH: return OnGetTextLength(hwnd);
        case WM_PAINT: return OnPaint(hwnd);
        case WM_ERASEBKGND: return OnEraseBackground(hwnd, static_cast<HDC>(wParam));
        case WM_CTLCOLOR: return OnCtlColor(wParam, lParam);
        case WM_SETCURSOR: return OnSetCursor(hwnd, wParam, lParam);
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_SYSCOMMAND: return OnSysCommand(hwnd, wParam, lParam);
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: return OnNcButtonDown(hwnd, wParam, lParam);
        case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, wParam, lParam);
        case WM_SYSKEYUP: return OnSysKeyUp(hwnd, wParam);
        case WM_SYSCHAR: return OnSysChar(hwnd, wParam, lParam);
        case WM_SETREDRAW: return OnSetRedraw(hwnd, wParam);
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: return OnMouseWheel(hwnd, message, wParam, lParam);
        case WM_QUERYDRAGICON: return OnQueryDragIcon(hwnd);
        case WM_ACTIVATE: return OnActivate(hwnd, wParam);
        case WM_NCACTIVATE: return TRUE;
        case WM_NCHITTEST: return OnNcHitTest(hwnd, lParam);
        case WM_NCPAINT: return OnNcPaint(hwnd);
        case WM_QUERYENDSESSION: return TRUE;
        case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM: return -1;
    }
    return 0;
}
