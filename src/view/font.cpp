// font.cpp: the panes' font. ApplyPaneFont makes the font from the pane font's logical font (the
// working copy of the Height, Weight and Face settings), gives it to both panes and derives from it
// the row height, the margin added to every text's width and each pane's horizontal extent.
#include "view/view.h"

static int SameBytes(const void* a, const void* b, int size)
{
    const BYTE* x = (const BYTE*)a;
    const BYTE* y = (const BYTE*)b;
    for (int i = 0; i < size; i++)
        if (x[i] != y[i])
            return 0;
    return 1;
}

// The widest row text of the side with the new font, each as stored in its code page.
static uint16_t WidestRowText(int side)
{
    uint16_t widest = 0;
    for (int16_t row = 0; row < model.rowCount; row++) {
        const char* text = RowText(row, side);
        if (!text)
            continue;
        uint16_t width = RowTextWidth(side, text, model.RowTable[row].textLen[side]);
        if (width > widest)
            widest = width;
    }
    return widest;
}

int ApplyPaneFont(HWND owner, int ask)
{
    view.fontChoice.hwndOwner = owner;
    if (ask) {
        CHOOSEFONT keptChoice = view.fontChoice;
        LOGFONT keptFont = view.paneLogFont;
        ChooseFont(&view.fontChoice);
        if (SameBytes(&keptChoice, &view.fontChoice, sizeof(CHOOSEFONT)) &&
            SameBytes(&keptFont, &view.paneLogFont, sizeof(LOGFONT)))
            return 1;
    }
    int measured[2] = {0, 0};  // the pane's display context could be had
    for (int s = 0; s < 2; s++) {
        FileSide& side = fileSides[s];
        if (side.paneFont)
            DeleteObject(side.paneFont);
        side.paneFont = CreateFontIndirect(&view.paneLogFont);
        if (!side.paneWindow)
            continue;
        SendMessage(side.paneWindow, WM_SETFONT, side.paneFont, TRUE);
        HDC dc = GetDC(side.paneWindow);
        if (dc) {
            HGDIOBJ previous = SelectObject(dc, side.paneFont);
            TEXTMETRIC metrics;
            GetTextMetrics(dc, &metrics);
            model.extentMargin = (int16_t)metrics.tmAveCharWidth;
            view.rowHeight = (int16_t)(metrics.tmHeight + metrics.tmExternalLeading);
            measured[s] = 1;
            SelectObject(dc, previous);
            ReleaseDC(side.paneWindow, dc);
        }
    }
    // Both panes have the font and the margin is known: each side's texts are measured again.
    BeginRowMeasuring();
    for (int s = 0; s < 2; s++)
        if (measured[s])
            fileSides[s].widestExtent = WidestRowText(s);
    EndRowMeasuring();
    for (int s = 0; s < 2; s++) {
        if (!fileSides[s].paneWindow)
            continue;
        UpdateHorizontalExtent(s);
        SendMessage(fileSides[s].paneWindow, LB_SETITEMHEIGHT, 0, view.rowHeight);
    }
    return 1;
}
