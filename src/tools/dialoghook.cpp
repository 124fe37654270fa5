// dialoghook.cpp: the hook of the common dialogs, which shows the help topic of the open dialog
// when their Help button is pressed.
#include "tools/tools.h"

// The Help button of the common dialogs.
static const WPARAM CommonDialogHelp = 1038;

// The hook of the open-file and font dialogs: their Help button shows the dialogs' help topic.
// WM_COMMAND: wParam is the control.
UINT CALLBACK THREEDHOOK(HWND, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND: if (wParam == CommonDialogHelp) UtlHelpTopic(&helpRecord, HelpOpenDialog); return 0;
    default: return 0;
    }
}
