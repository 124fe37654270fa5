// dialog_keys.cpp: the keyboard interface of dialogs. IsDialogMessage takes the keys that move
// between controls and press buttons before the focused control sees them: Tab and Shift+Tab over
// the tab stops, arrows within a group, a control's "&" letter (with Alt, or alone when the focused
// control does not want characters), Enter for the default button and Esc for Cancel. A control
// keeps any of these keys by saying so in its WM_GETDLGCODE answer.
//
// A page (a child dialog, such as the page an options sheet shows) lends its controls to the
// dialog around it: Tab, arrows and mnemonics walk them in their place among the dialog's own, and
// Enter and Esc press the buttons of the page that has the focus.
#include <vector>

#include "platform/user/input.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/dialogs/texts.h"

namespace platform {
namespace {

// Room for the class names this file compares against.
constexpr int kClassNameSize = 32;
// Longest control text read when looking for its "&" letter.
constexpr int kMnemonicTextSize = 256;
// The low bits of a button's or a static's style that say which kind it is.
constexpr DWORD kKindMask = 0x0F;
// EM_SETSEL's end of -1 (as a 16-bit word): up to the end of the text.
constexpr WORD kToTheEnd = 0xFFFF;

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
}

bool IsPage(HWND window) {
    return FindDialogState(window) && (StyleOf(window) & WS_CHILD);
}

void CollectControls(HWND parent, std::vector<HWND>* controls) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsPage(c))
            controls->push_back(c);
        else if (StyleOf(c) & WS_VISIBLE)
            CollectControls(c, controls);
    }
}

// The controls of a dialog in their order, those of its visible pages in the pages' places.
std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> controls;
    CollectControls(dialog, &controls);
    return controls;
}

// The dialog's direct children only.
std::vector<HWND> OwnControls(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        controls.push_back(c);
    return controls;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control) return static_cast<int>(i);
    return -1;
}

// The control of the dialog (or of one of its pages) that holds `window`: a combo box's edit
// field belongs to the combo box.
HWND ControlOf(HWND dialog, HWND window) {
    while (window && window != dialog && GetParent(window) != dialog && !IsPage(GetParent(window)))
        window = GetParent(window);
    return window == dialog ? 0 : window;
}

// The innermost dialog around `window`: the page it is on, or the dialog itself.
HWND InnerDialogOf(HWND dialog, HWND window) {
    for (HWND w = GetParent(window); w && w != dialog; w = GetParent(w))
        if (IsPage(w)) return w;
    return dialog;
}

