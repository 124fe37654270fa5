// fontdlg.cpp: ChooseFont, the Windows 3.1 "Font" dialog: the face, the style and the size side by
// side, each a name field over its list (typing selects the first list entry that starts with
// what was typed, choosing in the list fills the field), a sample drawn in the font chosen, and a
// line about the font. The result is a LOGFONT for a screen of 96 pixels per inch.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/dlgs.h"
#include "platform/commdlg/fontlist.h"
#include "platform/commdlg/templates.h"
#include "platform/commdlg/widgets.h"
#include "platform/kernel/kernel.h"

namespace platform::commdlg {
namespace {

// The screen's LOGPIXELSY: font heights are for 96 pixels per inch.
constexpr int kScreenPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
// Without a LOGFONT to start from the dialog offers 10 points, as Windows 3.1 does.
constexpr int kDefaultPoints = 10;
// A size has to give a LOGFONT height that fits its 16 bits with room to spare.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 999;
constexpr int kMaxText = 64;

// The sizes Windows 3.1 lists for a scalable font.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Regular, italic, bold, bold italic, in the order of Windows 3.1's list.
const char* const kStyles[] = {"Обычный", "Курсив", "Жирный", "Жирный курсив"};
constexpr int kStyleCount = 4;
bool StyleIsBold(int style) { return style >= 2; }
bool StyleIsItalic(int style) { return style % 2 == 1; }

struct FontDialog {
    CHOOSEFONT* cf = nullptr;
    Hooked hooked;
    bool filling = false;  // the dialog itself is setting a name field: no EN_CHANGE handling
};

void SetField(HWND dialog, FontDialog& d, int id, const std::string& text) {
    d.filling = true;
    SetDlgItemText(dialog, id, text.c_str());
    d.filling = false;
}

// The style field's text as an index into kStyles, or -1.
int TypedStyle(HWND dialog) {
    std::string typed = ItemText(dialog, edt2);
    for (int style = 0; style < kStyleCount; ++style)
        if (lstrcmpi(typed.c_str(), AnsiText(kStyles[style]).c_str()) == 0) return style;
    return -1;
}

// The size field as points, or 0 when it is not a whole number in range.
int TypedPoints(HWND dialog) {
    std::string typed = ItemText(dialog, edt3);
    char* end = nullptr;
    long points = strtol(typed.c_str(), &end, 10);
    if (typed.empty() || *end || points < kMinPoints || points > kMaxPoints) return 0;
    return static_cast<int>(points);
}

// The LOGFONT the fields describe now, as the result would be.
LOGFONT CurrentFont(HWND dialog, const FontDialog& d) {
    CHOOSEFONT probe = *d.cf;
    LOGFONT font = d.cf->lpLogFont ? *d.cf->lpLogFont : LOGFONT{};
    probe.lpLogFont = &font;
    int style = TypedStyle(dialog);
    int points = TypedPoints(dialog);
    FillFontResult(&probe, ItemText(dialog, edt1).c_str(), points ? points : kDefaultPoints,
                   style >= 0 && StyleIsBold(style), style >= 0 && StyleIsItalic(style));
    return font;
}

void ShowSample(HWND dialog, const FontDialog& d) {
    LOGFONT font = CurrentFont(dialog, d);
    SendDlgItemMessage(dialog, stc5, FSM_SETFONT, 0, reinterpret_cast<LPARAM>(&font));
}

// Typing in a name field selects the first entry of its list that starts with the text.
void OnFieldChange(HWND dialog, FontDialog& d, int field, int list) {
    if (d.filling) return;
    std::string typed = ItemText(dialog, field);
    LRESULT found = typed.empty() ? LB_ERR
                                  : SendDlgItemMessage(dialog, list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(typed.c_str()));
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, found, 0);
    ShowSample(dialog, d);
}

void OnListChoice(HWND dialog, FontDialog& d, int field, int list) {
    LRESULT row = SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0);
    if (row < 0) return;
    char text[kMaxText] = "";
    SendDlgItemMessage(dialog, list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    SetField(dialog, d, field, text);
    ShowSample(dialog, d);
}

// Whether the fields name a font that may be returned; a message box says what is wrong, and the
// field in question takes the focus.
bool FieldsAreValid(HWND dialog, const FontDialog& d) {
    std::string face = ItemText(dialog, edt1);
    int field = 0;
    std::string problem;
    if (face.empty() || ((d.cf->Flags & CF_FORCEFONTEXIST) && !FindFontFamily(face))) {
        field = edt1;
        problem = AnsiText("Шрифт с таким именем не найден.\nВыберите шрифт из списка.");
    } else if (TypedStyle(dialog) < 0) {
        field = edt2;
        problem = AnsiText("Такого начертания нет.\nВыберите начертание из списка.");
    } else if (!TypedPoints(dialog)) {
        field = edt3;
        problem = AnsiText("Размер должен быть целым числом от 1 до 999.");
    }
    if (!field) return true;
    DialogMessage(dialog, problem, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, field));
    SendDlgItemMessage(dialog, field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    return false;
}

void OnOk(HWND dialog, FontDialog& d) {
    if (!FieldsAreValid(dialog, d)) return;
    int style = TypedStyle(dialog);
    FillFontResult(d.cf, ItemText(dialog, edt1).c_str(), TypedPoints(dialog), StyleIsBold(style),
                   StyleIsItalic(style));
    EndDialog(dialog, TRUE);
}

// WM_COMMAND: wParam is the control's identifier, HIWORD(lParam) the notification code.
void OnCommand(HWND dialog, FontDialog& d, WORD id, WORD code) {
    switch (id) {
        case IDOK: OnOk(dialog, d); break;
        case IDCANCEL: EndDialog(dialog, FALSE); break;
        case psh15: OnHelpButton(d.hooked, d.cf->hwndOwner); break;
        case edt1: if (code == EN_CHANGE) OnFieldChange(dialog, d, edt1, lst1); break;
        case edt2: if (code == EN_CHANGE) OnFieldChange(dialog, d, edt2, lst2); break;
        case edt3: if (code == EN_CHANGE) OnFieldChange(dialog, d, edt3, lst3); break;
        case lst1: if (code == LBN_SELCHANGE) OnListChoice(dialog, d, edt1, lst1); break;
        case lst2: if (code == LBN_SELCHANGE) OnListChoice(dialog, d, edt2, lst2); break;
        case lst3: if (code == LBN_SELCHANGE) OnListChoice(dialog, d, edt3, lst3); break;
    }
}

void AddString(HWND dialog, int list, const std::string& text) {
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void FillLists(HWND dialog, const FontDialog& d) {
    bool fixedOnly = (d.cf->Flags & CF_FIXEDPITCHONLY) != 0;
    for (const FontFamily& family : FontFamilies())
        if (!fixedOnly || family.fixedPitch) AddString(dialog, lst1, family.name);
    for (const char* style : kStyles) AddString(dialog, lst2, AnsiText(style));
    for (int size : kSizes) AddString(dialog, lst3, std::to_string(size));
}

// The fields start from the caller's LOGFONT with CF_INITTOLOGFONTSTRUCT, else from the first
// face at 10 points, regular.
void FillFields(HWND dialog, FontDialog& d) {
    const CHOOSEFONT* cf = d.cf;
    std::string face;
    int style = 0;
    int points = kDefaultPoints;
    if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) {
        const LOGFONT& lf = *cf->lpLogFont;
        face = lf.lfFaceName;
        style = (lf.lfWeight >= FW_SEMIBOLD ? 2 : 0) + (lf.lfItalic ? 1 : 0);
        int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
        if (height) points = MulDiv(height, kPointsPerInch, kScreenPixelsPerInch);
    } else if (SendDlgItemMessage(dialog, lst1, LB_GETCOUNT, 0, 0) > 0) {
        char first[kMaxText] = "";
        SendDlgItemMessage(dialog, lst1, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
        face = first;
    }
    SetDlgItemText(dialog, edt1, face.c_str());
    SetDlgItemText(dialog, edt2, AnsiText(kStyles[style]).c_str());
    SetDlgItemText(dialog, edt3, std::to_string(points).c_str());
}

BOOL OnInitDialog(HWND dialog, WPARAM focus, LPARAM init) {
    FontDialog& d = *reinterpret_cast<FontDialog*>(init);
    AttachState(dialog, &d);
    if (!(d.cf->Flags & CF_SHOWHELP)) ShowWindow(GetDlgItem(dialog, psh15), SW_HIDE);
    for (int field : {edt1, edt2, edt3}) SendDlgItemMessage(dialog, field, EM_LIMITTEXT, kMaxText - 1, 0);
    SetDlgItemText(dialog, stc6, AnsiText("Шрифт TrueType. Он используется и на экране, и на принтере.").c_str());
    FillLists(dialog, d);
    FillFields(dialog, d);  // EN_CHANGE from each field selects its list entry and draws the sample
    ShowSample(dialog, d);
    return HookInitDialog(d.hooked, dialog, focus, TRUE);
}

BOOL CALLBACK FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, wParam, lParam);
    FontDialog* d = StateOf<FontDialog>(dialog);
    if (!d) return FALSE;
    if (BOOL answer = CallHook(d->hooked, dialog, message, wParam, lParam)) return answer;
    switch (message) {
        case WM_COMMAND: OnCommand(dialog, *d, LOWORD(wParam), HIWORD(lParam)); return TRUE;
        case WM_CHOOSEFONT_GETLOGFONT:
            *reinterpret_cast<LOGFONT*>(lParam) = CurrentFont(dialog, *d);
            return TRUE;
    }
    return FALSE;
}

}  // namespace
}  // namespace platform::commdlg

