// errors.cpp: the main file of the tools folder, which holds the services shared by the whole
// program and the tools that work on a comparison: the error box and the hook of the common dialogs
// (here), the about box (about.cpp) and the DDE server (dde.cpp). Start reading at ReportError.
//
// Every error and warning of the program is shown by ReportError, by its string number: a message
// box with the program caption, an exclamation mark and OK. The comparison engine's error results
// are such string numbers too.
#include "app/twinlook.h"

static const int MessageSize = 256;   // the longest message shown; longer texts are cut
static const int FormatRoom = 1024;   // wsprintf's own limit, so no argument can overrun
// The Help button of the common dialogs.
static const WPARAM CommonDialogHelp = 1038;

int ReportError(UINT stringId, const char* argument)
{
    char message[MessageSize];
    char text[MessageSize];
    if (!LoadString(app.instance, stringId, text, sizeof(text))) {
        // A number without a text still tells the user which failure it was.
        wsprintf(message, "%s: %u", programCaption, stringId);
    } else if (argument) {
        char formatted[FormatRoom];
        wsprintf(formatted, text, argument);
        lstrcpyn(message, formatted, sizeof(message));
    } else {
        lstrcpy(message, text);
    }
    return MessageBox(app.mainWindow, message, programCaption, MB_OK | MB_ICONEXCLAMATION);
}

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
