// commdlg_internal.h: what the common dialogs share: running a dialog from a template of this
// folder with the caller's hook in front of the dialog procedure, the extended error, texts, and
// the points where a test may answer instead of a user (set only by the test-support library,
// platform/testing/commdlg.h).
#pragma once

#include <functional>
#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/resources.h"
#include "platform/user/dialogs/texts.h"
#include "platform/user/user.h"

namespace platform {

// An answer fills the record as the dialog would and gives the dialog's result.
using FileDialogAnswer = std::function<BOOL(OPENFILENAME* ofn, bool save)>;
using ColorDialogAnswer = std::function<BOOL(CHOOSECOLOR* cc)>;
using FontDialogAnswer = std::function<BOOL(CHOOSEFONT* cf)>;

// Fills lpstrFile, lpstrFileTitle, nFileOffset and nFileExtension as the dialog does when the user
// chooses `path` (an absolute path). FALSE when lpstrFile is too small for it.
BOOL FillFileResult(OPENFILENAME* ofn, const char* path);
// Fills lpLogFont, iPointSize and nFontType as the dialog does for the face, size and style.
void FillFontResult(CHOOSEFONT* cf, const char* face, int points, bool bold, bool italic);

}  // namespace platform

namespace platform::commdlg {

// Resource texts of this folder are UTF-8, like the program's; AnsiText (dialogs/texts.h) gives
// them in Windows-1251.

void SetExtendedError(DWORD error);

// Runs `dialog` (a template of this folder) as a modal dialog of `owner`. Returns EndDialog's
// result, or -1 when the dialog could not be made (the extended error is then set).
int RunDialog(const ResDialog& dialog, HWND owner, DLGPROC proc, LPARAM init);

// The hook of a common dialog sees each message before the dialog does. A non-zero answer means
// it handled the message, and is what the dialog procedure returns (for WM_CTLCOLOR the brush).
// WM_INITDIALOG goes to it after the dialog's own set-up, with the dialog's record in lParam.
typedef UINT(CALLBACK* HookProc)(HWND, UINT, WPARAM, LPARAM);
struct Hooked {
    HookProc hook = nullptr;
    LPARAM record = 0;  // the OPENFILENAME, CHOOSECOLOR or CHOOSEFONT the caller gave
};
BOOL CallHook(const Hooked& hooked, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Each dialog's call starts with the extended error cleared and the caller's record checked: it
// must be there and of its type's size, else CDERR_STRUCTSIZE.
template <typename Record>
bool RecordTaken(const Record* record) {
    SetExtendedError(0);
    if (record && record->lStructSize == sizeof(Record)) return true;
    SetExtendedError(CDERR_STRUCTSIZE);
    return false;
}
// The record's hook, when enableHook is among its Flags; false, with CDERR_NOHOOK, when that flag
// is set and no hook is given.
template <typename Record>
bool HookTaken(Record* record, DWORD enableHook, Hooked* hooked) {
    if (!(record->Flags & enableHook)) return true;
    if (!record->lpfnHook) {
        SetExtendedError(CDERR_NOHOOK);
        return false;
    }
    *hooked = Hooked{record->lpfnHook, reinterpret_cast<LPARAM>(record)};
    return true;
}
BOOL HookInitDialog(const Hooked& hooked, HWND dialog, WPARAM wParam, BOOL ownResult);

// The Help button: the hook sees the WM_COMMAND first; when it does not take it, the owner gets
// the registered HELPMSGSTRING message with the record, as Windows 3.1 does.
void OnHelpButton(const Hooked& hooked, HWND owner);

// The text of a control without the blanks around it (the fields of these dialogs hold at most
// 1023 characters).
std::string ItemText(HWND dialog, int id);

// Fills rect with a colour of its own (the spectrum has many: no brush is kept).
void FillColor(HDC dc, const RECT& rect, COLORREF color);

// A message box over the dialog, captioned with the dialog's title.
int DialogMessage(HWND dialog, const std::string& text, UINT type);

// The dialog's per-window record lives in DWL_USER from WM_INITDIALOG on.
template <typename T>
T* StateOf(HWND dialog) {
    return reinterpret_cast<T*>(GetWindowLongPtr(dialog, DWL_USER));
}
template <typename T>
void AttachState(HWND dialog, T* state) {
    SetWindowLongPtr(dialog, DWL_USER, reinterpret_cast<LPARAM>(state));
}

// Empty (the dialog shows itself) unless a test set them.
FileDialogAnswer& FileAnswer();
ColorDialogAnswer& ColorAnswer();
FontDialogAnswer& FontAnswer();

}  // namespace platform::commdlg
