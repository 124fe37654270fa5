// setup.cpp: the printer set-up dialog: the destinations CUPS has (the chosen or default one
// selected) and the characters per printed line. OK keeps both for the rest of the run; a number
// outside the limits keeps the dialog open with the field selected.
#include <cups/cups.h>

#include "support/prn/prndlg.h"
#include "support/prn/prnint.h"

int PrnListDestinations(HWND listBox)
{
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    int selected = -1;
    for (int i = 0; i < count; i++) {
        SendMessage(listBox, LB_ADDSTRING, 0, (LPARAM)dests[i].name);
        if (prnSetup.destination[0] ? lstrcmp(prnSetup.destination, dests[i].name) == 0
                                    : dests[i].is_default && selected < 0)
            selected = i;
    }
    cupsFreeDests(count, dests);
    SendMessage(listBox, LB_SETCURSEL, (WPARAM)(selected < 0 ? 0 : selected), 0);
    return count;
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
