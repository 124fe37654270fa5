// rows.cpp: the main file of the compare folder, which owns everything between the comparison
// engine and the panes: the row function and the row model it builds (here), the compare run with
// the display lists and the section lists (comparerun.cpp), INI mode (inimode.cpp) and the
// exclusion list (exclude.cpp). The engine (support/scan) is called only by the compare run and
// reports every row to COMPARECALLBACK before ScanCompareFiles returns, on the program's own thread.
//
// The row model. The comparison engine reports its result one row at a time to the row
// function COMPARECALLBACK; this file turns those reports into one RowTable of 16-byte RowEntry
// records and, per side, a text heap holding each row's display text: a number column of
// lineNumberWidth characters (the line number, zero-padded, and ": ", or blanks for a note) and the
// line or the note. It fills DiffList with the rows that differ as they arrive, and it classifies
// INI lines, which marks section headers.
//
// No row text crosses a 64 KB boundary of its heap: whatever reads a text reads it as one plain run
// from textBase + textOffset.
#include <cstring>

#include "compare/compare.h"
#include "support/scan/scan.h"

// The engine's longest line is 542 characters; with a number column of at most 7 characters a row
// text holds at most 549. A row text is cut at 1023, as the wsprintf that once made it was.
static const int RowTextSize = 1024;
// Extra room in a text heap beyond the file's size and its number columns, so that most
// comparisons never resize it.
static const uint32_t HeapSlack = 1000;
// A heap that must grow grows by a tenth at least.
static const uint32_t GrowthDivisor = 10;
static const uint32_t BankSize = 0x10000;
// Line numbers have at most five digits: two files hold at most 32767 lines together.
static const int MaxDigits = 5;

// Bits of ClassifyIniLine.
#define IniEmpty 1
#define IniComment 2
#define IniHeader 4
#define IniKey 8

// The row function's own working state, set again by each comparison's opening call or each row.
static int numberDigits;                // digits of the number column's line numbers
static int16_t lastRowDiffers;          // the row just stored is a difference row
static uint32_t rowTableSize;           // size in bytes of the row table, 0 while there is none

// Allocates a movable block of bytes (at least one), zero-filled unless flags say otherwise, and
// locks it.
static int AllocLocked(HGLOBAL* handle, void** base, uint32_t bytes, UINT flags = GHND)
{
    *handle = GlobalAlloc(flags, bytes ? bytes : 1);
    *base = *handle ? GlobalLock(*handle) : nullptr;
    if (*base)
        return 1;
    if (*handle)
        GlobalFree(*handle);
    *handle = 0;
    return 0;
}

static void FreeLocked(HGLOBAL* handle, void** base)
{
    if (*handle) {
        GlobalUnlock(*handle);
        GlobalFree(*handle);
    }
    *handle = 0;
    *base = nullptr;
}

static void FreeSide(FileSide& side)
{
    FreeLocked(&side.textHeap, (void**)&side.textBase);
    FreeLocked(&side.lineRowsHandle, (void**)&side.lineRows);
    FreeLocked(&side.sectionRowsHandle, (void**)&side.sectionRows);
    side.sectionRowCount = 0;
}

void FreeRowModel(void)
{
    FreeLocked(&model.rowTableHandle, (void**)&model.RowTable);
    rowTableSize = 0;
    FreeLocked(&model.diffListHandle, (void**)&model.DiffList);
    for (FileSide& side : fileSides)
        FreeSide(side);
}

static int DigitsOf(int32_t count)
{
    int digits = 1;
    while (count >= 10 && digits < MaxDigits) {
        count /= 10;
        digits++;
    }
    return digits;
}

UINT RowTextCodePage(int side, const char* rowText)
{
    return rowText && rowText[0] != ' ' ? model.codePage[side] : (UINT)SCAN_CP_1251;
}

// The bytes of the file the engine compares for side, from which its text heap is sized: the size
// the facts hold when they are that file's; otherwise (INI mode's sorted copy, which has an empty
// line more for every section than the file shown) the compared file's own, so that the heap need
// not grow, copied whole each time, while the rows arrive.
static uint32_t ComparedFileSize(int s)
{
    if (FactsPath(s) == ComparedPath(s))
        return (uint32_t)fileSides[s].fileSize;
    OFSTRUCT record;
    int file = KrnOpenFile(ComparedPath(s), &record, OF_READ);
    if (file == -1)
        return (uint32_t)fileSides[s].fileSize;
    int32_t size = KrnFileSize(file);
    _lclose((HFILE)file);
    return size > 0 ? (uint32_t)size : 0;
}

