// static.cpp: the "STATIC" class: text (left, centred, right, wrapped at words, or one line),
// an icon named by its text, and plain rectangles and frames in the system colours. A static
// control takes no input: it is transparent to the mouse and the dialog manager skips it, apart
// from giving the "&" letter of its text to the next control.
#include <cstdlib>

#include "platform/user/controls/controls.h"

namespace platform::controls {

namespace {

// The style bits that name the kind of static control.
constexpr DWORD kTypeMask = 0x1F;

struct Static {
    HWND hwnd = 0;
    HFONT font = 0;
    HICON icon = 0;
};

DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & kTypeMask; }

UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & kTypeMask) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    case SS_SIMPLE: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void DrawTextStatic(const Static& s, HDC dc, const RECT& client) {
    HBRUSH background = ControlColors(GetParent(s.hwnd), s.hwnd, dc, CTLCOLOR_STATIC);
    FillRect(dc, &client, background);
    if (!IsWindowEnabled(s.hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    std::string text = WindowText(s.hwnd);
    RECT area = client;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, TextFormat(StyleOf(s.hwnd)));
}

// Rectangles and frames take fixed system colours: black is the window frame, grey the
// desktop's background and white the window background, as in Windows 3.1.
void DrawRectStatic(HDC dc, const RECT& client, DWORD type) {
    int color = COLOR_WINDOWFRAME;
    if (type == SS_GRAYRECT || type == SS_GRAYFRAME) color = COLOR_BACKGROUND;
    if (type == SS_WHITERECT || type == SS_WHITEFRAME) color = COLOR_WINDOW;
    bool frame = type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME;
    if (frame) {
        FrameColor(dc, client, GetSysColor(color));
    } else {
        FillColor(dc, client, GetSysColor(color));
    }
}

void DrawIconStatic(const Static& s, HDC dc, const RECT& client) {
    HBRUSH background = ControlColors(GetParent(s.hwnd), s.hwnd, dc, CTLCOLOR_STATIC);
    FillRect(dc, &client, background);
    if (s.icon) DrawIcon(dc, 0, 0, s.icon);
}

void OnPaint(const Static& s) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(s.hwnd, &paint);
    if (dc) {
        SavedDC saved(dc);
        SelectObject(dc, FontOrSystem(s.font));
        RECT client;
        GetClientRect(s.hwnd, &client);
        DWORD type = TypeOf(s.hwnd);
        if (type == SS_ICON) {
            DrawIconStatic(s, dc, client);
        } else if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
            DrawRectStatic(dc, client, type);
        } else {
            DrawTextStatic(s, dc, client);
        }
    }
    EndPaint(s.hwnd, &paint);
}

// An icon's name is its text: "#12" or "12" for a number, anything else a name.
void LoadNamedIcon(Static& s, LPCSTR name) {
    if (!name || !*name) {
        s.icon = 0;
        return;
    }
    HINSTANCE instance = GetWindowWord(s.hwnd, GWW_HINSTANCE);
    const char* digits = name[0] == '#' ? name + 1 : name;
    char* end = nullptr;
    long number = std::strtol(digits, &end, 10);
    bool numeric = end != digits && *end == 0;
    s.icon = LoadIcon(instance, numeric ? MAKEINTRESOURCE(number) : name);
    if (s.icon) {
        // An icon static is as large as its icon.
        SetWindowPos(s.hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT OnSetText(Static& s, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProc(s.hwnd, WM_SETTEXT, wParam, lParam);
    if (TypeOf(s.hwnd) == SS_ICON) LoadNamedIcon(s, reinterpret_cast<LPCSTR>(lParam));
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return result;
}

void OnCreate(Static& s, const CREATESTRUCT* create) {
    if (TypeOf(s.hwnd) == SS_ICON) LoadNamedIcon(s, create->lpszName);
}

void OnSetFont(Static& s, WPARAM font, LPARAM redraw) {
    s.font = static_cast<HFONT>(font);
    if (LOWORD(redraw)) InvalidateRect(s.hwnd, nullptr, FALSE);
}

LRESULT HandleStaticMessage(Static& s, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = s.hwnd;
    switch (message) {
    case WM_CREATE: OnCreate(s, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_PAINT: OnPaint(s); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole control
    case WM_SETTEXT: return OnSetText(s, wParam, lParam);
    case WM_SETFONT: OnSetFont(s, wParam, lParam); return 0;
    case WM_GETFONT: return s.font;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<Static>(hwnd, message, wParam, lParam, HandleStaticMessage);
}

}  // namespace platform::controls
