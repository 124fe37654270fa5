// commands.cpp: the dispatcher OnCommand, which the main window procedure calls for WM_COMMAND, and
// the help-context table handed to the help library. Every user action and every request one part
// of the program posts to another arrives here as a command identifier.
#include "app/app.h"

// Help contexts of the commands, in menu order, then of the dialogs; ended by identifier 0.
const UtlHelpContext HelpContextTable[] = {
    {CmdOpenLeft, 1010},      {CmdOpenRight, 1020},     {CmdRefresh, 1030},
    {CmdEdit, 1040},          {CmdExit, 1050},          {CmdPrintLeft, 1060},
    {CmdPrintRight, 1070},    {CmdPrintCompare, 1080},  {CmdPrinterSetup, 1090},
    {CmdOptions, 1100},       {CmdSearch, 1110},        {CmdShowDiffs, 1120},
    {CmdIniMode, 1130},       {CmdUndoChanges, 1140},   {CmdExclude, 1150},
    {CmdEditExclusions, 1160}, {CmdHelpQuick, 1005},    {CmdHelpContents, 1005},
    {CmdHelpSearch, 1005},    {CmdHelpHowTo, 1005},     {CmdAbout, 1005},
    {DlgOptions, 2040},       {DlgSearch, 2070},        {DlgEditFile, 2010},
    {DlgOpenFile, HelpOpenDialog}, {DlgUndo, 2060},     {0, 0},
};

// Paints the title strip and the statistics panel at once, not through an invalidation.
void RepaintTitles(void)
{
    HDC dc = GetDC(app.mainWindow);
    if (!dc)
        return;
    PaintTitleStrip(app.mainWindow, dc, DividerCenterX(app.mainWindow, app.divider));
    ReleaseDC(app.mainWindow, dc);
}

static void OnRefresh(void)
{
    CompareRun();
    RepaintTitles();
}

// A pane's selection decides what the exclusion and undo commands can work on. code: the list
// box's notification; only LBN_SELCHANGE matters.
static void OnPaneNotify(uint16_t code)
{
    if (code == LBN_SELCHANGE)
        ApplyCommandStates(StateAtSelection);
}

void ReturnToCaller(void)
{
    if (app.clientDesktopWindow) {
        PlatformActivateDesktopWindow(app.clientDesktopWindow);
        return;
    }
    HWND caller = app.clientWindow;
    if (!caller || !IsWindow(caller))
        return;
    if (IsIconic(caller))
        ShowWindow(caller, SW_RESTORE);
    BringWindowToTop(caller);
}

// In INI mode the displayed rows come from the sorted copies, so a full compare run follows;
// otherwise the panes are refilled from the row model as it stands.
static void OnShowDiffs(void)
{
    settings.ShowDiffs = settings.ShowDiffs == 0 ? 1 : 0;
    ApplyCommandStates(StateAtShowDiffs);
    if (app.iniModeActive)
        PostMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
    else
        FillPanes();
}

// The wish is recorded even when the files cannot be compared in INI mode.
static void OnIniMode(void)
{
    settings.IniMode = settings.IniMode == 0 ? 1 : 0;
    ToggleIniMode(0, 1);
}

// Only one search dialog: a second request leaves the open one as it is.
static void OnSearch(void)
{
    if (app.searchDialog)
        return;
    app.searchDialog = CreateDialog(app.instance, MAKEINTRESOURCE(DlgSearch), app.mainWindow, SEARCHPROC);
}

static void RunModal(uint16_t dialog, DLGPROC procedure)
{
    DialogBox(app.instance, MAKEINTRESOURCE(dialog), app.mainWindow, procedure);
}

// control: the window that sent the command (0 for menus and accelerators); code: its notification.
// The button bar reports a click with code BarClicked; its other notifications are dropped.
LRESULT OnCommand(uint16_t command, HWND control, uint16_t code)
{
    if (app.buttonBar && control == app.buttonBar && code != BarClicked)
        return 0;
    switch (command) {
    case IdLeftPane: OnPaneNotify(code); break;
    case IdRightPane: OnPaneNotify(code); break;
    case CmdOpenLeft: OpenSideCommand(0); break;
    case CmdOpenRight: OpenSideCommand(1); break;
    case CmdExit: SendMessage(app.mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case CmdReturnToCaller: ReturnToCaller(); break;
    case CmdEdit: RunModal(DlgEditFile, EDITPROC); break;
    case CmdShowDiffs: OnShowDiffs(); break;
    case CmdPrintLeft: PRINTFILE(app.mainWindow, command); break;
    case CmdPrintRight: PRINTFILE(app.mainWindow, command); break;
    case CmdPrintCompare: PRINTFILE(app.mainWindow, command); break;
    case CmdPrinterSetup: PrnSetupDialog(app.mainWindow); break;
    case CmdOptions: RunOptionsSheet(2, 0); break;
    case CmdSearch: OnSearch(); break;
    case CmdIniMode: OnIniMode(); break;
    case CmdEditExclusions: EditExclusions(); break;
    case CmdExclude: ExcludeSelected(); break;
    case CmdUndoChanges: RunModal(DlgUndo, UNDOPROC); break;
    case CmdHelp: UtlHelpTopic(&helpRecord, HelpContents); break;
    case CmdHelpContents: UtlHelpTopic(&helpRecord, HelpContents); break;
    case CmdHelpQuick: UtlHelpTopic(&helpRecord, HelpQuick); break;
    case CmdHelpHowTo: UtlHelpCommand(app.mainWindow, command); break;
    case CmdHelpSearch: UtlHelpCommand(app.mainWindow, command); break;
    case CmdAbout: ShowAboutBox(); break;
    case CmdRefresh: OnRefresh(); break;
    case CmdRepaintTitles: RepaintTitles(); break;
    default: break;
    }
    return 0;
}
