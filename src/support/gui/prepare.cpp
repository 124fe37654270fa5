// prepare.cpp: GuiPrepareDialog, which gives a dialog the library's look: its face and its
// controls stand on the grey of button faces (edits and list boxes keep the window colour), where a
// plain dialog of this system is white. The library puts its own window procedure in front of the
// dialog's for that, and takes it away again when the dialog goes.
#include "support/gui/guiint.h"

// Dialogs given the look that are open at once: a sheet, its page and a dialog over them, with
// room to spare.
#define MaxPreparedDialogs 16

struct PreparedDialog {
    HWND dialog;
    WNDPROC oldProc;   // the dialog's own window procedure
};
static PreparedDialog prepared[MaxPreparedDialogs];

static PreparedDialog* FindPrepared(HWND dialog)
{
    for (PreparedDialog& entry : prepared)
        if (entry.dialog == dialog)
            return &entry;
    return nullptr;
}

// WM_CTLCOLOR answers with the library's colours (scroll bars keep their own); everything else
// goes on to the dialog's procedure.
static LRESULT CALLBACK PreparedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    PreparedDialog* entry = FindPrepared(dialog);
    if (!entry)
        return DefDlgProc(dialog, message, wParam, lParam);
    WNDPROC oldProc = entry->oldProc;
    if (message == WM_CTLCOLOR && HIWORD(lParam) != CTLCOLOR_SCROLLBAR)
        return (LRESULT)GuiCtlColor(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(dialog, GWL_WNDPROC, (LPARAM)oldProc);
        *entry = PreparedDialog {};
    }
    return CallWindowProc(oldProc, dialog, message, wParam, lParam);
}

void GuiPrepareDialog(HWND dialog, int16_t)
{
    if (!IsWindow(dialog) || FindPrepared(dialog))
        return;
    PreparedDialog* entry = FindPrepared(0);
    if (!entry)
        return;
    entry->dialog = dialog;
    entry->oldProc = (WNDPROC)SetWindowLongPtr(dialog, GWL_WNDPROC, (LPARAM)PreparedDialogProc);
    InvalidateRect(dialog, nullptr, TRUE);
}
