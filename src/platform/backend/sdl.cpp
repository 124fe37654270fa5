// sdl.cpp: the backend of real windows, through SDL2: its start (SDL's hints, the scale, the
// signals) and end, the screen's size, the loss of the display, and the backend's record. The
// backend's other concerns each have a file of their own (sdl_internal.h lists them).
//
// Scale: the window system works in its own pixels; on the display each of them is a block of
// scale x scale pixels (no smoothing), so every position and size crossing the backend is
// multiplied on the way out and divided on the way in.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/sdl_internal.h"

namespace platform::backend {
namespace sdl {

State* state = nullptr;

namespace {

// The connection to the display broke (the X server ended): the program ends as at the end of the
// session, its settings saved, without another call into SDL.
void OnDisplayLost() {
    if (!state || state->displayGone) return;
    state->displayGone = true;
    std::fprintf(stderr, "twinlook: связь с дисплеем потеряна; программа завершается с сохранением настроек\n");
    Event e;
    e.type = Event::SessionEnd;
    Send(e);
}

bool Init(EventSink sink) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL would turn SIGINT and SIGTERM alone into SDL_QUIT; the platform's own handlers treat
    // every signal that asks for an end alike (CatchEndSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SayNoDisplay(SDL_GetError());
        return false;
    }
    // With no display SDL quietly offers an invisible driver instead; nobody would see the program.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SayNoDisplay("SDL предлагает лишь невидимый вывод");
        SDL_Quit();
        return false;
    }
    state = new State;
    state->sink = sink;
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
    for (auto& [hwnd, w] : state->windows) SDL_DestroyWindow(w.window);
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
    };
    return backend;
}

}  // namespace platform::backend
