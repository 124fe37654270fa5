// setup.cpp: the printer set-up dialog: the destinations CUPS has (the chosen or default one
// selected) and the characters per printed line. OK keeps both for the rest of the run; a number
// outside the limits keeps the dialog open with the field selected.
#include <string>
#include <vector>

#include "support/prn/prndlg.h"
#include "support/prn/prnint.h"

int PrnListDestinations(HWND listBox)
{
    std::vector<std::string> queues;
    std::string fallback;
    PrnSchedulerQueues(&queues, &fallback);
    const char* chosen = prnSetup.destination[0] ? prnSetup.destination : fallback.c_str();
    int selected = 0;
    for (size_t i = 0; i < queues.size(); i++) {
        SendMessage(listBox, LB_ADDSTRING, 0, (LPARAM)queues[i].c_str());
        if (queues[i] == chosen)
            selected = (int)i;
    }
    SendMessage(listBox, LB_SETCURSEL, (WPARAM)selected, 0);
    return (int)queues.size();
}

static BOOL OnSetupInit(HWND dialog)
{
    PrnListDestinations(GetDlgItem(dialog, PrnDestinations));
    SetDlgItemInt(dialog, PrnColumnsEdit, (UINT)prnSetup.columns, FALSE);
    SendDlgItemMessage(dialog, PrnColumnsEdit, EM_LIMITTEXT, 3, 0);
    return TRUE;
}

static BOOL OnSetupOk(HWND dialog)
{
    BOOL translated = FALSE;
    UINT columns = GetDlgItemInt(dialog, PrnColumnsEdit, &translated, FALSE);
    if (!translated || columns < PrnMinColumns || columns > PrnMaxColumns) {
        MessageBeep(0);
        HWND edit = GetDlgItem(dialog, PrnColumnsEdit);
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        return TRUE;
    }
    prnSetup.columns = (int16_t)columns;
    HWND list = GetDlgItem(dialog, PrnDestinations);
    LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (index >= 0 && SendMessage(list, LB_GETTEXTLEN, (WPARAM)index, 0) < PrnDestinationSize)
        SendMessage(list, LB_GETTEXT, (WPARAM)index, (LPARAM)prnSetup.destination);
    EndDialog(dialog, 1);
    return TRUE;
}

// wParam of WM_COMMAND: the control's number.
static BOOL OnSetupCommand(HWND dialog, WPARAM control)
{
    switch (control) {
    case IDOK: return OnSetupOk(dialog);
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

static BOOL CALLBACK PrnSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: return OnSetupInit(dialog);
    case WM_COMMAND: return OnSetupCommand(dialog, wParam);
    default: return FALSE;
    }
}

int16_t PrnSetupDialog(HWND owner)
{
    HINSTANCE instance = (HINSTANCE)GetWindowWord(owner, GWW_HINSTANCE);
    int result = DialogBoxParam(instance, MAKEINTRESOURCE(PrnDlgSetup), owner, PrnSetupProc, 0);
    return result == 1 ? 1 : 0;
}
