// sdl_internal.h: what the files of the sdl backend share and nothing outside them sees: the
// record of each SDL window, the backend's state, the scale's conversions, and the functions one
// file of the backend offers the others. Each file owns one concern:
//   sdl.cpp          start and end of the backend, the screen, and the backend's record
//   sdl_events.cpp   SDL's events turned into Events: window events, drops; the wait
//   sdl_keys.cpp     keys and typed text
//   sdl_mouse.cpp    pointer motion, buttons and wheel; capture, clip, position and warp
//   sdl_windows.cpp  creating, placing, showing and focusing windows
//   sdl_present.cpp  putting framebuffer rectangles on the screen
//   sdl_overlays.cpp popups drawn into their host where windows cannot be placed (Wayland)
//   sdl_cursor.cpp   cursor images
//   sdl_clipboard.cpp the desktop's clipboard
//   sdl_x11.cpp      what only X11 can do (the one file that sees X11 headers)
//   sdl_wayland.cpp  the Wayland connection (the one file that sees Wayland headers)
//
// On SDL's wayland driver a client is never told where its windows are and cannot place one:
// top-level windows go where the compositor puts them, the backend keeps the frames the window
// system gave as their positions of record, and popups are overlays drawn into their host
// (overlay.h). Windows there have no surface of their own and are drawn through a renderer.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/overlay.h"

