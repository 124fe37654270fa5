// sdl_x11.cpp: the one file that sees X11 headers (their names clash with the Windows names of
// the platform): the descriptor of the X connection behind an SDL window, so the message loop can
// wait on the display and on its own descriptors together instead of polling; what SDL does not
// tell the window manager (the window class, the modal state); the desktop's font resolution; the
// end of the connection; and the keyboard focus on a display without a window manager. There SDL
// gives the X focus to every window it shows (with no window to fall back to), so a menu's popup
// takes the keys from its owner and, once closed, leaves the focus nowhere: no window hears a key
// until the user clicks. The backend hands the focus to the active window itself. And the
// keyboard map: the characters a key types in each installed layout (XKB's groups), which SDL
// does not tell.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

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

// A window manager announces itself on the root window by _NET_SUPPORTING_WM_CHECK, as SDL itself
// tests.
bool HasWindowManager(Display* display) {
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

}  // namespace

// True when a window manager runs on the display, or when the display is not X.
bool SdlDesktopKeepsFocus(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return true;
    return HasWindowManager(display);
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

// Puts the window above its siblings and asks for nothing more: SDL's raise also asks the window
// manager to activate it. False when the window is not on X11, where that is all SDL can do.
bool SdlRaiseWithoutFocus(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return false;
    XRaiseWindow(display, xwindow);
    XFlush(display);
    return true;
}

namespace {

Atom AtomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

// The desktop groups and names the program's windows by WM_CLASS: instance "twinlook", class
// "Twinlook" (SDL would name both after the executable).
void SdlNameWindowClass(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return;
    XClassHint hint;
    char instance[] = "twinlook", cls[] = "Twinlook";
    hint.res_name = instance;
    hint.res_class = cls;
    XSetClassHint(display, xwindow, &hint);
}

// Makes a window not yet mapped a dialog for the desktop (_NET_WM_WINDOW_TYPE_DIALOG): framed as
// one, with no buttons to minimize or maximize it on its own, as a Windows dialog has none.
void SdlMarkDialog(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return;
    Atom dialog = AtomOf(display, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(display, xwindow, AtomOf(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    // The Motif hints most window managers read for their buttons: a dialog moves and closes.
    constexpr long kFunctions = 1, kDecorations = 2;                   // which fields hold
    constexpr long kMove = 4, kClose = 32;                              // functions
    constexpr long kBorder = 2, kTitle = 8, kMenu = 16;                 // decorations
    long hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    Atom motif = AtomOf(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

// Asks the desktop to treat the window as modal for the window it is transient for
// (_NET_WM_STATE_MODAL). Before the window is mapped the state is a property the window manager
// reads when it takes the window on; afterwards it is a request to the root window.
void SdlMarkModal(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return;
    Atom state = AtomOf(display, "_NET_WM_STATE"), modal = AtomOf(display, "_NET_WM_STATE_MODAL");
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xwindow, &attributes) && attributes.map_state == IsUnmapped) {
        XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&modal), 1);
    } else {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xwindow;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
        e.xclient.data.l[1] = static_cast<long>(modal);
        e.xclient.data.l[3] = 1;  // from an application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XFlush(display);
}

// The desktop's font resolution (Xft.dpi in the resource database on the root window), or 0 when
// it sets none. Read before any window exists, so on a connection of its own.
int SdlXftDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    int dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        const char* key = "Xft.dpi:";
        for (const char* line = resources; line && *line;) {
            if (std::strncmp(line, key, std::strlen(key)) == 0) dpi = std::atoi(line + std::strlen(key));
            line = std::strchr(line, '\n');
            if (line) ++line;
        }
    }
    XCloseDisplay(display);
    return dpi;
}

namespace {

// The ICCCM state the window manager gives a client window (WM_STATE): minimised is IconicState.
bool IsMinimised(Display* display, ::Window window) {
    Atom wmState = XInternAtom(display, "WM_STATE", True);
    if (wmState == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count,
                                    &after, &data);
    bool iconic = status == Success && format == 32 && count >= 1 &&
                  reinterpret_cast<unsigned long*>(data)[0] == IconicState;
    if (data) XFree(data);
    return iconic;
}

// Errors on the connection of SdlActivateDesktopWindow (a window that went away between two
// requests) are expected and must not end the program, as Xlib's own handler would.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// A window of another program: a minimised one is mapped again (the ICCCM way back from
// IconicState), and then the window manager is asked to activate it (_NET_ACTIVE_WINDOW, as a
// pager asks: on the user's behalf, who pressed the button that returns). Without a window
// manager the window is raised and given the focus directly. A connection of its own, so that this
// works at the very end too, when the program's windows are gone.
bool SdlActivateDesktopWindow(unsigned long id) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    ::Window window = static_cast<::Window>(id);
    XWindowAttributes attributes;
    bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    if (exists) {
        if (IsMinimised(display, window)) XMapRaised(display, window);
        if (HasWindowManager(display)) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = AtomOf(display, "_NET_ACTIVE_WINDOW");
            e.xclient.format = 32;
            e.xclient.data.l[0] = 2;  // source: on the user's direct request
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &e);
        } else {
            XRaiseWindow(display, window);
            if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return exists;
}

namespace {

void (*displayLost)() = nullptr;

// Xlib calls this when the connection to the display breaks, and ends the process when it
// returns; the program is ended in order first.
int OnDisplayLost(Display*) {
    if (displayLost) displayLost();
    return 0;
}

}  // namespace

void SdlOnDisplayLost(void (*handler)()) {
    displayLost = handler;
    XSetIOErrorHandler(OnDisplayLost);
}

namespace {

// The key press seen last among the display's events, until the key event SDL makes of it takes it.
struct NotedKey {
    bool fresh = false;
    Display* display = nullptr;
    unsigned keycode = 0;
    unsigned state = 0;
};
NotedKey noted;
bool keyboardTaken = false;

// Cyrillic keysyms 0x6A1 to 0x6BF, and the letters from 0x6C0 on, as the X protocol numbers them
// (the order of KOI8).
constexpr char16_t kCyrillicSigns[] = u"ђѓёєѕіїјљњћќґўџ№ЂЃЁЄЅІЇЈЉЊЋЌҐЎЏ";
constexpr char16_t kCyrillicLetters[] = u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ";

char32_t UnicodeOfKeysym(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char32_t>(sym);
    if (sym >= 0x01000100 && sym <= 0x0110FFFF) return static_cast<char32_t>(sym - 0x01000000);
    if (sym >= 0x6A1 && sym <= 0x6BF) return kCyrillicSigns[sym - 0x6A1];
    if (sym >= 0x6C0 && sym <= 0x6FF) return kCyrillicLetters[sym - 0x6C0];
    return 0;
}

}  // namespace

void SdlWatchKeyboardMap() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

void SdlNoteSystemEvent(const SDL_SysWMmsg* msg) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = msg->msg.x11.event;
    // A grab moves the focus away for its length (SDL lets such moves pass unseen); the key
    // pressed with the grab goes to the one who grabbed.
    if (event.type == FocusOut && event.xfocus.mode == NotifyGrab) keyboardTaken = true;
    if (event.type != KeyPress) return;
    keyboardTaken = false;
    noted = NotedKey{true, event.xkey.display, event.xkey.keycode, event.xkey.state};
}

bool SdlKeyboardTaken() { return keyboardTaken; }

// This file cannot see sdl_internal.h, whose kKeyGroups is XKB's number of groups.
int SdlKeyGroups(char32_t characters[XkbNumKbdGroups], int* active) {
    if (!noted.fresh) return 0;
    noted.fresh = false;
    int level = (noted.state & ShiftMask) ? 1 : 0;
    int groups = 0;
    for (int g = 0; g < XkbNumKbdGroups; ++g) {
        KeySym sym = XkbKeycodeToKeysym(noted.display, static_cast<KeyCode>(noted.keycode), g, level);
        characters[g] = sym == NoSymbol ? 0 : UnicodeOfKeysym(sym);
        if (sym != NoSymbol) groups = g + 1;
    }
    *active = static_cast<int>(XkbGroupForCoreState(noted.state));
    return groups;
}

int SdlDisplayDescriptor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return -1;
    return ConnectionNumber(info.info.x11.display);
}

}  // namespace platform::backend
