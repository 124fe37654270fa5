// activate.cpp: the active window, the focus, the capture and enabling. Activation goes to
// top-level windows only: the window losing it hears WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE),
// the one gaining it WM_NCACTIVATE and WM_ACTIVATE, and every top-level window hears
// WM_ACTIVATEAPP when the program as a whole gains or loses the desktop's focus. A disabled window
// (the owner of a modal dialog) passes activation on to the enabled window it owns.
#include <algorithm>
#include <array>

#include "platform/user/window.h"
#include "platform/backend/backend.h"

namespace platform::user {
namespace {

struct FocusState {
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    std::array<BYTE, 256> keys{};  // bit 0x80 down, bit 0x01 toggled
    POINT cursor{0, 0};
    int aloneKey = 0;  // VK_MENU or VK_F10 pressed with no other key since
};

FocusState& Focus() {
    static FocusState state;
    return state;
}

bool InTree(HWND root, HWND hwnd) { return hwnd && (hwnd == root || IsChild(root, hwnd)); }

void TellAll(UINT message, WPARAM wParam) {
    std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
        if (IsWindow(top)) SendMessage(top, message, wParam, 0);
}

// The enabled, visible window that `hwnd` owns (directly or further down), or 0.
HWND EnabledOwnedBy(HWND hwnd) {
    for (HWND top : TopLevels()) {
        Window* w = Find(top);
        if (w->owner != hwnd || !(w->style & WS_VISIBLE)) continue;
        if (!(w->style & WS_DISABLED)) return top;
        if (HWND deeper = EnabledOwnedBy(top)) return deeper;
    }
    return 0;
}

bool CanBeActive(const Window& w) {
    bool popupMenu = (w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION && w.owner;
    return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED) && !popupMenu;
}

void ChangeFocus(HWND hwnd) {
    HWND old = Focus().focus;
    if (old == hwnd) return;
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    Focus().focus = hwnd && IsWindow(hwnd) ? hwnd : 0;
    if (Focus().focus) SendMessage(Focus().focus, WM_SETFOCUS, old && IsWindow(old) ? old : 0, 0);
}

}  // namespace

void ActivateWindow(HWND hwnd, int how) {
    Window* w = Find(hwnd);
    if (!w || !w->top) return;
    if (w->style & WS_DISABLED) {
        if (HWND owned = EnabledOwnedBy(hwnd)) {
            RaiseTopLevel(owned);
            ActivateWindow(owned, how);
        }
        return;
    }
    HWND old = Focus().active;
    if (old == hwnd) return;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old)));
    }
    if (!Find(hwnd)) return;
    Focus().active = hwnd;
    if (Window* now = Find(hwnd); now->top->backendCreated && backend::Current()) backend::Current()->focus(hwnd);
    RaiseTopLevel(hwnd);
    if (!old) TellAll(WM_ACTIVATEAPP, TRUE);
    if (Focus().active != hwnd) return;
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, static_cast<WPARAM>(how), MAKELPARAM(old && IsWindow(old) ? old : 0, IsIconic(hwnd)));
    // The focus lives in the active window: if its activation left it elsewhere, it goes.
    if (Focus().active == hwnd && Focus().focus && !InTree(hwnd, Focus().focus)) ChangeFocus(0);
}

