// sdl.cpp: the backend of real windows, through SDL2. Each top-level window is an SDL window whose
// surface receives the changed rectangles of its framebuffer (SDL_UpdateWindowSurfaceRects; the
// framebuffer acceleration hint is off, since SDL would otherwise re-create windows through OpenGL,
// slowly, and lose their owner links). Framed windows are ordinary windows of the desktop's window
// manager (titled in UTF-8, class "twinlook", transient for their owner, modal ones marked so);
// caption-less popups (menus, combo lists) are borderless override-redirect windows placed at
// screen coordinates. SDL's events become Events: keys by their physical position as Windows
// virtual keys, text input as typed (swallowed while Alt or Ctrl is held: the window system makes
// those characters itself), the files of one drag collected into one drop.
//
// Scale: the window system works in its own pixels; on the display each of them is a block of
// scale x scale pixels (no smoothing), so every position and size crossing this file is
// multiplied on the way out and divided on the way in.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/winconst.h"

namespace platform::backend {

int SdlDisplayDescriptor(SDL_Window* window);
bool SdlDesktopKeepsFocus(SDL_Window* window);
void SdlGiveFocus(SDL_Window* window);
void SdlNameWindowClass(SDL_Window* window);
void SdlMarkModal(SDL_Window* window);
void SdlMarkDialog(SDL_Window* window);
int SdlXftDpi();
void SdlOnDisplayLost(void (*handler)());

namespace {

// When SDL cannot tell the display's descriptor, the loop looks at it this often (ms).
constexpr int kPollInterval = 10;
// How often a window manager's first placement of a frame is undone (see SdlWindow::placing).
constexpr int kPlacementUndoings = 3;
// The widest and tallest a window manager's frame is taken to be, in program pixels: a title bar
// and border of common themes are 20 to 30 pixels.
constexpr int kLargestFrame = 64;
// How long after its first move a window's frame placement may still be undone (ms).
constexpr Uint32 kPlacementTime = 3000;

struct SdlWindow {
    SDL_Window* window = nullptr;
    bool popup = false;
    bool shown = false;  // mapped at least once
    // A window manager places a new window's frame where the window was asked to be, which puts
    // the window itself lower and to the right by the frame. The move that reports this is undone,
    // so a window reopened where it was left stays put; for a window first shown maximized, when
    // the desktop restores it. A window manager still busy with the window may answer an undoing
    // with the frame's placement again, so for a short time after the first move each such move
    // is undone (a few times at most); the echo of an undoing is passed over, and a move elsewhere
    // ends the undoing.
    int placing = 0;       // undoings left
    Uint32 placeUntil = 0; // end of the undoing time, 0 until the first move while not maximized
    SDL_Point placeAt{};
    SDL_Rect restored{};  // where a window shown maximized goes when restored (w 0: not known)
};

struct Drop {
    HWND window = 0;
    bool open = false;
    std::vector<std::string> files;
};

struct State {
    EventSink sink = nullptr;
    std::map<HWND, SdlWindow> windows;
    std::map<Uint32, HWND> byId;
    std::map<const CursorImage*, SDL_Cursor*> cursors;
    int displayFd = -1;
    Drop drop;
    bool clipped = false;
    RECT clip{};
    HWND focus = 0;  // the window system's active window, which should have the keys
    bool captured = false;  // the window system holds the mouse capture
    int desktopKeepsFocus = -1;  // a window manager decides the focus: 1, none: 0, not known yet: -1
    int scale = 1;  // display pixels to a pixel of the window system
    bool displayGone = false;  // the connection broke: SDL must not be called again
};

State* state = nullptr;

// Window system pixels to display pixels and back (rounding down, also for negative positions).
int Up(int v) { return v * state->scale; }
int Down(int v) { return v >= 0 ? v / state->scale : -((-v + state->scale - 1) / state->scale); }

struct KeyName {
    SDL_Scancode scancode;
    int vk;
};

// Keys by their place on the keyboard, so that the letter keys keep their Latin virtual keys
// under a Cyrillic layout, as in Windows.
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},     {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},    {SDL_SCANCODE_TAB, VK_TAB},         {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},      {SDL_SCANCODE_PAGEDOWN, VK_NEXT},   {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},         {SDL_SCANCODE_LEFT, VK_LEFT},       {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},       {SDL_SCANCODE_DOWN, VK_DOWN},       {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},     {SDL_SCANCODE_LSHIFT, VK_SHIFT},    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},     {SDL_SCANCODE_RCTRL, VK_CONTROL},   {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},         {SDL_SCANCODE_PAUSE, VK_PAUSE},     {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},       {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_MINUS, 0xBD},           {SDL_SCANCODE_EQUALS, 0xBB},        {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},    {SDL_SCANCODE_BACKSLASH, 0xDC},     {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},      {SDL_SCANCODE_GRAVE, 0xC0},         {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},          {SDL_SCANCODE_SLASH, 0xBF},
};

