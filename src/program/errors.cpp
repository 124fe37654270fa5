// errors.cpp: the error box. Every error and warning of the program is shown by ReportError, by
// its string number: a message box with the program caption, an exclamation mark and OK. The
// comparison engine's error results are such string numbers too.
#include "program/twinlook.h"

static const int MessageSize = 256;  // the longest message shown; longer texts are cut
static const int FormatRoom = 1024;  // wsprintf's own limit, so no argument can overrun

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

int ReportFileError(HWND owner, UINT messageId, const char* name, UINT causeId)
{
    char format[MessageSize];
    char cause[MessageSize];
    if (!LoadString(app.instance, messageId, format, sizeof(format)) ||
        !LoadString(app.instance, causeId, cause, sizeof(cause)))
        return ReportError(messageId, name);
    // A long path is shown whole: the room is wsprintf's own limit, not the short messages' one.
    char message[FormatRoom];
    wsprintf(message, format, name, cause);
    return MessageBox(owner, message, programCaption, MB_OK | MB_ICONEXCLAMATION);
}

int ReportWholeError(UINT stringId, const char* argument)
{
    char format[MessageSize];
    if (!LoadString(app.instance, stringId, format, sizeof(format)) || lstrlen(argument) >= FormatRoom - MessageSize)
        return ReportError(stringId, argument);
    char message[FormatRoom];
    wsprintf(message, format, argument);
    return MessageBox(app.mainWindow, message, programCaption, MB_OK | MB_ICONEXCLAMATION);
}
