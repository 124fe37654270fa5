// search.cpp: the modeless search dialog (dialog 14), created by command 121 and served by the
// main message loop through IsDialogMessage. The direction buttons act on the panes' current
// position each time: the left pane's top item is where a search starts, and what it finds is
// made the top item of both panes. A search that finds nothing shows the end-of-search notice in
// red and greys that direction's button until the next command.
#include "view/view.h"

// The red of the end-of-search notice.
static const COLORREF NoticeColour = RGB(255, 0, 0);
// The notice's text stands just inside the frame drawn around it.
static const int NoticeInset = 3;
// The help context of the dialog, as the help-context table gives it.
static const uint32_t SearchHelpContext = 2070;

static HWND Pane(int side)
{
    return fileSides[side].paneWindow;
}

static void SetBothTops(int item)
{
    SendMessage(Pane(0), LB_SETTOPINDEX, item, 0);
    SendMessage(Pane(1), LB_SETTOPINDEX, item, 0);
}

static void RepaintNotice(HWND dialog)
{
    InvalidateRect(dialog, &view.noticeRect, TRUE);
    UpdateWindow(dialog);
}

void SelectHit(DWORD hit, BOOL select)
{
    WORD panes = HIWORD(hit);
    if (panes & SearchHitLeft)
        SendMessage(Pane(0), LB_SETSEL, select, LOWORD(hit));
    if (panes & SearchHitRight)
        SendMessage(Pane(1), LB_SETSEL, select, LOWORD(hit));
}

void ShowSearchEnded(void)
{
    HWND dialog = app.searchDialog;
    if (view.searchEnded || !dialog)
        return;
    view.searchEnded = 1;
    HWND stopped = GetDlgItem(dialog, view.searchDown ? IdSearchDown : IdSearchUp);
    EnableWindow(stopped, FALSE);
    // A disabled button that had the focus loses it; the other direction takes it over.
    HWND focus = GetFocus();
    if (!focus || focus == stopped)
        SetFocus(GetDlgItem(dialog, view.searchDown ? IdSearchUp : IdSearchDown));
    RepaintNotice(dialog);
}

// --- Searching ----------------------------------------------------------------------------------

static void SearchBlock(int top)
{
    int target = MoveByBlock(top, view.searchKind, view.searchDown);
    SetBothTops(target);
    // Near the end of the list the list box may refuse to bring a row to the top: the read-back
    // decides whether the search moved.
    if ((int)SendMessage(Pane(0), LB_GETTOPINDEX, 0, 0) == top)
        ShowSearchEnded();
}

// Where a text search starts: after the last hit while it is still in view, else the top item.
static int TextSearchStart(int top)
{
    int item = (int16_t)LOWORD(view.searchHit);
    RECT rect;
    if (!SendMessage(Pane(0), LB_GETITEMRECT, item, (LPARAM)&rect))
        return top;
    if (view.searchFirst)
        return item;
    return view.searchDown ? item + 1 : item - 1;
}

static void SearchForText(HWND dialog, int top)
{
    *(WORD*)view.searchText = SearchTextSize - 1;
    int length = (int)SendDlgItemMessage(dialog, IdSearchText, EM_GETLINE, 0, (LPARAM)view.searchText);
    view.searchText[length >= 0 && length < SearchTextSize ? length : 0] = 0;
    int from = TextSearchStart(top);
    view.searchFirst = 0;
    DWORD hit = FindText(from, view.searchText, view.searchDown, view.searchMatchCase);
    if (HIWORD(hit) == 0) {
        ShowSearchEnded();
        return;
    }
    SelectHit(view.searchHit, FALSE);
    SelectHit(hit, TRUE);
    view.searchHit = hit;
    SetBothTops(LOWORD(hit));
}

static void Search(HWND dialog, int down)
{
    view.searchDown = (int16_t)down;
    if (!model.rowTableHandle)
        return;
    int top = (int)SendMessage(Pane(0), LB_GETTOPINDEX, 0, 0);
    if (view.searchKind == SearchText)
        SearchForText(dialog, top);
    else
        SearchBlock(top);
}

// --- The dialog's messages ----------------------------------------------------------------------

static void EnableTextControls(HWND dialog, BOOL enable)
{
    EnableWindow(GetDlgItem(dialog, IdSearchText), enable);
    EnableWindow(GetDlgItem(dialog, IdSearchTextLabel), enable);
    EnableWindow(GetDlgItem(dialog, IdSearchMatchCase), enable);
}

