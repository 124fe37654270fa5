// sheet.cpp: the options sheet. A modal dialog (template GuiDlgSheet, guidlg.h) with a list of its
// pages at the left and the page shown at the right: first the sheet's own page, the button bar's
// (shown, what its buttons show, where it stands), whose controls stand in the sheet itself; then
// the program's page, a child dialog made from the program's template with the program's dialog
// procedure. OK, Cancel and Help below serve the page in front. OK and Cancel ask the program's
// page first (WM_COMMAND IDOK or IDCANCEL); the page answers with GuiOptionsPage, and the sheet
// ends with that answer. The bar numbers go back to the program only on OK, and the record's result
// word says whether they changed.
#include "support/gui/guidlg.h"
#include "support/gui/guiint.h"
#include "support/util/util.h"

// Pages in the order of the list.
enum { BarPage, ProgramPage, PageCount };

// Room between the page area and what stands around it, in pixels.
static const int PageMargin = 8;
// How far the etched line around the page area stands outside it.
static const int PageFrameGap = 4;
static const int NameSize = 64;

// The sheet being shown; the sheet is modal, so there is one at most.
struct SheetState {
    GuiOptionsSheetRecord* record;
    HWND window;
    HWND programPage;          // the program's page, 0 when it could not be made
    int16_t shown;             // BarPage or ProgramPage
    int16_t closing;           // the sheet is asking the program's page to end
    int16_t answer;            // the page's answer meanwhile: 0 none, 1 OK, 2 Cancel
    int16_t bar[3];            // the bar numbers as the sheet found them
    RECT pageArea;             // where the pages stand, in the sheet's client coordinates
};
static SheetState sheet;

static const int BarPageControls[] = {
    GuiBarVisible, GuiBarStyleGroup, GuiBarCaptions, GuiBarPictures, GuiBarBoth,
    GuiBarPlaceGroup, GuiBarTop, GuiBarLeft, GuiBarRight, GuiBarBottom,
};
static const int StyleButtons[] = {GuiBarCaptions, GuiBarPictures, GuiBarBoth};
static const int PlaceButtons[] = {GuiBarTop, GuiBarLeft, GuiBarRight, GuiBarBottom};

// The bar numbers the program keeps: its settings, reached through the page record; the sheet
// record's own copy when the program gave no page.
static int16_t* ProgramBarNumbers(void)
{
    GuiOptionsPageRecord* page = sheet.record->page;
    return page && page->barNumbers ? page->barNumbers : sheet.record->barNumbers;
}

// --- The button bar's page ----------------------------------------------------------------------

// `value` counts from 1 through the buttons; any other value checks none of them.
static void CheckOneOf(HWND window, const int* buttons, int count, int value)
{
    for (int i = 0; i < count; i++)
        CheckDlgButton(window, buttons[i], value == i + 1);
}

// The number of the checked button, counted from 1, or `otherwise` when none is checked.
static int16_t CheckedOf(HWND window, const int* buttons, int count, int16_t otherwise)
{
    for (int i = 0; i < count; i++)
        if (IsDlgButtonChecked(window, buttons[i]))
            return (int16_t)(i + 1);
    return otherwise;
}

static void FillBarPage(HWND window)
{
    CheckDlgButton(window, GuiBarVisible, sheet.bar[0] != 0);
    CheckOneOf(window, StyleButtons, 3, sheet.bar[1]);
    CheckOneOf(window, PlaceButtons, 4, sheet.bar[2]);
}

// Hands the page's numbers to the program; the result word tells whether anything changed.
static void TakeBarPage(HWND window)
{
    int16_t chosen[3];
    chosen[0] = IsDlgButtonChecked(window, GuiBarVisible) ? 1 : 0;
    chosen[1] = CheckedOf(window, StyleButtons, 3, sheet.bar[1]);
    chosen[2] = CheckedOf(window, PlaceButtons, 4, sheet.bar[2]);
    int16_t* program = ProgramBarNumbers();
    int16_t changed = 0;
    for (int i = 0; i < 3; i++) {
        changed |= chosen[i] != sheet.bar[i];
        sheet.record->barNumbers[i] = chosen[i];
        program[i] = chosen[i];
    }
    sheet.record->result = changed;
}

// --- Pages --------------------------------------------------------------------------------------

static void TellPageActive(void)
{
    if (sheet.shown == ProgramPage)
        SendMessage(sheet.programPage, WM_ACTIVATE, WA_ACTIVE, 0);
    else if (sheet.record->page)
        UtlContextHelp(GuiDlgSheet, sheet.record->page->helpContext);
}

