// colordlg.cpp: ChooseColor, the Windows 3.1 "Color" dialog: 48 basic colours and 16 custom ones
// in two grids, one cell selected at a time across both. The colour given with CC_RGBINIT starts
// selected when it is in a grid. The part of Windows 3.1's dialog for defining new custom colours
// is not provided: its button stays disabled, and the custom colours come back as they went in.
#include <algorithm>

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
};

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
    d.current = grid == COLOR_BOX1 ? kBasicColors[cell] : d.custom[cell];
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
    if (!(cc->Flags & CC_SHOWHELP)) ShowWindow(GetDlgItem(dialog, psh15), SW_HIDE);
    d.current = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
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
    if (HookHandles(d->hooked, dialog, message, wParam, lParam)) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    OnCommand(dialog, *d, LOWORD(wParam), HIWORD(lParam));
    return TRUE;
}

}  // namespace
}  // namespace platform::commdlg

using namespace platform::commdlg;

BOOL WINAPI ChooseColor(CHOOSECOLOR FAR* cc) {
    SetExtendedError(0);
    if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (ColorAnswer()) return ColorAnswer()(cc);
    ColorDialog d;
    d.cc = cc;
    if (cc->Flags & CC_ENABLEHOOK) {
        if (!cc->lpfnHook) {
            SetExtendedError(CDERR_NOHOOK);
            return FALSE;
        }
        d.hooked = Hooked{cc->lpfnHook, reinterpret_cast<LPARAM>(cc)};
    }
    for (int i = 0; i < kCustomCount; ++i)
        d.custom[i] = cc->lpCustColors ? cc->lpCustColors[i] : RGB(255, 255, 255);
    RegisterWidgetClasses();
    return RunDialog(ColorDialogTemplate(), cc->hwndOwner, ColorDialogProc, reinterpret_cast<LPARAM>(&d)) == TRUE;
}
