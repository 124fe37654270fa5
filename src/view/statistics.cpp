// statistics.cpp: the statistics panel in the bar's strip beside the buttons. It counts the lines
// added, moved and deleted from the older file to the newer one and says which file is the newer,
// with the arrow pointing to its pane. Beside a bar at the top or bottom it is a strip of up to
// three lines; under a bar on the left or right it is a column one button wide, which reads from
// the top: the file label, the arrow, "newer", an empty line, then each count under its label, the
// label in its count's colour as in the strip. PaintTitleStrip paints it last, straight on the main window's client area.
#include "view/view.h"

static const int LabelSize = 20;       // strings 324, 325 and 341 to 343
static const int NewerSize = 30;       // string 326
static const int IconSize = 32;        // icons 12 and 13 are 32 x 32
static const int FileColumnGap = 20;   // between the file column and the labels
static const int MaxPanelLines = 3;
// The horizontal panel measures its margins by the width of six digits, one more than a count.
static const char DigitsSample[] = "000000";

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

static int TextWidth(HDC dc, const char* text, int length)
{
    return LOWORD(GetTextExtent(dc, text, length));
}

static void DrawLine(HDC dc, const char* text, RECT* rect, UINT format, COLORREF colour)
{
    SetTextColor(dc, colour);
    DrawText(dc, text, -1, rect, format | DT_NOPREFIX);
}

// ===== The column under or beside a bar on the left or right ======================================

// The column's room: inside the raised frame, and inside the box's border with a pixel to spare.
static const int ColumnFrame = 2;

// The column's fonts: the bar's own, and smaller ones of the same face for texts that the bar's
// font sets wider than the column, or for all texts when the column is short: a lighter one for
// the labels, which keeps them narrow, and one of the bar's weight for the counts, whose thin
// coloured digits would hardly show in the lighter one.
struct ColumnFonts {
    HFONT bar;
    HFONT small;
    HFONT smallCounts;
    int barHeight;    // the height of a line in each
    int smallHeight;
};

// One text of the column as it is set: its font, its line height and, when even the smaller font
// sets it wider than the column, where it breaks onto a second line.
struct ColumnText {
    const char* text;
    COLORREF colour;
    HFONT font;
    int lineHeight;
    int firstLength;   // characters on the first line; the whole text when it stays on one
    int restAt;        // where the second line starts (after the blank of the break); -1 for none
};

static int LineHeightOf(HDC dc, HFONT font)
{
    HGDIOBJ previous = SelectObject(dc, font);
    int height = HIWORD(GetTextExtent(dc, DigitsSample, lstrlen(DigitsSample)));
    SelectObject(dc, previous);
    return height > 0 ? height : 1;
}

static void MakeColumnFonts(HDC dc, HFONT barFont, ColumnFonts* fonts)
{
    fonts->bar = barFont ? barFont : (HFONT)GetStockObject(SYSTEM_FONT);
    LOGFONT font = {};
    GetObject(fonts->bar, sizeof(font), &font);
    font.lfHeight = (int16_t)(font.lfHeight * 3 / 4);
    font.lfWidth = 0;
    fonts->smallCounts = CreateFontIndirect(&font);
    font.lfWeight = FW_NORMAL;
    fonts->small = CreateFontIndirect(&font);
    if (!fonts->small)
        fonts->small = fonts->bar;
    if (!fonts->smallCounts)
        fonts->smallCounts = fonts->small;
    fonts->barHeight = LineHeightOf(dc, fonts->bar);
    fonts->smallHeight = LineHeightOf(dc, fonts->small);
    int countsHeight = LineHeightOf(dc, fonts->smallCounts);
    if (countsHeight > fonts->smallHeight)
        fonts->smallHeight = countsHeight;
}

static void FreeColumnFonts(ColumnFonts* fonts)
{
    if (fonts->smallCounts != fonts->small && fonts->smallCounts != fonts->bar)
        DeleteObject(fonts->smallCounts);
    if (fonts->small != fonts->bar)
        DeleteObject(fonts->small);
    fonts->small = fonts->smallCounts = 0;
}

