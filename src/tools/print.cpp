// print.cpp: the print commands. Commands 110 and 111 hand a side's file to the printing library
// as it is stored on disk (in INI mode the sorted work file), with the file's encoding as the
// comparison found it, so that a Windows-1251 file prints as the pane shows it. Command 112 writes
// a two-column listing of the displayed rows to a temporary file, hands that to the printing
// library under the title " на <date> в <time>" and deletes it again. The listing, lines ended by
// CR LF:
//     the left and the right label (name or caption, size, date and time)
//     two blanks
//     each displayed row: the left side's stored text and the right side's
// The listing is the program's text, which the printing library reads as all text output is read:
// each well-formed UTF-8 sequence one character, every other byte a Windows-1251 one. A line of a
// UTF-8 file and a label (a file name in any language with facts in Windows-1251) are such text
// already. A line of a Windows-1251 file and a moved line's note are Windows-1251, two of whose
// letters may happen to form a UTF-8 sequence ("Пё"), so they are written as the program's text
// that reads as the same characters. Each column is w = (c - 3) / 2 characters of the printer's c
// characters per line, filled with blanks and cut at w, one blank between the two, so that every
// line is 2w + 1 characters on the page.
#include "tools/tools.h"

// Sizes of the listing's buffers, terminating zero included. A label is made in a pane title's
// room, since the name and the facts together may be that long; only w characters are printed.
#define TempNameSize 144
#define PrintTitleSize 30
#define DateTimeSize 20

// The column width when the printer's line is too short for two columns of its own.
#define NarrowColumnWidth 10
// The widest column: two of them, the blank and CR LF fill the 200 bytes of a listing line of
// single-byte text. A UTF-8 character takes up to four bytes (a Windows-1251 one written in UTF-8
// up to three), and a column's buffer and the line buffer have room for that.
#define WidestColumnWidth 98
#define MaxCharBytes 4
#define ColumnSize (WidestColumnWidth * MaxCharBytes + 1)
#define ListingLineSize (2 * (ColumnSize - 1) + 4)

// The prefix of the listing's temporary file name.
static const char ListingPrefix[] = "QV";

static int ColumnWidth(int columns)
{
    int width = (columns - 3) / 2;
    if (width <= 0)
        width = NarrowColumnWidth;
    if (width > WidestColumnWidth)
        width = WidestColumnWidth;
    return width;
}

// A side's label: the caption the driving program gave in server mode, else the file's name,
// followed by the file's facts. label: TitleSize bytes.
static void LabelOfSide(char* label, int side)
{
    lstrcpyn(label, SideLabel(side), TitleSize);
    AppendFileFacts(label, side);
}

// Bytes of the character at text as the program's text reads: the length of a well-formed UTF-8
// sequence there, else 1. The shortest run of bytes that is well-formed UTF-8 on its own is the
// sequence.
static int CharBytes(const char* text)
{
    if ((unsigned char)text[0] < 0x80)
        return 1;
    char run[MaxCharBytes + 1];
    for (int n = 2; n <= MaxCharBytes; n++) {
        int i = 0;
        for (; i < n && text[i]; i++)
            run[i] = text[i];
        if (i < n)
            break;
        run[n] = 0;
        if (IsUtf8Text(run))
            return n;
    }
    return 1;
}

// Appends the program's text as one column: its first width characters, then blanks up to width
// characters. Returns the new end of line.
static char* AppendColumn(char* line, const char* text, int length, int width)
{
    int used = 0;
    int chars = 0;
    while (used < length && chars < width) {
        int bytes = CharBytes(text + used);
        if (used + bytes > length)
            bytes = length - used;
        for (int i = 0; i < bytes; i++)
            *line++ = text[used + i];
        used += bytes;
        chars++;
    }
    for (; chars < width; chars++)
        *line++ = ' ';
    return line;
}

