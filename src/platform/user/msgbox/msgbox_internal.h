// msgbox_internal.h: the message box's own drawing, shared by its files.
#pragma once

#include "platform/platform.h"

namespace platform {

// The icon of MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or MB_ICONASTERISK, drawn with
// its top left at x, y.
int MessageBoxIconSize();
void DrawMessageBoxIcon(HDC dc, int x, int y, int kind);

}  // namespace platform
