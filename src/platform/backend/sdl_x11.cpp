// sdl_x11.cpp: the one file that sees X11 headers (their names clash with the Windows names of
// the platform): the descriptor of the X connection behind an SDL window, so the message loop can
// wait on the display and on its own descriptors together instead of polling.
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::backend {

int SdlDisplayDescriptor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return -1;
    return ConnectionNumber(info.info.x11.display);
}

}  // namespace platform::backend
