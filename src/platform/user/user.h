// user.h: the USER services of the platform: window classes and windows, the message queue,
// painting, focus, capture and cursor, scroll bars, the standard controls, dialogs, menus,
// accelerators and the message box. Implemented in src/platform/user/.
#pragma once

#include "platform/metrics/metrics.h"
#include "platform/wintypes.h"
#include "platform/winconst.h"

// Window classes and windows.
ATOM WINAPI RegisterClass(const WNDCLASS FAR* wndClass);
BOOL WINAPI UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS FAR* wndClass);
int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int size);
HWND WINAPI CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void FAR* param);
HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                           int y, int width, int height, HWND parent, HMENU menuOrId,
                           HINSTANCE instance, void FAR* param);
BOOL WINAPI DestroyWindow(HWND hwnd);
LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG WINAPI GetWindowLong(HWND hwnd, int index);
LONG WINAPI SetWindowLong(HWND hwnd, int index, LONG value);
// GWL_WNDPROC and DWL_DLGPROC carry pointers, which do not fit a LONG on this machine: these two
// forms take and give the whole pointer-sized value and serve every index.
LPARAM WINAPI GetWindowLongPtr(HWND hwnd, int index);
LPARAM WINAPI SetWindowLongPtr(HWND hwnd, int index, LPARAM value);
WORD WINAPI GetWindowWord(HWND hwnd, int index);
WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value);
WORD WINAPI GetClassWord(HWND hwnd, int index);
WORD WINAPI SetClassWord(HWND hwnd, int index, WORD value);
LONG WINAPI GetClassLong(HWND hwnd, int index);
BOOL WINAPI SetProp(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE WINAPI GetProp(HWND hwnd, LPCSTR name);
HANDLE WINAPI RemoveProp(HWND hwnd, LPCSTR name);

// Relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
HWND WINAPI GetParent(HWND hwnd);
HWND WINAPI SetParent(HWND child, HWND newParent);
HWND WINAPI GetWindow(HWND hwnd, UINT relation);
HWND WINAPI GetDesktopWindow(void);
BOOL WINAPI IsChild(HWND parent, HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd);
BOOL WINAPI IsWindowEnabled(HWND hwnd);
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);
BOOL WINAPI IsIconic(HWND hwnd);
BOOL WINAPI IsZoomed(HWND hwnd);
int WINAPI GetDlgCtrlID(HWND hwnd);
HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName);
HWND WINAPI WindowFromPoint(POINT point);
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

// Geometry and state.
BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL WINAPI ShowWindow(HWND hwnd, int command);
BOOL WINAPI BringWindowToTop(HWND hwnd);
// PlatformActivateDesktopWindow: brings back a window of another program, named by the desktop's
// own id for it (an X11 window id, as xdotool or xprop print it): restored when it is minimised,
// then activated and raised through the window manager. FALSE when the desktop has no such window
// (or, headless, no desktop).
BOOL WINAPI PlatformActivateDesktopWindow(DWORD id);
// PlatformPopupArea: where a popup that belongs to hwnd's top-level window can show, in screen
// coordinates: the whole screen, except on a desktop that cannot place windows of their own
// (Wayland), where popups are drawn within that window's framebuffer (its menu bar and client
// area). A popup that reaches past the area is moved into it by the desktop.
void WINAPI PlatformPopupArea(HWND hwnd, RECT FAR* area);
HWND WINAPI SetActiveWindow(HWND hwnd);
HWND WINAPI GetActiveWindow(void);
void WINAPI GetClientRect(HWND hwnd, RECT FAR* rect);
void WINAPI GetWindowRect(HWND hwnd, RECT FAR* rect);
void WINAPI ClientToScreen(HWND hwnd, POINT FAR* point);
void WINAPI ScreenToClient(HWND hwnd, POINT FAR* point);
BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT FAR* placement);
BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT FAR* placement);
void WINAPI SetWindowText(HWND hwnd, LPCSTR text);
int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int size);
int WINAPI GetWindowTextLength(HWND hwnd);

