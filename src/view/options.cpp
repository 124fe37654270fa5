// options.cpp: the program's page of the options sheet (dialog 15), a child dialog that the GUI
// library's sheet shows inside its own window. Colours and the font chosen here are in force at
// once; the check boxes only on OK, which then refreshes what they change: a new compare run for
// the comparison options, the panes refilled for the line numbers or a colour, the main window
// repainted for the statistics panel.
#include "view/view.h"

// The help context of the page, as the help-context table gives it.
static const uint32_t OptionsHelpContext = 2050;
// The longest label text read back for drawing.
static const int LabelSize = 81;
// How far a label's text stands inside its field: 5 pixels left and right, 1 at top and bottom.
static const int LabelInsetX = 5;
static const int LabelInsetY = 1;
// The colour dialog's custom colours start white for every call.
static const int CustomColourCount = 16;
static const COLORREF White = RGB(255, 255, 255);

// The colours as they were when the page opened: OK refills the panes when either has changed.
static COLORREF openingDiffer;
static COLORREF openingMoved;

static const struct {
    int id;
    int16_t bit;
} FlagBoxes[] = {
    {IdOptIgnoreBlanks, CompareIgnoreBlanks},
    {IdOptCollapseBlanks, CompareCollapseBlanks},
    {IdOptIgnoreCase, CompareIgnoreCase},
};

BOOL PickColour(HWND page, COLORREF* colour)
{
    COLORREF custom[CustomColourCount];
    for (COLORREF& c : custom)
        c = White;
    CHOOSECOLOR choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = GetParent(page);
    choice.rgbResult = *colour;
    choice.lpCustColors = custom;
    choice.Flags = CC_RGBINIT;
    if (!ChooseColor(&choice))
        return FALSE;
    *colour = choice.rgbResult;
    return TRUE;
}

void PaintButtonFace(const DRAWITEMSTRUCT* draw, UINT bitmap)
{
    HDC memory = CreateCompatibleDC(draw->hDC);
    if (!memory)
        return;
    HBITMAP face = LoadBitmap(app.instance, MAKEINTRESOURCE(bitmap));
    if (face) {
        BITMAP size;
        GetObject(face, sizeof(size), &size);
        HGDIOBJ previous = SelectObject(memory, face);
        const RECT& r = draw->rcItem;
        StretchBlt(draw->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0,
                   size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(memory, previous);
        DeleteObject(face);
    }
    DeleteDC(memory);
}

// --- Drawing ------------------------------------------------------------------------------------

static void DrawColourButton(const DRAWITEMSTRUCT* draw)
{
    if (draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        PaintButtonFace(draw, (draw->itemState & ODS_SELECTED) ? BmpColourDown : BmpColourUp);
    if ((draw->itemAction & ODA_FOCUS) || (draw->itemState & ODS_FOCUS)) {
        RECT frame = draw->rcItem;
        frame.right--;
        frame.bottom--;
        FrameRect(draw->hDC, &frame, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
}

// A label shows its text in its colour on a field; it never keeps the focus, which goes on to
// the button that picks the colour.
static void DrawColourLabel(HWND page, const DRAWITEMSTRUCT* draw)
{
    int button = draw->CtlID == IdOptDifferLabel ? IdOptDifferButton : IdOptMovedButton;
    if ((draw->itemAction & ODA_FOCUS) && (draw->itemState & ODS_FOCUS))
        SetFocus(GetDlgItem(page, button));
    if (!(draw->itemAction & ODA_DRAWENTIRE))
        return;
    char text[LabelSize];
    GetDlgItemText(page, draw->CtlID, text, sizeof(text));
    SetBkColor(draw->hDC, GetSysColor(COLOR_WINDOW));
    SetTextColor(draw->hDC, draw->CtlID == IdOptDifferLabel ? settings.differRgb : settings.movedRgb);
    RECT rect = draw->rcItem;
    GuiDrawField(draw->hwndItem, draw->hDC, &rect, 1, 1);
    InflateRect(&rect, -LabelInsetX, -LabelInsetY);
    DrawText(draw->hDC, text, -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

static BOOL OnDrawItem(HWND page, const DRAWITEMSTRUCT* draw)
{
    switch (draw->CtlID) {
    case IdOptDifferButton:
    case IdOptMovedButton: DrawColourButton(draw); break;
    case IdOptDifferLabel:
    case IdOptMovedLabel: DrawColourLabel(page, draw); break;
    default: break;
    }
    return TRUE;
}

// --- Commands -----------------------------------------------------------------------------------

static void OnPickColour(HWND page, int button)
{
    COLORREF* colour = button == IdOptDifferButton ? &settings.differRgb : &settings.movedRgb;
    if (!PickColour(page, colour))
        return;
    int label = button == IdOptDifferButton ? IdOptDifferLabel : IdOptMovedLabel;
    InvalidateRect(GetDlgItem(page, label), nullptr, TRUE);
    InvalidateRect(fileSides[0].paneWindow, nullptr, FALSE);
    InvalidateRect(fileSides[1].paneWindow, nullptr, FALSE);
    InvalidateRect(app.mainWindow, nullptr, FALSE);
}

static void OnOk(HWND page)
{
    int16_t keptStats = settings.ShowStats;
    int16_t keptLines = settings.ShowLines;
    int16_t keptFlags = settings.Flags;
    settings.ShowStats = IsDlgButtonChecked(page, IdOptShowStats) ? 1 : 0;
    settings.ShowLines = IsDlgButtonChecked(page, IdOptShowLines) ? 1 : 0;
    settings.Flags = 0;
    for (const auto& box : FlagBoxes)
        if (IsDlgButtonChecked(page, box.id))
            settings.Flags |= box.bit;
    if (settings.Flags != keptFlags)
        PostMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
    else if (settings.ShowLines != keptLines || settings.differRgb != openingDiffer ||
             settings.movedRgb != openingMoved)
        FillPanes();
    if (settings.ShowStats != keptStats)
        InvalidateRect(app.mainWindow, nullptr, TRUE);
    GuiOptionsPage(page, 1);
}

static BOOL OnCommand(HWND page, int id)
{
    switch (id) {
    case IdOptDifferButton:
    case IdOptMovedButton: OnPickColour(page, id); break;
    case IdOptFont: ApplyPaneFont(GetParent(page), TRUE); break;
    case IdOptHelp: UtlDialogHelp(page, DlgOptions); break;
    case IDOK: OnOk(page); break;
    case IDCANCEL: GuiOptionsPage(page, 2); break;
    default: break;
    }
    return TRUE;
}

static BOOL OnInitDialog(HWND page)
{
    openingDiffer = settings.differRgb;
    openingMoved = settings.movedRgb;
    UtlContextHelp(DlgOptions, OptionsHelpContext);
    CheckDlgButton(page, IdOptShowStats, settings.ShowStats != 0);
    CheckDlgButton(page, IdOptShowLines, settings.ShowLines != 0);
    for (const auto& box : FlagBoxes)
        CheckDlgButton(page, box.id, (settings.Flags & box.bit) != 0);
    return TRUE;
}

BOOL CALLBACK OPTIONSPROC(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_ACTIVATE: UtlContextHelp(DlgOptions, OptionsHelpContext); return FALSE;
    case WM_DRAWITEM: return OnDrawItem(page, (const DRAWITEMSTRUCT*)lParam);
    case WM_COMMAND: return OnCommand(page, (int)wParam);
    default: return FALSE;
    }
}
