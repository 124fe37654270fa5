// titles.cpp: the title strip above the panes and the statistics panel beside the buttons. The
// strip names the file of each pane with its size, date and time and underlines the newer one; the
// panel counts the lines added, moved and deleted from the older file to the newer one and says
// which file is the newer. Both are painted straight on the main window's client area by
// PaintTitleStrip, on every WM_PAINT and whenever the titles must be repainted at once. A title too
// wide for its pane loses letters from the middle of its folder part (FitTitle), so that the file
// name, size, date and time stay in view; printed headers and dialogs keep the whole name.
#include "view/view.h"

static const int FactsSize = 50;       // the facts text, at most 49 characters
static const int DateTextSize = 20;    // date and time texts, at most 19 characters each
static const int FormatRoom = 1024;    // wsprintf's own limit, so no format can overrun
static const int LabelSize = 20;       // strings 324, 325 and 341 to 343
static const int NewerSize = 30;       // string 326
static const int IconSize = 32;        // icons 12 and 13 are 32 x 32
static const int FileColumnGap = 20;   // between the file column and the labels
static const int MaxPanelLines = 3;
// The horizontal panel measures its margins by the width of six digits, one more than a count.
static const char DigitsSample[] = "000000";
// What stands for the letters a shortened title leaves out: "…" in UTF-8, which text output reads
// as that one character whatever bytes stand beside it (Windows-1251's single byte for it could
// join a Windows-1251 letter before it into a UTF-8 sequence).
static const char TitleEllipsis[] = "\xE2\x80\xA6";