static void OnBlockKind(HWND dialog, int id)
{
    if (view.searchKind == SearchText)
        SelectHit(view.searchHit, FALSE);
    EnableTextControls(dialog, FALSE);
    view.searchKind = id == IdSearchDiffering ? SearchDiffering : SearchMatching;
    view.searchMode = (int16_t)id;
}

static void OnTextKind(HWND dialog)
{
    view.searchKind = SearchText;
    EnableTextControls(dialog, TRUE);
    view.searchMode = IdSearchForText;
}

static BOOL OnClose(HWND dialog)
{
    view.searchPlacement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(dialog, &view.searchPlacement);
    SelectHit(view.searchHit, FALSE);
    DestroyWindow(dialog);
    app.searchDialog = 0;
    return TRUE;
}

// The dialog also goes when its owner, the main window, does: the loop must not hand messages to a
// handle that a later window may take over.
static void OnDestroy(HWND dialog)
{
    if (app.searchDialog == dialog)
        app.searchDialog = 0;
}

static BOOL OnInitDialog(HWND dialog)
{
    UtlContextHelp(DlgSearch, SearchHelpContext);
    CheckRadioButton(dialog, IdSearchMatching, IdSearchForText, view.searchMode);
    SendMessage(dialog, WM_COMMAND, view.searchMode, MAKELPARAM(GetDlgItem(dialog, view.searchMode), BN_CLICKED));
    SendDlgItemMessage(dialog, IdSearchMatchCase, BM_SETCHECK, view.searchMatchCase, 0);
    SendDlgItemMessage(dialog, IdSearchText, EM_LIMITTEXT, SearchTextSize - 1, 0);
    SendDlgItemMessage(dialog, IdSearchText, WM_SETTEXT, 0, (LPARAM)view.searchText);
    view.searchHit = MAKELONG(0, SearchHitNone);
    view.searchFirst = 1;
    GetWindowRect(GetDlgItem(dialog, IdSearchNotice), &view.noticeRect);
    ScreenToClient(dialog, (POINT*)&view.noticeRect.left);
    ScreenToClient(dialog, (POINT*)&view.noticeRect.right);
    if (view.searchPlacement.length)
        SetWindowPlacement(dialog, &view.searchPlacement);
    return FALSE;
}

static BOOL OnDrawItem(HWND dialog, const DRAWITEMSTRUCT* draw)
{
    if (draw->CtlID != IdSearchNotice || !(draw->itemAction & ODA_DRAWENTIRE))
        return FALSE;
    RECT rect = draw->rcItem;
    GuiDrawFrame(dialog, draw->hDC, &rect, GUI_FRAME_RAISED);
    SetTextColor(draw->hDC, NoticeColour);
    if (view.searchEnded) {
        InflateRect(&rect, -NoticeInset, 0);
        int mode = SetBkMode(draw->hDC, TRANSPARENT);
        DrawText(draw->hDC, view.searchEndText, -1, &rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
        SetBkMode(draw->hDC, mode);
    }
    return TRUE;
}

static BOOL OnCommand(HWND dialog, int id)
{
    if (view.searchEnded) {
        view.searchEnded = 0;
        EnableWindow(GetDlgItem(dialog, IdSearchUp), TRUE);
        EnableWindow(GetDlgItem(dialog, IdSearchDown), TRUE);
        RepaintNotice(dialog);
    }
    switch (id) {
    case IDCANCEL: return OnClose(dialog);
    case IdSearchHelp: UtlDialogHelp(dialog, DlgSearch); return TRUE;
    case IdSearchMatching:
    case IdSearchDiffering: OnBlockKind(dialog, id); return FALSE;
    case IdSearchForText: OnTextKind(dialog); return FALSE;
    case IdSearchMatchCase: view.searchMatchCase = !view.searchMatchCase; return FALSE;
    case IdSearchDown: Search(dialog, 1); return FALSE;
    case IdSearchUp: Search(dialog, 0); return FALSE;
    default: return FALSE;
    }
}

BOOL CALLBACK SEARCHPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_ACTIVATE: UtlContextHelp(DlgSearch, SearchHelpContext); return FALSE;
    case WM_CTLCOLOR: return (BOOL)GuiCtlColor(message, wParam, lParam);
    case WM_DRAWITEM: OnDrawItem(dialog, (const DRAWITEMSTRUCT*)lParam); return FALSE;
    case WM_COMMAND: return OnCommand(dialog, (int)wParam);
    case WM_DESTROY: OnDestroy(dialog); return FALSE;
    default: return FALSE;
    }
}
