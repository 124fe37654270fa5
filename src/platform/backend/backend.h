// backend.h: what the window system asks of a display. A backend is one record of functions,
// chosen by name at start-up: "sdl" shows real windows through SDL2, "headless" keeps every
// framebuffer in memory and takes its input from the tests. Both serve the same window system;
// only presenting and input differ. Start reading here, then headless.cpp (the simpler peer) and
// sdl.cpp (sdl_internal.h lists the files of the sdl backend, one for each concern; they are a
// module of their own, module.h).
//
// A backend window is the framebuffer of one top-level window: the backend places it on the
// screen (positions are the screen coordinates of the framebuffer's top-left pixel), shows it and
// presents changed rectangles of it. Positions and sizes are in the window system's pixels; a
// backend that shows them larger (scale) maps them to the display's and back. What happens on the display comes back as Events, which the
// backend hands to the window system's EventSink from inside Wait.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/internal/surface.h"
#include "platform/wintypes.h"

namespace platform::backend {

struct Event {
    enum Type {
        MouseMove,    // x, y: framebuffer position in `window`
        MouseDown,    // button 1 left, 2 right, 3 middle
        MouseUp,
        MouseWheel,   // wheel: notches, + away from the user, - towards; sideways: + right, - left
        KeyDown,      // vk, repeat
        KeyUp,
        Text,         // text: UTF-8 typed characters
        Moved,        // x, y: new screen position of the framebuffer
        Resized,      // x, y: new framebuffer width and height
        Minimized,
        Maximized,
        Restored,
        CloseRequested,
        FocusGained,
        FocusLost,
        Exposed,      // the desktop lost the pixels: present the whole framebuffer again
        SessionEnd,   // the desktop session ends (or the process was asked to terminate)
        FileDrop,     // files; x, y: framebuffer position of the drop
    };
    Type type = MouseMove;
    HWND window = 0;
    int x = 0, y = 0;
    int button = 0;
    int wheel = 0;
    int sideways = 0;
    int vk = 0;
    int character = 0;  // key events: the Windows-1251 character the key types, 0 if none
    // Key events: the character the same key types in the other installed layout (Latin where the
    // active one is Cyrillic, Cyrillic where it is Latin), 0 if none is known.
    int otherCharacter = 0;
    bool repeat = false;
    // KeyUp: a release that is not the user's to this program (the desktop had taken the keyboard
    // for a shortcut of its own, as Alt+Tab): it ends no Alt or F10 pressed alone.
    bool taken = false;
    UINT modifiers = 0;  // MK_SHIFT, MK_CONTROL, and kAltModifier
    std::string text;
    std::vector<std::string> files;
    DWORD time = 0;  // milliseconds, the clock of GetTickCount
};

// The Alt key in Event::modifiers (it has no MK_ flag).
inline constexpr UINT kAltModifier = 0x0100;

// How a top-level window appears: its kind decides the desktop's treatment of it.
struct WindowDesc {
    RECT frame{};      // screen position and size of the framebuffer
    // The frame the window system reckons around the framebuffer, at its left and top: the window
    // rectangle's corner lies this far up and left of the framebuffer's. Where the desktop draws a
    // frame of its own, a window first shown has that frame's outer corner there.
    POINT inset{};
    bool popup = false;  // borderless (menus, combo lists): no desktop frame, kept above `owner`
    bool resizable = false;
    bool dialog = false;  // a framed popup of an owner (dialogs, message boxes, the about box)
    HWND owner = 0;
    std::string title;  // UTF-8
};

enum class ShowMode { Hidden, Normal, Minimized, Maximized };

// A cursor image: pixels 0xAARRGGBB, alpha 0 transparent; kInvertPixel inverts the screen.
struct CursorImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> pixels;
};
inline constexpr uint32_t kInvertPixel = 0x01000000u;

using EventSink = void (*)(const Event& event);

