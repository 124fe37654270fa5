// sdl_mouse.cpp: the pointer. Motion, buttons and the wheel become Events in the window they
// concern (placed by where the pointer really is when SDL's idea of it has gone stale on X11; over
// an overlay, the overlay's); the window system's capture, clip rectangle, pointer position and
// warps are handed to SDL. Wayland tells where the pointer is only over a window of ours, in its
// pixels: the screen position is then the window's position of record and that.
#include "platform/backend/sdl_internal.h"

namespace platform::backend::sdl {

namespace {

// SDL gives the button as left 1, middle 2, right 3; Windows counts left, right, middle.
int Button(Uint8 b) { return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : 0; }

bool Contains(SDL_Window* w, int x, int y) {
    if (!w || !(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN)) return false;
    int wx, wy, width, height;
    SDL_GetWindowPosition(w, &wx, &wy);
    SDL_GetWindowSize(w, &width, &height);
    return x >= wx && y >= wy && x < wx + width && y < wy + height;
}

// A window of ours that shows screen point (x, y): a popup first, as popups lie above the rest.
HWND WindowAtScreen(int x, int y) {
    HWND found = 0;
    for (const auto& [hwnd, w] : state->windows)
        if (Contains(w.window, x, y) && (!found || w.popup)) found = hwnd;
    return found;
}

// SDL reports a button at the last pointer position it knows of, and for the window it believes
// the pointer is in. Both go stale when the keyboard focus moves while the mouse is captured (a
// menu's popup takes the focus for a moment; SDL drops the capture then and misses the pointer's
// next moves): a click would land where the pointer was long before, or on no window at all. The
// pointer itself says where a click is: in the window SDL named when the pointer is over it, else
// over another window of ours, else (captured) in the capturing window's coordinates.
void PlaceByPointer(Event* e) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    if (!Contains(Of(e->window), x, y)) {
        HWND under = WindowAtScreen(x, y);
        if (under || !state->captured) e->window = under;
        else if (!e->window) e->window = state->focus;
    }
    SDL_Window* w = Of(e->window);
    if (!w) return;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(w, &wx, &wy);
    e->x = Down(x - wx);
    e->y = Down(y - wy);
}

// A turn of the wheel: one event for each way it turned (a touchpad gives both at once), in
// notches as the desktop reports them (its "natural" setting included), positive away from the
// user and to the right.
void OnWheel(const SDL_MouseWheelEvent& w) {
    for (bool sideways : {false, true}) {
        Sint32 amount = sideways ? w.x : w.y;
        if (!amount) continue;
        Event e;
        e.type = Event::MouseWheel;
        e.window = WindowOf(w.windowID);
        (sideways ? e.sideways : e.wheel) = amount;
        if (state->wayland) {
            // Wayland tells where the pointer is only within the window under it, as SDL gives it.
            e.x = Down(w.mouseX);
            e.y = Down(w.mouseY);
            RouteToOverlay(&e);
        } else {
            PlaceByPointer(&e);
        }
        e.modifiers = CurrentModifiers();
        if (e.window) Send(e);
    }
}

}  // namespace

void OnMouse(const SDL_Event& ev) {
    if (ev.type == SDL_MOUSEWHEEL) {
        OnWheel(ev.wheel);
        return;
    }
    Event e;
    if (ev.type == SDL_MOUSEMOTION) {
        e.type = Event::MouseMove;
        e.window = WindowOf(ev.motion.windowID);
        e.x = Down(ev.motion.x);
        e.y = Down(ev.motion.y);
    } else {
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? Event::MouseDown : Event::MouseUp;
        e.window = WindowOf(ev.button.windowID);
        e.x = Down(ev.button.x);
        e.y = Down(ev.button.y);
        e.button = Button(ev.button.button);
        if (!e.button) return;
    }
    if (state->wayland) {
        if (e.window) state->pointerWindow = e.window;
        RouteToOverlay(&e);
    } else if (!e.window || e.type != Event::MouseMove) {
        PlaceByPointer(&e);
    }
    e.modifiers = CurrentModifiers();
    if (e.window) Send(e);
}

bool GlobalPointer(int* x, int* y) {
    if (!state->wayland) {
        SDL_GetGlobalMouseState(x, y);
        return true;
    }
    SDL_Window* focus = SDL_GetMouseFocus();
    auto it = state->windows.find(focus ? WindowOf(SDL_GetWindowID(focus)) : state->pointerWindow);
    if (it == state->windows.end() || !it->second.window) return false;
    SDL_GetMouseState(x, y);
    SDL_Point at = OriginOf(it->second);
    *x += at.x;
    *y += at.y;
    return true;
}

// SDL confines the pointer to a rectangle of one window: the clip goes to the window it lies in.
void ClipCursor(const RECT* clip) {
    if (state->displayGone) return;
    for (auto& [hwnd, w] : state->windows)
        if (w.window) SDL_SetWindowMouseRect(w.window, nullptr);
    if (!clip) return;
    RECT screen{Up(clip->left), Up(clip->top), Up(clip->right), Up(clip->bottom)};
    for (auto& [hwnd, w] : state->windows) {
        if (!w.window) continue;
        int width, height;
        SDL_Point at = OriginOf(w);
        int x = at.x, y = at.y;
        SDL_GetWindowSize(w.window, &width, &height);
        if (screen.left < x || screen.top < y || screen.left >= x + width || screen.top >= y + height)
            continue;
        SDL_Rect r{screen.left - x, screen.top - y, screen.right - screen.left, screen.bottom - screen.top};
        SDL_SetWindowMouseRect(w.window, &r);
        return;
    }
}

bool CursorPos(POINT* screen) {
    if (state->displayGone) return false;
    int x = 0, y = 0;
    if (!GlobalPointer(&x, &y)) return false;
    *screen = POINT{Down(x), Down(y)};
    return true;
}

void WarpCursor(POINT screen) {
    if (!state->displayGone) SDL_WarpMouseGlobal(Up(screen.x), Up(screen.y));
}

void CaptureMouse(bool on) {
    state->captured = on;
    if (state->displayGone) return;
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

}  // namespace platform::backend::sdl
