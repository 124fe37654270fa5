// startup.cpp: the program's spine from process start to the message loop and back: the command
// line, the registration of the window classes, the start-up sequence that loads the settings and
// creates the main window, the creation of the main window's children and the first command the
// program gives itself, and the message loop. Closing and destroying the main window are in
// mainwnd.cpp.
#include "app/app.h"

// The switch s starts server mode: another program drives this one over DDE.
static const KrnSwitch serverSwitch = {"s", 1, {0, 0}};

// The support libraries and the comparison engine this program was built against.
static const KrnLibraryVersion libraryTable[] = {
    {"ORBPRN3", {3, 1, 0, 36, 0, 0}},
    {"ORBGUI3", {3, 1, 0, 36, 0, 0}},
    {"ORBKRNL3", {3, 1, 0, 36, 0, 0}},
    {"ORBUTIL3", {3, 1, 0, 36, 0, 0}},
    {"ORBSCAN", {1, 0, 0, 0, 23, 0}},
};
static const int16_t LibraryCount = sizeof(libraryTable) / sizeof(libraryTable[0]);

int RunInitializer(int argc, char** argv)
{
    KrnSetCommandLine(argc, argv);
    return CheckCommandLine(&serverSwitch);
}

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int)
{
    app.instance = instance;
    if (!previous && !RegisterWindowClasses())
        return 0;
    GuiBegin();
    if (!InitInstance())
        return 0;
    HACCEL keys = LoadAccelerators(instance, app.serverMode ? AccelServer : AccelNormal);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (app.searchDialog && IsDialogMessage(app.searchDialog, &msg))
            continue;
        if (TranslateAccelerator(app.mainWindow, keys, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    GuiEnd();
    if (app.ddeInstance) {
        DdeUninitialize(app.ddeInstance);
        ReturnToCaller();
    }
    return (int)msg.wParam;
}

BOOL RegisterWindowClasses(void)
{
    if (KrnInitInstance(0, LibraryCount, libraryTable) == -1)
        return FALSE;

    app.classIcon = LoadIcon(app.instance, MAKEINTRESOURCE(IconProgram));
    WNDCLASS wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = app.instance;
    wc.hIcon = app.classIcon;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszMenuName = MAKEINTRESOURCE(MenuMain);
    wc.lpszClassName = "TWINLOOK";
    if (!RegisterClass(&wc))
        return FALSE;

    wc.lpfnWndProc = WNDPROCDIVLINE;
    wc.hIcon = 0;
    wc.hCursor = LoadCursor(app.instance, MAKEINTRESOURCE(CursorDivider));
    wc.hbrBackground = (HBRUSH)GetStockObject(DKGRAY_BRUSH);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = "DIVLINECLASS";
    return RegisterClass(&wc) != 0;
}

// The font dialog starts from the pane font; the pane font's height follows the point size of the
// settings on the screen's resolution.
static void PrepareFontChoice(void)
{
    view.fontChoice = CHOOSEFONT {};
    view.fontChoice.lStructSize = sizeof(CHOOSEFONT);
    view.fontChoice.lpLogFont = &view.paneLogFont;
    view.fontChoice.Flags = CF_SCREENFONTS | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT;
    view.fontChoice.lpfnHook = THREEDHOOK;
    view.fontChoice.nFontType = SCREEN_FONTTYPE;
    HDC screen = GetDC(0);
    if (screen) {
        view.paneLogFont.lfHeight = (int16_t)MulDiv(-settings.Height, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(0, screen);
    }
    view.paneLogFont.lfWeight = settings.Weight;
}

static void LoadStartupStrings(void)
{
    LoadString(app.instance, StrOpenLeftTitle, frame.openLeftTitle, sizeof(frame.openLeftTitle));
    LoadString(app.instance, StrOpenRightTitle, frame.openRightTitle, sizeof(frame.openRightTitle));
    LoadString(app.instance, StrMovedFrom, model.movedFromText, sizeof(model.movedFromText));
    LoadString(app.instance, StrMovedTo, model.movedToText, sizeof(model.movedToText));
    LoadString(app.instance, StrSearchEnd, view.searchEndText, sizeof(view.searchEndText));
    LoadString(app.instance, StrCaption, programCaption, sizeof(programCaption));
    LoadString(app.instance, StrEofMark, view.eofText, sizeof(view.eofText));
}

// The options sheet of command 120 shows the program's page (dialog 15) after its own.
static void PrepareOptionsSheet(void)
{
    frame.optionsSheet.owner = app.mainWindow;
    frame.optionsSheet.instance = app.instance;
    frame.optionsSheet.pageKind = 2;
    frame.optionsSheet.page = &frame.optionsPage;
    frame.optionsPage.dialogProc = OPTIONSPROC;
    frame.optionsPage.icon = app.classIcon;
    frame.optionsPage.dialogId = DlgOptions;
    frame.optionsPage.nameString = StrComparePage;
    frame.optionsPage.titleString = StrComparePage;
    frame.optionsPage.flags = 0;
    frame.optionsPage.helpContext = HelpContents;
    frame.optionsPage.barNumbers = &settings.barVisible;
}

BOOL InitInstance(void)
{
    for (int side = 0; side < 2; side++)
        ForgetSideNames(side);
    TakeCommandLine();
    app.ddeInstance = 0;
    app.clientWindow = 0;
    app.searchDialog = 0;
    app.iniModeActive = 0;
    model.leftIsNewer = 1;
    LoadSettings();
    PrepareFontChoice();
    GuiRegisterClasses(app.instance);
    GuiRegisterButtonBar(app.instance);
    LoadStartupStrings();
    // Before the files are compared: a file whose save a crash cut short is made whole first.
    RecoverInterruptedSaves();

    HWND window = CreateWindow("TWINLOOK", programCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               settings.windowX, settings.windowY, settings.windowWidth,
                               settings.windowHeight, 0, 0, app.instance, nullptr);
    if (!window)
        return FALSE;
    app.menu = GetMenu(window);
    ApplyCommandStates(StateAtStart);
    ApplyPaneFont(window, 0);
    DragAcceptFiles(window, TRUE);
    RegisterDdeServer(app.instance, window);
    ShowWindow(window, settings.windowShow);
    UpdateWindow(window);

    lstrcpy(helpRecord.helpFile, "twinlook.hlp");
    helpRecord.instance = app.instance;
    helpRecord.mainWindow = window;
    helpRecord.reserved = 0;
    helpRecord.contexts = HelpContextTable;
    UtlHelpInit(&helpRecord);
    PrepareOptionsSheet();
    return TRUE;
}

void TakeCommandLine(void)
{
    int16_t count = KrnArgCount();
    for (int side = 0; side < 2 && side < count; side++) {
        char name[NameSize];
        KrnArgGet((int16_t)side, name, NameSize);
        TakeChosenFile(side, name);
    }
    for (int side = 0; side < 2; side++)
        if (SideHasFile(side))
            ReadFileFacts(side);
    app.serverMode = KrnParseSwitches(&serverSwitch, 0, 0) != 0;
}

static HWND CreatePane(HWND parent, int id, DWORD extraStyle, int x, int y, int width, int height)
{
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL |
                  LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL;
    return CreateWindow("LISTBOX", "", style | extraStyle, x, y, width, height, parent,
                        (HMENU)(uintptr_t)id, app.instance, nullptr);
}

void CreateChildWindows(HWND window)
{
    app.mainWindow = window;
    // The menu is needed at once: with one file named the compare run below enables its items.
    app.menu = GetMenu(window);
    RECT client;
    GetClientRect(window, &client);
    int width = client.right - client.left;
    app.referenceWidth = (uint16_t)width;
    app.referenceSplit = (uint16_t)((unsigned)(width - DividerWidth) / 2);
    int split = app.referenceSplit;

    fileSides[0].paneWindow = CreatePane(window, IdLeftPane, 0, client.left, client.top, split,
                                         client.bottom);
    app.divider = CreateWindow("DIVLINECLASS", "", WS_CHILD | WS_CLIPSIBLINGS, client.left + split,
                               client.top, DividerWidth, client.bottom, window,
                               (HMENU)(uintptr_t)IdDivider, app.instance, nullptr);
    fileSides[1].paneWindow = CreatePane(window, IdRightPane, WS_VSCROLL,
                                         client.left + split + DividerWidth, client.top,
                                         client.right - split - DividerWidth, client.bottom);
    for (FileSide& side : fileSides) {
        if (!side.paneWindow)
            continue;
        side.paneProc = LISTBOXPROC;
        side.oldPaneProc = (WNDPROC)SetWindowLongPtr(side.paneWindow, GWL_WNDPROC, (LPARAM)LISTBOXPROC);
    }
    app.buttonBar = CreateButtonBar();
    ShowWindow(fileSides[0].paneWindow, SW_SHOW);
    ShowWindow(fileSides[1].paneWindow, SW_SHOW);
    ShowWindow(app.divider, SW_SHOW);

    // The first command runs once the loop starts, so that the window is shown first.
    if ((SideHasFile(0) && SideHasFile(1)) || app.serverMode) {
        PostMessage(window, WM_COMMAND, CmdRefresh, 0);
    } else if (SideHasFile(0)) {
        CompareRun();
        PostMessage(window, WM_COMMAND, CmdOpenRight, 0);
    } else {
        PostMessage(window, WM_COMMAND, CmdOpenLeft, 0);
    }
}