// The opening call: releases the previous comparison's model and allocates the new one.
static int16_t OpenRowModel(int16_t leftCount, int16_t rightCount)
{
    int32_t counts[2] = {leftCount < 0 ? 0 : leftCount, rightCount < 0 ? 0 : rightCount};
    // The engine has decided each file's encoding by now; the panes draw each file in its own.
    // The engine's numbers of the encodings are the code pages that text output and the view take.
    static_assert(SCAN_CP_UTF8 == CP_UTF8, "the engine's UTF-8 is the code page's");
    ScanGetEncodings(&model.codePage[0], &model.codePage[1]);
    BeginRowMeasuring();
    numberDigits = DigitsOf(counts[0] > counts[1] ? counts[0] : counts[1]);
    model.lineNumberWidth = (int16_t)(numberDigits + 2);

    FreeLocked(&model.rowTableHandle, (void**)&model.RowTable);
    FreeLocked(&model.diffListHandle, (void**)&model.DiffList);
    uint32_t rows = (uint32_t)(counts[0] + counts[1]);
    rowTableSize = rows * sizeof(RowEntry);
    // The row table and the text heaps are not zero-filled: every row is written whole before the
    // model counts it, and every text before its row points to it. Filling them would touch all
    // their pages, most of which a comparison of files much alike never uses.
    if (!AllocLocked(&model.rowTableHandle, (void**)&model.RowTable, rowTableSize, GMEM_MOVEABLE))
        return 0;
    model.nextRow = 0;
    if (!AllocLocked(&model.diffListHandle, (void**)&model.DiffList, rows * sizeof(uint16_t)))
        return 0;
    model.diffFill = 0;

    for (int s = 0; s < 2; s++) {
        FileSide& side = fileSides[s];
        FreeSide(side);
        side.lineCount = counts[s];
        side.textHeapSize = ComparedFileSize(s) + (uint32_t)side.lineCount * model.lineNumberWidth + HeapSlack;
        if (!AllocLocked(&side.textHeap, (void**)&side.textBase, side.textHeapSize, GMEM_MOVEABLE))
            return 0;
        side.textBase[0] = 0;
        side.textHeapUsed = 1;
        if (!AllocLocked(&side.lineRowsHandle, (void**)&side.lineRows,
                         (uint32_t)side.lineCount * sizeof(uint16_t)))
            return 0;
    }
    return 1;
}

// Where a text of length characters goes: at textHeapUsed, or at the start of the next 64 KB bank
// when it would cross into it.
static uint32_t PlaceText(uint32_t used, uint32_t length)
{
    if ((used + length) / BankSize > used / BankSize)
        return (used + length) / BankSize * BankSize;
    return used;
}

// Grows the side's heap so that bytes fit below its size. Returns 1, or 0 after telling the user.
static int GrowTextHeap(FileSide& side, uint32_t needed, uint32_t length)
{
    uint32_t growth = side.textHeapSize / GrowthDivisor;
    if (growth < 2 * length)
        growth = 2 * length;
    if (side.textHeapSize + growth < needed)
        growth = needed - side.textHeapSize;
    GlobalUnlock(side.textHeap);
    HGLOBAL grown = KrnHugeReAlloc(side.textHeap, side.textHeapSize + growth, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown)
        side.textHeap = grown;
    side.textBase = (char*)GlobalLock(side.textHeap);
    if (!grown || !side.textBase) {
        ReportError(StrNoMemory, nullptr);
        return 0;
    }
    side.textHeapSize += growth;
    return 1;
}

static void RaiseWidestExtent(FileSide& side, uint16_t width)
{
    if (width > side.widestExtent)
        side.widestExtent = width;
}

// Writes the number column of a row text: line + 1 with numberDigits digits, zeros in front, and
// ": "; or blanks for a note (line -1).
static void WriteNumberColumn(char* out, int16_t line)
{
    if (line == -1) {
        for (int i = 0; i < numberDigits + 2; i++)
            out[i] = ' ';
        return;
    }
    int number = line + 1;
    for (int i = numberDigits - 1; i >= 0; i--) {
        out[i] = (char)('0' + number % 10);
        number /= 10;
    }
    out[numberDigits] = ':';
    out[numberDigits + 1] = ' ';
}

