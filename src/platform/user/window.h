// window.h: the records of the window system and what its files share. The window system owns
// classes and windows, the message queue, painting, focus, capture, cursor, caret, timers, scroll
// bars, the system colours' brushes, and the start of a program (PlatformMain). The dialogs, menus,
// message box and standard controls in the subfolders are built on the public API of user.h.
//
// Start reading here (Window and WindowClass), then windows.cpp (CreateWindow, DestroyWindow),
// queue.cpp (the message queue and the order in which messages come), input.cpp (backend events
// become mouse and keyboard messages), paint.cpp (update rectangles, WM_PAINT, device contexts,
// presenting), geometry.cpp (sizes, positions, show states), activate.cpp (activation, focus,
// capture), defwnd.cpp (DefWindowProc), nonclient.cpp (borders, menu bar and hit testing),
// scrollbar.cpp, cursor.cpp, caret.cpp, sysbrush.cpp and start.cpp (PlatformMain, the end of the
// session, the start-up snapshot). The tests' hooks are in ../testing/.
//
// Coordinates. A top-level window is a backend window whose framebuffer holds the menu bar and the
// client area (and any scroll bars or border we draw ourselves); its window rectangle is in screen
// coordinates and includes the frame and caption that the desktop draws around the framebuffer,
// with the sizes Windows 3.1 gives them, so that a program that sizes a window from the system
// metrics gets the client area it asked for. A child window's rectangle is in its parent's client
// coordinates and the child paints into its part of the top-level framebuffer.
#pragma once

// The standard headers of the window system's files come before any platform header, whose
// Windows macros (min, max) would spoil them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/internal/handles.h"
#include "platform/internal/surface.h"
#include "platform/user/user.h"

namespace platform::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    std::string menuName;  // empty when the menu is given by number
    WNDCLASS info{};       // lpszClassName and lpszMenuName point into this record
    std::vector<uint8_t> extra;
};

struct ScrollBarInfo {
    int minPos = 0;
    int maxPos = 0;
    int pos = 0;
    UINT disabled = 0;  // ESB_DISABLE_x bits
};

enum class ShowState { Normal, Minimized, Maximized };

// What only a top-level window has: its framebuffer and what of it must still be presented.
struct TopLevel {
    Surface surface;
    std::vector<RECT> unpresented;  // framebuffer rectangles drawn since the last present
    int menuHeight = 0;
    ShowState state = ShowState::Normal;
    RECT normalRect{};  // the window rectangle when neither minimized nor maximized
    POINT minTrack{0, 0};
    bool backendCreated = false;
    bool shownOnce = false;  // shown at least once (its first show keeps it on the screen)
    // The frame the desktop draws around the framebuffer, as it told it last while the window
    // was neither minimized nor maximized (DesktopPlace).
    RECT desktopFrame{};
    bool desktopFrameKnown = false;
};

struct Window {
    HWND hwnd = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HWND parent = 0;  // child windows
    HWND owner = 0;   // top-level windows
    HINSTANCE instance = 0;
    WORD id = 0;     // child windows: the identifier given in place of a menu
    HMENU menu = 0;  // top-level windows
    std::vector<HWND> children;  // z-order, the topmost first
    RECT rect{};                 // see "Coordinates" above
    std::vector<uint8_t> extra;
    std::vector<std::pair<std::string, HANDLE>> props;

    RECT update{};  // client coordinates; empty when nothing is to be painted
    bool erase = false;
    bool ncDirty = true;
    bool redraw = true;  // WM_SETREDRAW
    bool destroying = false;
    ScrollBarInfo hscroll, vscroll;
    std::unique_ptr<TopLevel> top;
};

HandleTable<Window>& Windows();
inline Window* Find(HWND hwnd) { return Windows().Get(hwnd); }

// Top-level windows in z-order, the front first.
std::vector<HWND>& TopLevels();

bool IsChildStyle(DWORD style);
HWND TopLevelOf(HWND hwnd);

// ---- Classes and windows (classes.cpp, windows.cpp) --------------------------------------

WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
// The class brush as a handle (a class may give a system colour plus one instead).
HBRUSH ClassBrush(const WindowClass& c);
HWND CreateWindowOf(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
void StoreWindowText(HWND hwnd, LPCSTR text);

// ---- Geometry (geometry.cpp, nonclient.cpp) ----------------------------------------------

// The parts of a window, relative to its window rectangle's top-left corner.
struct Layout {
    RECT client{};
    RECT menu{};     // top-level windows with a menu bar
    RECT vscroll{};  // empty when the window has no vertical scroll bar
    RECT hscroll{};
    RECT corner{};   // between two scroll bars
    int border = 0;  // the frame we draw ourselves (child windows and caption-less popups)
};
Layout LayoutOf(const Window& w);

// True for a top-level window that the desktop frames and captions (overlapped windows, dialogs,
// message boxes); false for child windows and for popups without a caption (menus, combo lists),
// which the desktop shows as they are.
bool HasDesktopFrame(const Window& w);
// Widths of the frame around the framebuffer that the desktop draws for a top-level window (0
// for child windows and caption-less popups).
RECT DesktopInsets(const Window& w);
// How far right and down of a framed top-level window's rectangle the desktop's own frame has its
// outer corner: where the desktop's frame is thinner than the one the window system reckons, the
// window stands there, and its placement (GetWindowPlacement, SetWindowPlacement) says so. 0, 0
// when the desktop draws or tells no frame.
POINT DesktopPlaceOffset(HWND hwnd);
// Notes the frame the desktop tells now, while the window is in its normal state.
void NoteDesktopFrame(HWND hwnd);
// Where the window rectangle of `w` lies in its top-level framebuffer.
RECT WindowInFrame(const Window& w);
RECT ClientInFrame(const Window& w);
// The part of the framebuffer where `w` may draw its client area: its client rectangle cut to
// every ancestor's client rectangle.
RECT VisibleClientInFrame(const Window& w);
RECT VisibleWindowInFrame(const Window& w);
// The screen position of the framebuffer's origin.
POINT FrameOrigin(const Window& top);
int Width(const RECT& r);
int Height(const RECT& r);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
bool Empty(const RECT& r);
RECT Offset(RECT r, int dx, int dy);

// Visible for painting and input: the window and its ancestors have WS_VISIBLE, redraw is on,
// and the top-level window is not minimized.
bool IsDrawable(const Window& w);

// Sets a window's rectangle (parent coordinates or screen), resizing the framebuffer of a
// top-level window, and sends WM_SIZE and WM_MOVE when they changed.
void PlaceWindow(HWND hwnd, RECT rect, bool repaint, bool tellBackend);
// Recomputes the menu bar height and client area after a window's frame changed (menu bar,
// scroll bars, border), repaints it, and sends WM_SIZE when the client area is not what it was
// (`oldClient`, window coordinates; null: as it is now).
void FrameChanged(HWND hwnd, const RECT* oldClient = nullptr);
// Asks the menus part how high the menu bar is; true when that changed.
bool UpdateMenuHeight(HWND hwnd);
// Puts a top-level window in front of the others, with the windows it owns above it.
void RaiseTopLevel(HWND hwnd);
// A change of show state made by the desktop (the user minimized, maximized or restored).
void DesktopChangedState(HWND hwnd, ShowState state);
void SendSizeAndMove(HWND hwnd);
// Queries WM_GETMINMAXINFO with the defaults filled in.
MINMAXINFO QueryMinMax(HWND hwnd);
void UpdateMinTrack(HWND hwnd);

// ---- Painting (paint.cpp, nonclient.cpp) -------------------------------------------------

void InvalidateClient(HWND hwnd, const RECT* rect, bool erase);
// Marks a framebuffer rectangle of a top-level window as drawn, so the next present shows it.
void MarkDrawn(HWND top, const RECT& frameRect);
// Invalidates every window whose area touches `frameRect` of top-level `top`, as after a window
// there went away or moved.
void InvalidateFrameArea(HWND top, const RECT& frameRect);
// The first window that has something to paint, in painting order (0 when none). Non-client
// parts that need it are drawn on the way.
HWND FindWindowToPaint(HWND filter);
void PresentAll();
void PaintNonClient(HWND hwnd);
void DrawNonClient(HWND hwnd);
// Windows that an earlier paint of `hwnd` at `frameRect` may have covered: its children and the
// windows above it.
void InvalidateCovering(HWND hwnd, const RECT& frameRect);
// Only the windows above `hwnd` (siblings above it and above its ancestors).
void InvalidateAbove(HWND hwnd, const RECT& frameRect);
void PresentWhole(HWND top);
// A DC on the whole window rectangle (non-client parts included).
HDC WindowAreaDC(HWND hwnd);
int HitTest(HWND hwnd, POINT screen);

// ---- Queue, input, focus (queue.cpp, input.cpp, activate.cpp) ---------------------------

DWORD Now();
// Runs the registered idle callbacks (the test hook) and the start-up snapshot.
void RunIdleHooks();
void ForgetWindowInQueue(HWND hwnd);
void KillWindowTimers(HWND hwnd);
// Internal timers of the window system (caret blinking, scroll bar auto-repeat): `callback` runs
// from the message loop when due, until the returned id is stopped.
using TimerCallback = void (*)(void* data);
UINT StartSystemTimer(UINT elapse, TimerCallback callback, void* data);
void StopSystemTimer(UINT id);

void ActivateWindow(HWND hwnd, int how);
void DeactivateApp();
void ActivateNextAfter(HWND leaving);
void WindowGoingAway(HWND hwnd);
void SetKeyDown(int vk, bool down);
void NoteKeyHeld(int vk);
POINT LastCursorPos();
void SetLastCursorPos(POINT screen);
bool AltAloneReleased(int vk);
void ForgetAloneKey();  // the Alt or F10 held was pressed with a key the desktop took

// ---- Cursor, caret (cursor.cpp, caret.cpp) -----------------------------------------------

HCURSOR CurrentCursor();
// Keeps a pointer position inside the ClipCursor rectangle.
POINT ClampToClip(POINT screen);
void CaretBeforePaint(HWND hwnd);
void CaretAfterPaint(HWND hwnd);
void CaretWindowGone(HWND hwnd);

// ---- Scroll bars (scrollbar.cpp) ---------------------------------------------------------

// The rectangle of a window scroll bar, relative to the window rectangle (empty when hidden).
RECT ScrollBarInWindow(const Window& w, int bar);
void DrawScrollBar(HDC dc, const RECT& rect, const ScrollBarInfo& info, bool vertical,
                   bool enabled, int pressedPart);
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen);
void RegisterScrollBarClass();

// ---- Start-up, session end and tests (start.cpp and the files named) ----------------------

bool StartPlatform(const char* forcedBackend);
bool PlatformStarted();
void EndSession();
// Takes one message without waiting (queue.cpp); when there is none, presents what changed.
bool PeekOnce(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);

// Where a test stands in for the desktop (start.cpp holds them). Only the test-support library
// (platform/testing/) sets them; in the program they stay empty and cost nothing.
struct SeamPoints {
    // A loop that would wait with nothing that could ever arrive aborts instead of hanging.
    bool waitsMustEnd = false;
    // A GetMessage or WaitMessage loop found its queue empty and would wait.
    std::function<void()> onIdle;
    // Framebuffer area (pixels) presented to the backend.
    std::function<void(long area)> onPresent;
};
SeamPoints& Seams();
// A fresh start for the next test: queue.cpp, activate.cpp, cursor.cpp, classes.cpp.
void ClearQueue();
void ResetFocusState();
void ResetCursorState();
void ForgetProgramClasses();

// System colours as brushes, made once, and as framebuffer pixels (sysbrush.cpp).
HBRUSH SysBrush(int index);
uint32_t SysPixel(int index);

}  // namespace platform::user
