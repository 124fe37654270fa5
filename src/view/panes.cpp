// panes.cpp: the main file of the view folder, which owns what the user sees of a comparison: the
// pane rows (here), keeping the two panes in step and linked selections (scrolling.cpp), the title
// strip and the statistics panel (titles.cpp), the pane font (font.cpp), the divider (divider.cpp)
// and the options page (options.cpp). Start reading at DrawPaneRow.
//
// The panes are owner-drawn list boxes that hold no text: item i stands for row i of the
// comparison, or for row DiffList[i] when only differences are shown. A row is drawn as its number
// column (when line numbers are shown) and its line, coloured by its kind; a changed line that has
// a partner on the other side is drawn in three runs, so that only the differing words stand out.
#include "view/view.h"

// Texts without a number of their own and the number column are grey.
static const COLORREF NoteGrey = RGB(128, 128, 128);
// Every run of a row is drawn with these flags; measuring adds DT_CALCRECT.
static const UINT RowFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
// Runs of this length or more are drawn as they stand, without the end-of-file mark.
static const int EofRunLimit = 500;
// The end-of-file mark of old editors, shown as eofText at the end of a run.
static const char EofMark = 0x1A;
// The byte that leads a "moved from" note; it marks the note and is never shown.
static const char MovedFromMark = 0x01;
// DrawText puts a tab stop every eight characters. A changed line is drawn in three runs, each
// measured and placed by the program, so its tabs are expanded to blanks first, for the runs to
// line up with the tab stops of the whole line. A row text of 549 characters, all tabs, grows
// eightfold.
static const int TabWidth = 8;
static const int ExpandedSize = 549 * TabWidth + 1;

LRESULT MeasurePaneRow(MEASUREITEMSTRUCT* measure)
{
    measure->itemHeight = (UINT)view.rowHeight;
    return 1;
}

int IsWordSeparator(int ch)
{
    switch ((BYTE)ch) {
    case 0: case 9: case ' ': case ',': case '/': case ':': case '=': case '\\': return 1;
    default: return 0;
    }
}

void DrawRowText(HDC dc, const char* text, int count, RECT* rect, UINT format)
{
    if (count == -1)
        count = lstrlen(text);
    char marked[EofRunLimit + EofTextSize];
    if (count > 0 && count < EofRunLimit && text[count - 1] == EofMark) {
        for (int i = 0; i < count - 1; i++)
            marked[i] = text[i];
        lstrcpy(marked + count - 1, view.eofText);
        text = marked;
        count = count - 1 + lstrlen(view.eofText);
    }
    DrawText(dc, text, count, rect, format);
}

// The length of an INI line's key, up to its first "=", or -1 without one.
static int KeyLength(const char* line)
{
    for (int k = 0; line[k]; k++)
        if (line[k] == '=')
            return k;
    return -1;
}

// Whether two lines have the same INI key, case ignored in the lines' encoding: byte by byte in
// Windows-1251, character by character in UTF-8, where a Cyrillic letter takes two bytes.
static int SameKey(const char* P, const char* Q, int utf8)
{
    int keyP = KeyLength(P), keyQ = KeyLength(Q);
    if (keyP < 0 || keyQ < 0)
        return 0;
    if (utf8)
        return PlatformSameTextIgnoringCase(P, keyP, Q, keyQ);
    if (keyP != keyQ)
        return 0;
    for (int k = 0; k < keyP; k++)
        if (KrnCharUpper(P[k]) != KrnCharUpper(Q[k]))
            return 0;
    return 1;
}

// The split of two lines of one encoding (utf8: both in UTF-8): into *begin the count of P's equal
// beginning, into *end that of its equal end, both cut back to word boundaries. Returns 0 when INI
// keys differ.
static int SplitCounts(const char* P, const char* Q, int utf8, int* begin, int* end)
{
    int lengthP = lstrlen(P);
    int lengthQ = lstrlen(Q);
    int p = 0, q = 0, i = 0;

    // In INI files the key must agree, case ignored, before the values are compared.
    if (BothSectioned()) {
        if (!SameKey(P, Q, utf8))
            return 0;
        p = KeyLength(P);
        q = KeyLength(Q);
        i = p;
    }
    // The common beginning.
    while (P[p] && Q[q] && (P[p] == Q[q] || KrnCharTest(P[p]))) {
        p++;
        q++;
        i++;
    }
    // Cut back to just after the last separator before the first difference. A line that is all
    // beginning (it is the start of the other line, or equals it) keeps its whole length.
    while (i > 0 && !IsWordSeparator(P[p])) {
        p--;
        i--;
    }
    if (P[p] && IsWordSeparator(P[p]))
        i++;
    if (P[p])
        p = lengthP - 1;
    if (Q[q])
        q = lengthQ - 1;
    // The common end, which never reaches into the beginning nor into Q's number column.
    int e = 0;
    while (q >= 0 && p > i && P[p] == Q[q]) {
        p--;
        q--;
        e++;
    }
    // Extend the end to a word boundary: the end starts at the separator after the difference.
    int endCount = e;
    if (!IsWordSeparator(P[p])) {
        int s = p;
        while (!IsWordSeparator(P[s]))
            s++;
        endCount = lengthP - s;
    }
    *begin = i;
    *end = endCount;
    return 1;
}