// Messages.
UINT WINAPI RegisterWindowMessage(LPCSTR name);
BOOL WINAPI PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
BOOL WINAPI GetMessage(MSG FAR* msg, HWND hwnd, UINT first, UINT last);
BOOL WINAPI PeekMessage(MSG FAR* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL WINAPI TranslateMessage(const MSG FAR* msg);
// A typed character that Windows-1251 lacks (ü, 中, an emoji) comes as its UTF-8 sequence, one
// WM_CHAR for each byte, each with this bit set in lParam. An edit control keeps the character in
// its text that way (text output reads each valid UTF-8 sequence as one character); keyboard
// interfaces that match letters (mnemonics, type-ahead, accelerators) pass such bytes over.
#define CHAR_UTF8_BYTE 0x02000000L
LRESULT WINAPI DispatchMessage(const MSG FAR* msg);
void WINAPI WaitMessage(void);
DWORD WINAPI GetMessagePos(void);
LONG WINAPI GetMessageTime(void);
BOOL WINAPI InSendMessage(void);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
BOOL WINAPI KillTimer(HWND hwnd, UINT id);

// Painting.
void WINAPI InvalidateRect(HWND hwnd, const RECT FAR* rect, BOOL erase);
void WINAPI ValidateRect(HWND hwnd, const RECT FAR* rect);
void WINAPI UpdateWindow(HWND hwnd);
BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* rect, BOOL erase);
HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* paint);
void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* paint);
HDC WINAPI GetDC(HWND hwnd);  // hwnd 0: the whole screen
HDC WINAPI GetWindowDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC dc);
void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT FAR* scroll, const RECT FAR* clip);

// Input, focus, capture, cursor.
int WINAPI GetKeyState(int virtualKey);
int WINAPI GetAsyncKeyState(int virtualKey);
HWND WINAPI SetFocus(HWND hwnd);
HWND WINAPI GetFocus(void);
HWND WINAPI SetCapture(HWND hwnd);
void WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);
void WINAPI ClipCursor(const RECT FAR* rect);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name);
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL WINAPI DestroyIcon(HICON icon);
BOOL WINAPI DestroyCursor(HCURSOR cursor);
void WINAPI GetCursorPos(POINT FAR* point);
void WINAPI SetCursorPos(int x, int y);
int WINAPI ShowCursor(BOOL show);
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);
void WINAPI MessageBeep(UINT type);
BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void WINAPI DestroyCaret(void);
void WINAPI ShowCaret(HWND hwnd);
void WINAPI HideCaret(HWND hwnd);
void WINAPI SetCaretPos(int x, int y);

// The clipboard: the desktop's, holding text (CF_TEXT) only (clipboard.cpp).
#define CF_TEXT 1
BOOL WINAPI OpenClipboard(HWND hwnd);
BOOL WINAPI CloseClipboard(void);
BOOL WINAPI EmptyClipboard(void);
HANDLE WINAPI SetClipboardData(UINT format, HANDLE data);
HANDLE WINAPI GetClipboardData(UINT format);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);

// System metrics and colours: GetSystemMetrics, GetSysColor, GetDoubleClickTime (metrics.h).

// Window scroll bars (WS_HSCROLL, WS_VSCROLL) and scroll bar controls (SB_CTL).
int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int WINAPI GetScrollPos(HWND hwnd, int bar);
void WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
void WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
void WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL WINAPI EnableScrollBar(HWND hwnd, int bar, UINT arrows);

// Dialogs.
int WINAPI DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init);
HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init);
void WINAPI EndDialog(HWND dialog, int result);
LRESULT WINAPI DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI IsDialogMessage(HWND dialog, MSG FAR* msg);
HWND WINAPI GetDlgItem(HWND dialog, int id);
LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text);
int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL FAR* translated, BOOL isSigned);
void WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
void WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
void WINAPI MapDialogRect(HWND dialog, RECT FAR* rect);
DWORD WINAPI GetDialogBaseUnits(void);

// Menus and accelerators.
HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL WINAPI DestroyMenu(HMENU menu);
HMENU WINAPI GetMenu(HWND hwnd);
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu);
void WINAPI DrawMenuBar(HWND hwnd);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert);
int WINAPI GetMenuItemCount(HMENU menu);
UINT WINAPI GetMenuItemID(HMENU menu, int position);
UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags);
int WINAPI GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags);
BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT flags);
BOOL WINAPI CheckMenuItem(HMENU menu, UINT id, UINT flags);
BOOL WINAPI ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idNew, LPCSTR text);
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT FAR* rect);
HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name);
int WINAPI TranslateAccelerator(HWND hwnd, HACCEL accel, MSG FAR* msg);

// The message box.
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
