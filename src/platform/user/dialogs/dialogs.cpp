// The dialog manager: dialogs made from templates, their class and default procedure, the modal
// loop, keyboard navigation among controls and the small helpers that address controls by their
// identifiers. Start reading here (the dialog class and DefDlgProc), then dialog_create.cpp
// (templates, dialog units, CreateDialog, DialogBox, EndDialog), dialog_keys.cpp
// (IsDialogMessage: Tab, arrows, mnemonics, Enter and Esc) and dialog_items.cpp (GetDlgItem and
// friends). The message box (../msgbox/) is a dialog built by code on the same machinery.
//
// A dialog is a window of the class "#32770" whose window procedure is DefDlgProc. DefDlgProc
// gives each message to the dialog procedure first; when that returns FALSE the dialog manager
// does the default: the dialog's background, focus kept across activation, the default button,
// WM_CLOSE as the Cancel command.
#include <unordered_map>

#include "platform/internal/hooks.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace platform {
namespace {

// Every live dialog's record, by window handle; removed at WM_NCDESTROY.
std::unordered_map<HWND, DialogState>& Dialogs() {
    static std::unordered_map<HWND, DialogState> dialogs;
    return dialogs;
}

// Documented Windows 3.1 message that moves the focus within a dialog; not in the shared list.
constexpr UINT kWmNextDlgCtl = 0x0028;

// Messages whose dialog-procedure result is the message's result itself instead of a TRUE/FALSE
// "handled" flag with the result in DWL_MSGRESULT.
bool ResultIsDirect(UINT message) {
    switch (message) {
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG: return true;
        default: return false;
    }
}

LRESULT CALLBACK DialogWndProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(dialog, message, wParam, lParam);
}

// The default colours of a dialog and its controls: window text on the window colour, which is
// white in the Windows 3.1 scheme; push buttons paint their own grey face over it.
LRESULT OnCtlColor(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR)
        return DefWindowProc(dialog, WM_CTLCOLOR, wParam, lParam);
    HDC dc = static_cast<HDC>(wParam);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return SysColorBrush(COLOR_WINDOW);
}

// The background comes from the dialog's own WM_CTLCOLOR answer, so that a dialog procedure that
// colours its controls colours the dialog as well.
LRESULT OnEraseBkgnd(HWND dialog, HDC dc) {
    HBRUSH brush =
        static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
    if (!brush) brush = SysColorBrush(COLOR_WINDOW);
    RECT rect;
    GetClientRect(dialog, &rect);
    FillRect(dc, &rect, brush);
    return 1;
}

// The Close of the system menu (and the desktop's close button) becomes the Cancel command, sent
// as if button 2 had been clicked; a disabled Cancel button refuses it.
LRESULT OnClose(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
    }
    PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
    return 0;
}

LRESULT OnGetDefId(HWND dialog) {
    DialogState* state = FindDialogState(dialog);
    if (!state || !state->defId) return 0;
    return MAKELRESULT(state->defId, DC_HASDEFID);
}

// Moves the default-button border from the old default button to the new one.
LRESULT OnSetDefId(HWND dialog, WPARAM id) {
    DialogState* state = FindDialogState(dialog);
    if (!state) return 0;
    HWND old = state->defId ? GetDlgItem(dialog, state->defId) : 0;
    state->defId = static_cast<WORD>(id);
    if (old && (ControlDlgCode(old, nullptr) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    HWND now = GetDlgItem(dialog, static_cast<int>(id));
    if (now && (ControlDlgCode(now, nullptr) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return 1;
}

// The focus goes back to the control that had it, or to the first tab stop.
void RestoreFocus(HWND dialog) {
    DialogState* state = FindDialogState(dialog);
    HWND target = state ? state->focusSaved : 0;
    if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target))
        target = FirstTabItem(dialog);
    if (target) SetDialogFocus(dialog, target);
}

void SaveFocus(HWND dialog) {
    DialogState* state = FindDialogState(dialog);
    HWND focus = GetFocus();
    if (state && focus && IsChild(dialog, focus)) state->focusSaved = focus;
}

LRESULT OnActivate(HWND dialog, WPARAM wParam) {
    if (wParam == WA_INACTIVE)
        SaveFocus(dialog);
    else
        RestoreFocus(dialog);
    return 0;
}

// WM_NEXTDLGCTL: lParam's low word TRUE means wParam names the control; else wParam 0 is the next
// tab stop and non-zero the previous one.
LRESULT OnNextDlgCtl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    if (target) SetDialogFocus(dialog, target);
    return 0;
}

LRESULT OnGetFont(HWND dialog) {
    DialogState* state = FindDialogState(dialog);
    return state ? state->font : 0;
}

// A modal dialog destroyed before EndDialog (alone, or with its owner) wakes its loop, which may be
// waiting in GetMessage for input that is not coming, so that it sees the dialog gone and ends.
void OnNcDestroy(HWND dialog) {
    auto it = Dialogs().find(dialog);
    if (it == Dialogs().end()) return;
    if (it->second.font) DeleteObject(it->second.font);
    bool loopWaits = it->second.modal && !it->second.ended;
    Dialogs().erase(it);
    if (loopWaits) PostMessage(0, WM_NULL, 0, 0);
}

LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLOR: return OnCtlColor(dialog, wParam, lParam);
        case WM_ERASEBKGND: return OnEraseBkgnd(dialog, static_cast<HDC>(wParam));
        case WM_CLOSE: return OnClose(dialog);
        case DM_GETDEFID: return OnGetDefId(dialog);
        case DM_SETDEFID: return OnSetDefId(dialog, wParam);
        case WM_ACTIVATE: return OnActivate(dialog, wParam);
        case WM_SETFOCUS: RestoreFocus(dialog); return 0;
        case kWmNextDlgCtl: return OnNextDlgCtl(dialog, wParam, lParam);
        case WM_GETFONT: return OnGetFont(dialog);
        default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

}  // namespace

DialogState* FindDialogState(HWND dialog) {
    auto it = Dialogs().find(dialog);
    return it == Dialogs().end() ? nullptr : &it->second;
}

DialogState* AddDialogState(HWND dialog) {
    return &Dialogs()[dialog];
}

HBRUSH SysColorBrush(int index) {
    static std::unordered_map<COLORREF, HBRUSH> brushes;
    COLORREF color = GetSysColor(index);
    HBRUSH& brush = brushes[color];
    if (!brush) brush = CreateSolidBrush(color);
    return brush;
}

void RegisterDialogClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DialogWndProc;
    wc.cbWndExtra = kDialogWindowExtra;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kDialogClassName;
    RegisterClass(&wc);
}

}  // namespace platform

// The dialog procedure sees each message first. What it returns means "handled" for most
// messages (the result then being DWL_MSGRESULT) and is the result itself for a few.
LRESULT WINAPI DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace platform;
    DialogState* state = FindDialogState(dialog);
    if (state && state->proc) {
        DLGPROC proc = state->proc;
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        BOOL handled = proc(dialog, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            OnNcDestroy(dialog);
            return DefWindowProc(dialog, message, wParam, lParam);
        }
        if (!IsWindow(dialog)) return handled;
        if (ResultIsDirect(message)) {
            if (handled) return handled;
        } else if (handled) {
            return GetWindowLong(dialog, DWL_MSGRESULT);
        }
    } else if (message == WM_NCDESTROY) {
        OnNcDestroy(dialog);
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    return DefaultDialogMessage(dialog, message, wParam, lParam);
}
