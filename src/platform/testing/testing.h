// testing.h: hooks for the platform's tests and the program's. A test starts the platform
// without WinMain (TestPlatformInit: headless backend, the given resources, the standard classes
// registered), makes its windows, injects input as the desktop would deliver it, runs the message
// loop until nothing is left to do, and looks at the pixels or writes them as PNG. These hooks,
// with those of msgbox.h and commdlg.h, make the library platform_testing, which only tests link.
//
// Input goes through the same queue as real input: it is taken after posted messages and bound
// to a window (capture, window under the pointer, focus) when the loop reaches it. Mouse
// positions are client coordinates of the window given (or screen coordinates for the *Screen
// forms); they may lie outside it, as when dragging. Keys are virtual keys; modifiers are MK_SHIFT,
// MK_CONTROL and TEST_ALT. Typed characters come only from TestType* (as from the desktop's text
// input); TranslateMessage adds Enter, Backspace, Tab, Esc, Ctrl+letter and Alt+letter itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/internal/surface.h"
#include "platform/platform.h"

#define TEST_LEFT 1
#define TEST_RIGHT 2
#define TEST_MIDDLE 3
#define TEST_ALT 0x0100

// Starts the platform for a test (the first call), or brings it back to a fresh state (later
// calls): every window destroyed, the queue, timers, input, focus, capture, cursor clip and idle
// callback cleared, the classes the test registered forgotten, and `resources` made the program's.
void TestPlatformInit(const ResourceSet* resources = nullptr);
// Destroys every window still open, so that a test leaves nothing behind at exit.
void TestDestroyAllWindows();

// Dispatches messages (with TranslateMessage) until the queue is empty. Returns false when it
// gave up because the queue never ran dry (a window that never validates its update region).
bool TestRunUntilIdle();
// Runs the loop for about `ms` milliseconds of real time, waiting for timers meanwhile.
void TestRunFor(DWORD ms);
// True (once) when a WM_QUIT was taken by TestRunUntilIdle or TestRunFor; gives its exit code.
bool TestTakeQuit(int* exitCode = nullptr);
// Called each time a GetMessage or WaitMessage loop finds the queue empty and would wait (the
// loops of DialogBox, MessageBox, menus, scroll bar tracking), so a test can drive a modal loop.
// TestRunUntilIdle and TestRunFor never call it: they do not wait. Null clears it.
void TestOnIdle(std::function<void()> callback);

// Moves the clock of injected events forward (double clicks are timed by event times).
void TestAdvanceClock(DWORD ms);

void TestMouseMove(HWND hwnd, int x, int y, UINT keys = 0);
void TestMouseDown(HWND hwnd, int x, int y, int button = TEST_LEFT, UINT keys = 0);
void TestMouseUp(HWND hwnd, int x, int y, int button = TEST_LEFT, UINT keys = 0);
// Down and up at one point (a move there first).
void TestClick(HWND hwnd, int x, int y, int button = TEST_LEFT, UINT keys = 0);
// Two clicks at the same time and point.
void TestDoubleClick(HWND hwnd, int x, int y, UINT keys = 0);
// A press, moves in `steps` equal steps, and the release at (x1, y1).
void TestDrag(HWND hwnd, int x0, int y0, int x1, int y1, int steps = 4, UINT keys = 0);
// Notches of the wheel (+ away from the user), or of a sideways wheel (+ to the right).
void TestMouseWheel(HWND hwnd, int x, int y, int clicks, UINT keys = 0, bool sideways = false);
// Screen coordinates: the event goes to the front top-level window there.
void TestMouseMoveScreen(int x, int y, UINT keys = 0);
void TestMouseDownScreen(int x, int y, int button = TEST_LEFT, UINT keys = 0);
void TestMouseUpScreen(int x, int y, int button = TEST_LEFT, UINT keys = 0);

void TestKeyDown(int vk, UINT modifiers = 0);
void TestKeyUp(int vk, UINT modifiers = 0);
// Presses and releases `vk` with the modifier keys pressed around it, as a user does.
void TestKey(int vk, UINT modifiers = 0);
void TestTypeUtf8(const char* text);
void TestTypeAnsi(const char* text);
// The characters (Windows-1251) key `vk` types from now on: in the active keyboard layout and in
// the other installed one, as two layouts such as Latin and Cyrillic give them. Without it a key
// types no character of its own (Alt+letter then stands for the key's Latin letter).
void TestKeyCharacters(int vk, int typed, int other);

// The headless screen's clipboard, which stands for the desktop's: its text in UTF-8 ("" when
// empty), and text put there as another program would. TestPlatformInit empties it.
std::string TestClipboardText();
void TestSetClipboardText(const char* utf8);

// What the desktop does to a top-level window: its close button, a resize of the framebuffer
// (the client area with the menu bar), a move of the framebuffer to a screen position, the
// keyboard focus coming or going, the end of the session (which ends the process).
void TestDesktopClose(HWND top);
void TestDesktopResize(HWND top, int width, int height);
void TestDesktopMove(HWND top, int x, int y);
// heldKeys (MK_SHIFT, MK_CONTROL, TEST_ALT) are keys still down as the focus moves, which a
// desktop reports as presses right after the gain or loss, in the same batch of events.
void TestDesktopFocus(HWND top, bool gained, UINT heldKeys = 0);
// The desktop minimized (SW_SHOWMINIMIZED), maximized (SW_SHOWMAXIMIZED) or restored (SW_RESTORE)
// the window, as its title bar buttons do.
void TestDesktopShowState(HWND top, int showCommand);
// Files dropped at framebuffer position (x, y) of a top-level window.
void TestDesktopDrop(HWND top, int x, int y, const char* const* files, int count);
// The windows of other programs the platform was asked to bring back (PlatformActivateDesktopWindow),
// by their desktop ids, oldest first, since the platform started.
std::vector<unsigned long> TestDesktopActivations();
// The desktop draws a frame of its own of these extents (the frame's thickness at each side)
// around each framed window, as a window manager does; null: none, as after TestPlatformInit.
void TestDesktopFrame(const RECT* extents);
// The desktop draws each popup within the framebuffer of the window it belongs to, as one that
// cannot place windows of their own does (Wayland); false: anywhere, as after TestPlatformInit.
void TestDesktopPopupsWithinOwner(bool within);

// Pixels. The framebuffer of a window's top-level window (null for a bad handle); a pixel of a
// window's client area as 0xAARRGGBB (0 outside it); a window written as PNG: a top-level window's
// whole framebuffer, a child window's window rectangle.
const platform::Surface* TestFramebuffer(HWND hwnd);
uint32_t TestClientPixel(HWND hwnd, int x, int y);
bool TestWriteWindowPng(HWND hwnd, const char* path);
// The framebuffer rectangles presented to the backend since the last call (all windows).
int TestPresentedArea();

// The cursor the window system set last, and the standard cursor loaded for comparison.
HCURSOR TestCurrentCursor();
