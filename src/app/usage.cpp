// usage.cpp: what the command line is answered before any window opens: --help and --version on
// the terminal, and the refusal of a command line the program cannot take (an unknown switch, a
// --newer that names no side, a folder where a file belongs). A refusal is written on standard
// error and, when that is no terminal (the program was started from the desktop), shown in a
// message box as well, so that whoever started it sees why no window opened. A named file that
// cannot be opened is told on standard error too, and the program starts as usual.
#include "app/app.h"
#include "resources/twinres.h"

// The long switches the program takes besides its switch letters; "newer=" carries a value.
static const char* const LongSwitches[] = {"help", "version", "newer=", nullptr};

// Exit codes: as command-line tools use them, 2 for a command line that cannot be taken; 1 for
// names the program cannot compare.
static const int ExitDone = 0;
static const int ExitCannotCompare = 1;
static const int ExitBadCommandLine = 2;

// The DOS error codes of OpenFile's record.
static const UINT DosFileNotFound = 2;
static const UINT DosPathNotFound = 3;
static const UINT DosAccessDenied = 5;

static const int MessageSize = 1024;
static const int ArgSize = 256;

static char refusalText[MessageSize * 3];  // the refusal and the usage, as the message box shows them
static int refusalExit;                    // the exit code of the refusal

static void WriteString(int stream, UINT id)
{
    char text[MessageSize];
    LoadString(PROGRAM_INSTANCE, id, text, sizeof(text));
    PlatformWriteLine(stream, text);
}

// Tells the refusal "twinlook: PROBLEM" on standard error, the usage after it when withUsage, and
// keeps the text for the message box.
static int Refuse(UINT id, const char* argument, int withUsage, int exitCode)
{
    char format[MessageSize];
    char problem[MessageSize + ArgSize];
    char line[MessageSize + ArgSize + 16];
    LoadString(PROGRAM_INSTANCE, id, format, sizeof(format));
    wsprintf(problem, format, (LPCSTR)argument);
    wsprintf(line, "twinlook: %s", (LPCSTR)problem);
    PlatformWriteLine(2, line);
    lstrcpyn(refusalText, problem, sizeof(refusalText));
    if (withUsage) {
        char usage[MessageSize];
        LoadString(PROGRAM_INSTANCE, StrUsage, usage, sizeof(usage));
        PlatformWriteLine(2, usage);
        lstrcat(refusalText, "\n\n");
        lstrcat(refusalText, usage);
    }
    refusalExit = exitCode;
    return CmdLineRefused;
}

// The reason OpenFile gives (a DOS error code) in words.
static UINT OpenFailureCause(UINT error)
{
    switch (error) {
    case DosFileNotFound: return StrArgNoFile;
    case DosPathNotFound: return StrArgNoFolder;
    case DosAccessDenied: return StrArgNoAccess;
    }
    return StrArgNotOpened;
}

// A file named on the command line that cannot be opened gets its box from the compare run, as
// any file does; a script or a terminal user also learns on standard error which file and why,
// as command-line tools tell it: "twinlook: NAME: reason". Pipes, devices and sockets are left to
// the compare run, which reads pipes once and refuses the others with messages of their own.
static void TellIfUnreadable(const char* name)
{
    int kind = PlatformFileKind(name);
    if (kind != PLATFORM_FILE_NONE && kind != PLATFORM_FILE_REGULAR)
        return;
    OFSTRUCT record;
    HFILE file = OpenFile(name, &record, OF_READ);
    if (file != HFILE_ERROR) {
        _lclose(file);
        return;
    }
    char cause[MessageSize];
    LoadString(PROGRAM_INSTANCE, OpenFailureCause(record.nErrCode), cause, sizeof(cause));
    char line[MessageSize + ArgSize + 16];
    wsprintf(line, "twinlook: %s: %s", (LPCSTR)name, (LPCSTR)cause);
    PlatformWriteLine(2, line);
}

int CheckCommandLine(const KrnSwitch* switches)
{
    char argument[ArgSize];
    if (KrnRefuseSwitches(switches, LongSwitches, argument, sizeof(argument)))
        return Refuse(StrUnknownSwitch, argument, 1, ExitBadCommandLine);
    if (KrnLongSwitch("newer", argument, sizeof(argument)) && lstrcmpi(argument, "left") != 0 &&
        lstrcmpi(argument, "right") != 0)
        return Refuse(StrBadNewer, argument, 1, ExitBadCommandLine);
    if (KrnLongSwitch("help", nullptr, 0)) {
        WriteString(1, StrUsage);
        return CmdLineAnswered;
    }
    if (KrnLongSwitch("version", nullptr, 0)) {
        WriteString(1, StrVersion);
        return CmdLineAnswered;
    }
    for (int16_t i = 0; i < 2 && i < KrnArgCount(); i++) {
        KrnArgGet(i, argument, sizeof(argument));
        if (PlatformIsFolder(argument))
            return Refuse(StrFolderGiven, argument, 0, ExitCannotCompare);
    }
    for (int16_t i = 0; i < 2 && i < KrnArgCount(); i++) {
        KrnArgGet(i, argument, sizeof(argument));
        TellIfUnreadable(argument);
    }
    return CmdLineStart;
}

// The entry point of a run that only shows the refusal.
static int PASCAL ShowRefusal(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char caption[64];
    LoadString(PROGRAM_INSTANCE, StrCaption, caption, sizeof(caption));
    MessageBox(0, refusalText, caption, MB_OK | MB_ICONSTOP);
    return 0;
}

int AnswerCommandLine(int answer, int argc, char** argv)
{
    if (answer == CmdLineAnswered)
        return ExitDone;
    if (!PlatformErrorsSeen())
        PlatformMain(argc, argv, &TwinlookResources, ShowRefusal);
    return refusalExit;
}
