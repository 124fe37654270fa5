// print.cpp: the print commands. Commands 110 and 111 hand a side's file to the printing library
// as it is stored on disk (in INI mode the sorted work file). Command 112 writes a two-column
// listing of the displayed rows to a temporary file, hands that to the printing library under the
// title " на <date> в <time>" and deletes it again. The listing, lines ended by CR LF:
//     the left and the right label (name or caption, size, date and time)
//     two blanks
//     each displayed row: the left side's stored text and the right side's
// Each column is w = (c - 3) / 2 characters of the printer's c characters per line, filled with
// blanks and cut at w, one blank between the two.
#include "tools/tools.h"

// Sizes of the listing's buffers, terminating zero included. A label is made in a pane title's
// room, since the name and the facts together may be that long; only w characters are printed.
#define LineFormatSize 30
#define ListingLineSize 200
#define TempNameSize 144
#define PrintTitleSize 30
#define DateTimeSize 20

// The column width when the printer's line is too short for two columns of its own.
#define NarrowColumnWidth 10
// The widest column whose line (two columns, the blank and CR LF) fits ListingLineSize.
#define WidestColumnWidth ((ListingLineSize - 4) / 2)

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
    const FileSide& s = fileSides[side];
    lstrcpyn(label, app.serverMode ? s.caption : s.fileName, TitleSize);
    AppendFileFacts(label, side);
}

// A side's stored text of a row, cut to the column's width. text: ListingLineSize bytes.
static void CellOfRow(char* text, int16_t row, int side, int width)
{
    const char* stored = RowText(row, side);
    int length = stored ? model.RowTable[row].textLen[side] : 0;
    if (length > width)
        length = width;
    lstrcpyn(text, stored ? stored : "", length + 1);
}

// Writes one line of the listing. Returns 0, or -2 when fewer bytes were written than formatted.
static int WriteListingLine(int file, const char* format, const char* left, const char* right)
{
    char line[ListingLineSize];
    int length = wsprintf(line, format, left, right);
    return _lwrite((HFILE)file, line, (UINT)length) == (UINT)length ? 0 : -2;
}

static int WriteListing(int file, const char* format, int width)
{
    char left[TitleSize];
    char right[TitleSize];
    LabelOfSide(left, 0);
    LabelOfSide(right, 1);
    if (WriteListingLine(file, format, left, right) < 0)
        return -2;
    _lwrite((HFILE)file, "  \r\n", 4);
    int16_t count = settings.ShowDiffs ? model.diffCount : model.rowCount;
    for (int16_t i = 0; i < count; i++) {
        int16_t row = settings.ShowDiffs ? (int16_t)model.DiffList[i] : i;
        CellOfRow(left, row, 0, width);
        CellOfRow(right, row, 1, width);
        if (WriteListingLine(file, format, left, right) < 0)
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
    char format[LineFormatSize];
    wsprintf(format, "%%-%d.%ds %%-%d.%ds\r\n", width, width, width, width);

    int16_t result = -1;
    OFSTRUCT record;
    int file = -1;
    if (GetTempFileName(0, ListingPrefix, 0, tempName))
        file = KrnOpenFile(tempName, &record, OF_CREATE | OF_WRITE | OF_SHARE_DENY_WRITE);
    if (file != -1) {
        result = (int16_t)WriteListing(file, format, width);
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
    const char* name = fileSides[command - CmdPrintLeft].fileName;
    PrnPrintFile(owner, "TWINLOOK", name, name, 1, 1, 0, 0);
    return 0;
}