namespace platform {

void FillFontResult(CHOOSEFONT* cf, const char* face, int points, bool bold, bool italic) {
    if (cf->lpLogFont) {
        LOGFONT& lf = *cf->lpLogFont;
        if (!(cf->Flags & CF_INITTOLOGFONTSTRUCT)) lf = LOGFONT{};
        const commdlg::FontFamily* family = commdlg::FindFontFamily(face);
        lf.lfHeight = static_cast<int16_t>(-MulDiv(points, commdlg::kScreenPixelsPerInch, commdlg::kPointsPerInch));
        lf.lfWidth = 0;
        lf.lfEscapement = 0;
        lf.lfOrientation = 0;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = italic ? TRUE : FALSE;
        lf.lfPitchAndFamily = family && family->fixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
        lstrcpyn(lf.lfFaceName, family ? family->name.c_str() : face, LF_FACESIZE);
    }
    cf->iPointSize = points * 10;
    cf->nFontType = SCREEN_FONTTYPE | (bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE) | (italic ? ITALIC_FONTTYPE : 0);
}

}  // namespace platform

using namespace platform::commdlg;

BOOL WINAPI ChooseFont(CHOOSEFONT FAR* cf) {
    if (!RecordTaken(cf)) return FALSE;
    if (!cf->lpLogFont) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (FontAnswer()) return FontAnswer()(cf);
    FontDialog d;
    d.cf = cf;
    if (!HookTaken(cf, CF_ENABLEHOOK, &d.hooked)) return FALSE;
    if (FontFamilies().empty()) {
        SetExtendedError(CFERR_NOFONTS);
        return FALSE;
    }
    RegisterWidgetClasses();
    return RunDialog(FontDialogTemplate(), cf->hwndOwner, FontDialogProc, reinterpret_cast<LPARAM>(&d)) == TRUE;
}
