// hooks.h: the few calls between parts of the platform that are not Windows API functions. Each is
// implemented by the folder named beside it and called by the others.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

// user/ (controls): registers the global classes "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX",
// "SCROLLBAR" at start-up.
void RegisterControlClasses();

// user/ (dialogs): registers the dialog class at start-up.
void RegisterDialogClass();

// user/ (menus): the menu bar of a top-level window, drawn at the top of its framebuffer above the
// client area. MenuBarHeight is 0 for a window without a menu; it may wrap to more lines when the
// window is narrow, so it takes the window's width.
int MenuBarHeight(HWND hwnd, int width);
void PaintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar);
// Runs a menu loop from a click on the bar (screen coordinates) or from the keyboard (Alt or F10
// alone: ch 0; Alt+letter: the letter in Windows-1251), as DefWindowProc does for WM_NCLBUTTONDOWN
// on HTMENU and WM_SYSCOMMAND with SC_KEYMENU.
void TrackMenuBarMouse(HWND hwnd, POINT screen);
void TrackMenuBarKey(HWND hwnd, UINT ch);

// user/ (window system): tells the desktop that a top-level window is a modal dialog or message
// box of its owner, before it shows, so that the desktop keeps it above the owner too.
void MarkModal(HWND hwnd);

// kernel/: descriptors that the message loop (user/) also waits on, calling back on this thread,
// from inside GetMessage or PeekMessage, when one is readable (DDE uses it). WatchedDescriptors
// holds them by descriptor.
void WatchDescriptor(int fd, std::function<void()> onReadable);
void UnwatchDescriptor(int fd);
std::map<int, std::function<void()>>& WatchedDescriptors();

// kernel/: a task to run once when the process ends, however it ends but by a fatal signal: at
// exit() or the return from main, and when the session ends (user/ calls RunProcessEndTasks before
// it ends the process at once). DDE removes its service sockets so. The same task is kept once.
void AtProcessEnd(void (*task)());
void RunProcessEndTasks();

// shell/: a drop of files onto a top-level window's framebuffer position `at` (framebuffer pixels).
// Finds the window that accepts files and posts WM_DROPFILES to it.
void DeliverFileDrop(HWND topLevel, POINT at, const std::vector<std::string>& files);

}  // namespace platform