namespace platform::backend {

// sdl_x11.cpp; each does nothing (or answers as for a desktop with a window manager) when the
// window is not on X11.
int SdlDisplayDescriptor(SDL_Window* window);
bool SdlDesktopKeepsFocus(SDL_Window* window);
void SdlGiveFocus(SDL_Window* window);
bool SdlRaiseWithoutFocus(SDL_Window* window);
void SdlNameWindowClass(SDL_Window* window);
void SdlMarkModal(SDL_Window* window);
void SdlMarkDialog(SDL_Window* window);
int SdlXftDpi();
bool SdlActivateDesktopWindow(unsigned long id);
void SdlOnDisplayLost(void (*handler)());
// The keyboard map: the display's events are watched for key presses (SDL_SYSWMEVENT), and for
// the press seen last, once, the character its key types in each group (installed layout) of
// the keyboard, 0 where it types none, with the group that was active. Returns the number of
// groups the key has, 0 when no press is known.
inline constexpr int kKeyGroups = 4;  // XKB's number of groups
void SdlWatchKeyboardMap();
void SdlNoteSystemEvent(const SDL_SysWMmsg* msg);
int SdlKeyGroups(char32_t characters[kKeyGroups], int* active);
// Whether the desktop took the keyboard from the window that had it (a grab of its own, as for
// Alt+Tab) since a key was last pressed in a window of ours: the keys held then were pressed
// with another that never came to us, and their releases are not ours.
bool SdlKeyboardTaken();

// sdl_wayland.cpp
std::string SdlWhyNoCompositor();  // "" when there is a compositor's socket to try
int SdlWaylandDescriptor(SDL_Window* window);  // -1 when the window is not on Wayland
bool SdlWaylandFailed();
void SdlWaylandCommit(SDL_Window* const* windows, int count);

namespace sdl {

struct SdlWindow {
    SDL_Window* window = nullptr;  // null for an overlay
    bool popup = false;
    bool shown = false;  // mapped at least once
    RECT frame{};  // the framebuffer's place as the window system last gave it (program pixels)
    HWND owner = 0;
    bool ownerAfterShow = false;  // SDL links a window to its owner only while it is shown
    // Drawn through a renderer: a texture of the framebuffer's size, and the backend's own copy of
    // the framebuffer (a host's pixels under its overlays).
    SDL_Renderer* renderer = nullptr;
    SDL_Point rendererSize{};  // the window's size when its renderer was made
    SDL_Texture* texture = nullptr;
    bool redrawn = false;  // the texture changed since the window was last shown
    Surface pixels;
    // An overlay: a popup drawn into the top-level window `host`, when `visible`, above the host's
    // overlays of lower `order`. Its pixels are its framebuffer's copy.
    HWND host = 0;
    bool visible = false;
    unsigned order = 0;
    // A window manager places a new window's frame where the window itself was asked to be, which
    // puts the window lower and to the right by the frame. That move is corrected: the frame's
    // outer corner goes where the window system reckons its window's corner (placeAt less inset),
    // so a window reopened where it was left stands where it stood; for a window first shown
    // maximized, when the desktop restores it. A window manager still busy with the window may
    // answer a correction with the frame's placement again, and the frame's extents it tells may
    // arrive late, so for a short time after the first move each such move is corrected (a few
    // times at most); the echo of a correction is passed over, and a move elsewhere ends them.
    int placing = 0;       // corrections left
    Uint32 placeUntil = 0; // end of the correcting time, 0 until the first move while not maximized
    SDL_Point placeAt{};   // the framebuffer's position asked for
    SDL_Point inset{};     // WindowDesc::inset, in display pixels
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
    HWND desktopFocus = 0;  // the window the desktop said last it gave the keys to, 0 after it took them
    bool captured = false;  // the window system holds the mouse capture
    int desktopKeepsFocus = -1;  // a window manager decides the focus: 1, none: 0, not known yet: -1
    int scale = 1;  // display pixels to a pixel of the window system
    bool displayGone = false;  // the connection broke: SDL must not be called again
    bool wayland = false;  // SDL's wayland driver (see the top of this file)
    unsigned overlayOrder = 0;  // the order of the overlay shown or raised last
    HWND pointerWindow = 0;  // on Wayland, the window the last pointer event came from
    std::vector<Event> pendingMoves;  // overlays moved within their hosts, not yet reported
    // The modifier keys as of the last key event handed over. SDL's own state is that after every
    // event read from the display so far, which runs ahead of the event being handed over when
    // several wait in the queue (a busy program): a turn of the wheel with Shift held would
    // arrive without Shift when the release waited behind it.
    Uint16 keyModifiers = 0;
};

// Null while the backend is not running (sdl.cpp).
extern State* state;

// Window system pixels to display pixels and back (rounding down, also for negative positions).
inline int Up(int v) { return v * state->scale; }
inline int Down(int v) { return v >= 0 ? v / state->scale : -((-v + state->scale - 1) / state->scale); }

// sdl.cpp
void OnDisplayLost();

// sdl_events.cpp
void Send(Event e);
bool Drain();
void Wait(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable);

// sdl_keys.cpp
void OnKey(const SDL_KeyboardEvent& k);
void OnText(const SDL_TextInputEvent& t);
UINT CurrentModifiers();
bool KeyHeld();  // some key is down (SDL repeats it)

// sdl_mouse.cpp
void OnMouse(const SDL_Event& ev);
// The pointer in display pixels of the screen; false when it is over no window of ours and the
// display does not tell where it is.
bool GlobalPointer(int* x, int* y);
void ClipCursor(const RECT* clip);
bool CursorPos(POINT* screen);
void WarpCursor(POINT screen);
void CaptureMouse(bool on);

// sdl_windows.cpp
SDL_Window* Of(HWND hwnd);  // null for a window that is not (or no longer) there
HWND WindowOf(Uint32 id);   // the window of an SDL window id, 0 if none
SDL_Point OriginOf(const SdlWindow& w);  // the window's top-left on the screen, display pixels
void CorrectFirstPlacement(HWND hwnd, int& x, int& y);
bool CreateWindow(HWND hwnd, const WindowDesc& desc);
void DestroyWindow(HWND hwnd);
void SetTitle(HWND hwnd, const std::string& title);
void SetIcon(HWND hwnd, const Surface& icon);
void SetFrame(HWND hwnd, RECT frame);
void SetRestoredFrame(HWND hwnd, RECT frame);
bool FrameExtents(HWND hwnd, RECT* extents);
void SetMinimumSize(HWND hwnd, int width, int height);
void SetModal(HWND hwnd);
void Focus(HWND hwnd);
void Show(HWND hwnd, ShowMode mode, bool activate);
void Raise(HWND hwnd);

// sdl_present.cpp
void Present(HWND hwnd, const Surface& fb, const std::vector<RECT>& rects);
// A renderer for a window SDL gives no surface, made when it is shown; false, with SDL's error,
// when none can be made.
bool MakeRenderer(SdlWindow& w);
void FreeRenderer(SdlWindow& w);
// Composes the rectangles `rects` of a textured window (its pixels with its overlays over them)
// into its texture; ShowRedrawn shows each window whose texture changed.
void Redraw(HWND hwnd, SdlWindow& w, const std::vector<RECT>& rects);
void ShowRedrawn();

// sdl_overlays.cpp
bool CreateOverlay(HWND hwnd, const WindowDesc& desc);
void DestroyOverlay(HWND hwnd);
void PlaceOverlay(HWND hwnd, SdlWindow& overlay, RECT frame);
void ShowOverlay(SdlWindow& overlay, bool visible);
void RaiseOverlay(SdlWindow& overlay);
void PresentOverlay(SdlWindow& overlay, const Surface& fb, const std::vector<RECT>& rects);
// Tells the window system where overlays were moved to lie within their hosts.
void SendOverlayMoves();
// The visible overlays of `host`, lowest first, each with its window.
std::vector<std::pair<HWND, Overlay>> OverlaysOf(HWND host);
// A pointer event for a host over one of its overlays goes to the overlay, in its coordinates.
void RouteToOverlay(Event* e);
// Where the overlays of the top-level window `hwnd` go: its own framebuffer. False where popups
// are windows of their own.
bool PopupArea(HWND hwnd, RECT* area);

// sdl_cursor.cpp
void SetCursor(const CursorImage* image);

// sdl_clipboard.cpp
bool GetClipboard(std::string* utf8);
void SetClipboard(const std::string& utf8);

}  // namespace sdl
}  // namespace platform::backend