int VirtualKey(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0) return '0';
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return VK_F1 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (s - SDL_SCANCODE_KP_1);
    if (s == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
    for (const KeyName& k : kKeys)
        if (k.scancode == s) return k.vk;
    return 0;
}

// The right Alt key is AltGr on many layouts, which Windows reports as Ctrl+Alt.
UINT Modifiers(Uint16 mod) {
    UINT m = 0;
    if (mod & KMOD_SHIFT) m |= MK_SHIFT;
    if (mod & (KMOD_CTRL | KMOD_RALT)) m |= MK_CONTROL;
    if (mod & KMOD_ALT) m |= kAltModifier;
    return m;
}

// Text typed with Alt or Ctrl is the window system's to make (WM_SYSCHAR, control characters);
// AltGr types ordinary characters.
bool SwallowsText(Uint16 mod) {
    return (mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !(mod & KMOD_RALT));
}

UINT CurrentModifiers() { return Modifiers(static_cast<Uint16>(SDL_GetModState())); }

SDL_Window* Of(HWND hwnd);

HWND WindowOf(Uint32 id) {
    auto it = state->byId.find(id);
    return it != state->byId.end() ? it->second : 0;
}

void Send(Event e) {
    e.time = static_cast<DWORD>(GetTickCount());
    state->sink(e);
}

// SDL gives the button as left 1, middle 2, right 3; Windows counts left, right, middle.
int Button(Uint8 b) { return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : 0; }