struct Backend {
    const char* name;
    // Returns false, with a message on stderr, when the display cannot be used.
    bool (*init)(EventSink sink);
    void (*shutdown)();
    SIZE (*screenSize)();
    bool (*createWindow)(HWND hwnd, const WindowDesc& desc);
    void (*destroyWindow)(HWND hwnd);
    void (*setTitle)(HWND hwnd, const std::string& utf8);
    // The picture the desktop shows for the window (its class icon), 0xAARRGGBB pixels.
    void (*setIcon)(HWND hwnd, const Surface& icon);
    void (*setFrame)(HWND hwnd, RECT frame);
    void (*setMinimumSize)(HWND hwnd, int width, int height);
    // The window is a modal dialog or message box: the desktop keeps it above its owner.
    void (*setModal)(HWND hwnd);
    // Where the framebuffer of a maximized window goes when the desktop restores it.
    void (*setRestoredFrame)(HWND hwnd, RECT frame);
    // The frame the desktop draws around the framebuffer: its thickness at each side. False when
    // it draws none, or does not tell.
    bool (*frameExtents)(HWND hwnd, RECT* extents);
    void (*show)(HWND hwnd, ShowMode mode, bool activate);
    void (*raise)(HWND hwnd);
    // The window system's active window changed: the keys belong to `hwnd` now.
    void (*focus)(HWND hwnd);
    void (*present)(HWND hwnd, const Surface& surface, const std::vector<RECT>& rects);
    void (*setCursor)(const CursorImage* image);
    void (*clipCursor)(const RECT* screen);
    bool (*cursorPos)(POINT* screen);  // false when the backend does not know it
    void (*warpCursor)(POINT screen);
    void (*captureMouse)(bool on);
    // Hands pending events to the sink. Waits up to `timeoutMs` (-1: without limit) for an event
    // or for one of `fds` to become readable when there is none; returns the readable ones.
    void (*wait)(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable);
    // How many display pixels, across and down, show one pixel of the window system (ChooseScale).
    int (*scale)();
    // Brings back a window of another program on the desktop, named by the desktop's own id (an
    // X11 window id): shown again when minimised, then activated through the window manager.
    // False when the desktop has no such window.
    bool (*activateDesktopWindow)(unsigned long id);
    // The desktop's clipboard (its CLIPBOARD selection), in UTF-8: false when it holds no text.
    bool (*getClipboard)(std::string* utf8);
    void (*setClipboard)(const std::string& utf8);
    // Where a popup of the top-level window `hwnd` can show (screen pixels): a desktop that cannot
    // place windows of their own draws popups within the framebuffer of the window they belong to.
    // False, or no function, when a popup can show anywhere on the screen.
    bool (*popupArea)(HWND hwnd, RECT* area);
};

// The backend in use (null before PlatformStartBackend).
const Backend* Current();
// Picks the backend: TWINLOOK_BACKEND names one ("sdl", "headless"); without it, sdl when a
// display is there. Returns false, with one line on stderr, when there is no display and no
// backend was named, or when the chosen backend cannot start.
bool Start(EventSink sink, const char* forced = nullptr);
// The scale factor for a high-density screen, 1 to 4: TWINLOOK_SCALE when given, else GDK_SCALE,
// else from the desktop's font resolution (144 dpi or more: 2, 240 or more: 3; 0 when unknown),
// else 1. A variable that is set but is no whole number from 1 to 4 is passed over with one line
// on stderr.
int ChooseScale(const char* twinlookScale, const char* gdkScale, int dpi);

// The one line on stderr that says there is no display (`why`, in Russian, as the terminal
// messages of the program are) and how to get a picture of the program without one.
void SayNoDisplay(const char* why);
void Stop();

const Backend& Headless();
// The ids the headless backend was asked to activate (activateDesktopWindow), oldest first; it
// has no desktop, so each request is only recorded (and answered false). Emptied at its start.
const std::vector<unsigned long>& HeadlessDesktopActivations();
// The headless desktop draws frames of these extents around its framed windows from now on, as a
// window manager does (null: none, as at its start).
void HeadlessDesktopFrame(const RECT* extents);
// The headless desktop shows each popup within the framebuffer of the window it belongs to from now
// on, as a desktop that cannot place windows does (false: anywhere, as at its start).
void HeadlessPopupsWithinOwner(bool within);
// The sdl backend's record, inside its module (module.h); the platform reaches it through the
// module's entry point when the sdl backend starts.
const Backend& Sdl();
// The headless screen takes its size from TWINLOOK_SCREEN again, as at its start: a test brings
// the platform back to its start without stopping it.
void HeadlessScreenFromEnvironment();

// A dropped file's name as the desktop gave it: a path, or a file:// address (with an empty host
// or "localhost") whose %-escapes are decoded. Empty when it names no local file.
std::string DropName(const char* text);

// The signals that ask the program to end (SIGINT, SIGHUP, SIGTERM, SIGQUIT), for both backends:
// CatchEndSignals makes each of them wake the wait (EndSignalWakeFd becomes readable) and
// TakeEndSignal true once, which the backend reports as Event::SessionEnd; a second signal ends
// the program at once. ReleaseEndSignals gives them their default action back.
void CatchEndSignals();
void ReleaseEndSignals();
int EndSignalWakeFd();
bool TakeEndSignal();

// Waits on descriptors with poll(2), also returning when a signal wakes the loop; shared by both
// backends.
void PollDescriptors(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable,
                     int wakeFd);

}  // namespace platform::backend