// Whether an INI line is a section header: its first character, after blanks and a comment's ";",
// is "[" (ClassifyIniLine then tells the rest). Most lines are not, and are told so at once.
static int IsSectionHeader(const char* text)
{
    const char* rest = KrnSkipBlanks(text);
    if (*rest == ';')
        rest = KrnSkipBlanks(rest + 1);
    return *rest == '[' && (ClassifyIniLine(text) & IniHeader);
}

int StoreRowSide(int16_t line, int kind, const char* text, int s)
{
    FileSide& side = fileSides[s];
    RowEntry& row = model.RowTable[model.nextRow];
    row.textOffset[s] = 0;
    row.textLen[s] = 0;
    row.flags[s] = 0;
    if (!text) {
        RaiseWidestExtent(side, RowTextWidth(s, " ", 1));
    } else {
        // The number column and the text, written where they are kept; a row text is at most
        // RowTextSize - 1 characters, as the engine's lines are far shorter.
        int column = model.lineNumberWidth;
        int textLength = lstrlen(text);
        if (textLength > RowTextSize - 1 - column)
            textLength = RowTextSize - 1 - column;
        int length = column + textLength;
        // The bank is chosen first, so that the room test covers the skipped bytes too.
        uint32_t at = PlaceText(side.textHeapUsed, (uint32_t)length);
        if (at + length + 1 > side.textHeapSize && !GrowTextHeap(side, at + length + 1, (uint32_t)length))
            return 0;
        char* stored = side.textBase + at;
        WriteNumberColumn(stored, line);
        memcpy(stored + column, text, (size_t)textLength);
        stored[length] = 0;
        RaiseWidestExtent(side, RowTextWidth(s, stored, length));
        row.textOffset[s] = at;
        row.textLen[s] = (uint16_t)length;
        side.textHeapUsed = at + length + 1;
        if (line != -1 && line < side.lineCount)
            side.lineRows[line] = (uint16_t)model.nextRow;
        if (IsSectionHeader(text))
            row.flags[s] = RowSectionHeader;
    }
    row.kind = (uint8_t)kind;
    lastRowDiffers = kind != RowSame;
    row.isDiff = (uint8_t)lastRowDiffers;
    if (kind != RowSame)
        model.DiffList[model.diffFill] = (uint16_t)model.nextRow;
    return 1;
}

// Kinds of the two sides by which lines and partners are missing, and whether the report takes two
// rows (both lines present, at least one of them moved: the left line's row comes first).
struct RowShape {
    uint8_t leftKind;
    uint8_t rightKind;
    uint8_t rows;
};
static const RowShape RowShapes[] = {
    {RowMoved, RowMoved, 2},      // 0: all present
    {RowDiffer, RowMoved, 2},     // 1: left unmatched, right moved
    {RowInvalid, RowInvalid, 1},  // 2
    {RowMoved, RowMoved, 1},      // 3: a moved right line alone
    {RowMoved, RowDiffer, 2},     // 4: left moved, right unmatched
    {RowDiffer, RowDiffer, 1},    // 5: two unmatched lines side by side
    {RowInvalid, RowInvalid, 1},  // 6
    {RowDiffer, RowDiffer, 1},    // 7: a right line alone
    {RowInvalid, RowInvalid, 1},  // 8 to 11
    {RowInvalid, RowInvalid, 1},
    {RowInvalid, RowInvalid, 1},
    {RowInvalid, RowInvalid, 1},
    {RowMoved, RowMoved, 1},      // 12: a moved left line alone
    {RowDiffer, RowDiffer, 1},    // 13: a left line alone
    {RowInvalid, RowInvalid, 1},  // 14, 15
    {RowInvalid, RowInvalid, 1},
};
static_assert(sizeof RowShapes / sizeof RowShapes[0] == 16, "a shape for each of the four bits' combinations");

static void FinishRow(void)
{
    model.nextRow++;
    model.diffFill = (int16_t)(model.diffFill + lastRowDiffers);
}

