// wheel.h: how windows scroll by the mouse wheel (WM_MOUSEWHEEL, WM_MOUSEHWHEEL). DefWindowProc
// scrolls a window that has the scroll bar for the way the wheel turns and hands the wheel to the
// parent otherwise; list boxes and multi-line edits scroll their lines with or without a bar.
#pragma once

#include "platform/wintypes.h"

namespace platform {

// Lines one notch of the wheel scrolls, as desktops do by default.
inline constexpr int kWheelLines = 3;

// Scrolls `hwnd` as its scroll bar's arrows would, kWheelLines lines a notch: WM_VSCROLL, or
// WM_HSCROLL for a sideways wheel and for the wheel turned with Shift held (away from the user is
// up, and left). Returns false, and does nothing, when the window cannot scroll that way.
bool ScrollByWheel(HWND hwnd, UINT message, WPARAM wParam, bool canScrollDown, bool canScrollSideways);

}  // namespace platform