static void ShowPage(HWND window, int page)
{
    if (page == ProgramPage && !sheet.programPage)
        page = BarPage;
    sheet.shown = (int16_t)page;
    for (int id : BarPageControls)
        ShowWindow(GetDlgItem(window, id), page == BarPage ? SW_SHOW : SW_HIDE);
    if (sheet.programPage)
        ShowWindow(sheet.programPage, page == ProgramPage ? SW_SHOW : SW_HIDE);
    // A program page with an OK button of its own answers for the sheet; the sheet's buttons would
    // only stand twice beside its own.
    int pageAnswers = page == ProgramPage && GetDlgItem(sheet.programPage, IDOK) != 0;
    static const int SheetButtons[] = {IDOK, IDCANCEL, GuiHelpButton};
    for (int id : SheetButtons)
        ShowWindow(GetDlgItem(window, id), pageAnswers ? SW_HIDE : SW_SHOW);
    SendDlgItemMessage(window, GuiSheetPages, LB_SETCURSEL, page, 0);
    TellPageActive();
}

static void AddPageName(HWND window, const char* utf8Name, UINT nameString)
{
    char name[NameSize];
    if (utf8Name)
        Utf8ToAnsi(utf8Name, name, sizeof(name));
    else
        LoadString(sheet.record->instance, nameString, name, sizeof(name));
    SendDlgItemMessage(window, GuiSheetPages, LB_ADDSTRING, 0, (LPARAM)name);
}

// The program's page: a child dialog of its own template, its procedure given the page record.
static void MakeProgramPage(HWND window)
{
    GuiOptionsPageRecord* page = sheet.record->page;
    if (!page || !page->dialogProc)
        return;
    sheet.programPage = CreateDialogParam(sheet.record->instance, MAKEINTRESOURCE(page->dialogId),
                                          window, page->dialogProc, (LPARAM)page);
    if (!sheet.programPage)
        return;
    // A tab stop of the sheet, so that Tab reaches the page; the page hands the focus on to its
    // first control.
    LONG style = GetWindowLong(sheet.programPage, GWL_STYLE);
    SetWindowLong(sheet.programPage, GWL_STYLE, style | WS_TABSTOP | WS_GROUP);
    GuiPrepareDialog(sheet.programPage, 0);
    AddPageName(window, nullptr, page->nameString);
}

// --- Layout -------------------------------------------------------------------------------------

// A control's rectangle in the sheet's client coordinates.
static RECT ControlRect(HWND window, HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    POINT corner = {rect.left, rect.top};
    ScreenToClient(window, &corner);
    OffsetRect(&rect, corner.x - rect.left, corner.y - rect.top);
    return rect;
}

