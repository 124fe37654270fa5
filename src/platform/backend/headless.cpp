// headless.cpp: the in-memory backend. Framebuffers stay in the window system's memory; this
// backend only keeps where each window is and how it is shown, on a virtual screen of 1024 x 768
// pixels (TWINLOOK_SCREEN=WxH for another), and takes its pictures at the scale of TWINLOOK_SCALE
// or GDK_SCALE. It never touches SDL. Input comes from the tests (platform/testing/testing.h),
// which hand events straight to the window system; the only event of its own is the end of the
// session when the process is asked to end by a signal.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/backend/backend.h"

namespace platform::backend {
namespace {

// The screen of a machine without a display: the VGA-class size Windows 3.1 programs were
// designed for, with room for a main window and its dialogs.
constexpr SIZE kDefaultScreen{1024, 768};

struct HeadlessWindow {
    WindowDesc desc;
    ShowMode mode = ShowMode::Hidden;
    bool shown = false;
};

struct State {
    EventSink sink = nullptr;
    SIZE screen = kDefaultScreen;
    std::map<HWND, HeadlessWindow> windows;
    int scale = 1;  // the factor its pictures are taken at
    std::vector<unsigned long> desktopActivations;
    bool framed = false;  // the desktop a test plays draws frames of its own, of frameExtents
    RECT frameExtents{};
    bool popupsWithinOwner = false;  // the desktop a test plays cannot place popups of their own
    std::vector<Event> pending;  // what the desktop did, for the next Wait
    std::string clipboard;  // the clipboard of this screen, which tests read and set; "" is empty
};

State state;

SIZE ScreenFromEnvironment() {
    const char* value = std::getenv("TWINLOOK_SCREEN");
    int w = 0, h = 0;
    if (value && std::sscanf(value, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) return SIZE{w, h};
    return kDefaultScreen;
}

bool Init(EventSink sink) {
    state = State{};
    state.sink = sink;
    state.screen = ScreenFromEnvironment();
    state.scale = ChooseScale(std::getenv("TWINLOOK_SCALE"), std::getenv("GDK_SCALE"), 0);
    CatchEndSignals();
    return true;
}

void Shutdown() {
    ReleaseEndSignals();
    state = State{};
}

SIZE ScreenSize() { return state.screen; }

}  // namespace

void HeadlessScreenFromEnvironment() { state.screen = ScreenFromEnvironment(); }

namespace {

bool CreateWindow(HWND hwnd, const WindowDesc& desc) {
    state.windows[hwnd].desc = desc;
    return true;
}
void DestroyWindow(HWND hwnd) { state.windows.erase(hwnd); }
void SetTitle(HWND hwnd, const std::string& title) { state.windows[hwnd].desc.title = title; }
void SetIcon(HWND, const Surface&) {}
void SetFrame(HWND hwnd, RECT frame) { state.windows[hwnd].desc.frame = frame; }
void SetMinimumSize(HWND, int, int) {}
void SetModal(HWND) {}
void SetRestoredFrame(HWND, RECT) {}
bool FrameExtents(HWND hwnd, RECT* extents) {
    auto it = state.windows.find(hwnd);
    if (!state.framed || it == state.windows.end() || it->second.desc.popup) return false;
    *extents = state.frameExtents;
    return true;
}
// A desktop that frames its windows puts a window first shown where its frame's outer corner
// stands at the window system's window corner, as the sdl backend has a window manager do.
void Show(HWND hwnd, ShowMode mode, bool) {
    HeadlessWindow& w = state.windows[hwnd];
    w.mode = mode;
    if (w.shown || mode == ShowMode::Hidden) return;
    w.shown = true;
    if (!state.framed || w.desc.popup) return;
    Event moved;
    moved.type = Event::Moved;
    moved.window = hwnd;
    moved.x = w.desc.frame.left - w.desc.inset.x + state.frameExtents.left;
    moved.y = w.desc.frame.top - w.desc.inset.y + state.frameExtents.top;
    if (moved.x != w.desc.frame.left || moved.y != w.desc.frame.top) state.pending.push_back(moved);
}
void Raise(HWND) {}
void Focus(HWND) {}
void Present(HWND, const Surface&, const std::vector<RECT>&) {}
void SetCursor(const CursorImage*) {}
void ClipCursor(const RECT*) {}
bool CursorPos(POINT*) { return false; }
void WarpCursor(POINT) {}
void CaptureMouse(bool) {}
int Scale() { return state.scale; }
bool ActivateDesktopWindow(unsigned long id) {
    state.desktopActivations.push_back(id);
    return false;
}

bool GetClipboard(std::string* utf8) {
    *utf8 = state.clipboard;
    return !utf8->empty();
}

void SetClipboard(const std::string& utf8) { state.clipboard = utf8; }

bool PopupArea(HWND hwnd, RECT* area) {
    auto it = state.windows.find(hwnd);
    if (!state.popupsWithinOwner || it == state.windows.end()) return false;
    *area = it->second.desc.frame;
    return true;
}

void Wait(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable) {
    std::vector<Event> pending;
    pending.swap(state.pending);
    for (const Event& event : pending) {
        if (!state.windows.count(event.window)) continue;
        if (event.type == Event::Moved) {
            RECT& frame = state.windows[event.window].desc.frame;
            frame = RECT{event.x, event.y, event.x + frame.right - frame.left, event.y + frame.bottom - frame.top};
        }
        state.sink(event);
    }
    if (!pending.empty()) timeoutMs = 0;
    bool ending = TakeEndSignal();
    if (!ending) PollDescriptors(timeoutMs, fds, readable, EndSignalWakeFd());
    if (ending || TakeEndSignal()) {
        Event event;
        event.type = Event::SessionEnd;
        state.sink(event);
    }
}

}  // namespace

const Backend& Headless() {
    static const Backend backend{
        .name = "headless",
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
        .activateDesktopWindow = ActivateDesktopWindow,
        .getClipboard = GetClipboard,
        .setClipboard = SetClipboard,
        .popupArea = PopupArea,
    };
    return backend;
}

const std::vector<unsigned long>& HeadlessDesktopActivations() { return state.desktopActivations; }

void HeadlessDesktopFrame(const RECT* extents) {
    state.framed = extents != nullptr;
    state.frameExtents = extents ? *extents : RECT{};
}

void HeadlessPopupsWithinOwner(bool within) { state.popupsWithinOwner = within; }

}  // namespace platform::backend
