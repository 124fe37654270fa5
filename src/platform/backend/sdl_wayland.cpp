// sdl_wayland.cpp: the one file that sees Wayland's headers: the descriptor of the Wayland
// connection behind an SDL window, so that the message loop waits on it and on its own
// descriptors together instead of polling; whether that connection has failed (the compositor
// ended, or ended it), after which nothing more may be asked of SDL; and the commit that puts a
// window's new frame on the screen.
#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

namespace platform::backend {

namespace {

wl_display* display = nullptr;  // the connection of the first window that told it

}  // namespace

int SdlWaylandDescriptor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
    if (info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display) return -1;
    display = info.info.wl.display;
    return wl_display_get_fd(display);
}

bool SdlWaylandFailed() { return display && wl_display_get_error(display) != 0; }

// SDL draws a window's frame (its title bar and borders, surfaces of their own) anew when the
// compositor reconfigures the window, as when it gains or loses the focus, but the new frame is
// shown only with the window's next commit: SDL counts on a program that draws all the time. A
// program that draws only what changed commits its shown windows itself after a batch of events
// that told of its windows (a reconfiguring comes with such an event), and sends that at once,
// before the loop waits.
void SdlWaylandCommit(SDL_Window* const* windows, int count) {
    if (!display) return;
    for (int i = 0; i < count; ++i) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(windows[i], &info) || info.subsystem != SDL_SYSWM_WAYLAND) continue;
        if (info.info.wl.surface) wl_surface_commit(info.info.wl.surface);
    }
    wl_display_flush(display);
}

}  // namespace platform::backend