// Where a text too wide for width breaks: after the last blank that leaves a first line within
// width; else inside its word, where the wider of the two lines is narrowest, so that neither
// line is left with a letter or two. *restAt receives where the second line starts.
static int BreakPoint(HDC dc, const char* text, int width, int* restAt)
{
    int length = lstrlen(text);
    for (int at = length - 1; at > 0; at--)
        if (text[at] == ' ' && TextWidth(dc, text, at) <= width) {
            *restAt = at + 1;
            return at;
        }
    int best = 1;
    int bestWidth = -1;
    for (int at = 1; at < length; at++) {
        int head = TextWidth(dc, text, at);
        int tail = TextWidth(dc, text + at, length - at);
        int wider = head > tail ? head : tail;
        if (head <= width && (bestWidth < 0 || wider < bestWidth)) {
            best = at;
            bestWidth = wider;
        }
    }
    *restAt = best;
    return best;
}

// Sets text in the first of the fonts that takes it within width (the smaller one only when small
// is set), else breaks it in the smaller font. A count takes the smaller font of counts.
static ColumnText SetColumnText(HDC dc, const char* text, COLORREF colour, const ColumnFonts& fonts,
                                int small, int width, int count = 0)
{
    HFONT smaller = count ? fonts.smallCounts : fonts.small;
    ColumnText set = {text, colour, small ? smaller : fonts.bar, small ? fonts.smallHeight : fonts.barHeight,
                      lstrlen(text), -1};
    HGDIOBJ previous = SelectObject(dc, set.font);
    if (!small && TextWidth(dc, text, set.firstLength) > width) {
        SelectObject(dc, smaller);
        set.font = smaller;
        set.lineHeight = fonts.smallHeight;
    }
    if (TextWidth(dc, text, set.firstLength) > width)
        set.firstLength = BreakPoint(dc, text, width, &set.restAt);
    SelectObject(dc, previous);
    return set;
}

static int HeightOf(const ColumnText& set)
{
    return set.lineHeight * (set.restAt >= 0 ? 2 : 1);
}

// Draws the text centred between left and right from top down; returns the height it took.
static int DrawColumnText(HDC dc, const ColumnText& set, int left, int right, int top)
{
    HGDIOBJ previous = SelectObject(dc, set.font);
    SetTextColor(dc, set.colour);
    const UINT centred = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT line = {left, top, right, top + set.lineHeight};
    DrawText(dc, set.text, set.firstLength, &line, centred);
    if (set.restAt >= 0) {
        OffsetRect(&line, 0, set.lineHeight);
        DrawText(dc, set.text + set.restAt, -1, &line, centred);
    }
    SelectObject(dc, previous);
    return HeightOf(set);
}

// What the column holds in one of the ways it can be laid out, each text set for the width.
struct ColumnLayout {
    int withFiles;         // the file label, the arrow and "newer" above the counts
    int pairs;             // labelled counts: 3, or 2 (added, deleted), or 1 (added)
    int space;             // the unit of the margins: a line of the texts' font
    ColumnText fileLabel, newer;
    ColumnText labels[3], counts[3];  // from the top
};

static ColumnLayout SetColumnLayout(HDC dc, const PanelTexts& t, const ColumnFonts& fonts, COLORREF kept,
                                    int withFiles, int small, int pairs, int width)
{
    ColumnLayout layout = {};
    layout.withFiles = withFiles;
    layout.pairs = pairs;
    layout.space = small ? fonts.smallHeight : fonts.barHeight;
    // Texts that stand together share a font: when one of them needs the smaller font, all do.
    layout.fileLabel = SetColumnText(dc, t.fileLabel, kept, fonts, small, width);
    layout.newer = SetColumnText(dc, t.newer, kept, fonts, small, width);
    if (layout.fileLabel.font != layout.newer.font) {
        layout.fileLabel = SetColumnText(dc, t.fileLabel, kept, fonts, 1, width);
        layout.newer = SetColumnText(dc, t.newer, kept, fonts, 1, width);
    }
    struct Pair { const char* label; const char* count; COLORREF colour; };
    const Pair all[] = {{t.addedLabel, t.added, settings.differRgb},
                        {t.movedLabel, t.moved, settings.movedRgb},
                        {t.deletedLabel, t.deleted, settings.differRgb}};
    // Fewer pairs keep the added and the deleted count, as the strip beside a top bar does.
    const int order[3][3] = {{0}, {0, 2}, {0, 1, 2}};
    int smallLabels = small;
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < pairs; i++) {
            const Pair& pair = all[order[pairs - 1][i]];
            layout.labels[i] = SetColumnText(dc, pair.label, pair.colour, fonts, smallLabels, width);
            layout.counts[i] = SetColumnText(dc, pair.count, pair.colour, fonts, small, width, 1);
            smallLabels |= layout.labels[i].font != fonts.bar;
        }
        if (smallLabels == small)
            break;
    }
    return layout;
}

