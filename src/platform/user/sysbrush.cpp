// sysbrush.cpp: the system colours as the window system paints with them: one brush per colour,
// made once, and framebuffer pixels.
#include <array>

#include "platform/user/window.h"

namespace platform::user {

HBRUSH SysBrush(int index) {
    static std::array<HBRUSH, COLOR_BTNHIGHLIGHT + 1> brushes{};
    if (index < 0 || index >= static_cast<int>(brushes.size())) return 0;
    HBRUSH& brush = brushes[static_cast<size_t>(index)];
    if (!brush) brush = CreateSolidBrush(GetSysColor(index));
    return brush;
}

uint32_t SysPixel(int index) {
    COLORREF c = GetSysColor(index);
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace platform::user
