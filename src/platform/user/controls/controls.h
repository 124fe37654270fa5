// controls.h: what the standard controls of this folder share. Each control keeps its own record
// (a C++ struct) behind a pointer in the first extra bytes of its window; it tells its parent what
// happened with WM_COMMAND; it asks the parent for its colours with WM_CTLCOLOR; and it draws with
// the Windows 3.1 pieces below (bevels, frames, small glyphs). Everything here is written against
// the public API of user.h and gdi.h only.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/wndrecord.h"

// The Windows min and max macros would stand in for std::min and std::max here.
#undef min
#undef max

namespace platform::controls {

// The window procedures of the classes that RegisterControlClasses() registers.
LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The class of a combo box's drop-down list: a list box that reports to the combo box.
inline constexpr const char* kComboListClass = "ComboLBox";

// ---- Messages to the parent ---------------------------------------------------------------

// WM_COMMAND to `to` as Win16 sends it: wParam the control's identifier, lParam the control window
// in the low word and the notification code in the high word.
void Notify(HWND to, HWND control, WORD code);
inline void NotifyParent(HWND control, WORD code) { Notify(GetParent(control), control, code); }

// Sends WM_CTLCOLOR of `type` about `control` to `to` and returns the brush it answers. A window
// that answers no brush leaves the defaults of Windows 3.1: window text on the window colour.
HBRUSH ControlColors(HWND to, HWND control, HDC dc, int type);

// ---- Drawing ------------------------------------------------------------------------------

// A solid brush of a system colour, made once and kept.
HBRUSH SysColorBrush(int colorIndex);
void FillColor(HDC dc, const RECT& rect, COLORREF color);
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
void HorizontalLine(HDC dc, int left, int right, int y, COLORREF color);
void VerticalLine(HDC dc, int x, int top, int bottom, COLORREF color);

// The raised face of a 3-D grey button inside `rect` (no outer frame): highlight on the top and
// left, shadow on the bottom and right; pressed, a thin shadow on the top and left only.
void DrawButtonFace(HDC dc, const RECT& rect, bool pressed);

// The black frame of a push button with its corner pixels left out, which rounds it off.
void DrawRoundedFrame(HDC dc, const RECT& rect);

// A small picture given as text art, one character per pixel; `palette` maps characters to
// colours (characters it does not name are left untouched).
struct GlyphColor {
    char key;
    COLORREF color;
};
struct Glyph {
    int width;
    int height;
    const char* const* rows;
};
void DrawGlyph(HDC dc, int x, int y, const Glyph& glyph, const GlyphColor* palette, int paletteSize);

// The down arrow of a combo box button, centred in `rect`.
void DrawDropArrow(HDC dc, const RECT& rect, COLORREF color);

// The font a control draws with: the one it was given by WM_SETFONT, else the system font.
HFONT FontOrSystem(HFONT font);
// The metrics of that font, measured on the window's device context.
TEXTMETRIC FontMetrics(HWND hwnd, HFONT font);

// The window's text as GetWindowText gives it.
std::string WindowText(HWND hwnd);

// Keeps a device context's selected font, colours and clip for the life of the object.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDC() { RestoreDC(dc_, saved_); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// A window's device context from GetDC, released at the end of the scope.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// ---- Small shared behaviour ---------------------------------------------------------------

// Case-insensitive comparison of the first `count` bytes in Windows-1251 (for LB_FINDSTRING and
// the type-ahead of list boxes).
bool SamePrefixIgnoringCase(const std::string& text, LPCSTR prefix);
bool SameTextIgnoringCase(const std::string& text, LPCSTR other);

// The top-level window that holds `hwnd` (itself when it has no WS_CHILD style).
HWND TopLevelOf(HWND hwnd);

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
inline bool IsKeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace platform::controls
