// layout.cpp: the geometry of the main window's client area. Along one edge (by barPosition) runs
// the bar strip when the bar is visible: the button bar, and beside it the statistics panel. The
// rest is the pane area: a title strip of TitleStripHeight pixels on top, and below it the left
// pane, the divider and the right pane. The divider keeps its place as a fraction of the usable
// width (the pane area less a vertical scroll bar), held as the pair referenceSplit and
// referenceWidth, so resizing the window keeps the proportion.
#include "app/app.h"

static void PlaceButtonBar(const RECT& client)
{
    if (!app.buttonBar)
        return;
    ShowWindow(app.buttonBar, settings.barVisible ? SW_SHOW : SW_HIDE);
    if (!settings.barVisible)
        return;
    int across = app.buttonWidth + BarFrame;
    int down = app.buttonHeight + BarFrame;
    switch (settings.barPosition) {
    case BarTop: MoveWindow(app.buttonBar, 0, 0, app.barExtentH, down, TRUE); break;
    case BarLeft: MoveWindow(app.buttonBar, 0, 0, across, app.barExtentV, TRUE); break;
    case BarRight: MoveWindow(app.buttonBar, client.right - across, 0, across, app.barExtentV, TRUE); break;
    // One pixel lower than the strip: the bar's last row of pixels lies beyond the client area.
    case BarBottom: MoveWindow(app.buttonBar, 0, client.bottom - app.buttonHeight - 1, app.barExtentH, down, TRUE); break;
    default: return;
    }
    InvalidateRect(app.buttonBar, nullptr, TRUE);
}

void LayoutMainWindow(void)
{
    RECT area;
    GetClientRect(app.mainWindow, &area);
    PlaceButtonBar(area);
    PaneAreaRect(&area);
    uint32_t usable = (uint32_t)(area.right - GetSystemMetrics(SM_CXVSCROLL) - area.left);
    uint16_t split = app.referenceWidth
                         ? (uint16_t)((uint32_t)app.referenceSplit * usable / app.referenceWidth)
                         : 0;
    if (app.divider)
        MoveWindow(app.divider, area.left + split, area.top + TitleStripHeight, DividerWidth,
                   area.bottom - area.top - TitleStripHeight, TRUE);
    SendMessage(app.mainWindow, WM_SETPANESPLIT, split,
                MAKELPARAM(app.referenceWidth, app.referenceSplit));
    InvalidateRect(app.mainWindow, nullptr, TRUE);
}

LRESULT SetPaneSplit(WPARAM leftWidth, LPARAM reference)
{
    RECT area;
    PaneAreaRect(&area);
    app.referenceSplit = HIWORD(reference);
    app.referenceWidth = LOWORD(reference);
    int split = (int)(uint16_t)leftWidth;
    HWND left = fileSides[0].paneWindow;
    HWND right = fileSides[1].paneWindow;
    if (left)
        ShowWindow(left, SW_HIDE);
    if (right)
        ShowWindow(right, SW_HIDE);
    int top = area.top + TitleStripHeight;
    int height = area.bottom - area.top - TitleStripHeight;
    if (left)
        MoveWindow(left, area.left, top, split, height, TRUE);
    if (right)
        MoveWindow(right, area.left + split + DividerWidth, top,
                   area.right - area.left - split - DividerWidth, height, TRUE);
    UpdateHorizontalExtent(0);
    UpdateHorizontalExtent(1);
    if (left)
        ShowWindow(left, SW_SHOW);
    if (right)
        ShowWindow(right, SW_SHOW);
    InvalidateRect(app.mainWindow, &area, TRUE);
    return 0;
}

int DividerCenterX(HWND window, HWND divider)
{
    RECT bounds;
    GetWindowRect(divider, &bounds);
    POINT corner = {bounds.left, bounds.top};
    ScreenToClient(window, &corner);
    return corner.x + (bounds.right - bounds.left) / 2;
}

int ButtonIndexOf(uint16_t command)
{
    uint16_t mode = app.serverMode ? ModeServer : ModeNormal;
    int index = 0;
    for (const ButtonDef& button : ButtonDefs) {
        if (!(button.modeMask & mode))
            continue;
        if (button.command == command)
            return index;
        index++;
    }
    return -1;
}

void RunOptionsSheet(int16_t first, int16_t second)
{
    frame.optionsSheet.firstPage = first;
    frame.optionsSheet.secondArgument = second;
    GuiOptionsSheet(&frame.optionsSheet, 0, 0);
    if (!frame.optionsSheet.result)
        return;
    uint16_t style = app.buttonBar ? (uint16_t)SendMessage(app.buttonBar, BarGetStyle, 0, 0) : 0;
    SetButtonSize(settings.barStyle, &style);
    ComputeBarExtents();
    if (app.buttonBar) {
        SendMessage(app.buttonBar, BarSetStyle, style, 0);
        SendMessage(app.buttonBar, BarSetButtonSize, 1, MAKELPARAM(app.buttonWidth, app.buttonHeight));
        // The buttons fit their captions as they did when the bar was made, so that a bar moved or
        // restyled here looks as it will at the next start.
        FitButtonsToCaptions(app.buttonBar, style);
    }
    LayoutMainWindow();
}
