// widgets.cpp: the colour grid, the spectrum, the luminance bar and the font sample (see
// widgets.h).
//
// A grid cell is a colour box sunk into the background; the selected cell wears a black frame
// around its box, and when the grid has the focus a dotted focus frame goes around that, as in
// the Windows 3.1 colour dialog. Arrow keys move the selection, a click selects. The spectrum and
// the luminance bar follow a pressed mouse (the mouse is captured) and the arrow keys.
#include <memory>

#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/widgets.h"
#include "platform/gdi/gdi.h"
#include "platform/metrics/metrics.h"
#include "platform/user/user.h"
#include "platform/user/wndrecord.h"

namespace platform::commdlg {
namespace {

// Each box keeps this many pixels to the edges of its cell: room for the selection frame (2), a
// pixel of air, and the focus frame on the cell's edge.
constexpr int kCellMargin = 4;
constexpr int kSelectionFrame = 2;

struct Grid {
    HWND hwnd = 0;
    const COLORREF* colors = nullptr;
    int columns = 1;
    int rows = 1;
    int selected = -1;
    int focus = 0;  // the cell the keyboard is at
    bool hasFocus = false;
};

struct Sample {
    HWND hwnd = 0;
    HFONT font = 0;
};

struct Mark {
    HWND hwnd = 0;
    Hls hls;
    HBITMAP spectrum = 0;  // the spectrum, drawn once: it does not change with the mark
};

// The spectrum is drawn in squares of this many pixels, fine enough to look smooth at this size.
constexpr int kSpectrumStep = 2;
// The spectrum shows every hue and saturation at middle luminance.
constexpr int kSpectrumLum = kHlsMax / 2;
// The cross that marks the spectrum's colour: arms of 5 pixels, 3 pixels off the point.
constexpr int kCrossArm = 5;
constexpr int kCrossGap = 3;
// The luminance bar keeps this many pixels at its right for the arrow that marks the luminance.
constexpr int kArrowRoom = 7;

void FrameColor(HDC dc, RECT rect, COLORREF color, int width) {
    HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < width; ++i) {
        FrameRect(dc, &rect, brush);
        InflateRect(&rect, -1, -1);
    }
    DeleteObject(brush);
}

// The background a static control would get from the parent.
void FillBackground(HWND hwnd, HDC dc, const RECT& rect) {
    HBRUSH brush = static_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), WM_CTLCOLOR, dc, MAKELPARAM(hwnd, CTLCOLOR_STATIC)));
    if (brush)
        FillRect(dc, &rect, brush);
    else
        FillColor(dc, rect, GetSysColor(COLOR_WINDOW));
}

void Notify(HWND hwnd, WORD code) {
    SendMessage(GetParent(hwnd), WM_COMMAND, GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, code));
}

// ---- Colour grid ---------------------------------------------------------------------------

RECT CellRect(HWND hwnd, const Grid& g, int cell) {
    RECT client;
    GetClientRect(hwnd, &client);
    int column = cell % g.columns, row = cell / g.columns;
    return RECT{client.right * column / g.columns, client.bottom * row / g.rows,
                client.right * (column + 1) / g.columns, client.bottom * (row + 1) / g.rows};
}