void FinishDrop() {
    Drop& d = state->drop;
    HWND hwnd = d.window;
    if (!hwnd && !state->windows.empty()) hwnd = state->windows.begin()->first;
    auto it = state->windows.find(hwnd);
    if (it != state->windows.end() && !d.files.empty()) {
        // SDL does not say where the files fell; the pointer is still there.
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(it->second.window, &wx, &wy);
        Event e;
        e.type = Event::FileDrop;
        e.window = hwnd;
        e.x = Down(gx - wx);
        e.y = Down(gy - wy);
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

// A move reported while a framed window waits for its first placement: when it was the window
// manager putting the frame where the window was asked to be, the move is undone and the
// position becomes the one asked for. Moves of the window while maximized do not count.
void UndoFirstPlacement(HWND hwnd, int& x, int& y) {
    auto it = state->windows.find(hwnd);
    if (it == state->windows.end() || it->second.placing <= 0) return;
    SdlWindow& w = it->second;
    if (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MAXIMIZED) return;
    Uint32 now = SDL_GetTicks();
    if (w.placeUntil == 0) w.placeUntil = now + kPlacementTime;
    if (SDL_TICKS_PASSED(now, w.placeUntil)) {
        w.placing = 0;
        return;
    }
    int dx = x - w.placeAt.x, dy = y - w.placeAt.y;
    if (dx == 0 && dy == 0) return;  // the place asked for, or the echo of an undoing
    // The frame's extents that SDL reports can lag behind the frame the window manager has drawn
    // (seen under openbox: 0 19 for a frame of 1 20), so they are not compared exactly: a move down
    // and to the right by no more than a frame could be is the frame's placement.
    if (dx >= 0 && dy >= 0 && dx <= Up(kLargestFrame) && dy <= Up(kLargestFrame)) {
        --w.placing;
        SDL_SetWindowPosition(w.window, w.placeAt.x, w.placeAt.y);
        x = w.placeAt.x;
        y = w.placeAt.y;
    } else {
        w.placing = 0;
    }
}

void OnWindowEvent(const SDL_WindowEvent& w) {
    HWND hwnd = WindowOf(w.windowID);
    if (!hwnd) return;
    Event e;
    e.window = hwnd;
    switch (w.event) {
        case SDL_WINDOWEVENT_MOVED: {
            int x = w.data1, y = w.data2;
            UndoFirstPlacement(hwnd, x, y);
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
            // Where the backend hands the focus out itself, a gain that arrives for another
            // window is the echo of an earlier hand-over: acting on it would activate that
            // window again, and two such echoes would pass the activation to and fro for ever.
            if (state->desktopKeepsFocus == 0 && hwnd != state->focus) return;
            // SDL lets the mouse capture go whenever the focus moves; the window system may
            // still hold it (a menu's popup took the focus for a moment).
            if (state->captured) SDL_CaptureMouse(SDL_TRUE);
            e.type = Event::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: e.type = Event::FocusLost; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: e.type = Event::Exposed; break;
        default: return;
    }
    Send(e);
}

void OnKey(const SDL_KeyboardEvent& k) {
    Event e;
    e.type = k.type == SDL_KEYDOWN ? Event::KeyDown : Event::KeyUp;
    e.window = WindowOf(k.windowID);
    e.vk = VirtualKey(k.keysym.scancode);
    e.repeat = k.repeat != 0;
    e.modifiers = Modifiers(k.keysym.mod);
    SDL_Keycode sym = k.keysym.sym;
    if (sym >= 0x20 && !(sym & SDLK_SCANCODE_MASK)) {
        int ansi = UnicodeToAnsi(static_cast<char32_t>(sym));
        if (ansi > 0) e.character = ansi;
    }
    if (e.vk) Send(e);
}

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

void OnMouse(const SDL_Event& ev) {
    Event e;
    if (ev.type == SDL_MOUSEMOTION) {
        e.type = Event::MouseMove;
        e.window = WindowOf(ev.motion.windowID);
        e.x = Down(ev.motion.x);
        e.y = Down(ev.motion.y);
    } else if (ev.type == SDL_MOUSEWHEEL) {
        e.type = Event::MouseWheel;
        e.window = WindowOf(ev.wheel.windowID);
        SDL_GetMouseState(&e.x, &e.y);
        e.x = Down(e.x);
        e.y = Down(e.y);
        e.wheel = ev.wheel.y > 0 ? 1 : ev.wheel.y < 0 ? -1 : 0;
        if (!e.wheel) return;
    } else {
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? Event::MouseDown : Event::MouseUp;
        e.window = WindowOf(ev.button.windowID);
        e.x = Down(ev.button.x);
        e.y = Down(ev.button.y);
        e.button = Button(ev.button.button);
        if (!e.button) return;
    }
    if (!e.window || e.type != Event::MouseMove) PlaceByPointer(&e);
    e.modifiers = CurrentModifiers();
    if (e.window) Send(e);
}

void Translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: {
            Event e;
            e.type = Event::SessionEnd;
            Send(e);
            break;
        }
        case SDL_WINDOWEVENT: OnWindowEvent(ev.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(ev.key); break;
        case SDL_TEXTINPUT:
            if (!SwallowsText(static_cast<Uint16>(SDL_GetModState()))) {
                Event e;
                e.type = Event::Text;
                e.window = WindowOf(ev.text.windowID);
                e.text = ev.text.text;
                Send(e);
            }
            break;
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
    }
}

// Hands every pending event over; a run of pointer moves is handed over as its last one.
bool Drain() {
    if (state->displayGone) return false;
    SDL_PumpEvents();
    SDL_Event ev;
    bool any = false;
    while (SDL_PollEvent(&ev)) {
        any = true;
        if (ev.type == SDL_MOUSEMOTION) {
            SDL_Event next;
            if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                next.type == SDL_MOUSEMOTION && next.motion.windowID == ev.motion.windowID)
                continue;
        }
        Translate(ev);
    }
    return any;
}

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

bool CreateWindow(HWND hwnd, const WindowDesc& desc) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.popup) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
    int w = Up((std::max)(1, static_cast<int>(desc.frame.right - desc.frame.left)));
    int h = Up((std::max)(1, static_cast<int>(desc.frame.bottom - desc.frame.top)));
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), Up(desc.frame.left), Up(desc.frame.top), w, h, flags);
    if (!window) {
        std::fprintf(stderr, "twinlook: окно не создаётся (%s)\n", SDL_GetError());
        return false;
    }
    // WM_TRANSIENT_FOR: the desktop keeps an owned window (a dialog, a message box) with its owner.
    auto owner = state->windows.find(desc.owner);
    if (owner != state->windows.end() && !desc.popup) SDL_SetWindowModalFor(window, owner->second.window);
    if (!desc.popup) SdlNameWindowClass(window);
    if (desc.dialog) SdlMarkDialog(window);
    SdlWindow record;
    record.window = window;
    record.popup = desc.popup;
    state->windows[hwnd] = record;
    state->byId[SDL_GetWindowID(window)] = hwnd;
    if (state->displayFd < 0) state->displayFd = SdlDisplayDescriptor(window);
    return true;
}