// A line of a UTF-8 file as Windows-1251, for the split against a line of a Windows-1251 file:
// one byte per character, and where each character starts in the line's own bytes. A character
// that Windows-1251 lacks becomes 0x98, the one byte that code page leaves without a character,
// so that it equals no character of the other line.
struct AnsiLine {
    char text[ExpandedSize];
    int16_t start[ExpandedSize];    // start[k]: the first byte of character k; start[count]: the length
    int count;
};

static void ReadAsAnsi(const char* utf8, AnsiLine* line)
{
    int at = 0, count = 0;
    while (utf8[at] && count < ExpandedSize - 1) {
        BYTE lead = (BYTE)utf8[at];
        int size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char one[5];
        int k = 0;
        for (; k < size && utf8[at + k]; k++)
            one[k] = utf8[at + k];
        one[k] = 0;
        char ansi[2];
        Utf8ToAnsi(one, ansi, sizeof(ansi));
        line->text[count] = ansi[0] == '?' && one[0] != '?' ? (char)0x98 : ansi[0];
        line->start[count++] = (int16_t)at;
        at += k;
    }
    line->text[count] = 0;
    line->start[count] = (int16_t)at;
    line->count = count;
}

int SplitChangedLine(HDC dc, const char* thisText, UINT thisCodePage, const char* otherText, UINT otherCodePage,
                     SplitWidths* split)
{
    if (!thisText || !otherText || !thisText[0] || !otherText[0])
        return 0;
    if (lstrlen(thisText) < model.lineNumberWidth || lstrlen(otherText) < model.lineNumberWidth)
        return 0;
    const char* line = thisText + model.lineNumberWidth;
    const char* P = line;
    const char* Q = otherText + model.lineNumberWidth;
    // Lines of two encodings are compared as characters, the UTF-8 one read as Windows-1251; the
    // runs are then counted back in the bytes of this line.
    AnsiLine thisAnsi, otherAnsi;
    int mapped = thisCodePage != otherCodePage && thisCodePage == CP_UTF8;
    if (mapped) {
        ReadAsAnsi(P, &thisAnsi);
        P = thisAnsi.text;
    }
    if (thisCodePage != otherCodePage && otherCodePage == CP_UTF8) {
        ReadAsAnsi(Q, &otherAnsi);
        Q = otherAnsi.text;
    }
    int begin, end;
    if (!SplitCounts(P, Q, thisCodePage == CP_UTF8 && otherCodePage == CP_UTF8, &begin, &end))
        return 0;
    int length = lstrlen(P);
    if (mapped) {
        int middleEnd = thisAnsi.start[length - end];
        begin = thisAnsi.start[begin];
        length = thisAnsi.start[thisAnsi.count];
        end = length - middleEnd;
    }
    split->beginCount = (int16_t)begin;
    split->middleCount = (int16_t)(length - end - begin);
    split->endCount = (int16_t)end;
    SIZE size = {0, 0};
    GetTextExtentPoint(dc, line, split->beginCount, &size);
    split->beginWidth = (int16_t)size.cx;
    size.cx = 0;
    GetTextExtentPoint(dc, line + split->beginCount, split->middleCount, &size);
    split->middleWidth = (int16_t)size.cx;
    return 1;
}

// Copies a stored text with the tabs of its line expanded to blanks, tab stops counted from the
// line's first character. Returns the copy's length.
static int ExpandTabs(const char* stored, char* out)
{
    int length = 0;
    for (int i = 0; stored[i] && i < model.lineNumberWidth; i++)
        out[length++] = stored[i];
    int column = 0;
    for (const char* c = stored + length; *c && length < ExpandedSize - TabWidth; c++) {
        if (*c == '\t') {
            do {
                out[length++] = ' ';
                column++;
            } while (column % TabWidth);
        } else {
            out[length++] = *c;
            column++;
        }
    }
    out[length] = 0;
    return length;
}

static void FillBackground(HDC dc, const RECT* rect)
{
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, rect, "", 0, nullptr);
}

// Draws count characters of text in colour, in rect with its left edge moved right by offset.
static void DrawRun(HDC dc, const char* text, int count, const RECT* rect, int offset, COLORREF colour)
{
    RECT run = *rect;
    run.left += offset;
    SetTextColor(dc, colour);
    DrawRowText(dc, text, count, &run, RowFormat);
}

