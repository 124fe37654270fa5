// measure.cpp: the widths of the row texts, from which each pane's horizontal extent comes
// (widestExtent): measured with the pane font on the pane's display context, tabs expanded to
// every eighth average character width as the panes draw them. The row function measures every
// stored text and the view every text again after a font change, so a text is counted rather than
// measured where that gives the same width: with a font of fixed pitch, a text of characters that
// each advance by the font's average character width (each character measured alone the first
// time it comes) is that width times its count of characters, tabs taken to their stops.
#include "compare/compare.h"

// DrawText and GetTabbedTextExtent put a tab stop every eight average character widths.
static const int TabCells = 8;
// The largest width GetTabbedTextExtent gives (its low word).
static const int MaxExtent = 0x7FFF;

// The measuring of one comparison, or of the texts again after a font change: each pane's display
// context, with the pane font selected, is taken once and kept for every text, instead of one taken
// and given back for each side of each row (half the row function's time went to that).
struct RowMeasuring {
    HWND window[2];             // the pane whose context is held; 0 for none
    HDC dc[2];
    HGDIOBJ previousFont[2];
    UINT codePage[2];           // the code page the context reads text in now
    int cellWidth[2];           // the pane font's average character width when it has a fixed pitch, else 0
    BYTE counted[2][256];       // each Windows-1251 character: CellUnknown, CellCounted or CellMeasured
    // By side, for a Windows-1251 text [0] and a UTF-8 one [1]: 1 for each byte known to be a
    // counted character of its own, 0 for every other (a UTF-8 text's bytes above 127 among them).
    BYTE countedByte[2][2][256];
};
static RowMeasuring measuring;

// Whether a character advances by the cell width, not known until it has been measured.
enum { CellUnknown, CellCounted, CellMeasured };

void EndRowMeasuring(void)
{
    for (int s = 0; s < 2; s++) {
        if (!measuring.dc[s])
            continue;
        if (measuring.previousFont[s])
            SelectObject(measuring.dc[s], measuring.previousFont[s]);
        SetTextCodePage(measuring.dc[s], CP_ACP);
        ReleaseDC(measuring.window[s], measuring.dc[s]);
    }
    measuring = RowMeasuring{};
}

static void UseCodePage(int s, UINT codePage)
{
    if (codePage != measuring.codePage[s]) {
        SetTextCodePage(measuring.dc[s], codePage);
        measuring.codePage[s] = codePage;
    }
}

// Counting serves a font of fixed pitch, every character of which should advance by its average
// width; a character the font lacks may yet be drawn, and measured, from another font.
static void FindCellWidth(int s)
{
    TEXTMETRIC metrics;
    if (GetTextMetrics(measuring.dc[s], &metrics) && !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH))
        measuring.cellWidth[s] = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 0;
}

// Whether the Windows-1251 character ch advances by the cell width; measured alone the first time
// (alone, a byte reads as Windows-1251 in every code page). Blanks and controls but the tab, which
// is taken to its stop, are never counted.
static int Counted(int s, BYTE ch)
{
    BYTE& known = measuring.counted[s][ch];
    if (known == CellUnknown) {
        char text = (char)ch;
        SIZE size = {0, 0};
        int printable = ch >= ' ' && ch != 0x7F;
        known = printable && GetTextExtentPoint(measuring.dc[s], &text, 1, &size) && size.cx == measuring.cellWidth[s]
                    ? CellCounted
                    : CellMeasured;
        measuring.countedByte[s][0][ch] = known == CellCounted;
        measuring.countedByte[s][1][ch] = known == CellCounted && ch < 0x80;
    }
    return known == CellCounted;
}

void BeginRowMeasuring(void)
{
    EndRowMeasuring();
    for (int s = 0; s < 2; s++) {
        FileSide& side = fileSides[s];
        measuring.dc[s] = side.paneWindow ? GetDC(side.paneWindow) : 0;
        if (!measuring.dc[s])
            continue;
        measuring.window[s] = side.paneWindow;
        measuring.previousFont[s] = side.paneFont ? SelectObject(measuring.dc[s], side.paneFont) : 0;
        measuring.codePage[s] = CP_ACP;
        FindCellWidth(s);
    }
}

// The Windows-1251 letter of a UTF-8 Cyrillic letter А..я at text (two bytes), or 0. The text
// reads these as the Windows-1251 letters' glyphs; every other UTF-8 character is measured.
static BYTE CyrillicLetterAt(const BYTE* text, int left)
{
    if (left < 2)
        return 0;
    if (text[0] == 0xD0 && text[1] >= 0x90 && text[1] <= 0xBF)
        return (BYTE)(text[1] + 0x30);
    if (text[0] == 0xD1 && text[1] >= 0x80 && text[1] <= 0x8F)
        return (BYTE)(text[1] + 0x70);
    return 0;
}

// How many bytes from `at` on are counted characters of their own (countedByte 1), four at a time
// while there are four.
static int CountedRun(const BYTE* bytes, int at, int length, const BYTE* counted)
{
    int i = at;
    while (i + 4 <= length && (counted[bytes[i]] & counted[bytes[i + 1]] & counted[bytes[i + 2]] & counted[bytes[i + 3]]))
        i += 4;
    while (i < length && counted[bytes[i]])
        i++;
    return i - at;
}

// The text's width in character cells when each of its characters advances by the cell width or
// is a tab (to the next stop), or -1 when it has another. A UTF-8 text's bytes above 127 are parts
// of its characters, never Windows-1251 characters of their own. Every row text passes here, so
// runs of characters already counted are taken in one tight loop.
static int CountCells(int s, const char* text, int length, int utf8)
{
    const BYTE* bytes = (const BYTE*)text;
    const BYTE* counted = measuring.countedByte[s][utf8 ? 1 : 0];
    int single = utf8 ? 0x80 : 0x100;  // the bytes that are characters of their own
    int cells = 0;
    for (int i = 0;;) {
        int run = CountedRun(bytes, i, length, counted);
        cells += run;
        i += run;
        if (i == length)
            return cells;
        BYTE ch = bytes[i];
        int size = 1;
        if (ch == '\t') {
            cells = (cells / TabCells + 1) * TabCells;
            i++;
            continue;
        }
        if (ch >= single) {
            ch = CyrillicLetterAt(bytes + i, length - i);
            size = 2;
        }
        if (!ch || !Counted(s, ch))
            return -1;
        cells++;
        i += size;
    }
}

uint16_t RowTextWidth(int s, const char* text, int length)
{
    HDC dc = measuring.dc[s];
    if (!dc)
        return 0;
    UINT codePage = RowTextCodePage(s, text);
    int cells = measuring.cellWidth[s] ? CountCells(s, text, length, codePage == CP_UTF8) : -1;
    int width;
    if (cells >= 0) {
        width = cells * measuring.cellWidth[s];
        if (width > MaxExtent)
            width = MaxExtent;
    } else {
        UseCodePage(s, codePage);
        width = LOWORD(GetTabbedTextExtent(dc, text, length, 0, nullptr));
    }
    return (uint16_t)(width + model.extentMargin);
}
