// titles.cpp: the title strip above the panes. The strip names the file of each pane with its
// size, date and time and underlines the newer one. It is painted straight on the main window's
// client area by PaintTitleStrip, on every WM_PAINT and whenever the titles must be repainted at
// once, and the statistics panel (statistics.cpp) with it. A title too wide for its pane loses
// letters from the middle of its folder part (FitTitle), so that the file name, size, date and time
// stay in view; printed headers and dialogs keep the whole name.
#include "view/view.h"

static const int FactsSize = 50;       // the facts text, at most 49 characters
static const int DateTextSize = 20;    // date and time texts, at most 19 characters each
static const int FormatRoom = 1024;    // wsprintf's own limit, so no format can overrun
// What stands for the letters a shortened title leaves out: "…" in UTF-8, which text output reads
// as that one character whatever bytes stand beside it (Windows-1251's single byte for it could
// join a Windows-1251 letter before it into a UTF-8 sequence).
static const char TitleEllipsis[] = "\xE2\x80\xA6";

void AppendFileFacts(char* text, int side)
{
    const FileSide& s = fileSides[side];
    char date[DateTextSize];
    char time[DateTextSize];
    KrnFormatDosDateTime(s.fileDate, s.fileTime, 0, date, time);
    char format[FactsSize];
    char facts[FormatRoom];
    LoadString(app.instance, StrFileFacts, format, sizeof(format));
    wsprintf(facts, format, (LONG)s.fileSize, date, time);
    facts[FactsSize - 1] = 0;
    int length = lstrlen(text);
    lstrcpyn(text + length, facts, TitleSize - length);
}

void TitleOfSide(char* title, int side)
{
    title[0] = 0;
    if (SideCaption(side)[0]) {
        lstrcpyn(title, SideCaption(side), TitleSize);
        return;
    }
    lstrcpyn(title, SideFileName(side), TitleSize);
    if (title[0])
        AppendFileFacts(title, side);
}

static int TitleWidth(HDC dc, const char* text)
{
    return LOWORD(GetTextExtent(dc, text, lstrlen(text)));
}

// True when a cut before text[at] would split a character: in a UTF-8 name, a byte that
// continues one (in a Windows-1251 name every byte is a character).
static int InsideCharacter(const char* text, int at, int utf8)
{
    return utf8 && ((BYTE)text[at] & 0xC0) == 0x80;
}

void ShortenFolderUntil(char* text, int nameLength, TEXTFITSPROC fits, void* data)
{
    if (fits(text, data))
        return;
    int folder = 0;
    for (int i = 0; i < nameLength && text[i]; i++)
        if (text[i] == '/')
            folder = i + 1;
    if (folder < 2)
        return;
    char folderText[TitleSize];
    lstrcpyn(folderText, text, folder + 1);
    int utf8 = IsUtf8Text(folderText);
    char shown[TitleSize];
    // Ever more of the folder goes, from its middle, until the text fits or no folder is left.
    for (int cut = 1; cut <= folder; cut++) {
        int head = (folder - cut) / 2;
        int tail = cut + head;
        while (head > 0 && InsideCharacter(text, head, utf8))
            head--;
        while (tail < folder && InsideCharacter(text, tail, utf8))
            tail++;
        lstrcpyn(shown, text, head + 1);
        lstrcat(shown, TitleEllipsis);
        int used = lstrlen(shown);
        lstrcpyn(shown + used, text + tail, TitleSize - used);
        if (fits(shown, data) || cut == folder)
            break;
    }
    lstrcpy(text, shown);
}

struct TitleRoom {
    HDC dc;
    int width;
};

static int TitleFits(const char* title, void* data)
{
    const TitleRoom* room = (const TitleRoom*)data;
    return TitleWidth(room->dc, title) <= room->width;
}

void FitTitle(HDC dc, char* title, int nameLength, int width)
{
    TitleRoom room = {dc, width};
    ShortenFolderUntil(title, nameLength, TitleFits, &room);
}

// The length of the name at the start of a side's title (0 for the driving program's caption).
static int TitleNameLength(int side)
{
    return SideCaption(side)[0] ? 0 : lstrlen(SideFileName(side));
}

static void DrawTitle(HDC dc, const LOGFONT* font, int side, RECT* rect)
{
    HFONT created = CreateFontIndirect(font);
    HGDIOBJ previous = SelectObject(dc, created);
    SetBkMode(dc, TRANSPARENT);
    char title[TitleSize];
    TitleOfSide(title, side);
    FitTitle(dc, title, TitleNameLength(side), rect->right - rect->left);
    DrawText(dc, title, -1, rect, DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteObject(created);
}

void PaintTitleStrip(HWND window, HDC dc, int x)
{
    RECT strip;
    PaneAreaRect(&strip);
    strip.bottom = strip.top + TitleStripHeight;
    GuiDrawFrame(window, dc, &strip, GUI_FRAME_STRIP);
    RECT groove = {x, strip.top + 2, x + 2, strip.bottom - 2};
    GuiDrawGroove(window, dc, &groove, 8, 1, 1);
    RECT left = {strip.left + 5, strip.top + 3, x - 5, strip.bottom - 2};
    RECT right = {x + 5, strip.top + 3, strip.right, strip.bottom - 2};

    HFONT guiFont = 0;
    GuiGetFont(window, &guiFont, FW_NORMAL, 0);
    LOGFONT font = {};
    GetObject(guiFont, sizeof(font), &font);
    if (model.leftIsNewer)
        font.lfUnderline = 1;
    DrawTitle(dc, &font, 0, &left);
    font.lfUnderline = model.leftIsNewer ? 0 : 1;
    DrawTitle(dc, &font, 1, &right);
    PaintStatistics(dc);
}

// Takes the bar strip off rect when the bar is visible.
static void RemoveBarStrip(RECT* rect)
{
    if (!settings.barVisible)
        return;
    switch (settings.barPosition) {
    case BarTop: rect->top += app.buttonHeight + BarFrame; break;
    case BarLeft: rect->left += app.buttonWidth + BarFrame; break;
    case BarRight: rect->right -= app.buttonWidth + BarFrame; break;
    case BarBottom: rect->bottom -= app.buttonHeight + BarFrame; break;
    default: break;
    }
}

void PaneAreaRect(RECT* rect)
{
    GetClientRect(app.mainWindow, rect);
    RemoveBarStrip(rect);
}