SDL_Window* Of(HWND hwnd) {
    if (state->displayGone) return nullptr;
    auto it = state->windows.find(hwnd);
    return it != state->windows.end() ? it->second.window : nullptr;
}

void DestroyWindow(HWND hwnd) {
    SDL_Window* w = Of(hwnd);
    if (!w) return;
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
    SDL_Window* w = Of(hwnd);
    if (!w) return;
    int width = Up((std::max)(1, static_cast<int>(frame.right - frame.left)));
    int height = Up((std::max)(1, static_cast<int>(frame.bottom - frame.top)));
    int cw = 0, ch = 0, cx = 0, cy = 0;
    SDL_GetWindowSize(w, &cw, &ch);
    SDL_GetWindowPosition(w, &cx, &cy);
    // A size that rounds to this one (the desktop gave the window a width that is no multiple of
    // the scale) is left as it is.
    if (Down(cw) != Down(width) || Down(ch) != Down(height)) SDL_SetWindowSize(w, width, height);
    if (Down(cx) != frame.left || Down(cy) != frame.top) SDL_SetWindowPosition(w, Up(frame.left), Up(frame.top));
    SdlWindow& record = state->windows[hwnd];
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

// Without a window manager the focus is ours to keep on the active window (sdl_x11.cpp says why).
void KeepFocus() {
    SDL_Window* w = Of(state->focus);
    if (!w) return;
    if (state->desktopKeepsFocus < 0) state->desktopKeepsFocus = SdlDesktopKeepsFocus(w) ? 1 : 0;
    if (state->desktopKeepsFocus == 0) SdlGiveFocus(w);
}

void Focus(HWND hwnd) {
    state->focus = hwnd;
    KeepFocus();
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

void Show(HWND hwnd, ShowMode mode, bool activate) {
    SDL_Window* w = Of(hwnd);
    if (!w) return;
    SdlWindow& record = state->windows[hwnd];
    if (!record.shown && !record.popup && mode == ShowMode::Normal) {
        record.placing = kPlacementUndoings;
        record.placeUntil = 0;
        SDL_GetWindowPosition(w, &record.placeAt.x, &record.placeAt.y);
    }
    // A window manager maximizes a window and keeps the size it was mapped with for its restoring:
    // that must be the restored size, not the maximized one. (Without a window manager nothing
    // would maximize it: it stays at the maximized size it has.)
    if (!record.shown && !record.popup && mode == ShowMode::Maximized && record.restored.w > 0 &&
        SdlDesktopKeepsFocus(w)) {
        const SDL_Rect& r = record.restored;
        SDL_SetWindowSize(w, r.w, r.h);
        SDL_SetWindowPosition(w, r.x, r.y);
        record.placing = kPlacementUndoings;
        record.placeUntil = 0;
        record.placeAt = SDL_Point{r.x, r.y};
    }
    record.shown = record.shown || mode != ShowMode::Hidden;
    ShowSdlWindow(w, mode);
    if (activate && (mode == ShowMode::Normal || mode == ShowMode::Maximized)) SDL_RaiseWindow(w);
    // SDL has just given the focus to the window it showed; one shown without activation (a menu's
    // popup) hands it back.
    if (hwnd != state->focus) KeepFocus();
}

void Raise(HWND hwnd) {
    if (SDL_Window* w = Of(hwnd)) SDL_RaiseWindow(w);
}

// Presents rectangles of the framebuffer with each pixel as a block of scale x scale. A window the
// desktop made a little larger than scale times the framebuffer shows the framebuffer's last
// column and row again in that margin.
void PresentScaled(SDL_Window* w, SDL_Surface* s, const Surface& fb, const std::vector<RECT>& rects) {
    int n = state->scale;
    std::vector<SDL_Rect> out;
    std::vector<uint32_t> block;
    for (const RECT& r : rects) {
        int left = (std::max)(0, r.left) * n, top = (std::max)(0, r.top) * n;
        int right = r.right >= fb.width ? s->w : (std::min)(r.right * n, s->w);
        int bottom = r.bottom >= fb.height ? s->h : (std::min)(r.bottom * n, s->h);
        if (right <= left || bottom <= top || fb.width <= 0 || fb.height <= 0) continue;
        int width = right - left;
        block.resize(static_cast<size_t>(width) * (bottom - top));
        for (int y = top; y < bottom; ++y) {
            const uint32_t* row = fb.Row((std::min)(y / n, fb.height - 1));
            uint32_t* to = block.data() + static_cast<size_t>(y - top) * width;
            for (int x = left; x < right; ++x) to[x - left] = row[(std::min)(x / n, fb.width - 1)];
        }
        SDL_ConvertPixels(width, bottom - top, SDL_PIXELFORMAT_ARGB8888, block.data(), width * 4, s->format->format,
                          static_cast<Uint8*>(s->pixels) + top * s->pitch + left * s->format->BytesPerPixel,
                          s->pitch);
        out.push_back(SDL_Rect{left, top, width, bottom - top});
    }
    if (!out.empty()) SDL_UpdateWindowSurfaceRects(w, out.data(), static_cast<int>(out.size()));
}

void Present(HWND hwnd, const Surface& fb, const std::vector<RECT>& rects) {
    SDL_Window* w = Of(hwnd);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s) return;
    if (state->scale > 1) {
        PresentScaled(w, s, fb, rects);
        return;
    }
    std::vector<SDL_Rect> out;
    for (const RECT& r : rects) {
        int left = (std::max)(0, r.left), top = (std::max)(0, r.top);
        int right = (std::min)({r.right, fb.width, s->w}), bottom = (std::min)({r.bottom, fb.height, s->h});
        if (right <= left || bottom <= top) continue;
        SDL_ConvertPixels(right - left, bottom - top, SDL_PIXELFORMAT_ARGB8888, fb.Row(top) + left,
                          fb.width * 4, s->format->format,
                          static_cast<Uint8*>(s->pixels) + top * s->pitch + left * s->format->BytesPerPixel,
                          s->pitch);
        out.push_back(SDL_Rect{left, top, right - left, bottom - top});
    }
    if (!out.empty()) SDL_UpdateWindowSurfaceRects(w, out.data(), static_cast<int>(out.size()));
}

// Windows' two-mask cursors: a pixel is transparent, black, white or inverts the screen.
bool IsTwoMask(const CursorImage& image) {
    for (uint32_t p : image.pixels)
        if (p != 0 && p != kInvertPixel && p != 0xFF000000u && p != 0xFFFFFFFFu) return false;
    return true;
}

// The cursor drawn scale times larger, as the windows are.
CursorImage ScaledCursor(const CursorImage& image) {
    int n = state->scale;
    CursorImage big;
    big.width = image.width * n;
    big.height = image.height * n;
    big.hotX = image.hotX * n;
    big.hotY = image.hotY * n;
    big.pixels.resize(static_cast<size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels[static_cast<size_t>(y) * big.width + x] = image.pixels[static_cast<size_t>(y / n) * image.width + x / n];
    return big;
}

SDL_Cursor* MakeCursor(const CursorImage& original) {
    CursorImage scaled = state->scale > 1 ? ScaledCursor(original) : CursorImage{};
    const CursorImage& image = state->scale > 1 ? scaled : original;
    if (IsTwoMask(image)) {
        // SDL takes the masks as data = ~(AND ^ XOR) and mask = ~AND, eight pixels a byte.
        int stride = (image.width + 7) / 8;
        std::vector<Uint8> data(static_cast<size_t>(stride) * image.height), mask(data.size());
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
                bool andBit = p == 0 || p == kInvertPixel;
                bool xorBit = p == 0xFFFFFFFFu || p == kInvertPixel;
                Uint8 bit = static_cast<Uint8>(0x80 >> (x % 8));
                size_t at = static_cast<size_t>(y) * stride + x / 8;
                if (!(andBit ^ xorBit)) data[at] |= bit;
                if (!andBit) mask[at] |= bit;
            }
        return SDL_CreateCursor(data.data(), mask.data(), stride * 8, image.height, image.hotX, image.hotY);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            row[x] = p == kInvertPixel ? 0xFF000000u : p;
        }
    }
    SDL_Cursor* c = SDL_CreateColorCursor(s, image.hotX, image.hotY);
    SDL_FreeSurface(s);
    return c;
}