// A changed line beside its partner: only the differing words in the difference colour.
static int DrawChangedLine(HDC dc, int side, int16_t row, const RECT* rect, COLORREF plain)
{
    const char* other = RowText(row, 1 - side);
    const char* stored = RowText(row, side);
    if (!other)
        return 0;
    char thisCopy[ExpandedSize];
    char otherCopy[ExpandedSize];
    ExpandTabs(stored, thisCopy);
    ExpandTabs(other, otherCopy);
    SplitWidths split;
    if (!SplitChangedLine(dc, thisCopy, RowTextCodePage(side, stored), otherCopy, RowTextCodePage(1 - side, other),
                          &split))
        return 0;
    const char* line = thisCopy + model.lineNumberWidth;
    DrawRun(dc, line, split.beginCount, rect, 0, plain);
    DrawRun(dc, line + split.beginCount, split.middleCount, rect, split.beginWidth, settings.differRgb);
    DrawRun(dc, line + split.beginCount + split.middleCount, split.endCount, rect,
            split.beginWidth + split.middleWidth, plain);
    return 1;
}

// Draws a row that has a stored text: the background, the number column when line numbers are
// shown, then the text in the colour of its kind (a changed line in its runs). keptText: the list
// box's own text colour, which the number column and the runs are measured against.
static void DrawStoredRow(HDC dc, int side, int16_t row, const char* stored, int selecting,
                          int selected, RECT rect, COLORREF keptText)
{
    const RowEntry& entry = model.RowTable[row];
    if (selecting && entry.kind == RowMoved)
        LinkMovedSelection(side, row, stored, selected);
    FillBackground(dc, &rect);
    if (settings.ShowLines) {
        RECT column = rect;
        SetTextColor(dc, NoteGrey);
        DrawRowText(dc, stored, model.lineNumberWidth, &column, RowFormat | DT_CALCRECT);
        DrawRowText(dc, stored, model.lineNumberWidth, &column, RowFormat);
        rect.left = column.right;
    }
    SetTextColor(dc, keptText);
    COLORREF plain = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : keptText;
    const char* line = stored + model.lineNumberWidth;
    int count = entry.textLen[side] - model.lineNumberWidth;
    COLORREF colour = plain;
    if (entry.kind == RowDiffer) {
        if (DrawChangedLine(dc, side, row, &rect, plain))
            return;
        colour = settings.differRgb;
    } else if (entry.kind == RowMoved) {
        colour = settings.movedRgb;
        if (line[0] == MovedFromMark) {
            line++;
            count--;
        }
    } else if (stored[0] == ' ') {
        colour = NoteGrey;
    }
    DrawRun(dc, line, count, &rect, 0, colour);
}

// An empty row (a side without a line) takes its section from the other side's list.
LRESULT DrawPaneRow(const DRAWITEMSTRUCT* draw)
{
    if (draw->itemAction != ODA_DRAWENTIRE && draw->itemAction != ODA_SELECT)
        return 0;
    if (draw->CtlID != IdLeftPane && draw->CtlID != IdRightPane)
        return 0;
    int side = draw->CtlID == IdLeftPane ? 0 : 1;
    int16_t row = (int16_t)draw->itemID;
    if (settings.ShowDiffs) {
        if ((int)draw->itemID >= model.diffCount)
            return 0;
        row = (int16_t)model.DiffList[draw->itemID];
    }
    if (row < 0 || row >= model.rowCount)
        return 0;
    HDC dc = draw->hDC;
    COLORREF keptText = GetTextColor(dc);
    COLORREF keptBack = GetBkColor(dc);
    SyncTopRows(side);

    const char* stored = fileSides[side].textBase + model.RowTable[row].textOffset[side];
    int selecting = side == (model.leftIsNewer ? 0 : 1);
    int selected = selecting && (draw->itemState & ODS_SELECTED);
    int linkSections = selecting && draw->itemAction == ODA_SELECT;
    if (selected)
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    RECT rect = draw->rcItem;
    int empty = !stored[0];
    // Each file is drawn in the encoding the engine read it in, so that a Windows-1251 line whose
    // letters happen to form UTF-8 is not misread; a note is the program's own Windows-1251.
    UINT keptCodePage = SetTextCodePage(dc, RowTextCodePage(side, stored));
    if (empty)
        FillBackground(dc, &rect);
    else
        DrawStoredRow(dc, side, row, stored, selecting, selected, rect, keptText);
    if (keptCodePage != GDI_ERROR)
        SetTextCodePage(dc, keptCodePage);
    SetTextColor(dc, keptText);
    SetBkColor(dc, keptBack);
    if (linkSections)
        LinkSectionSelection(side, row, selected, empty);
    return 0;
}