void AppendFileFacts(char* text, int side)
{
    const FileSide& s = fileSides[side];
    int16_t day, month, year, hours, minutes, seconds;
    KrnUnpackDate(s.fileDate, &day, &month, &year);
    KrnUnpackTime(s.fileTime, &hours, &minutes, &seconds);
    char date[DateTextSize];
    char time[DateTextSize];
    KrnFormatDate(date, day, month, year);
    KrnFormatTime(time, hours, minutes, seconds, 0, 1);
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

void FitTitle(HDC dc, char* title, int nameLength, int width)
{
    if (TitleWidth(dc, title) <= width)
        return;
    int folder = 0;
    for (int i = 0; i < nameLength && title[i]; i++)
        if (title[i] == '/')
            folder = i + 1;
    if (folder < 2)
        return;
    char folderText[TitleSize];
    lstrcpyn(folderText, title, folder + 1);
    int utf8 = IsUtf8Text(folderText);
    char shown[TitleSize];
    // Ever more of the folder goes, from its middle, until the title fits or no folder is left.
    for (int cut = 1; cut <= folder; cut++) {
        int head = (folder - cut) / 2;
        int tail = cut + head;
        while (head > 0 && InsideCharacter(title, head, utf8))
            head--;
        while (tail < folder && InsideCharacter(title, tail, utf8))
            tail++;
        lstrcpyn(shown, title, head + 1);
        lstrcat(shown, TitleEllipsis);
        int used = lstrlen(shown);
        lstrcpyn(shown + used, title + tail, TitleSize - used);
        if (TitleWidth(dc, shown) <= width || cut == folder)
            break;
    }
    lstrcpy(title, shown);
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

// The part of the client area beside the buttons that the panel covers, and whether the panel
// stands as a column (bar on the left or right).
static int PanelRect(RECT* panel)
{
    GetClientRect(app.mainWindow, panel);
    switch (settings.barPosition) {
    case BarTop: panel->left = app.barExtentH; panel->bottom = app.buttonHeight + 2; return 0;
    case BarLeft: panel->top = app.barExtentV; panel->right = app.buttonWidth + 2; return 1;
    case BarRight: panel->top = app.barExtentV; panel->left = panel->right - app.buttonWidth - 2; return 1;
    case BarBottom: panel->left = app.barExtentH; panel->top = panel->bottom - app.buttonHeight - 2; return 0;
    default: return 0;
    }
}

// What the panel shows, loaded and formatted once per paint.
struct PanelTexts {
    char newer[NewerSize];
    char fileLabel[LabelSize];
    char added[LabelSize], moved[LabelSize], deleted[LabelSize];
    char addedLabel[LabelSize], movedLabel[LabelSize], deletedLabel[LabelSize];
    HICON icon;
    int digitWidth;   // U: the width of DigitsSample
    int lineHeight;   // H: its height
};

static void LoadPanelTexts(HDC dc, PanelTexts* t)
{
    LoadString(app.instance, StrNewer, t->newer, sizeof(t->newer));
    LoadString(app.instance, model.leftIsNewer ? StrLeftFile : StrRightFile, t->fileLabel, sizeof(t->fileLabel));
    t->icon = LoadIcon(app.instance, MAKEINTRESOURCE(model.leftIsNewer ? IconLeftNewer : IconRightNewer));
    wsprintf(t->added, " %5d", (int)model.addedCount);
    wsprintf(t->moved, " %5d", (int)model.movedCount);
    wsprintf(t->deleted, " %5d", (int)model.deletedCount);
    LoadString(app.instance, StrAdded, t->addedLabel, sizeof(t->addedLabel));
    LoadString(app.instance, StrMoved, t->movedLabel, sizeof(t->movedLabel));
    LoadString(app.instance, StrDeleted, t->deletedLabel, sizeof(t->deletedLabel));
    DWORD extent = GetTextExtent(dc, DigitsSample, lstrlen(DigitsSample));
    t->digitWidth = LOWORD(extent);
    t->lineHeight = HIWORD(extent);
}

static int TextWidth(HDC dc, const char* text)
{
    return LOWORD(GetTextExtent(dc, text, lstrlen(text)));
}

static void DrawLine(HDC dc, const char* text, RECT* rect, UINT format, COLORREF colour)
{
    SetTextColor(dc, colour);
    DrawText(dc, text, -1, rect, format | DT_NOPREFIX);
}

static int WidestLabel(HDC dc, const PanelTexts& t)
{
    int widest = TextWidth(dc, t.addedLabel);
    if (TextWidth(dc, t.movedLabel) > widest)
        widest = TextWidth(dc, t.movedLabel);
    if (TextWidth(dc, t.deletedLabel) > widest)
        widest = TextWidth(dc, t.deletedLabel);
    return widest;
}

// The column's room: inside the raised frame, half a line above and under the counts, and between
// a count and the next label at most half a line.
static const int ColumnFrame = 2;

// A column under or beside the buttons, painted from the bottom up: the counts, each under its
// label, in a box at the bottom; above the box, where there is room, the file label, the icon and
// "newer". Only whole lines are painted, and only texts that fit the column's width: labels wider
// than the column are set in the lighter face of the same font, and when one is still too wide the
// labels are left out (the counts keep their colours and order). A column too short for all three counts shows
// the added and deleted ones, or only the added one, as the strip beside the buttons does.
static void PaintColumn(HDC dc, const RECT& panel, const PanelTexts& t, COLORREF kept)
{
    int h = t.lineHeight > 0 ? t.lineHeight : 1;
    int room = panel.bottom - panel.top - 2 * ColumnFrame;
    int pairs = room >= 7 * h ? 3 : room >= 5 * h ? 2 : room >= 3 * h ? 1 : 0;
    if (!pairs)
        return;
    int gap = (room - (2 * pairs + 1) * h) / (pairs > 1 ? pairs - 1 : 1);
    if (gap > h / 2)
        gap = h / 2;
    // Texts may reach the box's border but not cross it.
    int width = panel.right - panel.left - 2;
    HFONT light = 0;
    HGDIOBJ previous = 0;
    if (WidestLabel(dc, t) > width) {
        GuiGetFont(app.mainWindow, &light, FW_NORMAL, 0);
        previous = light ? SelectObject(dc, light) : 0;
    }
    int labels = WidestLabel(dc, t) <= width;
    struct Pair { const char* label; const char* count; COLORREF colour; };
    const Pair all[] = {{t.deletedLabel, t.deleted, settings.differRgb},
                        {t.movedLabel, t.moved, settings.movedRgb},
                        {t.addedLabel, t.added, settings.differRgb}};
    const Pair* shown[3] = {&all[0], &all[1], &all[2]};
    if (pairs == 2)
        shown[1] = &all[2];
    else if (pairs == 1)
        shown[0] = &all[2];
    int countsTop = panel.bottom - ColumnFrame - h / 2 - 2 * pairs * h - (pairs - 1) * gap;
    Rectangle(dc, panel.left, countsTop - h / 2, panel.right, panel.bottom);
    const UINT centred = DT_CENTER | DT_SINGLELINE;
    RECT line = {panel.left, panel.bottom - ColumnFrame - h / 2 - h, panel.right, panel.bottom - ColumnFrame - h / 2};
    for (int i = 0; i < pairs; i++) {
        DrawLine(dc, shown[i]->count, &line, centred, shown[i]->colour);
        OffsetRect(&line, 0, -h);
        if (labels)
            DrawLine(dc, shown[i]->label, &line, centred, kept);
        OffsetRect(&line, 0, -h - gap);
    }
    if (previous)
        SelectObject(dc, previous);
    // Above the box, over an empty line: the file label, the icon and "newer", or the icon alone
    // when the texts do not fit the column's width.
    int texts = TextWidth(dc, t.fileLabel) <= width && TextWidth(dc, t.newer) <= width;
    int fileTop = countsTop - h / 2 - h - IconSize - (texts ? 2 * h : 0);
    if (fileTop < panel.top + ColumnFrame)
        return;
    int iconX = panel.left + (panel.right - panel.left - IconSize) / 2;
    if (!texts) {
        DrawIcon(dc, iconX, fileTop, t.icon);
        return;
    }
    RECT text = {panel.left, fileTop, panel.right, fileTop + h};
    DrawLine(dc, t.fileLabel, &text, centred, kept);
    DrawIcon(dc, iconX, fileTop + h, t.icon);
    OffsetRect(&text, 0, h + IconSize);
    DrawLine(dc, t.newer, &text, centred, kept);
}

// A strip beside the buttons: as many lines of counts as fit (at most three), their labels, and
// with three lines the file label, "newer" and the icon.
static void PaintStrip(HDC dc, RECT panel, const PanelTexts& t, COLORREF kept)
{
    int h = t.lineHeight > 0 ? t.lineHeight : 1;
    int u = t.digitWidth;
    int lines = (panel.bottom - panel.top) / h;
    if (lines > MaxPanelLines)
        lines = MaxPanelLines;
    RECT outer = panel;
    int vertical = (panel.bottom - panel.top - lines * h) / 2;
    panel.left += u / 6;
    panel.right -= u / 6;
    panel.top += vertical;
    panel.bottom -= vertical;
    int w = TextWidth(dc, t.addedLabel);
    if (TextWidth(dc, t.deletedLabel) > w)
        w = TextWidth(dc, t.deletedLabel);
    if (lines == 3 && TextWidth(dc, t.movedLabel) > w)
        w = TextWidth(dc, t.movedLabel);
    Rectangle(dc, outer.right - w - u - u / 3, outer.top, outer.right, outer.bottom);

    RECT counts = panel;
    RECT labels = {panel.right - u - w, panel.top, panel.right - u, panel.bottom};
    DrawLine(dc, t.added, &counts, DT_RIGHT | DT_SINGLELINE | DT_TOP, settings.differRgb);
    DrawLine(dc, t.addedLabel, &labels, DT_LEFT | DT_SINGLELINE | DT_TOP, settings.differRgb);
    if (lines == 3) {
        DrawLine(dc, t.moved, &counts, DT_RIGHT | DT_SINGLELINE | DT_VCENTER, settings.movedRgb);
        DrawLine(dc, t.movedLabel, &labels, DT_LEFT | DT_SINGLELINE | DT_VCENTER, settings.movedRgb);
    }
    if (lines > 1) {
        DrawLine(dc, t.deleted, &counts, DT_RIGHT | DT_SINGLELINE | DT_BOTTOM, settings.differRgb);
        DrawLine(dc, t.deletedLabel, &labels, DT_LEFT | DT_SINGLELINE | DT_BOTTOM, settings.differRgb);
    }
    SetTextColor(dc, kept);
    int columnRight = labels.left - FileColumnGap;
    int v = TextWidth(dc, t.fileLabel);
    if (TextWidth(dc, t.newer) > v)
        v = TextWidth(dc, t.newer);
    RECT column = {columnRight - v, panel.top, columnRight, panel.bottom};
    if (lines == 3) {
        DrawLine(dc, t.fileLabel, &column, DT_CENTER | DT_SINGLELINE | DT_TOP, kept);
        DrawLine(dc, t.newer, &column, DT_CENTER | DT_SINGLELINE | DT_BOTTOM, kept);
    }
    DrawIcon(dc, column.left + 5, panel.top + (panel.bottom - panel.top - IconSize) / 2, t.icon);
}

void PaintStatistics(HDC dc)
{
    if (!settings.barVisible)
        return;
    RECT panel;
    int column = PanelRect(&panel);
    GuiDrawFrame(app.mainWindow, dc, &panel, GUI_FRAME_RAISED);
    if (!SideHasFile(0) || !SideHasFile(1) || !settings.ShowStats)
        return;

    HFONT barFont = 0;
    GuiGetFont(app.buttonBar, &barFont, 0, 0);
    HGDIOBJ previousFont = barFont ? SelectObject(dc, barFont) : 0;
    PanelTexts texts;
    LoadPanelTexts(dc, &texts);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    SetBkMode(dc, TRANSPARENT);
    COLORREF kept = GetTextColor(dc);
    if (column)
        PaintColumn(dc, panel, texts, kept);
    else
        PaintStrip(dc, panel, texts, kept);
    SetTextColor(dc, kept);
    SelectObject(dc, previousBrush);
    DeleteObject(brush);
    if (previousFont)
        SelectObject(dc, previousFont);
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