void SetCursor(const CursorImage* image) {
    if (state->displayGone) return;
    if (!image) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor*& cursor = state->cursors[image];
    if (!cursor) cursor = MakeCursor(*image);
    if (!cursor) return;
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

// SDL confines the pointer to a rectangle of one window: the clip goes to the window it lies in.
void ClipCursor(const RECT* clip) {
    if (state->displayGone) return;
    for (auto& [hwnd, w] : state->windows) SDL_SetWindowMouseRect(w.window, nullptr);
    if (!clip) return;
    RECT screen{Up(clip->left), Up(clip->top), Up(clip->right), Up(clip->bottom)};
    for (auto& [hwnd, w] : state->windows) {
        int x, y, width, height;
        SDL_GetWindowPosition(w.window, &x, &y);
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
    SDL_GetGlobalMouseState(&x, &y);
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

// A signal that asked for the end, as the end of the session.
void SendEndSignal() {
    if (!TakeEndSignal()) return;
    Event e;
    e.type = Event::SessionEnd;
    Send(e);
}

// Waits on the display's descriptor and the program's together, and on the wake of an end signal.
void Wait(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable) {
    SendEndSignal();
    if (Drain() || timeoutMs == 0) {
        PollDescriptors(0, fds, readable, EndSignalWakeFd());
        SendEndSignal();
        return;
    }
    std::vector<int> all = fds;
    int display = state->displayFd;
    if (display >= 0) all.push_back(display);
    int timeout = timeoutMs;
    if (display < 0 && (timeout < 0 || timeout > kPollInterval)) timeout = kPollInterval;
    std::vector<int> ready;
    PollDescriptors(timeout, all, &ready, EndSignalWakeFd());
    for (int fd : ready)
        if (fd != display) readable->push_back(fd);
    Drain();
    SendEndSignal();
}

int Scale() { return state ? state->scale : 1; }

}  // namespace

const Backend& Sdl() {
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
    };
    return backend;
}

}  // namespace platform::backend
