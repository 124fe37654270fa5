// editors.cpp: what the program's outside editors share: the user's own editor named by
// TWINLOOK_EDITOR, the command lines that hand a file to an editor, and the report of a start that
// failed. The file editor (command 105) and the exclusion list's editor (command 123) both start
// their programs through here.
//
// WinExec splits a command line without a shell: blanks separate, double quotes group, and a
// backslash run before a quote is halved, an odd one making the quote a character. A file name
// is written so that this splitting gives it back as exactly one argument whatever it holds, so a
// name can never add an argument or change the program that runs.
#include "program/twinlook.h"

#include <cstdlib>

static const char UserEditorVariable[] = "TWINLOOK_EDITOR";
static const UINT ExecFailureLimit = 32;  // WinExec's results below this are errors
static const int CommandNoteSize = 1024;  // a command line with a word on why it did not start

int16_t ReadUserEditor(char* editor, int size)
{
    const char* value = std::getenv(UserEditorVariable);
    editor[0] = 0;
    if (!value || lstrlen(value) >= size)
        return 0;
    for (const char* c = value; *c; c++)
        if (*c != ' ' && *c != '\t') {
            lstrcpy(editor, value);
            return 1;
        }
    return 0;
}

// Appends text to line unless line would outgrow size bytes. 0, or -1 when it does not fit.
static int Append(char* line, int size, const char* text, int length)
{
    int used = lstrlen(line);
    if (used + length >= size)
        return -1;
    for (int i = 0; i < length; i++)
        line[used + i] = text[i];
    line[used + length] = 0;
    return 0;
}

static int AppendText(char* line, int size, const char* text)
{
    return Append(line, size, text, lstrlen(text));
}

// The name in double quotes, with the backslashes and quotes inside it written so that the
// splitting gives them back: a run of backslashes doubled where a quote follows it (the name's
// own or the closing one), and each quote led by a backslash.
static int AppendQuoted(char* line, int size, const char* name)
{
    if (AppendText(line, size, "\"") != 0)
        return -1;
    for (const char* c = name; *c; c++) {
        int run = 0;
        while (c[run] == '\\')
            run++;
        if (run) {
            int doubled = c[run] == '"' || c[run] == 0;
            for (int i = 0; i < (doubled ? 2 * run : run); i++)
                if (Append(line, size, "\\", 1) != 0)
                    return -1;
            c += run - 1;
            continue;
        }
        if ((*c == '"' && Append(line, size, "\\", 1) != 0) || Append(line, size, c, 1) != 0)
            return -1;
    }
    return AppendText(line, size, "\"");
}

int16_t AppendFileArgument(char* line, int size, const char* name)
{
    // A name that begins with "-" would read as a switch to the editor.
    const char* lead = name[0] == '-' ? "./" : "";
    int plain = name[0] != 0;
    for (const char* c = name; *c; c++)
        if (*c == ' ' || *c == '\t' || *c == '"')
            plain = 0;
    if (plain)
        return AppendText(line, size, lead) == 0 && AppendText(line, size, name) == 0 ? 0 : -1;
    char led[NameSize + 2];
    if (lstrlen(name) + 2 >= (int)sizeof(led))
        return -1;
    wsprintf(led, "%s%s", (LPCSTR)lead, (LPCSTR)name);
    return AppendQuoted(line, size, led) == 0 ? 0 : -1;
}

// Where the template stands inside a quoted group, the name's own quotes must not end the group
// at the wrong place: the group is closed around the name and opened again after it.
static int AppendNameInTemplate(char* line, int size, const char* name, int quoted)
{
    if (quoted && AppendText(line, size, "\"") != 0)
        return -1;
    if (AppendFileArgument(line, size, name) != 0)
        return -1;
    return quoted ? AppendText(line, size, "\"") : 0;
}

int16_t ExpandUserEditor(char* line, int size, const char* editor, const char* name, int32_t lineNumber)
{
    line[0] = 0;
    int quoted = 0;
    int namedFile = 0;
    for (const char* c = editor; *c; c++) {
        int failed = 0;
        if (*c == '\\') {
            // A backslash run passes unchanged; before a quote its parity decides whether the quote
            // groups, as the splitting reads it.
            int run = 0;
            while (c[run] == '\\')
                run++;
            if (c[run] == '"' && run % 2 == 1) {
                failed = Append(line, size, c, run + 1);
                c += run;
            } else {
                failed = Append(line, size, c, run);
                c += run - 1;
            }
        } else if (*c == '"') {
            quoted = !quoted;
            failed = Append(line, size, c, 1);
        } else if (c[0] == '%' && c[1] == 'f') {
            failed = AppendNameInTemplate(line, size, name, quoted);
            namedFile = 1;
            c++;
        } else if (c[0] == '%' && c[1] == 'l') {
            char number[16];
            wsprintf(number, "%ld", (long)lineNumber);
            failed = AppendText(line, size, number);
            c++;
        } else if (c[0] == '%' && c[1] == '%') {
            failed = Append(line, size, c, 1);
            c++;
        } else {
            failed = Append(line, size, c, 1);
        }
        if (failed)
            return -1;
    }
    // An editor named without %f is given the file as its last argument.
    if (!namedFile) {
        if ((quoted && AppendText(line, size, "\"") != 0) || AppendText(line, size, " ") != 0 ||
            AppendFileArgument(line, size, name) != 0)
            return -1;
    }
    return 0;
}

int16_t StartEditorCommand(const char* line)
{
    UINT result = WinExec(line, SW_SHOWNORMAL);
    if (result >= ExecFailureLimit)
        return 1;
    ReportStartFailure(line, result);
    return 0;
}

void ReportStartFailure(const char* line, UINT result)
{
    UINT noteId = result == PLATFORM_EXEC_ENDED ? StrStartEnded
                  : result == PLATFORM_EXEC_OPENS_ITSELF ? StrStartOpensItself : 0;
    char note[NameSize];
    char argument[CommandNoteSize];
    if (noteId && LoadString(app.instance, noteId, note, sizeof(note)) &&
        lstrlen(line) + lstrlen(note) < CommandNoteSize) {
        wsprintf(argument, note, line);
        ReportWholeError(StrCannotStart, argument);
    } else {
        ReportWholeError(StrCannotStart, line);
    }
}
