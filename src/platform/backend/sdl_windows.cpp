// sdl_windows.cpp: the windows themselves. Each top-level window is an SDL window. Framed windows
// are ordinary windows of the desktop's window manager (titled in UTF-8, class "twinlook",
// transient for their owner, modal ones marked so); caption-less popups (menus, combo lists) are
// borderless override-redirect windows placed at screen coordinates, or overlays where windows
// cannot be placed (sdl_overlays.cpp). A window manager's first placement of a frame is corrected,
// so that a window opens with its frame where the program puts it; the keyboard focus goes to the
// window system's active window where no window manager decides it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/backend/sdl_internal.h"

namespace platform::backend::sdl {

namespace {

// How often a window manager's first placement of a frame is corrected (see SdlWindow::placing).
constexpr int kPlacementUndoings = 3;
// The widest and tallest a window manager's frame is taken to be, in program pixels: a title bar
// and border of common themes are 20 to 30 pixels.
constexpr int kLargestFrame = 64;
// How long after its first move a window's frame placement may still be corrected (ms).
constexpr Uint32 kPlacementTime = 3000;

// Whether a window manager decides the focus and frames the windows, asked once.
bool DesktopKeepsFocus(SDL_Window* w) {
    if (state->desktopKeepsFocus < 0) state->desktopKeepsFocus = SdlDesktopKeepsFocus(w) ? 1 : 0;
    return state->desktopKeepsFocus == 1;
}

// Without a window manager the focus is ours to keep on the active window (sdl_x11.cpp says why).
void KeepFocus() {
    SDL_Window* w = Of(state->focus);
    if (w && !DesktopKeepsFocus(w)) SdlGiveFocus(w);
}

void ShowSdlWindow(SDL_Window* w, ShowMode mode) {
    switch (mode) {
        case ShowMode::Hidden: SDL_HideWindow(w); return;
        case ShowMode::Normal:
            SDL_ShowWindow(w);
            if (SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) SDL_RestoreWindow(w);
            break;
        case ShowMode::Minimized:
            SDL_ShowWindow(w);
            SDL_MinimizeWindow(w);
            return;
        case ShowMode::Maximized:
            SDL_ShowWindow(w);
            SDL_MaximizeWindow(w);
            break;
    }
}

}  // namespace

HWND WindowOf(Uint32 id) {
    auto it = state->byId.find(id);
    return it != state->byId.end() ? it->second : 0;
}

// A move reported while a framed window waits for its first placement: when it was the window
// manager putting the frame where the window was asked to be, the window goes where its frame's
// outer corner stands where the window system reckons its window's corner. SDL places a window by
// its frame's extents as it knows them, so the window is asked to be that far inside the corner.
// Moves of the window while maximized do not count; a desktop without global places (Wayland)
// has none to correct.
void CorrectFirstPlacement(HWND hwnd, int& x, int& y) {
    auto it = state->windows.find(hwnd);
    if (state->wayland || it == state->windows.end() || it->second.placing <= 0 || !it->second.window) return;
    SdlWindow& w = it->second;
    if (!DesktopKeepsFocus(w.window) || (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MAXIMIZED)) return;
    Uint32 now = SDL_GetTicks();
    if (w.placeUntil == 0) w.placeUntil = now + kPlacementTime;
    if (SDL_TICKS_PASSED(now, w.placeUntil)) {
        w.placing = 0;
        return;
    }
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(w.window, &top, &left, nullptr, nullptr);
    SDL_Point wanted{w.placeAt.x - w.inset.x + left, w.placeAt.y - w.inset.y + top};
    if (x == wanted.x && y == wanted.y) return;  // in its place, or the echo of a correction
    // The frame's extents that SDL reports can lag behind the frame the window manager has drawn
    // (seen under openbox: 0 19 for a frame of 1 20), so they are not compared exactly: a move down
    // and to the right of the place asked for by no more than a frame could be is the frame's
    // placement, and so is a move by a pixel or two around the place wanted.
    int dx = x - w.placeAt.x, dy = y - w.placeAt.y;
    bool placed = dx >= 0 && dy >= 0 && dx <= Up(kLargestFrame) && dy <= Up(kLargestFrame);
    bool near = std::abs(x - wanted.x) <= Up(2) && std::abs(y - wanted.y) <= Up(2);
    if (placed || near) {
        --w.placing;
        SDL_SetWindowPosition(w.window, wanted.x, wanted.y);
        x = wanted.x;
        y = wanted.y;
    } else {
        w.placing = 0;
    }
}

bool FrameExtents(HWND hwnd, RECT* extents) {
    SDL_Window* w = Of(hwnd);
    auto it = state->windows.find(hwnd);
    if (state->wayland || !w || it == state->windows.end() || it->second.popup || !DesktopKeepsFocus(w)) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) return false;
    *extents = RECT{Down(left), Down(top), Down(right), Down(bottom)};
    return true;
}

