// common.cpp: what every common dialog shares (see commdlg_internal.h): running a template of
// this folder through the dialog manager, the hook, the Help button, the extended error, and the
// points where a test may answer in place of a user.
#include <cstring>
#include <functional>
#include <string>

#include "platform/commdlg/commdlg_internal.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace platform::commdlg {
namespace {

DWORD g_extendedError = 0;

// A template of this folder as the dialog manager's description; the dialogs are placed in the
// middle of the screen, as Windows 3.1 places its common dialogs when the owner gives no place.
DialogLayout DescriptionOf(const ResDialog& dialog) {
    DialogLayout description;
    description.style = dialog.style;
    description.caption = AnsiText(dialog.caption);
    description.fontName = dialog.fontName ? dialog.fontName : "";
    description.fontSize = dialog.fontSize;
    description.rect = RECT{dialog.x, dialog.y, dialog.cx, dialog.cy};
    description.centered = true;
    for (int i = 0; i < dialog.count; ++i) {
        const ResDialogItem& item = dialog.items[i];
        description.items.push_back(DialogItemLayout{item.id, item.className, AnsiText(item.text), item.style,
                                            RECT{item.x, item.y, item.cx, item.cy}});
    }
    return description;
}

}  // namespace

void SetExtendedError(DWORD error) { g_extendedError = error; }

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

int RunDialog(const ResDialog& dialog, HWND owner, DLGPROC proc, LPARAM init) {
    HWND hwnd = CreateDialogFromLayout(DescriptionOf(dialog), 0, owner, proc, init, true);
    if (!hwnd) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return -1;
    }
    return RunModalDialog(hwnd);
}

BOOL CallHook(const Hooked& hooked, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return hooked.hook ? static_cast<BOOL>(hooked.hook(dialog, message, wParam, lParam)) : FALSE;
}

BOOL HookInitDialog(const Hooked& hooked, HWND dialog, WPARAM wParam, BOOL ownResult) {
    if (!hooked.hook) return ownResult;
    return hooked.hook(dialog, WM_INITDIALOG, wParam, hooked.record) ? TRUE : FALSE;
}

void OnHelpButton(const Hooked& hooked, HWND owner) {
    static UINT helpMessage = RegisterWindowMessage(HELPMSGSTRING);
    if (owner && helpMessage) SendMessage(owner, helpMessage, 0, hooked.record);
}

std::string ItemText(HWND dialog, int id) {
    char text[1024] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    std::string value = text;
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

int DialogMessage(HWND dialog, const std::string& text, UINT type) {
    char caption[128] = "";
    GetWindowText(dialog, caption, sizeof caption);
    return MessageBox(dialog, text.c_str(), caption, type);
}

FileDialogAnswer& FileAnswer() {
    static FileDialogAnswer answer;
    return answer;
}
ColorDialogAnswer& ColorAnswer() {
    static ColorDialogAnswer answer;
    return answer;
}
FontDialogAnswer& FontAnswer() {
    static FontDialogAnswer answer;
    return answer;
}

}  // namespace platform::commdlg

DWORD WINAPI CommDlgExtendedError(void) { return platform::commdlg::g_extendedError; }
