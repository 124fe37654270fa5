// dde.cpp: the DDE server of server mode. Another program connects to service "TWINLOOK" on topic
// "FILES" and sends command texts as execute transactions, commands written back to back:
//     [compare(left file,right file)][captions(left,right,document)][window(handle or X11 id)]
//     [current(1 or 2)][top()]
// Names match without regard to case; blanks belong to the name or argument they stand in. The
// commands that need a compare run or a repaint post a command to the main window, so that the
// transaction is answered at once and the work follows in the message loop. A malformed command
// (unknown name, missing bracket, a fourth argument, a text or argument too long) answers NACK;
// the commands before it stay done. The first disconnection closes the program.
#include <cstring>

#include "tools/tools.h"

// The string handle of "FILES", held for the whole run to test connection requests.
// The command text of the execute being served, with room for its terminating zero.
static char commandText[DdeCommandSize];
static DdeParseState parseState;

// Command names, in code order.
static const char* const CommandNames[] = {"compare", "captions", "window", "current", "top"};
static const int16_t CommandCount = sizeof(CommandNames) / sizeof(CommandNames[0]);
// A name longer than this matches none of the commands above.
#define DdeNameSize 16
// Window handles are 16-bit values of the window table.
static const uint32_t MaxWindowHandle = 0xFFFF;

int RegisterDdeServer(HINSTANCE, HWND)
{
    if (!app.serverMode)
        return 0;
    if (GetWinFlags() & WF_PMODE) {
        if (DdeInitialize(&app.ddeInstance, DDECALLBACK, CBF_FAIL_POKES, 0) == DMLERR_NO_ERROR) {
            HSZ service = DdeCreateStringHandle(app.ddeInstance, "TWINLOOK", 0);
            tools.filesTopic = DdeCreateStringHandle(app.ddeInstance, "FILES", 0);
            if (DdeNameService(app.ddeInstance, service, 0, DNS_REGISTER))
                return 0;
        }
    }
    // Without the service the program cannot be driven; it goes on as in normal mode.
    if (app.ddeInstance)
        DdeUninitialize(app.ddeInstance);
    app.ddeInstance = 0;
    tools.filesTopic = 0;
    ReportError(StrNoServer, nullptr);
    return 1;
}

// Copies text[0..count) into an argument buffer. Returns 0, or -1 when it does not fit.
static int TakeArgument(char* argument, const char* text, int count)
{
    if (count >= DdeArgumentSize)
        return -1;
    lstrcpyn(argument, text, count + 1);
    return 0;
}

static int16_t CommandCodeOf(const char* name, int count)
{
    char word[DdeNameSize];
    if (count >= DdeNameSize)
        return DdeCmdMalformed;
    lstrcpyn(word, name, count + 1);
    for (int16_t code = 0; code < CommandCount; code++)
        if (lstrcmpi(word, CommandNames[code]) == 0)
            return code;
    return DdeCmdMalformed;
}

// The first of "," and ")" at or after text, or null at the end of the text.
static const char* NextDelimiter(const char* text)
{
    while (*text && *text != ',' && *text != ')')
        text++;
    return *text ? text : nullptr;
}

int16_t ParseDdeCommand(DdeParseState* state)
{
    state->code = DdeCmdMalformed;
    state->more = 0;
    for (char* argument : state->argument)
        argument[0] = 0;

    const char* at = state->position;
    if (*at != '[')
        return DdeCmdMalformed;
    at++;
    const char* open = at;
    while (*open && *open != '(')
        open++;
    if (!*open)
        return DdeCmdMalformed;
    int16_t code = CommandCodeOf(at, (int)(open - at));
    if (code == DdeCmdMalformed)
        return DdeCmdMalformed;

    at = open + 1;
    char last = 0;
    for (int k = 0; k < DdeArgumentCount; k++) {
        const char* delimiter = NextDelimiter(at);
        if (!delimiter)
            break;
        if (TakeArgument(state->argument[k], at, (int)(delimiter - at)) < 0)
            return DdeCmdMalformed;
        last = *delimiter;
        at = delimiter + 1;
        if (last == ')')
            break;
    }
    if (last != ')' || *at != ']')
        return DdeCmdMalformed;
    at++;
    if (*at == '[') {
        state->more = 1;
        state->position = at;
    }
    state->code = code;
    return code;
}

// A side's new file: its name and the size, date and time that the titles and the choice of the
// newer file rely on (all 0 when the file cannot be read; the compare run then tells the user).
static void TakeServedFile(int side, const char* name)
{
    FileSide& s = fileSides[side];
    TakeComparedPath(side, name);
    s.fileSize = 0;
    s.fileDate = 0;
    s.fileTime = 0;
    s.facts = PLATFORMFILEFACTS {};
    if (SideHasFile(side))
        ReadFileFacts(side);
}