// The height of the counts' box: half a line above the first label and under the last count.
static int BoxHeight(const ColumnLayout& layout)
{
    int height = layout.space / 2 * 2;
    for (int i = 0; i < layout.pairs; i++)
        height += HeightOf(layout.labels[i]) + HeightOf(layout.counts[i]);
    return height;
}

// The height above the box: the file label, the arrow, "newer" and the empty line under it, of
// which the box's upper margin is half.
static int FilesHeight(const ColumnLayout& layout)
{
    if (!layout.withFiles)
        return 0;
    return HeightOf(layout.fileLabel) + IconSize + HeightOf(layout.newer) + layout.space - layout.space / 2;
}

// The first layout that fits the column's height: everything in the bar's font where it fits the
// width; then everything in the smaller font; then the counts alone, in either font; then fewer
// counts. Returns 0 when not even one labelled count fits.
static int ChooseColumnLayout(HDC dc, const PanelTexts& t, const ColumnFonts& fonts, COLORREF kept, int width,
                              int room, ColumnLayout* chosen)
{
    static const struct { int withFiles, small, pairs; } Tries[] = {
        {1, 0, 3}, {1, 1, 3}, {0, 0, 3}, {0, 1, 3}, {0, 1, 2}, {0, 1, 1},
    };
    for (const auto& attempt : Tries) {
        *chosen = SetColumnLayout(dc, t, fonts, kept, attempt.withFiles, attempt.small, attempt.pairs, width);
        if (FilesHeight(*chosen) + BoxHeight(*chosen) <= room)
            return 1;
    }
    return 0;
}

// Painted from the bottom up, as much as the column's height takes (ChooseColumnLayout): each text
// whole, within the column's width. Room to spare goes between the pairs, half a line at most, so
// that a count and the next label do not run together.
static void PaintColumn(HDC dc, HFONT barFont, const RECT& panel, const PanelTexts& t, COLORREF kept)
{
    ColumnFonts fonts;
    MakeColumnFonts(dc, barFont, &fonts);
    int width = panel.right - panel.left - 2 * ColumnFrame;
    int room = panel.bottom - panel.top - 2 * ColumnFrame;
    ColumnLayout layout;
    if (ChooseColumnLayout(dc, t, fonts, kept, width, room, &layout)) {
        int spare = room - FilesHeight(layout) - BoxHeight(layout);
        int gap = layout.pairs > 1 ? spare / (layout.pairs - 1) : 0;
        if (gap > layout.space / 2)
            gap = layout.space / 2;
        int boxTop = panel.bottom - ColumnFrame - BoxHeight(layout) - (layout.pairs - 1) * gap;
        Rectangle(dc, panel.left, boxTop, panel.right, panel.bottom);
        int y = boxTop + layout.space / 2;
        for (int i = 0; i < layout.pairs; i++) {
            y += DrawColumnText(dc, layout.labels[i], panel.left, panel.right, y);
            y += DrawColumnText(dc, layout.counts[i], panel.left, panel.right, y) + gap;
        }
        if (layout.withFiles) {
            y = boxTop - FilesHeight(layout);
            y += DrawColumnText(dc, layout.fileLabel, panel.left, panel.right, y);
            DrawIcon(dc, panel.left + (panel.right - panel.left - IconSize) / 2, y, t.icon);
            DrawColumnText(dc, layout.newer, panel.left, panel.right, y + IconSize);
        }
    }
    FreeColumnFonts(&fonts);
}

// ===== The strip beside a bar at the top or bottom ================================================

static int TextWidth(HDC dc, const char* text)
{
    return TextWidth(dc, text, lstrlen(text));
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

// ===== The panel ==================================================================================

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
        PaintColumn(dc, barFont, panel, texts, kept);
    else
        PaintStrip(dc, panel, texts, kept);
    SetTextColor(dc, kept);
    SelectObject(dc, previousBrush);
    DeleteObject(brush);
    if (previousFont)
        SelectObject(dc, previousFont);
}
