// metrics.cpp: GetSystemMetrics and GetSysColor with the values of Windows 3.1 on a VGA display
// (the "Windows Default" colour scheme, a 3-pixel sizing border plus its outline), except the
// screen size, which the backend knows.
#include <array>

// The backend's header brings standard headers, which must come before the Windows macros.
#include "platform/backend/backend.h"
#include "platform/metrics/metrics.h"

namespace platform::metrics {
namespace {

// Metrics Windows 3.1 reports beside the ones winconst.h names.
constexpr int kSmMousePresent = 19;
constexpr int kSmCxSize = 30;
constexpr int kSmCySize = 31;
constexpr int kSmCxMinTrack = 34;
constexpr int kSmCyMinTrack = 35;
constexpr int kSmCxIconSpacing = 38;
constexpr int kSmCyIconSpacing = 39;

struct Metric {
    int index;
    int value;
};

constexpr Metric kMetrics[] = {
    {SM_CXVSCROLL, 17},     {SM_CYHSCROLL, 17},   {SM_CYCAPTION, 20},   {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 4},   {SM_CYDLGFRAME, 4},   {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},      {SM_CXICON, 32},      {SM_CYICON, 32},      {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 18},      {SM_CYVSCROLL, 17},   {SM_CXHSCROLL, 17},
    {SM_CXMIN, 100},        {SM_CYMIN, 27},       {SM_CXFRAME, 4},      {SM_CYFRAME, 4},
    {SM_CXDOUBLECLK, 4},    {SM_CYDOUBLECLK, 4},  {kSmMousePresent, 1}, {kSmCxSize, 18},
    {kSmCySize, 18},        {kSmCxMinTrack, 100}, {kSmCyMinTrack, 27},  {kSmCxIconSpacing, 64},
    {kSmCyIconSpacing, 64},
};

constexpr std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1> kSysColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

SIZE Screen() {
    const backend::Backend* b = backend::Current();
    return b ? b->screenSize() : SIZE{640, 480};
}

}  // namespace

}  // namespace platform::metrics

int WINAPI GetSystemMetrics(int index) {
    SIZE screen = platform::metrics::Screen();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN: return screen.cx;
        case SM_CYSCREEN: return screen.cy;
        case SM_CYFULLSCREEN: return screen.cy - GetSystemMetrics(SM_CYCAPTION);
    }
    for (const auto& m : platform::metrics::kMetrics)
        if (m.index == index) return m.value;
    return 0;
}

COLORREF WINAPI GetSysColor(int index) {
    using platform::metrics::kSysColors;
    if (index < 0 || index >= static_cast<int>(kSysColors.size())) return 0;
    return kSysColors[static_cast<size_t>(index)];
}

// The double-click time of Windows 3.1's default mouse settings.
int WINAPI GetDoubleClickTime(void) { return 500; }