void DeactivateApp() {
    HWND old = Focus().active;
    if (!old) return;
    Focus().active = 0;
    if (IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    TellAll(WM_ACTIVATEAPP, FALSE);
    if (!Focus().active) ChangeFocus(0);
}

void ActivateNextAfter(HWND leaving) {
    if (Focus().focus && InTree(leaving, Focus().focus)) ChangeFocus(0);
    if (Focus().active != leaving) return;
    Window* w = Find(leaving);
    HWND next = 0;
    if (w && w->owner) {
        Window* o = Find(w->owner);
        if (o && CanBeActive(*o)) next = w->owner;
    }
    if (!next)
        for (HWND top : TopLevels()) {
            Window* t = Find(top);
            if (top != leaving && t->owner != leaving && CanBeActive(*t) && t->top->state != ShowState::Minimized) {
                next = top;
                break;
            }
        }
    if (next) ActivateWindow(next, WA_ACTIVE);
    else DeactivateApp();
}

void WindowGoingAway(HWND hwnd) {
    if (Focus().capture && InTree(hwnd, Focus().capture)) ReleaseCapture();
    if (Focus().focus && InTree(hwnd, Focus().focus)) ChangeFocus(0);
    if (Focus().active == hwnd) ActivateNextAfter(hwnd);
    if (Focus().active == hwnd) Focus().active = 0;
}

void SetKeyDown(int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    BYTE& k = Focus().keys[static_cast<size_t>(vk)];
    if (down && !(k & 0x80)) {
        k ^= 0x01;
        Focus().aloneKey = (vk == VK_MENU || vk == VK_F10) ? vk : 0;
    }
    k = down ? (k | 0x80) : (k & ~0x80);
}

// A key found down without a press being seen: down from now on, neither toggled nor counted as
// Alt or F10 pressed alone.
void NoteKeyHeld(int vk) {
    if (vk <= 0 || vk > 255) return;
    Focus().keys[static_cast<size_t>(vk)] |= 0x80;
    Focus().aloneKey = 0;
}

bool AltAloneReleased(int vk) {
    bool alone = Focus().aloneKey == vk;
    Focus().aloneKey = 0;
    return alone;
}

void ForgetAloneKey() { Focus().aloneKey = 0; }

POINT LastCursorPos() { return Focus().cursor; }
void SetLastCursorPos(POINT screen) { Focus().cursor = screen; }

void ResetFocusState() { Focus() = FocusState{}; }

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

HWND WINAPI SetActiveWindow(HWND hwnd) {
    HWND old = Focus().active;
    HWND top = TopLevelOf(hwnd);
    if (!top) return 0;
    ActivateWindow(top, WA_ACTIVE);
    Window* w = Find(top);
    if (w && w->top && w->top->backendCreated && backend::Current() && Focus().active == top)
        backend::Current()->raise(top);
    return old;
}

HWND WINAPI GetActiveWindow(void) { return Focus().active; }

HWND WINAPI SetFocus(HWND hwnd) {
    HWND old = Focus().focus;
    if (!hwnd) {
        ChangeFocus(0);
        return old;
    }
    if (!IsWindow(hwnd)) return 0;
    HWND top = TopLevelOf(hwnd);
    if (top != Focus().active) ActivateWindow(top, WA_ACTIVE);
    if (!IsWindow(hwnd)) return 0;
    old = Focus().focus;
    ChangeFocus(hwnd);
    return old;
}

HWND WINAPI GetFocus(void) { return Focus().focus; }

HWND WINAPI SetCapture(HWND hwnd) {
    HWND old = Focus().capture;
    if (!IsWindow(hwnd)) return old;
    Focus().capture = hwnd;
    if (backend::Current()) backend::Current()->captureMouse(true);
    return old;
}

void WINAPI ReleaseCapture(void) {
    if (!Focus().capture) return;
    Focus().capture = 0;
    if (backend::Current()) backend::Current()->captureMouse(false);
}

HWND WINAPI GetCapture(void) { return Focus().capture; }

// Returns whether the window was disabled before, as Windows does.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    if (!enable) {
        if (Focus().focus && InTree(hwnd, Focus().focus)) ChangeFocus(0);
        if (Focus().capture && InTree(hwnd, Focus().capture)) ReleaseCapture();
    }
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

int WINAPI GetKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    BYTE k = Focus().keys[static_cast<size_t>(vk)];
    return static_cast<int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

int WINAPI GetAsyncKeyState(int vk) { return GetKeyState(vk) & 0x8000 ? static_cast<int16_t>(0x8000) : 0; }

BOOL WINAPI PlatformActivateDesktopWindow(DWORD id) {
    const platform::backend::Backend* backend = platform::backend::Current();
    return id && backend && backend->activateDesktopWindow(id) ? TRUE : FALSE;
}
