// print.cpp: the print commands. Commands 110 and 111 hand a side's file to the printing library
// as it is stored on disk (in INI mode the sorted work file). Command 112 writes a two-column
// listing of the displayed rows to a temporary file, hands that to the printing library under the
// title " на <date> в <time>" and deletes it again. The listing, lines ended by CR LF:
//     the left and the right label (name or caption, size, date and time)
//     two blanks
//     each displayed row: the left side's stored text and the right side's
// Each column is w = (c - 3) / 2 characters of the printer's c characters per line, filled with
// blanks and cut at w, one blank between the two, so that every line is 2w + 1 characters. They are
// counted as the printed page will show them: a row of a UTF-8 file in UTF-8 characters, a row of a
// Windows-1251 file in bytes, and a label (a file name in any language with facts in Windows-1251)
// by the rule of all text output, each well-formed UTF-8 sequence one character, any other byte one.
#include "tools/tools.h"
#include "support/scan/scan.h"

// Sizes of the listing's buffers, terminating zero included. A label is made in a pane title's
// room, since the name and the facts together may be that long; only w characters are printed.
#define TempNameSize 144
#define PrintTitleSize 30
#define DateTimeSize 20

// The column width when the printer's line is too short for two columns of its own.
#define NarrowColumnWidth 10
// The widest column: two of them, the blank and CR LF fill the 200 bytes of a listing line of
// single-byte text. A UTF-8 character takes up to four bytes, and the line buffer has room for that.
#define WidestColumnWidth 98
#define MaxCharBytes 4
#define ListingLineSize (2 * WidestColumnWidth * MaxCharBytes + 4)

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

// Whether a side's file is UTF-8, as the comparison engine decided it for the whole file (the
// compare state keeps what the engine told at the comparison's opening).
static int SideIsUtf8(int side)
{
    return model.codePage[side] == SCAN_CP_UTF8;
}

// Bytes of the character at text: the length of a well-formed UTF-8 sequence there when utf8 is
// set, else 1. The shortest run of bytes that is well-formed UTF-8 on its own is the sequence.
static int CharBytes(const char* text, int utf8)
{
    if (!utf8 || (unsigned char)text[0] < 0x80)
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

// Appends text as one column: its first width characters, then blanks up to width characters.
// Returns the new end of line.
static char* AppendColumn(char* line, const char* text, int length, int width, int utf8)
{
    int used = 0;
    int chars = 0;
    while (used < length && chars < width) {
        int bytes = CharBytes(text + used, utf8);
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

// Writes one line of the listing, each text with its byte length and whether to read it as UTF-8.
// Returns 0, or -2 when fewer bytes were written than made.
static int WriteListingLine(int file, int width, const char* left, int leftLength, int leftUtf8,
                            const char* right, int rightLength, int rightUtf8)
{
    char line[ListingLineSize];
    char* end = AppendColumn(line, left, leftLength, width, leftUtf8);
    *end++ = ' ';
    end = AppendColumn(end, right, rightLength, width, rightUtf8);
    *end++ = '\r';
    *end++ = '\n';
    UINT length = (UINT)(end - line);
    return _lwrite((HFILE)file, line, length) == length ? 0 : -2;
}

// A side's stored text of a row and its length; the empty text when the side has none.
static const char* CellOfRow(int16_t row, int side, int* length)
{
    const char* stored = RowText(row, side);
    *length = stored ? model.RowTable[row].textLen[side] : 0;
    return stored ? stored : "";
}

static int WriteListing(int file, int width)
{
    char left[TitleSize];
    char right[TitleSize];
    LabelOfSide(left, 0);
    LabelOfSide(right, 1);
    if (WriteListingLine(file, width, left, lstrlen(left), 1, right, lstrlen(right), 1) < 0)
        return -2;
    _lwrite((HFILE)file, "  \r\n", 4);
    int utf8[2] = {SideIsUtf8(0), SideIsUtf8(1)};
    int16_t count = settings.ShowDiffs ? model.diffCount : model.rowCount;
    for (int16_t i = 0; i < count; i++) {
        int16_t row = settings.ShowDiffs ? (int16_t)model.DiffList[i] : i;
        int leftLength, rightLength;
        const char* leftText = CellOfRow(row, 0, &leftLength);
        const char* rightText = CellOfRow(row, 1, &rightLength);
        if (WriteListingLine(file, width, leftText, leftLength, utf8[0], rightText, rightLength, utf8[1]) < 0)
            return -2;
    }
    return 0;
}

// " на <date> в <time>" for the moment of printing. title: PrintTitleSize bytes.
static void ListingTitle(char* title)
{
    uint16_t date, time;
    int16_t day, month, year, hours, minutes, seconds;
    KrnCurrentDateTime(&date, &time);
    KrnUnpackDate(date, &day, &month, &year);
    KrnUnpackTime(time, &hours, &minutes, &seconds);
    char dateText[DateTimeSize];
    char timeText[DateTimeSize];
    KrnFormatDate(dateText, day, month, year);
    KrnFormatTime(timeText, hours, minutes, seconds, 1, 1);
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
    const char* name = ComparedPath(command - CmdPrintLeft);
    PrnPrintFile(owner, "TWINLOOK", name, name, 1, 1, 0, 0);
    return 0;
}