bool IsUsable(HWND control) {
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

bool IsClass(HWND control, const char* name) {
    char cls[kClassNameSize];
    GetClassName(control, cls, sizeof cls);
    return lstrcmpi(cls, name) == 0;
}

// Static texts and group boxes label the control after them; their letter moves the focus there.
bool IsLabel(HWND control) {
    if (IsClass(control, "STATIC")) return true;
    if (IsClass(control, "BUTTON")) return (StyleOf(control) & kKindMask) == BS_GROUPBOX;
    return (ControlDlgCode(control, nullptr) & DLGC_STATIC) != 0;
}

// Whether a control's text is a caption that may carry an "&" letter (not an edit field's content,
// not an icon's name).
bool HasCaption(HWND control) {
    if (IsClass(control, "STATIC")) {
        DWORD style = StyleOf(control);
        DWORD type = style & kKindMask;
        bool text = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
                    type == SS_LEFTNOWORDWRAP;
        return text && !(style & SS_NOPREFIX);
    }
    if (IsClass(control, "BUTTON")) return true;
    return (ControlDlgCode(control, nullptr) & (DLGC_BUTTON | DLGC_STATIC)) != 0;
}

// The bounds [first, end) of the group holding controls[at]: a group starts at a WS_GROUP control
// and runs up to the next one, and never beyond the page (or dialog) it is on.
void GroupBounds(const std::vector<HWND>& controls, int at, int* first, int* end) {
    int n = static_cast<int>(controls.size());
    HWND parent = GetParent(controls[at]);
    auto starts = [&](int i) {
        return (StyleOf(controls[i]) & WS_GROUP) || GetParent(controls[i - 1]) != parent;
    };
    *first = at;
    while (*first > 0 && !starts(*first)) --*first;
    *end = at + 1;
    while (*end < n && !(StyleOf(controls[*end]) & WS_GROUP) && GetParent(controls[*end]) == parent)
        ++*end;
}

// An automatic radio button, once chosen, clears the other automatic radio buttons of its group.
void CheckInGroup(HWND button) {
    std::vector<HWND> controls = Controls(GetParent(button));
    int at = IndexOf(controls, button);
    if (at < 0) return;
    int first, end;
    GroupBounds(controls, at, &first, &end);
    for (int i = first; i < end; ++i) {
        HWND other = controls[i];
        if (other != button && IsClass(other, "BUTTON") &&
            (StyleOf(other) & kKindMask) == BS_AUTORADIOBUTTON)
            SendMessage(other, BM_SETCHECK, 0, 0);
    }
    SendMessage(button, BM_SETCHECK, 1, 0);
}

// Clicks a button from the keyboard: automatic buttons change their state as a mouse click
// changes it, then the parent hears BN_CLICKED.
void ClickButton(HWND button) {
    if (IsClass(button, "BUTTON")) {
        switch (StyleOf(button) & kKindMask) {
            case BS_AUTOCHECKBOX:
                SendMessage(button, BM_SETCHECK, SendMessage(button, BM_GETCHECK, 0, 0) ? 0 : 1, 0);
                break;
            case BS_AUTO3STATE:
                SendMessage(button, BM_SETCHECK, (SendMessage(button, BM_GETCHECK, 0, 0) + 1) % 3,
                            0);
                break;
            case BS_AUTORADIOBUTTON: CheckInGroup(button); break;
            default: break;
        }
    }
    SendMessage(GetParent(button), WM_COMMAND, GetDlgCtrlID(button),
                MAKELPARAM(button, BN_CLICKED));
}

// Sends the command of button `id`, as a click on it would; a disabled button refuses.
void PressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

// Enter presses the focused push button, else the default button, else command 1.
void PressDefault(HWND dialog, HWND control) {
    if (control &&
        (ControlDlgCode(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        PressButton(dialog, GetDlgCtrlID(control));
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    PressButton(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

// The focus moves within the group; a radio button reached this way is chosen (an automatic one
// may already have chosen itself as the focus came).
void MoveInGroup(HWND dialog, HWND control, bool previous) {
    if (!control) return;
    HWND next = GetNextDlgGroupItem(dialog, control, previous);
    if (!next || next == control) return;
    SetDialogFocus(dialog, next);
    if ((ControlDlgCode(next, nullptr) & DLGC_RADIOBUTTON) && !SendMessage(next, BM_GETCHECK, 0, 0))
        ClickButton(next);
}

// The first usable control after a label that is not itself a label.
HWND ControlAfterLabel(HWND dialog, HWND label) {
    std::vector<HWND> controls = Controls(dialog);
    int n = static_cast<int>(controls.size());
    int at = IndexOf(controls, label);
    for (int k = 1; k < n; ++k) {
        HWND c = controls[(at + k) % n];
        if (IsUsable(c) && !IsLabel(c)) return c;
    }
    return 0;
}

// The next control after `from` (in the dialog's order, going round) whose caption has `letter`.
HWND FindMnemonic(HWND dialog, HWND from, char letter) {
    std::vector<HWND> controls = Controls(dialog);
    int n = static_cast<int>(controls.size());
    int at = IndexOf(controls, from);
    for (int k = 1; k <= n; ++k) {
        HWND c = controls[((at < 0 ? n - 1 : at) + k) % n];
        if (!IsUsable(c) || !HasCaption(c)) continue;
        char text[kMnemonicTextSize];
        GetWindowText(c, text, sizeof text);
        if (SameLetter(MnemonicOf(text), letter)) return c;
    }
    return 0;
}

void ActivateMnemonic(HWND dialog, HWND control) {
    if (IsLabel(control)) {
        if (HWND target = ControlAfterLabel(dialog, control)) SetDialogFocus(dialog, target);
        return;
    }
    // A radio button may choose itself as the focus reaches it from its group; then it is
    // chosen already and is not clicked a second time.
    bool radio = (ControlDlgCode(control, nullptr) & DLGC_RADIOBUTTON) != 0;
    bool wasChecked = radio && SendMessage(control, BM_GETCHECK, 0, 0);
    SetDialogFocus(dialog, control);
    if (radio && !wasChecked && SendMessage(control, BM_GETCHECK, 0, 0)) return;
    ClickButton(control);
}

bool OnKeyDown(HWND dialog, const MSG* msg) {
    UINT code = ControlDlgCode(msg->hwnd, msg);
    if (code & DLGC_WANTMESSAGE) return false;
    HWND control = ControlOf(dialog, msg->hwnd);
    switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            if (HWND next = GetNextDlgTabItem(dialog, control, GetKeyState(VK_SHIFT) < 0))
                SetDialogFocus(dialog, next);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            MoveInGroup(dialog, control, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            return true;
        case VK_RETURN: PressDefault(InnerDialogOf(dialog, msg->hwnd), control); return true;
        case VK_ESCAPE: PressButton(InnerDialogOf(dialog, msg->hwnd), IDCANCEL); return true;
        default: return false;
    }
}

// A letter with Alt (WM_SYSCHAR) always looks for a mnemonic; without Alt only when the focused
// control does not take characters itself. A letter that no control has is tried as the letter
// its key types in the other installed layout.
bool OnChar(HWND dialog, const MSG* msg, bool alt) {
    char letter = static_cast<char>(msg->wParam);
    if (static_cast<BYTE>(letter) <= ' ' || (msg->lParam & CHAR_UTF8_BYTE)) return false;
    if (!alt && (ControlDlgCode(msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))
        return false;
    HWND from = ControlOf(dialog, msg->hwnd);
    HWND target = FindMnemonic(dialog, from, letter);
    // A letter no control has may be the other installed layout's letter on the same key.
    if (int other = target ? 0 : user::OtherLayoutCharacter(static_cast<BYTE>(letter)))
        target = FindMnemonic(dialog, from, static_cast<char>(other));
    if (!target) return false;
    ActivateMnemonic(dialog, target);
    return true;
}

// Push buttons show the default border while they have the focus; otherwise the default button
// of the dialog (or page) shows it.
void ShowDefaultButton(HWND dialog, HWND focus, UINT focusCode) {
    DialogState* state = FindDialogState(dialog);
    HWND wanted = 0;
    if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        wanted = focus;
    else if (state && state->defId)
        wanted = GetDlgItem(dialog, state->defId);
    for (HWND c : OwnControls(dialog))
        if (c != wanted && (ControlDlgCode(c, nullptr) & DLGC_DEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (wanted && (ControlDlgCode(wanted, nullptr) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace

UINT ControlDlgCode(HWND control, const MSG* msg) {
    if (!control) return 0;
    return static_cast<UINT>(
        SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// Gives a control the focus as the dialog manager does: an edit field gets all its text selected,
// and the default border follows the focus among push buttons.
void SetDialogFocus(HWND dialog, HWND control) {
    SetFocus(control);
    UINT code = ControlDlgCode(control, nullptr);
    if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, kToTheEnd));
    HWND inner = InnerDialogOf(dialog, control);
    ShowDefaultButton(inner, control, code);
    if (DialogState* state = FindDialogState(dialog)) state->focusSaved = control;
    if (DialogState* state = FindDialogState(inner)) state->focusSaved = control;
}

HWND FirstTabItem(HWND dialog) {
    return GetNextDlgTabItem(dialog, 0, FALSE);
}

}  // namespace platform

using namespace platform;

BOOL WINAPI IsDialogMessage(HWND dialog, MSG FAR* msg) {
    if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    bool taken = false;
    switch (msg->message) {
        case WM_KEYDOWN: taken = OnKeyDown(dialog, msg); break;
        case WM_CHAR: taken = OnChar(dialog, msg, false); break;
        case WM_SYSCHAR: taken = OnChar(dialog, msg, true); break;
        default: break;
    }
    if (!taken) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return TRUE;
}

// The next (or previous) usable tab stop after `control`, going round; `control` 0 starts at the
// first (or last) control. Gives `control` back when there is no other.
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    int n = static_cast<int>(controls.size());
    int at = IndexOf(controls, control);
    if (at < 0) at = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        HWND c = controls[((previous ? at - k : at + k) % n + n) % n];
        if ((StyleOf(c) & WS_TABSTOP) && IsUsable(c)) return c;
    }
    return control;
}

// The next (or previous) usable control of `control`'s group, going round within the group.
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    int at = IndexOf(controls, control);
    if (at < 0) return control;
    int first, end;
    GroupBounds(controls, at, &first, &end);
    int size = end - first;
    for (int k = 1; k < size; ++k) {
        int offset = ((at - first) + (previous ? -k : k)) % size;
        HWND c = controls[first + (offset + size) % size];
        if (IsUsable(c)) return c;
    }
    return control;
}
