// sdl_events.cpp: SDL's events become the window system's Events: the window events (moves,
// sizes, focus, exposure, close), the files of one drag collected into one drop, and the dispatch
// of keys and the mouse to their own files. The wait of the message loop lives here too: on the
// display's descriptor and the program's together, woken by an end signal.
#include <algorithm>

#include "platform/backend/sdl_internal.h"
#include "platform/kernel/kernel.h"

namespace platform::backend::sdl {

namespace {

// When SDL cannot tell the display's descriptor, the loop looks at it this often (ms).
constexpr int kPollInterval = 10;
// On Wayland SDL makes a held key's repeats itself as it handles events, so while a key is down
// the loop looks that often (ms); compositors repeat 25 to 40 times a second.
constexpr int kRepeatInterval = 10;

void FinishDrop() {
    Drop& d = state->drop;
    HWND hwnd = d.window;
    if (!hwnd && !state->windows.empty()) hwnd = state->windows.begin()->first;
    auto it = state->windows.find(hwnd);
    if (it != state->windows.end() && it->second.window && !d.files.empty()) {
        // SDL does not say where the files fell; the pointer is still there.
        int gx = 0, gy = 0;
        GlobalPointer(&gx, &gy);
        SDL_Point at = OriginOf(it->second);
        Event e;
        e.type = Event::FileDrop;
        e.window = hwnd;
        e.x = Down(gx - at.x);
        e.y = Down(gy - at.y);
        e.files = d.files;
        Send(e);
    }
    d = Drop{};
}

void AddDropped(Uint32 windowId, const char* name) {
    Drop& d = state->drop;
    if (!d.window) d.window = WindowOf(windowId);
    std::string path = DropName(name);
    if (!path.empty()) d.files.push_back(path);
    if (!d.open) FinishDrop();  // an SDL that sends no drop-begin: each file is a drop of its own
}

void OnWindowEvent(const SDL_WindowEvent& w) {
    HWND hwnd = WindowOf(w.windowID);
    if (!hwnd) return;
    Event e;
    e.window = hwnd;
    switch (w.event) {
        case SDL_WINDOWEVENT_MOVED: {
            // A Wayland client is not told where its windows are; SDL says 0 0.
            if (state->wayland) return;
            int x = w.data1, y = w.data2;
            CorrectFirstPlacement(hwnd, x, y);
            e.type = Event::Moved;
            e.x = Down(x);
            e.y = Down(y);
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            e.type = Event::Resized;
            e.x = (std::max)(1, Down(w.data1));
            e.y = (std::max)(1, Down(w.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED: e.type = Event::Minimized; break;
        case SDL_WINDOWEVENT_MAXIMIZED: e.type = Event::Maximized; break;
        case SDL_WINDOWEVENT_RESTORED: e.type = Event::Restored; break;
        case SDL_WINDOWEVENT_CLOSE: e.type = Event::CloseRequested; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            state->desktopFocus = hwnd;
            // Where the backend hands the focus out itself, a gain that arrives for another
            // window is the echo of an earlier hand-over: acting on it would activate that
            // window again, and two such echoes would pass the activation to and fro for ever.
            if (state->desktopKeepsFocus == 0 && hwnd != state->focus) return;
            // SDL lets the mouse capture go whenever the focus moves; the window system may
            // still hold it (a menu's popup took the focus for a moment).
            if (state->captured) SDL_CaptureMouse(SDL_TRUE);
            e.type = Event::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (state->desktopFocus == hwnd) state->desktopFocus = 0;
            e.type = Event::FocusLost;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: e.type = Event::Exposed; break;
        default: return;
    }
    Send(e);
}

void Translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: {
            // SDL's wayland driver says so when the connection broke.
            if (state->wayland && SdlWaylandFailed()) {
                OnDisplayLost();
                break;
            }
            Event e;
            e.type = Event::SessionEnd;
            Send(e);
            break;
        }
        case SDL_WINDOWEVENT: OnWindowEvent(ev.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(ev.key); break;
        case SDL_TEXTINPUT: OnText(ev.text); break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: OnMouse(ev); break;
        case SDL_DROPBEGIN:
            state->drop = Drop{};
            state->drop.window = WindowOf(ev.drop.windowID);
            state->drop.open = true;
            break;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            AddDropped(ev.drop.windowID, ev.drop.file);
            SDL_free(ev.drop.file);
            break;
        case SDL_DROPCOMPLETE: FinishDrop(); break;
        case SDL_SYSWMEVENT: SdlNoteSystemEvent(ev.syswm.msg); break;
    }
}

void CommitShownWindows() {
    std::vector<SDL_Window*> shown;
    for (const auto& [hwnd, w] : state->windows)
        if (w.window && (SDL_GetWindowFlags(w.window) & SDL_WINDOW_SHOWN)) shown.push_back(w.window);
    SdlWaylandCommit(shown.data(), static_cast<int>(shown.size()));
}

// A signal that asked for the end, as the end of the session.
void SendEndSignal() {
    if (!TakeEndSignal()) return;
    Event e;
    e.type = Event::SessionEnd;
    Send(e);
}

}  // namespace

void Send(Event e) {
    e.time = static_cast<DWORD>(GetTickCount());
    state->sink(e);
}

// Hands every pending event over; a run of pointer moves is handed over as its last one.
bool Drain() {
    if (state->displayGone) return false;
    bool any = !state->pendingMoves.empty();
    SendOverlayMoves();
    SDL_PumpEvents();
    SDL_Event ev;
    bool windowEvents = false;  // the compositor may have reconfigured a window
    while (SDL_PollEvent(&ev)) {
        any = true;
        windowEvents = windowEvents || (state->wayland && ev.type == SDL_WINDOWEVENT);
        if (ev.type == SDL_MOUSEMOTION) {
            SDL_Event next;
            if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                next.type == SDL_MOUSEMOTION && next.motion.windowID == ev.motion.windowID)
                continue;
        }
        Translate(ev);
        if (state->displayGone) return true;
    }
    if (state->wayland && SdlWaylandFailed()) {
        OnDisplayLost();
        return true;
    }
    if (windowEvents) CommitShownWindows();
    return any;
}

// Waits on the display's descriptor and the program's together, and on the wake of an end signal.
void Wait(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable) {
    if (state->wayland) ShowRedrawn();
    SendEndSignal();
    if (Drain() || timeoutMs == 0) {
        PollDescriptors(0, fds, readable, EndSignalWakeFd());
        SendEndSignal();
        return;
    }
    std::vector<int> all = fds;
    int display = state->displayGone ? -1 : state->displayFd;
    if (display >= 0) all.push_back(display);
    int longest = -1;
    if (display < 0 && !state->displayGone) longest = kPollInterval;
    else if (state->wayland && KeyHeld()) longest = kRepeatInterval;
    int timeout = timeoutMs;
    if (longest >= 0 && (timeout < 0 || timeout > longest)) timeout = longest;
    std::vector<int> ready;
    PollDescriptors(timeout, all, &ready, EndSignalWakeFd());
    for (int fd : ready)
        if (fd != display) readable->push_back(fd);
    Drain();
    SendEndSignal();
}

}  // namespace platform::backend::sdl