int16_t COMPARECALLBACK(int16_t marker, int16_t leftLine, int16_t leftPartner, const char* leftText,
                        uint32_t, int16_t rightLine, int16_t rightPartner, const char* rightText,
                        uint32_t)
{
    if (marker == -1)
        return OpenRowModel(leftLine, rightLine);

    RowShape shape = {RowSame, RowSame, 1};
    if (!(rightPartner == leftLine && rightLine == leftPartner)) {
        int index = 8 * (rightLine < 0) + 4 * (rightPartner < 0) + 2 * (leftLine < 0) + (leftPartner < 0);
        shape = RowShapes[index];
    }
    // A report never needs more rows than the table was made for; an engine that asked for more
    // is stopped here.
    if ((uint32_t)(model.nextRow + shape.rows) * sizeof(RowEntry) > rowTableSize)
        return 0;

    // The newer file's moved line is "moved from" its old place; the older file's is "moved to".
    const char* leftNoteFormat = model.leftIsNewer ? model.movedFromText : model.movedToText;
    const char* rightNoteFormat = model.leftIsNewer ? model.movedToText : model.movedFromText;
    char leftNote[MoveNoteSize + 8];   // the note opposite the moved left line
    char rightNote[MoveNoteSize + 8];  // the note opposite the moved right line
    const char* noteForLeft = nullptr;
    const char* noteForRight = nullptr;
    if (shape.leftKind == RowMoved && leftPartner != -1) {
        wsprintf(leftNote, leftNoteFormat, leftPartner + 1);
        noteForLeft = leftNote;
    }
    if (shape.rightKind == RowMoved && rightPartner != -1) {
        wsprintf(rightNote, rightNoteFormat, rightPartner + 1);
        noteForRight = rightNote;
    }

    int16_t line0 = leftLine;
    int16_t line1 = rightLine;
    const char* text0 = leftLine != -1 ? leftText : noteForRight;
    const char* text1 = rightLine != -1 ? rightText : noteForLeft;
    int kind0 = shape.leftKind;
    int kind1 = shape.rightKind;
    if (shape.rows == 2) {
        if (!StoreRowSide(leftLine, shape.leftKind, leftText, 0) ||
            !StoreRowSide(-1, shape.leftKind, noteForLeft, 1))
            return 0;
        FinishRow();
        line0 = -1;
        text0 = noteForRight;
        kind0 = shape.rightKind;
    }
    if (!SideHasFile(0))
        text0 = nullptr;
    if (!SideHasFile(1))
        text1 = nullptr;
    if (!StoreRowSide(line0, kind0, text0, 0) || !StoreRowSide(line1, kind1, text1, 1))
        return 0;
    FinishRow();
    return 1;
}

int ClassifyIniLine(const char* text)
{
    const char* rest = KrnSkipBlanks(text);
    if (!*rest)
        return IniEmpty;
    int bits = 0;
    if (*rest == ';') {
        bits = IniComment;
        rest = KrnSkipBlanks(rest + 1);
        if (!*rest)
            return IniEmpty | IniComment;
    }
    if (*rest == '[') {
        const char* close = strchr(rest, ']');
        if (close) {
            const char* after = KrnSkipBlanks(close + 1);
            if (!*after || *after == ';')
                bits += IniHeader;
        }
        return bits;
    }
    if (*rest == '=')
        return bits;
    const char* equals = strchr(rest, '=');
    if (equals) {
        const char* semicolon = strchr(rest, ';');
        if (!semicolon || semicolon > equals)
            bits += IniKey;
    }
    return bits;
}

int16_t FindSectionHeader(int side, int16_t startRow, int step, int acceptDiffering)
{
    for (int row = startRow; row >= 0 && row < model.rowCount; row += step) {
        if (model.RowTable[row].flags[side] & RowSectionHeader)
            return (acceptDiffering || model.RowTable[row].kind == RowSame) ? (int16_t)row : -1;
    }
    return -1;
}

int16_t DisplayIndexOfRow(int16_t row)
{
    for (int i = 0; i < model.diffCount; i++)
        if (model.DiffList[i] == (uint16_t)row)
            return (int16_t)i;
    return -1;
}

const char* RowText(int16_t row, int side)
{
    uint32_t offset = model.RowTable[row].textOffset[side];
    return offset ? fileSides[side].textBase + offset : nullptr;
}