bool CreateWindow(HWND hwnd, const WindowDesc& desc) {
    if (desc.popup && state->wayland) return CreateOverlay(hwnd, desc);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    // Drawn through a renderer, which would otherwise make the window again for OpenGL.
    if (state->wayland) flags |= SDL_WINDOW_OPENGL;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.popup) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
    int w = Up((std::max)(1, static_cast<int>(desc.frame.right - desc.frame.left)));
    int h = Up((std::max)(1, static_cast<int>(desc.frame.bottom - desc.frame.top)));
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), Up(desc.frame.left), Up(desc.frame.top), w, h, flags);
    if (!window) {
        std::fprintf(stderr, "twinlook: окно не создаётся (%s)\n", SDL_GetError());
        return false;
    }
    SdlWindow record;
    record.window = window;
    record.popup = desc.popup;
    record.frame = desc.frame;
    record.inset = SDL_Point{Up(desc.inset.x), Up(desc.inset.y)};
    record.owner = desc.owner;
    // WM_TRANSIENT_FOR: the desktop keeps an owned window (a dialog, a message box) with its owner.
    // Wayland's link to the owner lasts while the window is shown: it is made at each showing.
    auto owner = state->windows.find(desc.owner);
    if (owner != state->windows.end() && owner->second.window && !desc.popup)
        record.ownerAfterShow = SDL_SetWindowModalFor(window, owner->second.window) != 0;
    if (!desc.popup) SdlNameWindowClass(window);
    if (desc.dialog) SdlMarkDialog(window);
    state->windows[hwnd] = std::move(record);
    state->byId[SDL_GetWindowID(window)] = hwnd;
    if (state->displayFd < 0) state->displayFd = SdlDisplayDescriptor(window);
    if (state->displayFd < 0) state->displayFd = SdlWaylandDescriptor(window);
    return true;
}

SDL_Point OriginOf(const SdlWindow& w) {
    SDL_Point at{Up(w.frame.left), Up(w.frame.top)};
    if (!state->wayland) SDL_GetWindowPosition(w.window, &at.x, &at.y);
    return at;
}

SDL_Window* Of(HWND hwnd) {
    if (state->displayGone) return nullptr;
    auto it = state->windows.find(hwnd);
    return it != state->windows.end() ? it->second.window : nullptr;
}

void DestroyWindow(HWND hwnd) {
    auto it = state->windows.find(hwnd);
    if (it != state->windows.end() && it->second.host) {
        DestroyOverlay(hwnd);
        return;
    }
    SDL_Window* w = Of(hwnd);
    if (!w) return;
    FreeRenderer(it->second);
    state->byId.erase(SDL_GetWindowID(w));
    state->windows.erase(hwnd);
    if (state->focus == hwnd) state->focus = 0;
    SDL_DestroyWindow(w);
}

void SetTitle(HWND hwnd, const std::string& title) {
    if (SDL_Window* w = Of(hwnd)) SDL_SetWindowTitle(w, title.c_str());
}