// Writes one line of the listing, each of the program's texts with its byte length. Returns 0, or
// -2 when fewer bytes were written than made.
static int WriteListingLine(int file, int width, const char* left, int leftLength, const char* right,
                            int rightLength)
{
    char line[ListingLineSize];
    char* end = AppendColumn(line, left, leftLength, width);
    *end++ = ' ';
    end = AppendColumn(end, right, rightLength, width);
    *end++ = '\r';
    *end++ = '\n';
    UINT length = (UINT)(end - line);
    return _lwrite((HFILE)file, line, length) == length ? 0 : -2;
}

// A side's stored text of a row as the program's text, as much as a column of width characters
// takes, and its length; the empty text when the side has none. A text in Windows-1251 (the
// file's or a note) is made that text in cell, ColumnSize bytes; one byte of it is one character.
static const char* CellOfRow(int16_t row, int side, int width, char* cell, int* length)
{
    const char* stored = RowText(row, side);
    *length = stored ? model.RowTable[row].textLen[side] : 0;
    if (!stored)
        return "";
    if (RowTextCodePage(side, stored) == CP_UTF8)
        return stored;
    int taken = *length < width ? *length : width;
    *length = (int)PlatformAnsiToText(stored, taken, cell, ColumnSize);
    return cell;
}

static int WriteListing(int file, int width)
{
    char left[TitleSize];
    char right[TitleSize];
    LabelOfSide(left, 0);
    LabelOfSide(right, 1);
    if (WriteListingLine(file, width, left, lstrlen(left), right, lstrlen(right)) < 0)
        return -2;
    _lwrite((HFILE)file, "  \r\n", 4);
    int16_t count = settings.ShowDiffs ? model.diffCount : model.rowCount;
    for (int16_t i = 0; i < count; i++) {
        int16_t row = settings.ShowDiffs ? (int16_t)model.DiffList[i] : i;
        char leftCell[ColumnSize];
        char rightCell[ColumnSize];
        int leftLength, rightLength;
        const char* leftText = CellOfRow(row, 0, width, leftCell, &leftLength);
        const char* rightText = CellOfRow(row, 1, width, rightCell, &rightLength);
        if (WriteListingLine(file, width, leftText, leftLength, rightText, rightLength) < 0)
            return -2;
    }
    return 0;
}

// " на <date> в <time>" for the moment of printing. title: PrintTitleSize bytes.
static void ListingTitle(char* title)
{
    uint16_t date, time;
    KrnCurrentDateTime(&date, &time);
    char dateText[DateTimeSize];
    char timeText[DateTimeSize];
    KrnFormatDosDateTime(date, time, 1, dateText, timeText);
    char format[PrintTitleSize];
    char formatted[PrintTitleSize + 2 * DateTimeSize];
    LoadString(app.instance, StrPrintedAt, format, sizeof(format));
    wsprintf(formatted, format, (LPSTR)dateText, (LPSTR)timeText);
    lstrcpyn(title, formatted, PrintTitleSize);
}

static int16_t PrintListing(HWND owner)
{
    char tempName[TempNameSize] = "";
    int width = ColumnWidth(PrnPageColumns(owner));

    int16_t result = -1;
    OFSTRUCT record;
    int file = -1;
    if (GetTempFileName(0, ListingPrefix, 0, tempName))
        file = KrnOpenFile(tempName, &record, OF_CREATE | OF_WRITE | OF_SHARE_DENY_WRITE);
    if (file != -1) {
        result = (int16_t)WriteListing(file, width);
        _lclose((HFILE)file);
    }
    if (result == 0) {
        char title[PrintTitleSize];
        ListingTitle(title);
        PrnPrintFile(owner, "TWINLOOK", title, tempName, 1, 1, 0, 0);
    }
    if (tempName[0])
        KrnDeleteFile(tempName);
    return result;
}

int16_t PRINTFILE(HWND owner, uint16_t command)
{
    if (command == CmdPrintCompare)
        return PrintListing(owner);
    if (command != CmdPrintLeft && command != CmdPrintRight)
        return 0;
    int side = command - CmdPrintLeft;
    const char* name = ComparedPath(side);
    PrnPrintFileInCodePage(owner, "TWINLOOK", name, name, model.codePage[side], 1, 1, 0, 0);
    return 0;
}
