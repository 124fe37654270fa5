// testing.cpp: the hooks of testing.h. Injected input takes the way of the backend's events
// (OnBackendEvent), so it is queued and bound to windows as real input is; the loops run the
// same queue as GetMessage does, without waiting.
#include <unistd.h>

#include <map>
#include <string>

#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/kernel/codepage.h"
#include "platform/testing/testing.h"
#include "platform/user/input.h"

namespace {

struct KeyCharacters {
    int typed = 0;
    int other = 0;
};

struct TestState {
    DWORD clockOffset = 0;
    std::map<int, KeyCharacters> layouts;  // TestKeyCharacters
    bool quitTaken = false;
    int quitCode = 0;
    long presentedArea = 0;
};

TestState& Hooks() {
    static TestState state;
    return state;
}

}  // namespace

using namespace platform;
using namespace platform::user;

namespace {

// More messages than any test needs before its queue runs dry: past it, something repeats
// forever (a window that never validates its update region).
constexpr long kRunLimit = 200000;

DWORD EventTime() { return Now() + Hooks().clockOffset; }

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
    auto known = Hooks().layouts.find(vk);
    if (known != Hooks().layouts.end()) {
        e.character = known->second.typed;
        e.otherCharacter = known->second.other;
    }
    OnBackendEvent(e);
}

struct Modifier {
    UINT flag;
    int vk;
};
constexpr Modifier kModifiers[] = {{MK_SHIFT, VK_SHIFT}, {MK_CONTROL, VK_CONTROL}, {TEST_ALT, VK_MENU}};

// Presses the modifier keys of `modifiers` in the table's order; returns them as held.
UINT PressModifiers(UINT modifiers) {
    UINT held = 0;
    for (const Modifier& m : kModifiers)
        if (modifiers & m.flag) {
            held |= m.flag;
            Key(m.vk, held, true);
        }
    return held;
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
        Hooks().quitTaken = true;
        Hooks().quitCode = static_cast<int>(msg.wParam);
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

}  // namespace

void TestPlatformInit(const ResourceSet* resources) {
    PlatformSetResources(resources);
    if (!PlatformStarted()) {
        StartPlatform("headless");
        Seams().waitsMustEnd = true;
        Seams().onPresent = [](long area) { Hooks().presentedArea += area; };
        return;
    }
    Seams().onIdle = nullptr;
    TestDestroyAllWindows();
    backend::HeadlessScreenFromEnvironment();
    backend::HeadlessDesktopFrame(nullptr);
    backend::HeadlessPopupsWithinOwner(false);
    DestroyCaret();
    ClipCursor(nullptr);
    ClearQueue();
    ResetFocusState();
    ResetCursorState();
    ForgetProgramClasses();
    Hooks().clockOffset = 0;
    Hooks().layouts.clear();
    if (const platform::backend::Backend* b = platform::backend::Current()) b->setClipboard("");
    Hooks().quitTaken = false;
    Hooks().presentedArea = 0;
}

void TestDestroyAllWindows() {
    std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
        if (IsWindow(top)) DestroyWindow(top);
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
        if (PeekOnce(&msg, 0, 0, 0, true))
            DispatchOne(msg);
        else
            usleep(1000);
    }
}

bool TestTakeQuit(int* exitCode) {
    if (!Hooks().quitTaken) return false;
    Hooks().quitTaken = false;
    if (exitCode) *exitCode = Hooks().quitCode;
    return true;
}

void TestOnIdle(std::function<void()> callback) { Seams().onIdle = std::move(callback); }
void TestAdvanceClock(DWORD ms) { Hooks().clockOffset += ms; }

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
void TestMouseWheel(HWND hwnd, int x, int y, int clicks, UINT keys, bool sideways) {
    HWND top;
    POINT frame;
    if (!ToFrame(hwnd, x, y, &top, &frame)) return;
    platform::backend::Event e = MouseEvent(top, frame, platform::backend::Event::MouseWheel, 0, keys);
    (sideways ? e.sideways : e.wheel) = clicks;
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
    UINT held = PressModifiers(modifiers);
    Key(vk, held, true);
    Key(vk, held, false);
    for (const Modifier& m : kModifiers)
        if (modifiers & m.flag) {
            Key(m.vk, held, false);
            held &= ~m.flag;
        }
}

void TestKeyCharacters(int vk, int typed, int other) { Hooks().layouts[vk] = KeyCharacters{typed, other}; }

std::string TestClipboardText() {
    std::string utf8;
    const platform::backend::Backend* b = platform::backend::Current();
    return b && b->getClipboard(&utf8) ? utf8 : std::string();
}

void TestSetClipboardText(const char* utf8) {
    if (const platform::backend::Backend* b = platform::backend::Current()) b->setClipboard(utf8 ? utf8 : "");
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
    for (const char* p = text; p && *p; ++p)
        platform::AppendUtf8(utf8, platform::AnsiToUnicode(static_cast<unsigned char>(*p)));
    TestTypeUtf8(utf8.c_str());
}

void TestDesktopClose(HWND top) { DesktopEvent(top, platform::backend::Event::CloseRequested); }
void TestDesktopResize(HWND top, int width, int height) {
    DesktopEvent(top, platform::backend::Event::Resized, width, height);
}
void TestDesktopMove(HWND top, int x, int y) { DesktopEvent(top, platform::backend::Event::Moved, x, y); }
void TestDesktopFocus(HWND top, bool gained, UINT heldKeys) {
    DesktopEvent(top, gained ? platform::backend::Event::FocusGained : platform::backend::Event::FocusLost);
    PressModifiers(heldKeys);
    AfterBackendEvents();
}
void TestDesktopShowState(HWND top, int showCommand) {
    using platform::backend::Event;
    Event::Type type = showCommand == SW_SHOWMINIMIZED   ? Event::Minimized
                       : showCommand == SW_SHOWMAXIMIZED ? Event::Maximized
                                                         : Event::Restored;
    DesktopEvent(top, type);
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

std::vector<unsigned long> TestDesktopActivations() { return platform::backend::HeadlessDesktopActivations(); }

void TestDesktopFrame(const RECT* extents) { platform::backend::HeadlessDesktopFrame(extents); }
void TestDesktopPopupsWithinOwner(bool within) { platform::backend::HeadlessPopupsWithinOwner(within); }

int TestPresentedArea() {
    long area = Hooks().presentedArea;
    Hooks().presentedArea = 0;
    return static_cast<int>(area);
}

HCURSOR TestCurrentCursor() { return CurrentCursor(); }
