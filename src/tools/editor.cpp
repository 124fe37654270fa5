// editor.cpp: command 105, opening a compared file in the editor found at start-up. Dialog 16 asks
// which file when both sides have one; with one file it is opened at once and the dialog never
// shows. The companion editor is also told the line at the top of the pane and, through a
// registered message, this program's help file. The program does not wait for the editor; the
// user refreshes the panes with command 290 after saving. Start reading at EDITPROC.
#include "tools/tools.h"

// The companion editor's program name as the editor search stores it, and what it understands.
static const char CompanionEditor[] = "quillpad.exe ";
static const char CompanionFrameClass[] = "QuillFrame";
static const char CompanionHelpMessage[] = "QUILLPAD_HELP_FILENAME";
// Room for the editor, a quoted name of NameSize bytes and " /g" with a 32-bit number. A DOS
// command line held 128 bytes, which a path of this system easily outgrows.
static const int CommandLineSize = EditorCommandSize + NameSize + 32;
// WinExec's results below this are errors.
static const UINT ExecFailureLimit = 32;

static uint16_t defaultChoice;  // the side the OK command opens: always the left one

int32_t EditorStartLine(uint16_t choice)
{
    int side = choice - IdEditLeft;
    if (!SideHasFile(side) || !model.RowTable)
        return 1;
    LRESULT top = SendMessage(fileSides[side].paneWindow, LB_GETTOPINDEX, 0, 0);
    if (top < 0)
        return 1;
    int16_t row = (int16_t)top;
    if (settings.ShowDiffs)
        row = top < model.diffCount ? (int16_t)model.DiffList[top] : (int16_t)-1;
    if (row >= model.rowCount)
        row = (int16_t)(model.rowCount - 1);
    // A gap or a placeholder at the top has no line of its own: the nearest line above it counts.
    for (; row >= 0; row--) {
        const char* text = RowText(row, side);
        if (text && text[0] && text[0] != ' ') {
            int32_t line = 1;
            KrnNextLong(&line, text);
            return line;
        }
    }
    return 1;
}

// Puts name into out as one argument of a command line: quoted when it holds a blank or a tab,
// led by "./" when it would read as a switch. A name with a double quote cannot be one argument
// (WinExec has no escape for it), so it is refused: -1; 0 otherwise.
static int QuoteArgument(const char* name, char* out)
{
    int needsQuotes = 0;
    for (const char* c = name; *c; c++) {
        if (*c == '"')
            return -1;
        if (*c == ' ' || *c == '\t')
            needsQuotes = 1;
    }
    const char* lead = name[0] == '-' ? "./" : "";
    wsprintf(out, needsQuotes ? "\"%s%s\"" : "%s%s", lead, name);
    return 0;
}

// The command line for the editor and name. 0, or -1 when the name cannot be passed.
static int BuildCommandLine(char* line, const char* name, uint16_t choice)
{
    char argument[NameSize + 8];
    if (lstrlen(name) >= NameSize || QuoteArgument(name, argument) != 0) {
        wsprintf(line, "%s%s", (LPCSTR)app.editorCommand, name);
        return -1;
    }
    if (lstrcmp(app.editorCommand, CompanionEditor) == 0)
        wsprintf(line, "%s %s /g%ld", (LPCSTR)app.editorCommand, (LPCSTR)argument,
                 (long)EditorStartLine(choice));
    else
        wsprintf(line, "%s %s ", (LPCSTR)app.editorCommand, (LPCSTR)argument);
    return 0;
}

// The companion editor's help goes to this program's help file, once its frame exists.
static void TellCompanionHelpFile(void)
{
    HWND frame = FindWindow(CompanionFrameClass, nullptr);
    if (frame)
        SendMessage(frame, RegisterWindowMessage(CompanionHelpMessage), 0, (LPARAM)helpRecord.helpFile);
}

void LaunchEditor(HWND dialog, uint16_t choice)
{
    if (app.editorCommand[0]) {
        const char* name = ComparedPath(choice - IdEditLeft);
        char line[CommandLineSize];
        if (BuildCommandLine(line, name, choice) != 0 || WinExec(line, SW_SHOWNORMAL) < ExecFailureLimit)
            ReportError(StrCannotStart, line);
        else if (lstrcmp(app.editorCommand, CompanionEditor) == 0)
            TellCompanionHelpFile();
    }
    EndDialog(dialog, 1);
}

// Server mode shows the driving program's captions, with the real names below them.
static void ShowSide(HWND dialog, int side, int nameControl, int realControl)
{
    SetDlgItemText(dialog, nameControl, SideLabel(side));
    char real[NameSize + 4] = "";
    if (app.serverMode) {
        char part[KRN_PATHSIZE];
        KrnFileName(ComparedPath(side), part);
        wsprintf(real, "(%s)", (LPCSTR)part);
    }
    SetDlgItemText(dialog, realControl, real);
}

static BOOL OnEditInitDialog(HWND dialog)
{
    UtlContextHelp(DlgEditFile, HelpEditDialog);
    defaultChoice = IdEditLeft;
    if (SideHasFile(0) && SideHasFile(1)) {
        ShowSide(dialog, 0, IdEditLeftName, IdEditLeftReal);
        ShowSide(dialog, 1, IdEditRightName, IdEditRightReal);
    } else {
        LaunchEditor(dialog, SideHasFile(0) ? IdEditLeft : IdEditRight);
    }
    return TRUE;
}

static BOOL OnEditCommand(HWND dialog, WORD control)
{
    switch (control) {
    case IDOK: LaunchEditor(dialog, defaultChoice); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    case IdEditLeft: LaunchEditor(dialog, IdEditLeft); break;
    case IdEditRight: LaunchEditor(dialog, IdEditRight); break;
    case IdEditHelp: UtlDialogHelp(dialog, DlgEditFile); break;
    }
    return TRUE;
}

BOOL CALLBACK EDITPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_ACTIVATE: UtlContextHelp(DlgEditFile, HelpEditDialog); return FALSE;
    case WM_INITDIALOG: return OnEditInitDialog(dialog);
    case WM_COMMAND: return OnEditCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}