void SetIcon(HWND hwnd, const Surface& icon) {
    SDL_Window* w = Of(hwnd);
    if (!w || icon.width <= 0 || icon.height <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

void SetFrame(HWND hwnd, RECT frame) {
    auto it = state->windows.find(hwnd);
    if (it != state->windows.end() && it->second.host) {
        PlaceOverlay(hwnd, it->second, frame);
        return;
    }
    SDL_Window* w = Of(hwnd);
    if (!w) return;
    it->second.frame = frame;
    int width = Up((std::max)(1, static_cast<int>(frame.right - frame.left)));
    int height = Up((std::max)(1, static_cast<int>(frame.bottom - frame.top)));
    int cw = 0, ch = 0, cx = 0, cy = 0;
    SDL_GetWindowSize(w, &cw, &ch);
    SDL_GetWindowPosition(w, &cx, &cy);
    // A size that rounds to this one (the desktop gave the window a width that is no multiple of
    // the scale) is left as it is.
    if (Down(cw) != Down(width) || Down(ch) != Down(height)) SDL_SetWindowSize(w, width, height);
    // A Wayland client cannot place its windows: the compositor does.
    if (!state->wayland && (Down(cx) != frame.left || Down(cy) != frame.top))
        SDL_SetWindowPosition(w, Up(frame.left), Up(frame.top));
    SdlWindow& record = it->second;
    if (record.placing > 0 && !(SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED))
        record.placeAt = SDL_Point{Up(frame.left), Up(frame.top)};
}

void SetRestoredFrame(HWND hwnd, RECT frame) {
    if (!Of(hwnd)) return;
    state->windows[hwnd].restored = SDL_Rect{Up(frame.left), Up(frame.top), Up(frame.right - frame.left),
                                             Up(frame.bottom - frame.top)};
}

void SetMinimumSize(HWND hwnd, int width, int height) {
    if (SDL_Window* w = Of(hwnd)) SDL_SetWindowMinimumSize(w, Up(width), Up(height));
}

void SetModal(HWND hwnd) {
    if (SDL_Window* w = Of(hwnd)) SdlMarkModal(w);
}

void Focus(HWND hwnd) {
    state->focus = hwnd;
    KeepFocus();
}

void Show(HWND hwnd, ShowMode mode, bool activate) {
    auto it = state->windows.find(hwnd);
    if (it != state->windows.end() && it->second.host) {
        ShowOverlay(it->second, mode != ShowMode::Hidden);
        return;
    }
    SDL_Window* w = Of(hwnd);
    if (!w) return;
    SdlWindow& record = it->second;
    if (!record.shown && !record.popup && mode == ShowMode::Normal) {
        record.placing = kPlacementUndoings;
        record.placeUntil = 0;
        SDL_GetWindowPosition(w, &record.placeAt.x, &record.placeAt.y);
    }
    // A window manager maximizes a window and keeps the size it was mapped with for its restoring:
    // that must be the restored size, not the maximized one. (Without a window manager nothing
    // would maximize it: it stays at the maximized size it has.)
    if (!record.shown && !record.popup && mode == ShowMode::Maximized && record.restored.w > 0 &&
        DesktopKeepsFocus(w)) {
        const SDL_Rect& r = record.restored;
        SDL_SetWindowSize(w, r.w, r.h);
        SDL_SetWindowPosition(w, r.x, r.y);
        record.placing = kPlacementUndoings;
        record.placeUntil = 0;
        record.placeAt = SDL_Point{r.x, r.y};
    }
    record.shown = record.shown || mode != ShowMode::Hidden;
    if (state->wayland && mode != ShowMode::Hidden && !MakeRenderer(record))
        std::fprintf(stderr, "twinlook: окно не рисуется (%s)\n", SDL_GetError());
    ShowSdlWindow(w, mode);
    SDL_Window* owner = record.ownerAfterShow && mode != ShowMode::Hidden ? Of(record.owner) : nullptr;
    if (owner) SDL_SetWindowModalFor(w, owner);
    if (activate && (mode == ShowMode::Normal || mode == ShowMode::Maximized)) SDL_RaiseWindow(w);
    // SDL has just given the focus to the window it showed; one shown without activation (a menu's
    // popup) hands it back.
    if (hwnd != state->focus) KeepFocus();
}

// The windows a newly active window owns go above it, as the active window's raise takes them
// along; where a window manager decides the focus they are only restacked, for each raise of SDL
// asks it to activate the window too, and the last one raised would take the activation. Nor is
// the window the window manager has just focused asked for again: on a busy machine the focus it
// gave that window may already have moved on, and the request would take it back, the next
// window's gain would ask for that one again, and the two would pass the focus to and fro.
void Raise(HWND hwnd) {
    auto it = state->windows.find(hwnd);
    if (it != state->windows.end() && it->second.host) {
        RaiseOverlay(it->second);
        return;
    }
    SDL_Window* w = Of(hwnd);
    if (!w) return;
    if (hwnd == state->desktopFocus && DesktopKeepsFocus(w)) {
        SdlRaiseWithoutFocus(w);
        return;
    }
    if (hwnd == state->focus || !DesktopKeepsFocus(w) || !SdlRaiseWithoutFocus(w)) SDL_RaiseWindow(w);
}

}  // namespace platform::backend::sdl
