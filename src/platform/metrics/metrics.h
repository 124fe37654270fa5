// metrics.h: the system metrics and colours, with the values of Windows 3.1 (the screen size is the
// backend's). They sit below GDI and the window system, which both draw with them.
#pragma once

#include "platform/wintypes.h"
#include "platform/winconst.h"

int WINAPI GetSystemMetrics(int index);
COLORREF WINAPI GetSysColor(int index);
int WINAPI GetDoubleClickTime(void);
