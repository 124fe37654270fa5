// sdl.cpp: the backend of real windows, through SDL2: its start (SDL's hints, the scale, the
// signals) and end, the screen's size, the loss of the display, and the backend's record. The
// backend's other concerns each have a file of their own (sdl_internal.h lists them).
//
// Scale: the window system works in its own pixels; on the display each of them is a block of
// scale x scale pixels (no smoothing), so every position and size crossing the backend is
// multiplied on the way out and divided on the way in.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/sdl_internal.h"

namespace platform::backend {
namespace sdl {

State* state = nullptr;

// The connection to the display broke (the X server or the compositor ended): the program ends as
// at the end of the session, its settings saved, without another call into SDL.
void OnDisplayLost() {
    if (!state || state->displayGone) return;
    state->displayGone = true;
    std::fprintf(stderr, "twinlook: связь с дисплеем потеряна; программа завершается с сохранением настроек\n");
    Event e;
    e.type = Event::SessionEnd;
    Send(e);
}

namespace {

bool IsDriver(const char* driver, const char* name) { return driver && std::strcmp(driver, name) == 0; }

// SDL's wayland driver gives windows no surface: they are drawn through a renderer. Whether one can
// be made is tried at the start on a hidden window, so that a driver that cannot draw gives way
// before the program has windows. Empty when it can, else why not.
std::string WhyCannotDraw() {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!w) return SDL_GetError();
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    std::string why = r ? "" : SDL_GetError();
    if (r) SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    return why;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Why SDL's video could not start with the driver it chose, or empty when it did. With no display
// SDL quietly offers an invisible driver instead; nobody would see the program, so that counts as
// failing too.
std::string TryVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string why;
    if (!driver || IsDriver(driver, "offscreen") || IsDriver(driver, "dummy")) why = "SDL предлагает лишь невидимый вывод";
    else if (IsDriver(driver, "wayland")) why = WhyCannotDraw();
    if (!why.empty()) SDL_Quit();
    return why;
}

// Starts SDL's video. Without an X display SDL's wayland driver is the only one that could show a
// window, so it is asked for straight, and a failure says why. When the wayland driver was asked for (SDL_VIDEODRIVER) and there is
// no compositor's socket, or it cannot start or cannot draw, one line on stderr says so and X11
// takes over if there is an X display; otherwise the program says there is no display.
bool StartVideo() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool x11 = IsSet("DISPLAY");
    if (!asked && !x11) asked = "wayland";
    bool wayland = asked && std::strstr(asked, "wayland");
    if (asked) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, asked, SDL_HINT_OVERRIDE);
    std::string why = wayland ? SdlWhyNoCompositor() : "";
    if (why.empty()) why = TryVideo();
    if (why.empty()) return true;
    if (wayland) why = "Wayland недоступен: " + why;
    if (wayland && x11) {
        std::fprintf(stderr, "twinlook: %s; окна открываются через X11\n", why.c_str());
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        why = TryVideo();
        if (why.empty()) return true;
    }
    SayNoDisplay(why.c_str());
    return false;
}

bool Init(EventSink sink) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL would turn SIGINT and SIGTERM alone into SDL_QUIT; the platform's own handlers treat
    // every signal that asks for an end alike (CatchEndSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The display's connection is written without MSG_NOSIGNAL: a display that goes away between
    // Xlib's wait and its write would end the process by SIGPIPE, settings unsaved. Ignored, the
    // write fails and the loss is reported (OnDisplayLost) as when it is read. Programs started
    // from here get the default back before they run.
    signal(SIGPIPE, SIG_IGN);
    if (!StartVideo()) return false;
    state = new State;
    state->sink = sink;
    state->wayland = IsDriver(SDL_GetCurrentVideoDriver(), "wayland");
    state->scale = ChooseScale(std::getenv("TWINLOOK_SCALE"), std::getenv("GDK_SCALE"), SdlXftDpi());
    SdlOnDisplayLost(OnDisplayLost);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    SdlWatchKeyboardMap();
    SDL_StartTextInput();
    CatchEndSignals();
    return true;
}

void Shutdown() {
    if (!state) return;
    if (state->displayGone) return;
    ReleaseEndSignals();
    for (auto& [image, cursor] : state->cursors) SDL_FreeCursor(cursor);
    for (auto& [hwnd, w] : state->windows) {
        FreeRenderer(w);
        if (w.window) SDL_DestroyWindow(w.window);
    }
    delete state;
    state = nullptr;
    SDL_Quit();
}

SIZE ScreenSize() {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return SIZE{Down(1024), Down(768)};
    return SIZE{Down(r.w), Down(r.h)};
}

int Scale() { return state ? state->scale : 1; }

}  // namespace
}  // namespace sdl

const Backend& Sdl() {
    using namespace sdl;
    static const Backend backend{
        .name = "sdl",
        .init = Init,
        .shutdown = Shutdown,
        .screenSize = ScreenSize,
        .createWindow = CreateWindow,
        .destroyWindow = DestroyWindow,
        .setTitle = SetTitle,
        .setIcon = SetIcon,
        .setFrame = SetFrame,
        .setMinimumSize = SetMinimumSize,
        .setModal = SetModal,
        .setRestoredFrame = SetRestoredFrame,
        .frameExtents = FrameExtents,
        .show = Show,
        .raise = Raise,
        .focus = Focus,
        .present = Present,
        .setCursor = SetCursor,
        .clipCursor = ClipCursor,
        .cursorPos = CursorPos,
        .warpCursor = WarpCursor,
        .captureMouse = CaptureMouse,
        .wait = Wait,
        .scale = Scale,
        .activateDesktopWindow = SdlActivateDesktopWindow,
        .getClipboard = GetClipboard,
        .setClipboard = SetClipboard,
        .popupArea = PopupArea,
    };
    return backend;
}

}  // namespace platform::backend
