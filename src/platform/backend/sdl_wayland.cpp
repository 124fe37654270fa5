// sdl_wayland.cpp: the one file that sees Wayland's headers: the descriptor of the Wayland
// connection behind an SDL window, so that the message loop waits on it and on its own
// descriptors together instead of polling; whether that connection has failed (the compositor
// ended, or ended it), after which nothing more may be asked of SDL; and the commit that puts a
// window's new frame on the screen. Also, before SDL is asked for its wayland driver, whether there
// is a compositor's socket to connect to at all.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <wayland-client.h>

#include <cstdlib>
#include <string>

namespace platform::backend {

namespace {

wl_display* display = nullptr;  // the connection of the first window that told it

}  // namespace

// The client library connects to the socket WAYLAND_DISPLAY names ("wayland-0" when unset), in
// XDG_RUNTIME_DIR (an absolute path) unless the name is absolute; a descriptor handed down in WAYLAND_SOCKET comes
// first. Where that socket is missing or its path does not fit a socket's address, the library
// would say so on stderr itself, in words of its own, beside the program's line; so that is told
// here and SDL is not asked.
std::string SdlWhyNoCompositor() {
    const char* handed = std::getenv("WAYLAND_SOCKET");
    if (handed && *handed) return "";
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) name = "wayland-0";
    std::string path = name;
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || runtime[0] != '/') return "XDG_RUNTIME_DIR не задан полным путём";
        path = std::string(runtime) + "/" + name;
    }
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return "путь к сокету композитора длиннее " + std::to_string(sizeof(sockaddr_un::sun_path) - 1) +
               " байт: " + path;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return "нет сокета композитора " + path;
    return "";
}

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