// The page area holds the bar's page as the template lays it out and grows to the program's page;
// the list of pages runs down beside it and the buttons stand under it at the right.
static void LayOut(HWND window)
{
    RECT list = ControlRect(window, GetDlgItem(window, GuiSheetPages));
    RECT area = {list.right + PageMargin, list.top, list.right + PageMargin, list.top};
    for (int id : BarPageControls) {
        RECT r = ControlRect(window, GetDlgItem(window, id));
        area.right = max(area.right, r.right);
        area.bottom = max(area.bottom, r.bottom);
    }
    if (sheet.programPage) {
        RECT page;
        GetWindowRect(sheet.programPage, &page);
        area.right = max(area.right, (int)(area.left + page.right - page.left));
        area.bottom = max(area.bottom, (int)(area.top + page.bottom - page.top));
        SetWindowPos(sheet.programPage, 0, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    sheet.pageArea = area;
    MoveWindow(GetDlgItem(window, GuiSheetPages), list.left, list.top, list.right - list.left,
               area.bottom - area.top, FALSE);

    static const int Buttons[] = {GuiHelpButton, IDCANCEL, IDOK};
    int right = area.right + PageFrameGap;
    int top = area.bottom + PageFrameGap + PageMargin;
    int bottom = top;
    for (int id : Buttons) {
        HWND button = GetDlgItem(window, id);
        RECT r = ControlRect(window, button);
        int width = r.right - r.left;
        MoveWindow(button, right - width, top, width, r.bottom - r.top, FALSE);
        right -= width + PageMargin;
        bottom = top + r.bottom - r.top;
    }
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    int width = area.right + PageFrameGap + PageMargin + (outer.right - outer.left - client.right);
    int height = bottom + PageMargin + (outer.bottom - outer.top - client.bottom);
    SetWindowPos(window, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void CentreOverOwner(HWND window)
{
    RECT box, around;
    GetWindowRect(window, &box);
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner)
        GetWindowRect(owner, &around);
    else
        SetRect(&around, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    int x = (around.left + around.right - width) / 2;
    int y = (around.top + around.bottom - height) / 2;
    x = max(0, min(x, GetSystemMetrics(SM_CXSCREEN) - width));
    y = max(0, min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- The sheet's messages -----------------------------------------------------------------------

static BOOL OnInitDialog(HWND window)
{
    sheet.window = window;
    GuiPrepareDialog(window, 0);
    const int16_t* numbers = ProgramBarNumbers();
    for (int i = 0; i < 3; i++)
        sheet.bar[i] = numbers[i];
    AddPageName(window, "Панель кнопок", 0);
    FillBarPage(window);
    MakeProgramPage(window);
    LayOut(window);
    CentreOverOwner(window);
    ShowPage(window, sheet.record->firstPage == ProgramPage + 1 ? ProgramPage : BarPage);
    return TRUE;
}

// The etched line around the page area.
static BOOL OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT frame = sheet.pageArea;
    InflateRect(&frame, PageFrameGap, PageFrameGap);
    RECT light = frame;
    OffsetRect(&light, 1, 1);
    FrameRect(dc, &light, GuiSysBrush(COLOR_BTNHIGHLIGHT));
    FrameRect(dc, &frame, GuiSysBrush(COLOR_BTNSHADOW));
    EndPaint(window, &paint);
    return TRUE;
}

static void EndSheet(HWND window, int answer)
{
    if (answer == IDOK)
        TakeBarPage(window);
    EndDialog(window, answer);
}

// The program's page decides first: OK ends the sheet only when the page answers with OK, so a
// page may keep the sheet open; Cancel always ends it. Without a page of the program's the sheet
// decides alone.
static void AskPageAndEnd(HWND window, int command)
{
    if (sheet.programPage) {
        sheet.closing = 1;
        sheet.answer = 0;
        SendMessage(sheet.programPage, WM_COMMAND, command,
                    MAKELPARAM(GetDlgItem(window, command), BN_CLICKED));
        sheet.closing = 0;
        if (command == IDOK && sheet.answer != 1) {
            if (sheet.answer == 2)
                EndSheet(window, IDCANCEL);
            return;
        }
    }
    EndSheet(window, command);
}

static void OnHelp(HWND window)
{
    if (sheet.shown == ProgramPage)
        SendMessage(sheet.programPage, WM_COMMAND, GuiHelpButton,
                    MAKELPARAM(GetDlgItem(window, GuiHelpButton), BN_CLICKED));
    else
        UtlDialogHelp(window, GuiDlgSheet);
}

static BOOL OnCommand(HWND window, WPARAM id, LPARAM lParam)
{
    switch (id) {
    case IDOK: AskPageAndEnd(window, IDOK); return TRUE;
    case IDCANCEL: AskPageAndEnd(window, IDCANCEL); return TRUE;
    case GuiHelpButton: OnHelp(window); return TRUE;
    case GuiSheetPages:
        if (HIWORD(lParam) == LBN_SELCHANGE)
            ShowPage(window, (int)SendDlgItemMessage(window, GuiSheetPages, LB_GETCURSEL, 0, 0));
        return TRUE;
    default: return FALSE;
    }
}

static BOOL CALLBACK SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(window);
    case WM_PAINT: return OnPaint(window);
    case WM_ACTIVATE: if (wParam != WA_INACTIVE) TellPageActive(); return FALSE;
    case WM_COMMAND: return OnCommand(window, wParam, lParam);
    default: return FALSE;
    }
}

int16_t GuiOptionsSheet(GuiOptionsSheetRecord* record, int16_t, int16_t)
{
    if (!record || sheet.record)
        return -1;
    record->result = 0;
    sheet = SheetState {};
    sheet.record = record;
    int answer = DialogBoxParam(record->instance, MAKEINTRESOURCE(GuiDlgSheet), record->owner,
                                SheetProc, 0);
    sheet = SheetState {};
    return answer == -1 ? -1 : 0;
}

// The program's page ends with OK (1) or Cancel (2). Asked by the sheet's own buttons, that is the
// page's answer; from the page's own doing, it ends the sheet.
void GuiOptionsPage(HWND page, int16_t answer)
{
    if (!sheet.window || page != sheet.programPage)
        return;
    sheet.answer = answer;
    if (!sheet.closing)
        EndSheet(sheet.window, answer == 1 ? IDOK : IDCANCEL);
}