void PaintCell(HWND hwnd, HDC dc, const Grid& g, int cell) {
    RECT rect = CellRect(hwnd, g, cell);
    FillBackground(hwnd, dc, rect);
    RECT box = rect;
    InflateRect(&box, -kCellMargin, -kCellMargin);
    // A sunken box: shadow on the top and left, highlight on the bottom and right.
    FillColor(dc, RECT{box.left, box.top, box.right, box.top + 1}, GetSysColor(COLOR_BTNSHADOW));
    FillColor(dc, RECT{box.left, box.top, box.left + 1, box.bottom}, GetSysColor(COLOR_BTNSHADOW));
    FillColor(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
    FillColor(dc, RECT{box.right - 1, box.top, box.right, box.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT inside = box;
    InflateRect(&inside, -1, -1);
    FrameColor(dc, inside, RGB(0, 0, 0), 1);
    InflateRect(&inside, -1, -1);
    FillColor(dc, inside, g.colors ? g.colors[cell] : RGB(255, 255, 255));
    if (cell == g.selected) {
        RECT frame = box;
        InflateRect(&frame, kSelectionFrame, kSelectionFrame);
        FrameColor(dc, frame, RGB(0, 0, 0), kSelectionFrame);
    }
    if (g.hasFocus && cell == g.focus) {
        DrawFocusRect(dc, &rect);
    }
}

void OnGridPaint(HWND hwnd) {
    Grid& g = *RecordOf<Grid>(hwnd);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    for (int cell = 0; cell < g.columns * g.rows; ++cell) PaintCell(hwnd, dc, g, cell);
    EndPaint(hwnd, &ps);
}

void Select(HWND hwnd, Grid& g, int cell, bool notify) {
    g.selected = cell;
    if (cell >= 0) g.focus = cell;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (notify) Notify(hwnd, GN_SELCHANGE);
}

int CellAt(HWND hwnd, const Grid& g, LPARAM lParam) {
    POINT at = MAKEPOINT(lParam);
    for (int cell = 0; cell < g.columns * g.rows; ++cell) {
        RECT rect = CellRect(hwnd, g, cell);
        if (PtInRect(&rect, at)) return cell;
    }
    return -1;
}

void OnGridKey(HWND hwnd, Grid& g, WPARAM key) {
    int column = g.focus % g.columns, row = g.focus / g.columns;
    switch (key) {
        case VK_LEFT: column = (column + g.columns - 1) % g.columns; break;
        case VK_RIGHT: column = (column + 1) % g.columns; break;
        case VK_UP: row = (row + g.rows - 1) % g.rows; break;
        case VK_DOWN: row = (row + 1) % g.rows; break;
        case VK_SPACE: break;
        default: return;
    }
    Select(hwnd, g, row * g.columns + column, true);
}

void OnSetColors(HWND hwnd, Grid& g, WPARAM shape, LPARAM colors) {
    g.columns = max(1, static_cast<int>(LOBYTE(shape)));
    g.rows = max(1, static_cast<int>(HIBYTE(shape)));
    g.colors = reinterpret_cast<const COLORREF*>(colors);
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT HandleGrid(Grid& g, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = g.hwnd;
    switch (message) {
        case WM_PAINT: OnGridPaint(hwnd); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS: g.hasFocus = true; InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_KILLFOCUS: g.hasFocus = false; InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_KEYDOWN: OnGridKey(hwnd, g, wParam); return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            if (int cell = CellAt(hwnd, g, lParam); cell >= 0) Select(hwnd, g, cell, true);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (CellAt(hwnd, g, lParam) == g.selected && g.selected >= 0) Notify(hwnd, GN_DBLCLK);
            return 0;
        case GM_SETCOLORS: OnSetColors(hwnd, g, wParam, lParam); return 0;
        case GM_SETSEL: Select(hwnd, g, static_cast<int>(static_cast<intptr_t>(wParam)), false); return 0;
        case GM_GETSEL: return g.selected;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ColorGridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<Grid>(hwnd, message, wParam, lParam, HandleGrid);
}

// ---- Spectrum and luminance bar ------------------------------------------------------------

// The inside of the control's black frame.
RECT Inside(HWND hwnd, int rightRoom) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    rect.right -= rightRoom;
    InflateRect(&rect, -1, -1);
    return rect;
}

int Scale(int value, int from, int to) { return to > 0 ? value * to / from : 0; }
int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void DrawSpectrum(HDC dc, const RECT& inside) {
    int width = inside.right - inside.left, height = inside.bottom - inside.top;
    for (int y = 0; y < height; y += kSpectrumStep) {
        for (int x = 0; x < width; x += kSpectrumStep) {
            Hls hls{Scale(x, width, kHlsMax), kSpectrumLum, kHlsMax - Scale(y, height - 1, kHlsMax)};
            FillColor(dc, RECT{inside.left + x, inside.top + y, inside.left + x + kSpectrumStep,
                               inside.top + y + kSpectrumStep}, RgbFromHls(hls));
        }
    }
}

// The spectrum comes from a bitmap made at the first paint; the cross is drawn over it.
void OnSpectrumPaint(HWND hwnd, Mark& m) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client, inside = Inside(hwnd, 0);
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(dc);
    if (!m.spectrum) {
        m.spectrum = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, m.spectrum);
        FrameColor(memory, client, RGB(0, 0, 0), 1);
        DrawSpectrum(memory, inside);
        SelectObject(memory, old);
    }
    HGDIOBJ old = SelectObject(memory, m.spectrum);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    int width = inside.right - inside.left, height = inside.bottom - inside.top;
    int x = inside.left + Scale(m.hls.hue, kHlsMax, width - 1);
    int y = inside.top + Scale(kHlsMax - m.hls.sat, kHlsMax, height - 1);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    COLORREF black = RGB(0, 0, 0);
    FillColor(dc, RECT{x - kCrossGap - kCrossArm, y - 1, x - kCrossGap, y + 2}, black);
    FillColor(dc, RECT{x + kCrossGap + 1, y - 1, x + kCrossGap + 1 + kCrossArm, y + 2}, black);
    FillColor(dc, RECT{x - 1, y - kCrossGap - kCrossArm, x + 2, y - kCrossGap}, black);
    FillColor(dc, RECT{x - 1, y + kCrossGap + 1, x + 2, y + kCrossGap + 1 + kCrossArm}, black);
    EndPaint(hwnd, &ps);
}

// The bar shows the luminances of the marked hue and saturation, light at the top; a black arrow
// beside it points at the marked one.
void OnLuminancePaint(HWND hwnd, const Mark& m) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client, inside = Inside(hwnd, kArrowRoom);
    GetClientRect(hwnd, &client);
    FillBackground(hwnd, dc, RECT{inside.right + 1, client.top, client.right, client.bottom});
    FrameColor(dc, RECT{client.left, client.top, inside.right + 1, client.bottom}, RGB(0, 0, 0), 1);
    int height = inside.bottom - inside.top;
    for (int y = 0; y < height; ++y) {
        Hls hls{m.hls.hue, kHlsMax - Scale(y, height - 1, kHlsMax), m.hls.sat};
        FillColor(dc, RECT{inside.left, inside.top + y, inside.right, inside.top + y + 1}, RgbFromHls(hls));
    }
    int y = inside.top + Scale(kHlsMax - m.hls.lum, kHlsMax, height - 1);
    for (int i = 0; i < kArrowRoom - 2; ++i)
        FillColor(dc, RECT{inside.right + 2 + i, y - i, inside.right + 3 + i, y + i + 1}, RGB(0, 0, 0));
    EndPaint(hwnd, &ps);
}

// Moves the mark to the point (client coordinates), clamped to the inside.
void MarkAt(HWND hwnd, Mark& m, bool spectrum, LPARAM lParam) {
    POINT at = MAKEPOINT(lParam);
    RECT inside = Inside(hwnd, spectrum ? 0 : kArrowRoom);
    int width = inside.right - inside.left, height = inside.bottom - inside.top;
    int x = Clamp(at.x - inside.left, 0, width - 1), y = Clamp(at.y - inside.top, 0, height - 1);
    if (spectrum) {
        m.hls.hue = Clamp(Scale(x, width - 1, kHlsMax), 0, kHlsMax - 1);
        m.hls.sat = kHlsMax - Scale(y, height - 1, kHlsMax);
    } else {
        m.hls.lum = kHlsMax - Scale(y, height - 1, kHlsMax);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, GN_SELCHANGE);
}

void OnMarkKey(HWND hwnd, Mark& m, bool spectrum, WPARAM key) {
    int dx = key == VK_RIGHT ? 1 : key == VK_LEFT ? -1 : 0;
    int dy = key == VK_UP ? 1 : key == VK_DOWN ? -1 : 0;
    if (!dx && !dy) return;
    if (spectrum) {
        m.hls.hue = (m.hls.hue + dx + kHlsMax) % kHlsMax;
        m.hls.sat = Clamp(m.hls.sat + dy, 0, kHlsMax);
    } else {
        m.hls.lum = Clamp(m.hls.lum + dy, 0, kHlsMax);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, GN_SELCHANGE);
}

LRESULT HandleMark(Mark& m, UINT message, WPARAM wParam, LPARAM lParam, bool spectrum) {
    HWND hwnd = m.hwnd;
    switch (message) {
        case WM_NCDESTROY:
            if (m.spectrum) DeleteObject(m.spectrum);
            return 0;
        case WM_PAINT:
            if (spectrum)
                OnSpectrumPaint(hwnd, m);
            else
                OnLuminancePaint(hwnd, m);
            return 0;
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN: OnMarkKey(hwnd, m, spectrum, wParam); return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            SetCapture(hwnd);
            MarkAt(hwnd, m, spectrum, lParam);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) MarkAt(hwnd, m, spectrum, lParam);
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case HLM_SETHLS:
            m.hls = UnpackHls(lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case HLM_GETHLS: return PackHls(m.hls);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SpectrumProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<Mark>(hwnd, message, wParam, lParam, [](Mark& m, UINT msg, WPARAM w, LPARAM l) {
        return HandleMark(m, msg, w, l, true);
    });
}

LRESULT CALLBACK LuminanceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<Mark>(hwnd, message, wParam, lParam, [](Mark& m, UINT msg, WPARAM w, LPARAM l) {
        return HandleMark(m, msg, w, l, false);
    });
}

// ---- Font sample ---------------------------------------------------------------------------

void OnSamplePaint(HWND hwnd, const Sample& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillBackground(hwnd, dc, client);
    char text[64] = "";
    GetWindowText(hwnd, text, sizeof text);
    HGDIOBJ old = s.font ? SelectObject(dc, s.font) : 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawText(dc, text, -1, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    if (old) SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT HandleSample(Sample& s, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = s.hwnd;
    switch (message) {
        case WM_NCDESTROY:
            if (s.font) DeleteObject(s.font);
            return 0;
        case WM_PAINT: OnSamplePaint(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        case FSM_SETFONT:
            if (s.font) DeleteObject(s.font);
            s.font = CreateFontIndirect(reinterpret_cast<const LOGFONT*>(lParam));
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FontSampleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<Sample>(hwnd, message, wParam, lParam, HandleSample);
}

void Register(const char* name, WNDPROC proc, UINT style) {
    WNDCLASS wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = kRecordBytes;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

void RegisterWidgetClasses() {
    static bool registered = false;
    if (registered) return;
    Register(kColorGridClass, ColorGridProc, CS_DBLCLKS);
    Register(kFontSampleClass, FontSampleProc, 0);
    Register(kSpectrumClass, SpectrumProc, 0);
    Register(kLuminanceClass, LuminanceProc, 0);
    registered = true;
}

}  // namespace platform::commdlg
