// editor.cpp: command 105, opening a compared file in the editor found at start-up. Dialog 16 asks
// which file when both sides have one; with one file it is opened at once and the dialog never
// shows. The companion editor is also told the line at the top of the pane and, through a
// registered message, this program's help file; the user's own editor (TWINLOOK_EDITOR) is told
// the line where its command line asks for it. The program does not wait for the editor; the
// user refreshes the panes with command 290 after saving. Start reading at EDITPROC.
#include "tools/tools.h"

// What the companion editor understands besides its command line.
static const char CompanionFrameClass[] = "QuillFrame";
static const char CompanionHelpMessage[] = "QUILLPAD_HELP_FILENAME";
// Room for the user's editor with the name (quoted, perhaps more than once) and the line. A DOS
// command line held 128 bytes, which a path of this system easily outgrows; this is wsprintf's
// own limit.
static const int CommandLineSize = 1024;
// Room left after the companion editor's name for " /g" and a 32-bit number.
static const int LineSwitchRoom = 16;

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

// The command line for the editor and name. 0, or -1 when the name cannot be passed (it does not
// fit): line then holds the editor and the name as they are, for the report.
static int BuildCommandLine(char* line, const char* name, uint16_t choice)
{
    int failed;
    if (lstrcmp(app.editorCommand, CompanionEditorName) == 0) {
        wsprintf(line, "%s ", (LPCSTR)app.editorCommand);
        failed = AppendFileArgument(line, CommandLineSize - LineSwitchRoom, name);
        wsprintf(line + lstrlen(line), " /g%ld", (long)EditorStartLine(choice));
    } else if (lstrcmp(app.editorCommand, DesktopEditorName) == 0) {
        wsprintf(line, "%s ", (LPCSTR)app.editorCommand);
        failed = AppendFileArgument(line, CommandLineSize - 1, name);
        lstrcat(line, " ");
    } else {
        failed = ExpandUserEditor(line, CommandLineSize, app.editorCommand, name, EditorStartLine(choice));
    }
    if (failed)
        wsprintf(line, "%.200s %.200s", (LPCSTR)app.editorCommand, name);
    return failed ? -1 : 0;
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
        if (BuildCommandLine(line, name, choice) != 0)
            ReportWholeError(StrCannotStart, line);
        else if (StartEditorCommand(line) && lstrcmp(app.editorCommand, CompanionEditorName) == 0)
            TellCompanionHelpFile();
    }
    EndDialog(dialog, 1);
}

// The name controls of dialog 16 hold three lines.
static const int NameLines = 3;

// Where the character after the one at text[at] starts: in a UTF-8 text past the bytes that
// continue it.
static int NextCharacter(const char* text, int at, int utf8)
{
    at++;
    while (utf8 && ((BYTE)text[at] & 0xC0) == 0x80)
        at++;
    return at;
}

// Lays name out in lines of at most width pixels in dc's font, each as long as fits and ending
// after its last "/" when one falls within it (not at its start), else at the edge; a character
// wider than the whole line stands alone. out (2 x TitleSize bytes) receives the lines joined by
// line breaks. Returns how many lines it takes.
static int BreakName(HDC dc, const char* name, int width, char* out)
{
    int utf8 = IsUtf8Text(name);
    int length = lstrlen(name);
    int lines = 0, used = 0;
    for (int from = 0; from < length; lines++) {
        int end = NextCharacter(name, from, utf8);
        while (end < length) {
            int next = NextCharacter(name, end, utf8);
            if (LOWORD(GetTextExtent(dc, name + from, next - from)) > width)
                break;
            end = next;
        }
        for (int k = end - 1; end < length && k > from; k--)
            if (name[k] == '/') {
                end = k + 1;
                break;
            }
        if (lines)
            out[used++] = '\n';
        for (int k = from; k < end; k++)
            out[used++] = name[k];
        from = end;
    }
    out[used] = 0;
    return lines;
}

struct NameRoom {
    HDC dc;
    int width;
};

static int NameFits(const char* name, void* data)
{
    const NameRoom* room = (const NameRoom*)data;
    char lines[2 * TitleSize];
    return BreakName(room->dc, name, room->width, lines) <= NameLines;
}

// A name as the name control shows it: on as many of its lines as it takes, its folder shortened
// in the middle only when the lines do not hold it (nameLength 0: no folder to shorten).
static void ShowName(HWND dialog, int control, const char* name, int nameLength)
{
    HWND item = GetDlgItem(dialog, control);
    RECT client = {0, 0, 0, 0};
    GetClientRect(item, &client);
    HDC dc = GetDC(item);
    if (!dc) {
        SetDlgItemText(dialog, control, name);
        return;
    }
    HFONT font = (HFONT)SendMessage(item, WM_GETFONT, 0, 0);
    HGDIOBJ previous = font ? SelectObject(dc, font) : 0;
    NameRoom room = {dc, client.right - client.left};
    char shown[TitleSize];
    lstrcpyn(shown, name, TitleSize);
    ShortenFolderUntil(shown, nameLength, NameFits, &room);
    char lines[2 * TitleSize];
    BreakName(dc, shown, room.width, lines);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(item, dc);
    SetDlgItemText(dialog, control, lines);
}

// Server mode shows the driving program's captions, with the real names below them.
static void ShowSide(HWND dialog, int side, int nameControl, int realControl)
{
    const char* label = SideLabel(side);
    ShowName(dialog, nameControl, label, app.serverMode ? 0 : lstrlen(label));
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
