// start.cpp: the start of a program (PlatformMain), the end of the desktop session, the idle
// hooks (the start-up snapshot of TWINLOOK_SNAPSHOT and the tests' callback), and the test hooks
// of testing.h.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/codepage.h"
#include "platform/testing.h"
#include "platform/user/input.h"

namespace platform::user {
namespace {

struct StartState {
    bool started = false;
    bool testing = false;
    bool snapshotDone = false;
    std::string snapshotPath;
    std::function<void()> onIdle;
    DWORD clockOffset = 0;
    bool quitTaken = false;
    int quitCode = 0;
    long presentedArea = 0;
};

StartState& St() {
    static StartState state;
    return state;
}

HWND FrontWindow() {
    for (HWND top : TopLevels()) {
        Window* w = Find(top);
        if ((w->style & WS_VISIBLE) && w->top->state != ShowState::Minimized) return top;
    }
    return 0;
}

// The picture a script asked for: the front window as it stands once the program has settled,
// then closed as its user would close it.
void TakeSnapshot() {
    HWND front = FrontWindow();
    if (!front) return;
    St().snapshotDone = true;
    Window* w = Find(front);
    if (!GdiWritePng(w->top->surface, nullptr, St().snapshotPath.c_str()))
        std::fprintf(stderr, "twinlook: cannot write the snapshot %s\n", St().snapshotPath.c_str());
    PostMessage(front, WM_CLOSE, 0, 0);
}

// A command line as Windows hands it to WinMain: the arguments after the program's name,
// separated by blanks; one that holds a blank is put in double quotes so it stays one.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!line.empty()) line += ' ';
        if (arg.find_first_of(" \t") != std::string::npos) line += '"' + arg + '"';
        else line += arg;
    }
    return line;
}

}  // namespace

void RunIdleHooks() {
    if (!St().snapshotDone && !St().snapshotPath.empty()) TakeSnapshot();
    if (St().onIdle) {
        std::function<void()> callback = St().onIdle;  // it may replace itself
        callback();
    }
}

void AddPresentedArea(long area) { St().presentedArea += area; }

bool InTestMode() { return St().testing; }

// The desktop session ends: every top-level window is asked and told, as Windows does, and then
// the program ends without running further messages, as a Windows task at the end of a session.
void EndSession() {
    static bool ending = false;
    if (ending) return;
    ending = true;
    std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
        if (IsWindow(top)) SendMessage(top, WM_QUERYENDSESSION, 0, 0);
    for (HWND top : tops)
        if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, TRUE, 0);
    std::fflush(nullptr);
    _exit(0);
}

