// colordlg.cpp: ChooseColor, the Windows 3.1 "Color" dialog: 48 basic colours and 16 custom ones
// in two grids, one cell selected at a time across both; the colour given with CC_RGBINIT starts
// selected when it is in a grid. "Define custom colours" (or CC_FULLOPEN) opens the right part:
// a spectrum of hue and saturation, a luminance bar, the colour's numbers in HLS and RGB (each
// way of setting the colour updates the others), and a button that puts the colour into a custom
// cell - the selected one, else the next in turn. OK returns the colour last set either way.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/dlgs.h"
#include "platform/commdlg/templates.h"
#include "platform/commdlg/widgets.h"

namespace platform::commdlg {
namespace {

constexpr int kBasicColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomColumns = 8;
constexpr int kCustomRows = 2;
constexpr int kCustomCount = kCustomColumns * kCustomRows;

// The basic colours of the Windows 3.1 colour dialog, row after row.
const COLORREF kBasicColors[kBasicColumns * kBasicRows] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

struct ColorDialog {
    CHOOSECOLOR* cc = nullptr;
    Hooked hooked;
    COLORREF custom[kCustomCount];
    COLORREF current = RGB(0, 0, 0);
    Hls hls;
    int nextCustom = 0;    // the custom cell "add" fills when none is selected
    bool filling = false;  // the dialog itself is writing the number fields
};

// Where a new colour came from: that control already shows it.
enum class Source { Grid, Marks, HlsFields, RgbFields };

const int kHlsFields[] = {COLOR_HUE, COLOR_LUM, COLOR_SAT};
const int kRgbFields[] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};

void SetNumber(HWND dialog, int id, int value) {
    SetDlgItemText(dialog, id, std::to_string(value).c_str());
}

// A number field's value, or -1 when it is not a whole number from 0 to `highest`.
int Number(HWND dialog, int id, int highest) {
    char text[8] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    return text[0] && !*end && value >= 0 && value <= highest ? static_cast<int>(value) : -1;
}

void ShowColor(HWND dialog, ColorDialog& d, COLORREF color, Hls hls, Source source) {
    d.current = color;
    d.hls = hls;
    SendDlgItemMessage(dialog, COLOR_RAINBOW, HLM_SETHLS, 0, PackHls(hls));
    SendDlgItemMessage(dialog, COLOR_LUMSCROLL, HLM_SETHLS, 0, PackHls(hls));
    InvalidateRect(GetDlgItem(dialog, COLOR_CURRENT), nullptr, FALSE);
    d.filling = true;
    if (source != Source::HlsFields) {
        SetNumber(dialog, COLOR_HUE, hls.hue);
        SetNumber(dialog, COLOR_SAT, hls.sat);
        SetNumber(dialog, COLOR_LUM, hls.lum);
    }
    if (source != Source::RgbFields) {
        SetNumber(dialog, COLOR_RED, GetRValue(color));
        SetNumber(dialog, COLOR_GREEN, GetGValue(color));
        SetNumber(dialog, COLOR_BLUE, GetBValue(color));
    }
    d.filling = false;
}

void OnMarkMoved(HWND dialog, ColorDialog& d, int control) {
    Hls hls = UnpackHls(SendDlgItemMessage(dialog, control, HLM_GETHLS, 0, 0));
    ShowColor(dialog, d, RgbFromHls(hls), hls, Source::Marks);
}

void OnFieldChange(HWND dialog, ColorDialog& d, int field) {
    if (d.filling) return;
    bool hlsField = std::find(std::begin(kHlsFields), std::end(kHlsFields), field) != std::end(kHlsFields);
    if (hlsField) {
        Hls hls{Number(dialog, COLOR_HUE, kHlsMax - 1), Number(dialog, COLOR_LUM, kHlsMax),
                Number(dialog, COLOR_SAT, kHlsMax)};
        if (hls.hue >= 0 && hls.lum >= 0 && hls.sat >= 0)
            ShowColor(dialog, d, RgbFromHls(hls), hls, Source::HlsFields);
        return;
    }
    int r = Number(dialog, COLOR_RED, 255), g = Number(dialog, COLOR_GREEN, 255),
        b = Number(dialog, COLOR_BLUE, 255);
    if (r >= 0 && g >= 0 && b >= 0) ShowColor(dialog, d, RGB(r, g, b), HlsFromRgb(RGB(r, g, b)), Source::RgbFields);
}

void OnAddCustom(HWND dialog, ColorDialog& d) {
    int cell = static_cast<int>(SendDlgItemMessage(dialog, COLOR_CUSTOM1, GM_GETSEL, 0, 0));
    if (cell < 0) cell = d.nextCustom;
    d.custom[cell] = d.current;
    d.nextCustom = (cell + 1) % kCustomCount;
    SendDlgItemMessage(dialog, COLOR_BOX1, GM_SETSEL, static_cast<WPARAM>(-1), 0);
    SendDlgItemMessage(dialog, COLOR_CUSTOM1, GM_SETSEL, cell, 0);
}

// Shows or hides the right part (the controls right of the left part) and sizes the dialog to
// match, keeping its middle where it was.
void ShowRightPart(HWND dialog, bool show) {
    RECT left{0, 0, kColorLeftPartWidth, 0};
    MapDialogRect(dialog, &left);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        POINT at{rect.left, rect.top};
        ScreenToClient(dialog, &at);
        if (at.x >= left.right) ShowWindow(child, show ? SW_SHOWNA : SW_HIDE);
    }
    RECT outer, client, full{0, 0, ColorDialogTemplate().cx, 0};
    MapDialogRect(dialog, &full);
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    int width = (show ? full.right : left.right) + (outer.right - outer.left) - client.right;
    int x = outer.left + ((outer.right - outer.left) - width) / 2;
    SetWindowPos(dialog, 0, x, outer.top, width, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    EnableWindow(GetDlgItem(dialog, COLOR_MIX), !show);
}

int IndexOf(const COLORREF* colors, int count, COLORREF color) {
    const COLORREF* found = std::find(colors, colors + count, color);
    return found == colors + count ? -1 : static_cast<int>(found - colors);
}

// A cell chosen in one grid takes the selection from the other.
void OnGridChoice(HWND dialog, ColorDialog& d, int grid) {
    int other = grid == COLOR_BOX1 ? COLOR_CUSTOM1 : COLOR_BOX1;
    int cell = static_cast<int>(SendDlgItemMessage(dialog, grid, GM_GETSEL, 0, 0));
    if (cell < 0) return;
    SendDlgItemMessage(dialog, other, GM_SETSEL, static_cast<WPARAM>(-1), 0);
    COLORREF color = grid == COLOR_BOX1 ? kBasicColors[cell] : d.custom[cell];
    ShowColor(dialog, d, color, HlsFromRgb(color), Source::Grid);
}

void OnOk(HWND dialog, ColorDialog& d) {
    d.cc->rgbResult = d.current;
    if (d.cc->lpCustColors) std::copy(d.custom, d.custom + kCustomCount, d.cc->lpCustColors);
    EndDialog(dialog, TRUE);
}

// WM_COMMAND: wParam is the control's identifier, HIWORD(lParam) the notification code.
void OnCommand(HWND dialog, ColorDialog& d, WORD id, WORD code) {
    switch (id) {
        case IDOK: OnOk(dialog, d); break;
        case IDCANCEL: EndDialog(dialog, FALSE); break;
        case psh15: OnHelpButton(d.hooked, d.cc->hwndOwner); break;
        case COLOR_BOX1:
        case COLOR_CUSTOM1:
            if (code == GN_SELCHANGE) OnGridChoice(dialog, d, id);
            if (code == GN_DBLCLK) OnOk(dialog, d);
            break;
        case COLOR_MIX:
            ShowRightPart(dialog, true);
            SetFocus(GetDlgItem(dialog, COLOR_RAINBOW));
            break;
        case COLOR_RAINBOW:
        case COLOR_LUMSCROLL:
            if (code == GN_SELCHANGE) OnMarkMoved(dialog, d, id);
            break;
        case COLOR_HUE: case COLOR_SAT: case COLOR_LUM:
        case COLOR_RED: case COLOR_GREEN: case COLOR_BLUE:
            if (code == EN_CHANGE) OnFieldChange(dialog, d, id);
            break;
        case COLOR_ADD: OnAddCustom(dialog, d); break;
    }
}

BOOL OnInitDialog(HWND dialog, WPARAM focus, LPARAM init) {
    ColorDialog& d = *reinterpret_cast<ColorDialog*>(init);
    AttachState(dialog, &d);
    CHOOSECOLOR* cc = d.cc;
    SendDlgItemMessage(dialog, COLOR_BOX1, GM_SETCOLORS, MAKEWORD(kBasicColumns, kBasicRows),
                       reinterpret_cast<LPARAM>(kBasicColors));
    SendDlgItemMessage(dialog, COLOR_CUSTOM1, GM_SETCOLORS, MAKEWORD(kCustomColumns, kCustomRows),
                       reinterpret_cast<LPARAM>(d.custom));
    SendDlgItemMessage(dialog, COLOR_CURRENT, GM_SETCOLORS, MAKEWORD(1, 1),
                       reinterpret_cast<LPARAM>(&d.current));
    for (int field : kHlsFields) SendDlgItemMessage(dialog, field, EM_LIMITTEXT, 3, 0);
    for (int field : kRgbFields) SendDlgItemMessage(dialog, field, EM_LIMITTEXT, 3, 0);
    if (!(cc->Flags & CC_SHOWHELP)) ShowWindow(GetDlgItem(dialog, psh15), SW_HIDE);
    if (!(cc->Flags & CC_FULLOPEN)) ShowRightPart(dialog, false);
    if (cc->Flags & (CC_FULLOPEN | CC_PREVENTFULLOPEN)) EnableWindow(GetDlgItem(dialog, COLOR_MIX), FALSE);
    COLORREF initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
    ShowColor(dialog, d, initial, HlsFromRgb(initial), Source::Grid);
    int grid = COLOR_BOX1;
    int cell = IndexOf(kBasicColors, kBasicColumns * kBasicRows, d.current);
    if (cell < 0 && (cell = IndexOf(d.custom, kCustomCount, d.current)) >= 0) grid = COLOR_CUSTOM1;
    if (cell >= 0) SendDlgItemMessage(dialog, grid, GM_SETSEL, cell, 0);
    SetFocus(GetDlgItem(dialog, grid));
    return HookInitDialog(d.hooked, dialog, focus, FALSE);
}

BOOL CALLBACK ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, wParam, lParam);
    ColorDialog* d = StateOf<ColorDialog>(dialog);
    if (!d) return FALSE;
    if (BOOL answer = CallHook(d->hooked, dialog, message, wParam, lParam)) return answer;
    if (message != WM_COMMAND) return FALSE;
    OnCommand(dialog, *d, LOWORD(wParam), HIWORD(lParam));
    return TRUE;
}

}  // namespace
}  // namespace platform::commdlg

using namespace platform::commdlg;

BOOL WINAPI ChooseColor(CHOOSECOLOR FAR* cc) {
    if (!RecordTaken(cc)) return FALSE;
    if (ColorAnswer()) return ColorAnswer()(cc);
    ColorDialog d;
    d.cc = cc;
    if (!HookTaken(cc, CC_ENABLEHOOK, &d.hooked)) return FALSE;
    for (int i = 0; i < kCustomCount; ++i)
        d.custom[i] = cc->lpCustColors ? cc->lpCustColors[i] : RGB(255, 255, 255);
    RegisterWidgetClasses();
    return RunDialog(ColorDialogTemplate(), cc->hwndOwner, ColorDialogProc, reinterpret_cast<LPARAM>(&d)) == TRUE;
}
