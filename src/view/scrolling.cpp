// scrolling.cpp: the two panes read as one table. Every row draw of either pane puts the other pane
// on the same top row (SyncTopRows), so they follow each other however one is scrolled. Only the
// pane of the newer file takes selections, and rows that belong together are selected together:
// both ends of a moved line, and in INI files a section header with its section. LISTBOXPROC, the
// panes' window procedure over the list box's own, keeps clicks out of the other pane and Tab
// moving between the main window's controls.
#include "view/view.h"

// The character Ctrl+C types.
static const WPARAM CtrlCCharacter = 3;

static int SelectingSide(void)
{
    return model.leftIsNewer ? 0 : 1;
}

static int16_t ItemOfRow(int16_t row)
{
    return settings.ShowDiffs ? DisplayIndexOfRow(row) : row;
}

void SyncTopRows(int side)
{
    HWND pane = fileSides[side].paneWindow;
    HWND other = fileSides[1 - side].paneWindow;
    if (!pane || !other)
        return;
    LRESULT top = SendMessage(pane, LB_GETTOPINDEX, 0, 0);
    if (SendMessage(other, LB_GETTOPINDEX, 0, 0) != top)
        SendMessage(other, LB_SETTOPINDEX, (WPARAM)top, 0);
}

// The first decimal number of a text, or -1 when it holds none.
static int16_t FirstNumber(const char* text)
{
    while (*text && !KrnIsDigit(*text))
        text++;
    if (!*text)
        return -1;
    int16_t number;
    KrnNextToken(&number, text);
    return number;
}

void LinkMovedSelection(int side, int16_t row, const char* storedText, int selected)
{
    int targetSide = side;
    int16_t line;
    if (storedText[0] == ' ') {
        // The moved line's old place: the note names the line where it now stands, on this side.
        line = FirstNumber(storedText + model.lineNumberWidth);
    } else {
        // The moved line itself: the other side names the line at the other end of the move.
        const char* other = RowText(row, 1 - side);
        if (!other)
            return;
        targetSide = 1 - side;
        line = FirstNumber(other);
    }
    const FileSide& target = fileSides[targetSide];
    if (line < 1 || line > target.lineCount)
        return;
    int16_t item = ItemOfRow((int16_t)target.lineRows[line - 1]);
    if (item == -1)
        return;
    HWND pane = fileSides[side].paneWindow;
    int isSelected = SendMessage(pane, LB_GETSEL, (WPARAM)item, 0) > 0;
    if (isSelected != (selected != 0))
        SendMessage(pane, LB_SELITEMRANGE, selected ? 1 : 0, MAKELPARAM(item, item));
}

void LinkSectionSelection(int side, int16_t row, int selected, int useOtherSide)
{
    if (view.linkBusy)
        return;
    view.linkBusy = 1;
    int sectionSide = useOtherSide ? 1 - side : side;
    int16_t next = model.rowCount;
    int16_t start = SectionOf(sectionSide, row, &next);
    if (start != -1) {
        int startItem = start;
        int nextItem = next;
        if (settings.ShowDiffs) {
            startItem = DisplayIndexOfRow(start);
            nextItem = DisplayIndexOfRow(next);
            if (nextItem == -1)
                nextItem = model.diffCount;
        }
        HWND pane = fileSides[side].paneWindow;
        if (row == start) {
            // Selecting a header selects its section; deselecting it leaves the section as it is.
            if (selected && startItem != -1 && nextItem - 1 > startItem)
                SendMessage(pane, LB_SELITEMRANGE, 1, MAKELPARAM(startItem + 1, nextItem - 1));
        } else if (!selected && startItem != -1) {
            // A section with a row left out is no longer selected whole.
            SendMessage(pane, LB_SETSEL, 0, startItem);
        }
    }
    view.linkBusy = 0;
}

// Tab moves to the next control of the main window (Shift+Tab to the previous one) and Ctrl+C
// copies the selected lines; no other character does anything, so the panes do no search by typing.
static LRESULT OnPaneChar(int side, HWND pane, WPARAM ch)
{
    if (ch == CtrlCCharacter)
        CopySelectedLines(side);
    if (ch == '\t') {
        HWND next = GetNextDlgTabItem(app.mainWindow, pane, GetKeyState(VK_SHIFT) < 0);
        if (next)
            SetFocus(next);
    }
    return 0;
}

// Returns 1 when the click is kept from the list box. lParam: the click in client coordinates.
static int KeepsClick(int side, HWND pane, WPARAM keys, LPARAM position)
{
    if (side != SelectingSide())
        return 1;
    if (keys & (MK_SHIFT | MK_CONTROL))
        return 0;
    LRESULT top = SendMessage(pane, LB_GETTOPINDEX, 0, 0);
    LRESULT height = SendMessage(pane, LB_GETITEMHEIGHT, 0, 0);
    if (top == LB_ERR || height <= 0)
        return 0;
    LRESULT item = top + (LRESULT)(HIWORD(position) / (UINT)height);
    if (item >= SendMessage(pane, LB_GETCOUNT, 0, 0))
        return 0;
    int16_t row = (int16_t)item;
    if (settings.ShowDiffs) {
        if (item >= model.diffCount)
            return 1;
        row = (int16_t)model.DiffList[item];
    }
    // A plain click on a selected header keeps its whole section selected.
    return SectionOf(side, row, nullptr) == row && SendMessage(pane, LB_GETSEL, (WPARAM)item, 0) > 0;
}

LRESULT CALLBACK LISTBOXPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    int side = window == fileSides[0].paneWindow ? 0 : 1;
    switch (message) {
    case WM_CHAR: return OnPaneChar(side, window, wParam);
    case WM_KEYDOWN:
        if (wParam == VK_INSERT && GetKeyState(VK_CONTROL) < 0) {
            CopySelectedLines(side);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: if (KeepsClick(side, window, wParam, lParam)) return 0; break;
    default: break;
    }
    return CallWindowProc(fileSides[side].oldPaneProc, window, message, wParam, lParam);
}
