// sdl_x11.cpp: the one file that sees X11 headers (their names clash with the Windows names of
// the platform): the descriptor of the X connection behind an SDL window, so the message loop can
// wait on the display and on its own descriptors together instead of polling, and the keyboard
// focus on a display without a window manager. There SDL gives the X focus to every window it
// shows (with no window to fall back to), so a menu's popup takes the keys from its owner and,
// once closed, leaves the focus nowhere: no window hears a key until the user clicks. The
// backend hands the focus to the active window itself.
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::backend {

namespace {

bool X11Of(SDL_Window* window, Display** display, ::Window* xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return false;
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return true;
}

}  // namespace

// True when a window manager runs on the display (it announces itself on the root window by
// _NET_SUPPORTING_WM_CHECK, as SDL itself tests), or when the display is not X.
bool SdlDesktopKeepsFocus(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return true;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data);
    bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

// Gives the keyboard focus to the window if it is on the screen (focusing an unmapped window is
// an X error). When the window goes away the focus falls back to its parent, the root, where
// keys reach the window under the pointer instead of none.
void SdlGiveFocus(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes) || attributes.map_state != IsViewable) return;
    XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    XFlush(display);
}

int SdlDisplayDescriptor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return -1;
    return ConnectionNumber(info.info.x11.display);
}

}  // namespace platform::backend
