// mainwnd.cpp: WndProc, the window procedure of the main window (class "TWINLOOK"), and the handlers
// of its messages that belong to the frame: closing, the end of the session and destruction,
// painting, focus, activation, size limits and the system colours. Layout is in layout.cpp, the
// commands in commands.cpp, row drawing in the view folder.
#include "app/app.h"

// Minimum tracking size: room for the two panes beside each other and a few rows under the bars.
static const int MinPaneWidth = 195;
static const int MinClientHeight = 165;

static LRESULT OnSize(WPARAM type)
{
    if (type != SIZE_MINIMIZED)
        LayoutMainWindow();
    return 0;
}

static LRESULT OnSetFocus(void)
{
    if (fileSides[0].paneWindow)
        SetFocus(fileSides[0].paneWindow);
    return 0;
}

static LRESULT OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    PaintTitleStrip(window, dc, DividerCenterX(window, app.divider));
    EndPaint(window, &paint);
    return 0;
}

// Settings are saved and the work files of INI mode and of pipes deleted both when the window
// closes and when the session ends.
static void SaveAndLeaveIniMode(void)
{
    SaveSettings();
    if (app.iniModeActive)
        ToggleIniMode(1, 1);
    ForgetPipeCopies();
}

static void ReleaseFontsAndPictures(void)
{
    for (FileSide& side : fileSides) {
        if (side.paneFont)
            DeleteObject(side.paneFont);
        side.paneFont = 0;
    }
    for (HBITMAP& picture : frame.sharedPictures) {
        if (picture)
            DeleteObject(picture);
        picture = 0;
    }
}

static LRESULT OnClose(void)
{
    SaveAndLeaveIniMode();
    ReleaseFontsAndPictures();
    if (app.buttonBar) {
        HWND bar = app.buttonBar;
        app.buttonBar = 0;
        DestroyWindow(bar);
    }
    ReleaseButtonPictures();
    DestroyWindow(app.mainWindow);
    return 0;
}

// wParam of WM_ENDSESSION: non-zero when the session really ends. Then only the settings and INI
// mode are looked after; the system ends the process without further clean-up.
static LRESULT OnEndSession(WPARAM ending)
{
    if (ending)
        SaveAndLeaveIniMode();
    return 0;
}

static LRESULT OnDestroy(void)
{
    UtlWindowDestroyed(app.mainWindow);
    GuiUnregisterClasses(app.instance);
    FreeRowModel();
    PostQuitMessage(0);
    return 0;
}

static LRESULT OnSysColorChange(void)
{
    GuiSysColorChange();
    GuiRefresh();
    return 0;
}

// wParam of WM_ACTIVATEAPP: non-zero when the program becomes the active one.
static LRESULT OnActivateApp(WPARAM active)
{
    if (active) {
        UtlHelpAttach(app.mainWindow, &helpRecord);
        UtlContextHelp(CmdHelpContents, HelpContents);
    }
    return 0;
}

static LRESULT OnGetMinMaxInfo(MINMAXINFO* limits)
{
    limits->ptMinTrackSize.x = 2 * (GetSystemMetrics(SM_CXFRAME) + MinPaneWidth);
    limits->ptMinTrackSize.y = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                               GetSystemMetrics(SM_CYFRAME) + MinClientHeight;
    return 0;
}

static LRESULT OnInitMenu(void)
{
    ApplyCommandStates(StateAtInitMenu);
    return 0;
}

// wParam of WM_DROPFILES: the drop, released by TakeDroppedFiles.
static LRESULT OnDropFiles(HDROP drop)
{
    TakeDroppedFiles(drop);
    return 0;
}

// WM_COMMAND: wParam is the command; lParam carries the control window (low word) and the
// notification code (high word).
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: CreateChildWindows(window); return 0;
    case WM_DESTROY: return OnDestroy();
    case WM_SIZE: return OnSize(wParam);
    case WM_SETFOCUS: return OnSetFocus();
    case WM_PAINT: return OnPaint(window);
    case WM_CLOSE: return OnClose();
    case WM_ENDSESSION: return OnEndSession(wParam);
    case WM_SYSCOLORCHANGE: return OnSysColorChange();
    case WM_ACTIVATEAPP: return OnActivateApp(wParam);
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo((MINMAXINFO*)lParam);
    case WM_DRAWITEM: return DrawPaneRow((const DRAWITEMSTRUCT*)lParam);
    case WM_MEASUREITEM: return MeasurePaneRow((MEASUREITEMSTRUCT*)lParam);
    case WM_COMMAND: return OnCommand((uint16_t)wParam, (HWND)LOWORD(lParam), HIWORD(lParam));
    case WM_INITMENU: return OnInitMenu();
    case WM_DROPFILES: return OnDropFiles((HDROP)wParam);
    case WM_MENUSELECT: return UtlDefaultMessage(window, message, wParam, lParam);
    case WM_ENTERIDLE: return UtlDefaultMessage(window, message, wParam, lParam);
    case WM_SETPANESPLIT: return SetPaneSplit(wParam, lParam);
    case WM_COMMANDSTATES: ApplyCommandStates((uint16_t)wParam); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}
