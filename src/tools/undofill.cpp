// undofill.cpp: the preview of dialog 20 in normal mode. Each row of RowTable gives at most one line
// of the output: the older file's line where the row is selected in the newer file's pane, the
// newer file's line elsewhere. Placeholders are never lines; a moved line whose new place is
// selected goes back to its old place. The INI-mode preview is in undoini.cpp.
#include "tools/tools.h"

// The newer pane's display position of each row while the preview is built (-1: not shown), so
// that each row is found in one step instead of a search of DiffList.
static HGLOBAL positionHandle;
static int16_t* positions;

void BeginUndoMeasure(UndoLineMeasure* measure)
{
    measure->window = fileSides[0].paneWindow;
    measure->dc = GetDC(measure->window);
    measure->previous = fileSides[0].paneFont ? SelectObject(measure->dc, fileSides[0].paneFont) : 0;
    measure->widest = 0;
}

void MeasureUndoLine(UndoLineMeasure* measure, const char* text, int length)
{
    int width = LOWORD(GetTextExtent(measure->dc, text, length));
    if (width > measure->widest)
        measure->widest = width;
}

void EndUndoMeasure(UndoLineMeasure* measure, HWND list)
{
    if (measure->previous)
        SelectObject(measure->dc, measure->previous);
    ReleaseDC(measure->window, measure->dc);
    SendMessage(list, LB_SETHORIZONTALEXTENT, (WPARAM)(measure->widest + model.extentMargin), 0);
}

const char* UndoRowText(int16_t row, int side)
{
    const char* text = RowText(row, side);
    return text ? text : "";
}

const char* UndoContentOf(int16_t row, int side)
{
    const char* text = RowText(row, side);
    if (!text)
        return "";
    int prefix = model.lineNumberWidth < model.RowTable[row].textLen[side] ? model.lineNumberWidth : model.RowTable[row].textLen[side];
    return text + prefix;
}

void BuildUndoPositions(void)
{
    positionHandle = GlobalAlloc(GMEM_MOVEABLE, (DWORD)(model.rowCount > 0 ? model.rowCount : 1) * sizeof(int16_t));
    positions = positionHandle ? (int16_t*)GlobalLock(positionHandle) : nullptr;
    if (!positions)
        return;
    for (int r = 0; r < model.rowCount; r++)
        positions[r] = settings.ShowDiffs ? -1 : (int16_t)r;
    if (settings.ShowDiffs)
        for (int i = 0; i < model.diffCount; i++)
            if (model.DiffList[i] < (uint16_t)model.rowCount)
                positions[model.DiffList[i]] = (int16_t)i;
}

void FreeUndoPositions(void)
{
    if (positionHandle) {
        GlobalUnlock(positionHandle);
        GlobalFree(positionHandle);
    }
    positionHandle = 0;
    positions = nullptr;
}

int16_t UndoPanePosition(int16_t row)
{
    if (positions)
        return positions[row];
    return settings.ShowDiffs ? DisplayIndexOfRow(row) : row;
}

static int IsRowSelected(int side, int16_t row)
{
    int16_t position = UndoPanePosition(row);
    return position >= 0 && SendMessage(fileSides[side].paneWindow, LB_GETSEL, (WPARAM)position, 0) > 0;
}

int IsLineSelected(int side, int32_t line)
{
    const FileSide& file = fileSides[side];
    if (line < 1 || line > file.lineCount || !file.lineRows)
        return 0;
    int16_t row = (int16_t)file.lineRows[line - 1];
    return row < model.rowCount && IsRowSelected(side, row);
}

// The line number a moved-line placeholder names: the first decimal number of its content.
static int32_t MovedLineOf(const char* content)
{
    while (*content && !KrnIsDigit((unsigned char)*content))
        content++;
    int32_t line = 0;
    KrnNextLong(&line, content);
    return line;
}

// The entry row r gives, or null; *reverted tells whether it is the older file's line.
static const char* EntryOfRow(int16_t r, int newer, int older, int* reverted)
{
    const RowEntry& row = model.RowTable[r];
    *reverted = 0;
    if (IsRowSelected(newer, r)) {
        const char* text = UndoRowText(r, older);
        if (!text[0] || text[0] == ' ')
            return nullptr;
        *reverted = row.kind != RowSame;
        return UndoContentOf(r, older);
    }
    const char* text = UndoRowText(r, newer);
    if (!text[0])
        return nullptr;
    if (text[0] != ' ')
        return UndoContentOf(r, newer);
    // A placeholder of the newer file stands where a moved line was before it moved: the line
    // comes back here when its new place is selected.
    if (row.kind != RowMoved || !IsLineSelected(newer, MovedLineOf(UndoContentOf(r, newer))))
        return nullptr;
    const char* old = UndoRowText(r, older);
    if (!old[0] || old[0] == ' ')
        return nullptr;
    *reverted = 1;
    return UndoContentOf(r, older);
}

static void AllocMarks(UINT count)
{
    tools.undo.marks = GlobalAlloc(GHND, count > 0 ? count : 1);
    tools.undo.markBase = tools.undo.marks ? (uint8_t*)GlobalLock(tools.undo.marks) : nullptr;
    if (!tools.undo.markBase && tools.undo.marks)
        GlobalFree(tools.undo.marks);
    if (!tools.undo.markBase)
        tools.undo.marks = 0;
    tools.undo.markCount = 0;
}

int FillUndoList(HWND list)
{
    int newer = NewerSide();
    int older = 1 - newer;
    UndoLineMeasure measure;
    BeginUndoMeasure(&measure);
    BuildUndoPositions();
    AllocMarks((UINT)(model.rowCount > 0 ? model.rowCount : 0));
    int result = 0;
    for (int16_t r = 0; r < model.rowCount; r++) {
        model.RowTable[r].flags[0] &= (uint8_t)~RowReverted;
        int reverted;
        const char* entry = EntryOfRow(r, newer, older, &reverted);
        if (!entry || result < 0)
            continue;
        if (reverted)
            model.RowTable[r].flags[0] |= RowReverted;
        MeasureUndoLine(&measure, entry, lstrlen(entry));
        LRESULT index = SendMessage(list, LB_ADDSTRING, 0, (LPARAM)entry);
        if (index < 0)
            result = -2;
        else if (tools.undo.markBase && (UINT)index < (UINT)model.rowCount) {
            tools.undo.markBase[index] = (uint8_t)reverted;
            tools.undo.markCount = (UINT)index + 1;
        }
    }
    FreeUndoPositions();
    EndUndoMeasure(&measure, list);
    return result;
}
