// divider.cpp: the divider between the panes, a child window 4 pixels wide. Dragging it with the
// left mouse button moves the boundary between the panes: while the button is held a tracking bar
// follows the mouse, drawn by inverting the screen; on release the divider jumps to the release
// point and the main window is told the new split.
#include "view/view.h"

static const int HalfBar = 2;            // half the width of the divider and of the tracking bar
static RECT dividerTrack;                // the tracking bar now inverted on the screen, while dragging

static void InvertOnScreen(const RECT* rect)
{
    HDC screen = GetDC(0);
    if (!screen)
        return;
    InvertRect(screen, rect);
    ReleaseDC(0, screen);
}

static void PaneAreaOnScreen(RECT* area)
{
    PaneAreaRect(area);
    POINT corners[2] = {{area->left, area->top}, {area->right, area->bottom}};
    ClientToScreen(app.mainWindow, &corners[0]);
    ClientToScreen(app.mainWindow, &corners[1]);
    SetRect(area, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

static POINT ScreenPoint(HWND divider, LPARAM position)
{
    POINT point = MAKEPOINT(position);
    ClientToScreen(divider, &point);
    return point;
}

static LRESULT OnButtonDown(HWND divider, LPARAM position)
{
    if (view.dividerDragging)
        return 0;
    SetCapture(divider);
    view.dividerDragging = 1;
    RECT area;
    PaneAreaOnScreen(&area);
    RECT confine = area;
    confine.left += HalfBar;
    confine.right -= HalfBar;
    ClipCursor(&confine);
    POINT p = ScreenPoint(divider, position);
    SetRect(&dividerTrack, p.x - HalfBar, area.top + TitleStripHeight, p.x + HalfBar, area.bottom);
    InvertOnScreen(&dividerTrack);
    return 0;
}

static LRESULT OnMouseMove(HWND divider, LPARAM position)
{
    if (!view.dividerDragging)
        return 0;
    RECT bar;
    PaneAreaOnScreen(&bar);
    POINT p = ScreenPoint(divider, position);
    SetRect(&bar, p.x - HalfBar, bar.top + TitleStripHeight, p.x + HalfBar, bar.bottom);
    HDC screen = GetDC(0);
    if (!screen)
        return 0;
    RECT uncovered;
    if (SubtractRect(&uncovered, &dividerTrack, &bar))
        InvertRect(screen, &uncovered);
    RECT old = dividerTrack;
    dividerTrack = bar;
    if (SubtractRect(&uncovered, &bar, &old))
        InvertRect(screen, &uncovered);
    ReleaseDC(0, screen);
    return 0;
}

static LRESULT OnButtonUp(HWND divider, LPARAM position)
{
    if (!view.dividerDragging)
        return 0;
    InvertOnScreen(&dividerTrack);
    ReleaseCapture();
    view.dividerDragging = 0;
    ClipCursor(nullptr);
    RECT area;
    PaneAreaRect(&area);
    POINT p = ScreenPoint(divider, position);
    ScreenToClient(app.mainWindow, &p);
    int x = p.x - HalfBar;
    MoveWindow(divider, x, area.top + TitleStripHeight, 2 * HalfBar,
               area.bottom - area.top - TitleStripHeight, TRUE);
    int usable = area.right - GetSystemMetrics(SM_CXVSCROLL) - area.left;
    PostMessage(app.mainWindow, WM_SETPANESPLIT, (WPARAM)(x - area.left),
                MAKELPARAM(usable, x - area.left));
    InvalidateRect(divider, nullptr, TRUE);
    UpdateWindow(divider);
    return 0;
}

// lParam of the mouse messages: the mouse position in the divider's client coordinates.
LRESULT CALLBACK WNDPROCDIVLINE(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: return OnButtonDown(window, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(window, lParam);
    case WM_LBUTTONUP: return OnButtonUp(window, lParam);
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}
