// files.cpp: the two ways the user hands the program its files while it runs: the open dialog of
// commands 100 and 101, and files dragged from the file manager onto the main window. Both take
// the name into a side (TakeChosenFile, which the command line uses too), clear what a driving
// program had set for that side, read the file's facts and run a new comparison.
#include "app/app.h"

// Dialog state shared by both open dialogs for the whole run, never saved: so each dialog opens in
// the folder of the file last chosen on either side, with the filter last used.

// A drop or a DragQueryFile index of 0xFFFF asks for the number of files dropped.
static const UINT DropCount = 0xFFFF;
// Files a drop may carry: one for a side, or one for each side.
static const UINT MostDroppedFiles = 2;
static const DWORD OpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK |
                               OFN_SHOWHELP | OFN_HIDEREADONLY;

// String 301 ends with its separator; each separator becomes a zero, giving the pairs of
// description and pattern that the dialog reads up to the double zero. Returns 0 when the string
// cannot be loaded.
static int LoadFilterList(char* filter, int size)
{
    int length = LoadString(app.instance, StrFileFilter, filter, size);
    if (length <= 0)
        return 0;
    char separator = filter[length - 1];
    for (int i = 0; i < length; i++)
        if (filter[i] == separator)
            filter[i] = 0;
    return 1;
}

int ChooseFile(HWND owner, char* name, int side)
{
    if (!frame.initialDir[0])
        GetWindowsDirectory(frame.initialDir, NameSize);
    char filter[NameSize + 1] = {};  // one zero more than a full string: the list's final zero
    if (!LoadFilterList(filter, NameSize))
        return 0;

    char file[NameSize] = {};
    char fileTitle[NameSize] = {};
    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof(OPENFILENAME);
    ofn.hwndOwner = owner;
    ofn.hInstance = app.instance;
    ofn.lpstrFilter = filter;
    ofn.lpstrCustomFilter = frame.customFilter;
    ofn.nMaxCustFilter = sizeof(frame.customFilter);
    ofn.nFilterIndex = frame.filterIndex;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = sizeof(fileTitle);
    ofn.lpstrInitialDir = frame.initialDir;
    ofn.lpstrTitle = side == 0 ? frame.openLeftTitle : frame.openRightTitle;
    ofn.Flags = OpenFlags;
    ofn.lpfnHook = THREEDHOOK;

    UtlContextHelp(DlgOpenFile, HelpOpenDialog);
    int chosen = 0;
    if (GetOpenFileName(&ofn)) {
        // The name keeps its case: on this system another case names another file.
        lstrcpyn(name, file, NameSize);
        KrnSplitPath(name, frame.initialDir);
        frame.filterIndex = ofn.nFilterIndex;
        chosen = 1;
    }
    UtlContextHelp(CmdHelpContents, HelpContents);
    return chosen;
}

// A name chosen by the user ends the window caption a driving program may have set.
static void RestoreProgramCaption(void)
{
    SetWindowText(app.mainWindow, programCaption);
}

// While one side has no file, the other side's dialog follows; a cancel ends the chain.
static void AskForMissingSide(void)
{
    if (!SideHasFile(0))
        PostMessage(app.mainWindow, WM_COMMAND, CmdOpenLeft, 0);
    else if (!SideHasFile(1))
        PostMessage(app.mainWindow, WM_COMMAND, CmdOpenRight, 0);
}

void OpenSideCommand(int side)
{
    // INI mode ends before the dialog, and stays ended when the user cancels.
    if (app.iniModeActive)
        ToggleIniMode(0, 0);
    char name[NameSize];
    if (!ChooseFile(app.mainWindow, name, side))
        return;
    TakeChosenFile(side, name);
    RestoreProgramCaption();
    TakeSideCaption(side, "");
    CompareRun();
    RepaintTitles();
    AskForMissingSide();
}

// One file goes to the side it was dropped on: the right side when it lands at or right of the
// divider's right edge, else the left side (the divider itself included). A minimized window has
// no panes to aim at: its file goes left.
static int DropTargetSide(HDROP drop, int minimized, UINT count)
{
    if (minimized || count != 1 || !app.divider)
        return 0;
    POINT point;
    DragQueryPoint(drop, &point);
    ClientToScreen(app.mainWindow, &point);
    RECT divider;
    GetWindowRect(app.divider, &divider);
    return point.x >= divider.right ? 1 : 0;
}

static void TakeDroppedName(HDROP drop, UINT index, int side)
{
    char name[NameSize];
    TakeSideCaption(side, "");
    DragQueryFile(drop, index, name, NameSize);
    TakeChosenFile(side, name);
}

void TakeDroppedFiles(HDROP drop)
{
    int minimized = IsIconic(app.mainWindow);
    UINT count = DragQueryFile(drop, DropCount, nullptr, 0);
    if (count > MostDroppedFiles) {
        DragFinish(drop);
        ReportError(StrTooManyFiles, nullptr);
        return;
    }
    // A drop without a file would empty a side's name: nothing changes.
    if (count == 0) {
        DragFinish(drop);
        return;
    }
    int target = DropTargetSide(drop, minimized, count);
    int wasIniMode = app.iniModeActive;
    if (wasIniMode)
        ToggleIniMode(0, 1);
    RestoreProgramCaption();
    TakeDroppedName(drop, 0, target);
    if (count == 2)
        TakeDroppedName(drop, 1, 1);
    DragFinish(drop);
    CompareRun();
    // INI mode comes back on for the new files, unless the compare run has already put it back
    // because the settings ask for it: a second switch would turn it off again.
    if (wasIniMode && !app.iniModeActive)
        ToggleIniMode(0, 1);
    RepaintTitles();
    if (minimized)
        ShowWindow(app.mainWindow, SW_SHOWNORMAL);
}
