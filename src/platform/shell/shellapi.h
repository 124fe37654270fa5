// shellapi.h: dropping files from the desktop's file manager onto a window (SHELL.DLL's drag and
// drop in Windows 3.1). A window that called DragAcceptFiles gets WM_DROPFILES with an HDROP in
// wParam; the drop is read with DragQueryFile and DragQueryPoint and released with DragFinish.
// Implemented in src/platform/shell/drop.cpp, which also receives the drops from the backends.
#pragma once

#include "platform/wintypes.h"
#include "platform/winconst.h"

// Sets or clears the window's WS_EX_ACCEPTFILES style.
void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF: the number of files dropped. Otherwise copies the name of file `index` (bytes as
// the desktop gave them) with a zero into buffer, at most size bytes in all, and gives its length
// without the zero; a null buffer gives the length only. 0 for an index out of range.
UINT WINAPI DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in client coordinates of the window that got WM_DROPFILES; TRUE when it lies in
// the client area.
BOOL WINAPI DragQueryPoint(HDROP drop, POINT FAR* point);
void WINAPI DragFinish(HDROP drop);