bool StartPlatform(const char* forcedBackend) {
    if (!backend::Start(OnBackendEvent, forcedBackend)) return false;
    const char* snapshot = std::getenv("TWINLOOK_SNAPSHOT");
    St().snapshotPath = snapshot ? snapshot : "";
    St().started = true;
    RegisterScrollBarClass();
    RegisterControlClasses();
    RegisterDialogClass();
    return true;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

int PlatformMain(int argc, char** argv, const ResourceSet* resources, WINMAINPROC winMain) {
    PlatformSetArgs(argc, argv);
    PlatformSetResources(resources);
    if (!StartPlatform(nullptr)) return 1;
    std::string line = CommandLine(argc, argv);
    int result = winMain(PROGRAM_INSTANCE, 0, line.data(), SW_SHOWNORMAL);
    platform::backend::Stop();
    return result;
}

// ---- Test hooks ------------------------------------------------------------------------------

namespace {

// More messages than any test needs before its queue runs dry: past it, something repeats
// forever (a window that never validates, an idle callback that always adds input).
constexpr long kRunLimit = 200000;

DWORD EventTime() { return Now() + St().clockOffset; }

platform::backend::Event MouseEvent(HWND top, POINT frame, platform::backend::Event::Type type, int button,
                                    UINT keys) {
    platform::backend::Event e;
    e.type = type;
    e.window = top;
    e.x = frame.x;
    e.y = frame.y;
    e.button = button;
    e.modifiers = keys & (MK_SHIFT | MK_CONTROL | TEST_ALT);
    e.time = EventTime();
    return e;
}

// Client coordinates of `hwnd` as a framebuffer position of its top-level window.
bool ToFrame(HWND hwnd, int x, int y, HWND* top, POINT* frame) {
    Window* w = Find(hwnd);
    if (!w) return false;
    *top = TopLevelOf(hwnd);
    RECT client = ClientInFrame(*w);
    *frame = POINT{client.left + x, client.top + y};
    return true;
}

bool ScreenToFrame(int x, int y, HWND* top, POINT* frame) {
    for (HWND t : TopLevels()) {
        Window* w = Find(t);
        if (!(w->style & WS_VISIBLE) || w->top->state == ShowState::Minimized) continue;
        POINT o = FrameOrigin(*w);
        RECT fb{o.x, o.y, o.x + w->top->surface.width, o.y + w->top->surface.height};
        if (PtInRect(&fb, POINT{x, y})) {
            *top = t;
            *frame = POINT{x - o.x, y - o.y};
            return true;
        }
    }
    return false;
}

void Mouse(HWND hwnd, int x, int y, platform::backend::Event::Type type, int button, UINT keys) {
    HWND top;
    POINT frame;
    if (ToFrame(hwnd, x, y, &top, &frame)) OnBackendEvent(MouseEvent(top, frame, type, button, keys));
}

void MouseScreen(int x, int y, platform::backend::Event::Type type, int button, UINT keys) {
    HWND top;
    POINT frame;
    if (ScreenToFrame(x, y, &top, &frame)) OnBackendEvent(MouseEvent(top, frame, type, button, keys));
}

void Key(int vk, UINT modifiers, bool down) {
    platform::backend::Event e;
    e.type = down ? platform::backend::Event::KeyDown : platform::backend::Event::KeyUp;
    e.vk = vk;
    e.modifiers = modifiers & (MK_SHIFT | MK_CONTROL | TEST_ALT);
    e.time = EventTime();
    OnBackendEvent(e);
}

void DesktopEvent(HWND top, platform::backend::Event::Type type, int x = 0, int y = 0) {
    platform::backend::Event e;
    e.type = type;
    e.window = top;
    e.x = x;
    e.y = y;
    e.time = EventTime();
    OnBackendEvent(e);
}

bool DispatchOne(MSG& msg) {
    if (msg.message == WM_QUIT) {
        St().quitTaken = true;
        St().quitCode = static_cast<int>(msg.wParam);
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

}  // namespace

void TestPlatformInit(const ResourceSet* resources) {
    PlatformSetResources(resources);
    if (!St().started) {
        StartPlatform("headless");
        St().testing = true;
        return;
    }
    St().onIdle = nullptr;
    std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
        if (IsWindow(top)) DestroyWindow(top);
    DestroyCaret();
    ClipCursor(nullptr);
    ClearQueue();
    ResetFocusState();
    ResetCursorState();
    ForgetProgramClasses();
    St().clockOffset = 0;
    St().quitTaken = false;
    St().presentedArea = 0;
}

bool TestRunUntilIdle() {
    MSG msg;
    for (long n = 0; n < kRunLimit; ++n) {
        if (!PeekOnce(&msg, 0, 0, 0, true)) return true;
        DispatchOne(msg);
    }
    return false;
}

void TestRunFor(DWORD ms) {
    DWORD end = Now() + ms;
    MSG msg;
    while (static_cast<int32_t>(Now() - end) < 0) {
        if (PeekOnce(&msg, 0, 0, 0, true)) DispatchOne(msg);
        else usleep(1000);
    }
}

bool TestTakeQuit(int* exitCode) {
    if (!St().quitTaken) return false;
    St().quitTaken = false;
    if (exitCode) *exitCode = St().quitCode;
    return true;
}

void TestOnIdle(std::function<void()> callback) { St().onIdle = std::move(callback); }
void TestAdvanceClock(DWORD ms) { St().clockOffset += ms; }

void TestMouseMove(HWND hwnd, int x, int y, UINT keys) {
    Mouse(hwnd, x, y, platform::backend::Event::MouseMove, 0, keys);
}
void TestMouseDown(HWND hwnd, int x, int y, int button, UINT keys) {
    Mouse(hwnd, x, y, platform::backend::Event::MouseDown, button, keys);
}
void TestMouseUp(HWND hwnd, int x, int y, int button, UINT keys) {
    Mouse(hwnd, x, y, platform::backend::Event::MouseUp, button, keys);
}
void TestClick(HWND hwnd, int x, int y, int button, UINT keys) {
    TestMouseMove(hwnd, x, y, keys);
    TestMouseDown(hwnd, x, y, button, keys);
    TestMouseUp(hwnd, x, y, button, keys);
}
void TestDoubleClick(HWND hwnd, int x, int y, UINT keys) {
    TestClick(hwnd, x, y, TEST_LEFT, keys);
    TestClick(hwnd, x, y, TEST_LEFT, keys);
}
void TestDrag(HWND hwnd, int x0, int y0, int x1, int y1, int steps, UINT keys) {
    TestMouseMove(hwnd, x0, y0, keys);
    TestMouseDown(hwnd, x0, y0, TEST_LEFT, keys);
    steps = steps > 0 ? steps : 1;
    for (int i = 1; i <= steps; ++i)
        TestMouseMove(hwnd, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, keys | MK_LBUTTON);
    TestMouseUp(hwnd, x1, y1, TEST_LEFT, keys);
}
void TestMouseWheel(HWND hwnd, int x, int y, int clicks) {
    HWND top;
    POINT frame;
    if (!ToFrame(hwnd, x, y, &top, &frame)) return;
    platform::backend::Event e = MouseEvent(top, frame, platform::backend::Event::MouseWheel, 0, 0);
    e.wheel = clicks;
    OnBackendEvent(e);
}
void TestMouseMoveScreen(int x, int y, UINT keys) {
    MouseScreen(x, y, platform::backend::Event::MouseMove, 0, keys);
}
void TestMouseDownScreen(int x, int y, int button, UINT keys) {
    MouseScreen(x, y, platform::backend::Event::MouseDown, button, keys);
}
void TestMouseUpScreen(int x, int y, int button, UINT keys) {
    MouseScreen(x, y, platform::backend::Event::MouseUp, button, keys);
}

void TestKeyDown(int vk, UINT modifiers) { Key(vk, modifiers, true); }
void TestKeyUp(int vk, UINT modifiers) { Key(vk, modifiers, false); }

void TestKey(int vk, UINT modifiers) {
    struct Modifier {
        UINT flag;
        int vk;
    };
    static constexpr Modifier kModifiers[] = {{MK_SHIFT, VK_SHIFT}, {MK_CONTROL, VK_CONTROL}, {TEST_ALT, VK_MENU}};
    UINT held = 0;
    for (const Modifier& m : kModifiers)
        if (modifiers & m.flag) {
            held |= m.flag;
            Key(m.vk, held, true);
        }
    Key(vk, held, true);
    Key(vk, held, false);
    for (const Modifier& m : kModifiers)
        if (modifiers & m.flag) {
            Key(m.vk, held, false);
            held &= ~m.flag;
        }
}

void TestTypeUtf8(const char* text) {
    platform::backend::Event e;
    e.type = platform::backend::Event::Text;
    e.text = text ? text : "";
    e.time = EventTime();
    OnBackendEvent(e);
}

void TestTypeAnsi(const char* text) {
    std::string utf8;
    for (const char* p = text; p && *p; ++p) platform::AppendUtf8(utf8, platform::AnsiToUnicode(static_cast<unsigned char>(*p)));
    TestTypeUtf8(utf8.c_str());
}

void TestDesktopClose(HWND top) { DesktopEvent(top, platform::backend::Event::CloseRequested); }
void TestDesktopResize(HWND top, int width, int height) {
    DesktopEvent(top, platform::backend::Event::Resized, width, height);
}
void TestDesktopMove(HWND top, int x, int y) { DesktopEvent(top, platform::backend::Event::Moved, x, y); }
void TestDesktopFocus(HWND top, bool gained) {
    DesktopEvent(top, gained ? platform::backend::Event::FocusGained : platform::backend::Event::FocusLost);
    AfterBackendEvents();
}
void TestDesktopDrop(HWND top, int x, int y, const char* const* files, int count) {
    platform::backend::Event e;
    e.type = platform::backend::Event::FileDrop;
    e.window = top;
    e.x = x;
    e.y = y;
    for (int i = 0; i < count; ++i) e.files.emplace_back(files[i]);
    OnBackendEvent(e);
}

const platform::Surface* TestFramebuffer(HWND hwnd) {
    Window* top = Find(TopLevelOf(hwnd));
    return top ? &top->top->surface : nullptr;
}

uint32_t TestClientPixel(HWND hwnd, int x, int y) {
    Window* w = Find(hwnd);
    const platform::Surface* s = TestFramebuffer(hwnd);
    if (!w || !s) return 0;
    RECT client = ClientInFrame(*w);
    POINT p{client.left + x, client.top + y};
    if (!PtInRect(&client, p) || p.x < 0 || p.y < 0 || p.x >= s->width || p.y >= s->height) return 0;
    return s->Row(p.y)[p.x];
}

bool TestWriteWindowPng(HWND hwnd, const char* path) {
    Window* w = Find(hwnd);
    const platform::Surface* s = TestFramebuffer(hwnd);
    if (!w || !s) return false;
    if (w->top) return platform::GdiWritePng(*s, nullptr, path);
    RECT part = VisibleWindowInFrame(*w);
    return platform::GdiWritePng(*s, &part, path);
}

int TestPresentedArea() {
    long area = St().presentedArea;
    St().presentedArea = 0;
    return static_cast<int>(area);
}

HCURSOR TestCurrentCursor() { return CurrentCursor(); }