// File names keep their case: on this system another case names another file.
static void OnCompareCommand(const DdeParseState* state)
{
    if (app.iniModeActive)
        ToggleIniMode(0, 0);
    TakeServedFile(0, state->argument[0]);
    TakeServedFile(1, state->argument[1]);
    PostMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
    ShowWindow(app.mainWindow, SW_SHOWNORMAL);
}

static void OnCaptionsCommand(const DdeParseState* state)
{
    TakeSideCaption(0, state->argument[0]);
    TakeSideCaption(1, state->argument[1]);
    PostMessage(app.mainWindow, WM_COMMAND, CmdRepaintTitles, 0);
    const char* name = state->argument[2];
    if (!name[0])
        return;
    char caption[CaptionSize + DdeArgumentSize + 3];
    wsprintf(caption, "%s - %s", programCaption, name);
    SetWindowText(app.mainWindow, caption);
    for (int side = 0; side < 2; side++)
        TakeChosenName(side, name);
}

// The value of a hexadecimal digit, or -1.
static int HexDigit(char c)
{
    if (KrnIsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A window number in decimal, or in hexadecimal after "0x" as xprop prints window ids. A text that
// is no number, or a negative one, is 0: no window.
static uint32_t ReadWindowNumber(const char* text)
{
    const char* p = KrnSkipBlanks(text);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        uint32_t value = 0;
        for (p += 2; HexDigit(*p) >= 0; p++)
            value = value > 0x0FFFFFFFu ? 0xFFFFFFFFu : value * 16 + (uint32_t)HexDigit(*p);
        return value;
    }
    int32_t value = 0;
    KrnNextLong(&value, p);
    return value > 0 ? (uint32_t)value : 0;
}

// The driving program names its window: by a handle of this program's window table (which fits
// 16 bits), or by the desktop's id of a window of its own (an X11 window id, as xdotool or xprop
// print it, which is always larger: the display gives 16-bit ids only to its own windows).
static void OnWindowCommand(const DdeParseState* state)
{
    uint32_t number = ReadWindowNumber(state->argument[0]);
    app.clientWindow = number <= MaxWindowHandle ? (HWND)number : 0;
    app.clientDesktopWindow = number > MaxWindowHandle ? number : 0;
}

static void OnCurrentCommand(const DdeParseState* state)
{
    int16_t side = 0;
    KrnNextToken(&side, state->argument[0]);
    app.currentSide = side;
}

static void CarryOut(const DdeParseState* state)
{
    switch (state->code) {
    case DdeCmdCompare: OnCompareCommand(state); break;
    case DdeCmdCaptions: OnCaptionsCommand(state); break;
    case DdeCmdWindow: OnWindowCommand(state); break;
    case DdeCmdCurrent: OnCurrentCommand(state); break;
    case DdeCmdTop: BringWindowToTop(app.mainWindow); break;
    default: break;
    }
}

// Runs the command text of an execute transaction: the data up to its first zero byte, if any.
// Returns DDE_FACK, or 0 at the first malformed command. A text that does not fit the buffer is
// refused whole rather than cut, since a cut text would run its first commands and then stop at a
// half command.
static HDDEDATA OnExecute(HDDEDATA data)
{
    DWORD copied = DdeGetData(data, commandText, DdeCommandSize, 0);
    if (!memchr(commandText, 0, copied)) {
        if (copied == DdeCommandSize)
            return 0;
        commandText[copied] = 0;
    }
    parseState.position = commandText;
    do {
        if (ParseDdeCommand(&parseState) == DdeCmdMalformed)
            return 0;
        CarryOut(&parseState);
    } while (parseState.more);
    return (HDDEDATA)DDE_FACK;
}

// Wildcard requests are answered as plain ones: accepted when they name no topic or "FILES".
HDDEDATA CALLBACK DDECALLBACK(UINT type, UINT, HCONV, HSZ hsz1, HSZ, HDDEDATA data, DWORD, DWORD)
{
    switch (type) {
    case XTYP_CONNECT: return hsz1 == tools.filesTopic;
    case XTYP_WILDCONNECT: return hsz1 == 0 || hsz1 == tools.filesTopic;
    case XTYP_EXECUTE: return OnExecute(data);
    case XTYP_DISCONNECT: SendMessage(app.mainWindow, WM_CLOSE, 0, 0); return 1;
    default: return 1;
    }
}
