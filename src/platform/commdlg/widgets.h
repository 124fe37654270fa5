// widgets.h: the small window classes the common dialogs add to the standard controls: the grid
// of colour boxes, the spectrum and the luminance bar of the colour dialog, and the sample of the
// font dialog. They are registered on first use and take their background from the parent's
// WM_CTLCOLOR answer, as a static control does.
#pragma once

#include "platform/commdlg/hls.h"
#include "platform/winconst.h"
#include "platform/wintypes.h"

namespace platform::commdlg {

inline constexpr const char* kColorGridClass = "ComDlgColorGrid";
inline constexpr const char* kFontSampleClass = "ComDlgFontSample";
inline constexpr const char* kSpectrumClass = "ComDlgSpectrum";
inline constexpr const char* kLuminanceClass = "ComDlgLuminance";
void RegisterWidgetClasses();

// Colour grid messages. GM_SETCOLORS: wParam MAKEWORD(columns, rows), lParam the COLORREF array
// of the cells, row after row, which the grid keeps pointing at. GM_SETSEL: wParam the cell to select, -1 for none. GM_GETSEL: the selected
// cell or -1. The grid tells its parent GN_SELCHANGE (a cell was chosen by mouse or keyboard) and
// GN_DBLCLK through WM_COMMAND.
#define GM_SETCOLORS (WM_USER + 0x100)
#define GM_SETSEL (WM_USER + 0x101)
#define GM_GETSEL (WM_USER + 0x102)
#define GN_SELCHANGE 1
#define GN_DBLCLK 2

// The spectrum (hue across, saturation up) and the luminance bar (of the hue and saturation set)
// each mark one colour. HLM_SETHLS: lParam the colour as PackHls gives it; HLM_GETHLS answers it
// so packed. When the user moves the mark (mouse or arrow keys) the control tells its parent
// GN_SELCHANGE through WM_COMMAND.
#define HLM_SETHLS (WM_USER + 0x120)
#define HLM_GETHLS (WM_USER + 0x121)
inline LPARAM PackHls(Hls hls) { return hls.hue | hls.lum << 8 | hls.sat << 16; }
inline Hls UnpackHls(LRESULT packed) {
    return Hls{static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
               static_cast<int>((packed >> 16) & 0xFF)};
}

// Font sample message. FSM_SETFONT: lParam a LOGFONT to show the sample text in (copied).
#define FSM_SETFONT (WM_USER + 0x110)

}  // namespace platform::commdlg
