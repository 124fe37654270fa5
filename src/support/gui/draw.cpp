// draw.cpp: the three-dimensional look: raised faces, grooves and sunken fields, drawn with lines
// one pixel wide in the system colours of button faces, their shadows and highlights.
#include "support/gui/guiint.h"

// Brushes of the system colours, made when first needed (indexed by colour number).
static const int ColourCount = COLOR_BTNHIGHLIGHT + 1;
static HBRUSH sysBrushes[ColourCount];

HBRUSH GuiSysBrush(int colour)
{
    if (!sysBrushes[colour])
        sysBrushes[colour] = CreateSolidBrush(GetSysColor(colour));
    return sysBrushes[colour];
}

void GuiFreeBrushes(void)
{
    for (HBRUSH& brush : sysBrushes) {
        if (brush)
            DeleteObject(brush);
        brush = 0;
    }
}

static void FillBar(HDC dc, int left, int top, int right, int bottom, int colour)
{
    RECT bar = {left, top, right, bottom};
    FillRect(dc, &bar, GuiSysBrush(colour));
}

// Light upper and left edges, dark lower and right edges, width pixels each.
static void DrawBevel(HDC dc, RECT r, int width, int light, int dark)
{
    for (int i = 0; i < width && r.right - r.left > 1 && r.bottom - r.top > 1; i++) {
        FillBar(dc, r.left, r.top, r.right - 1, r.top + 1, light);
        FillBar(dc, r.left, r.top, r.left + 1, r.bottom - 1, light);
        FillBar(dc, r.left, r.bottom - 1, r.right, r.bottom, dark);
        FillBar(dc, r.right - 1, r.top, r.right, r.bottom, dark);
        InflateRect(&r, -1, -1);
    }
}

// A raised panel has a bevel two pixels wide; the strip's is one pixel.
static const int PanelBevel = 2;
static const int StripBevel = 1;

void GuiDrawFrame(HWND, HDC dc, const RECT* rect, int16_t style)
{
    FillRect(dc, rect, GuiSysBrush(COLOR_BTNFACE));
    DrawBevel(dc, *rect, style == GUI_FRAME_STRIP ? StripBevel : PanelBevel, COLOR_BTNHIGHLIGHT,
              COLOR_BTNSHADOW);
}

void GuiDrawGroove(HWND, HDC dc, const RECT* rect, int16_t, int16_t light, int16_t dark)
{
    if (dark)
        FillBar(dc, rect->left, rect->top, rect->left + 1, rect->bottom, COLOR_BTNSHADOW);
    if (light)
        FillBar(dc, rect->left + 1, rect->top, rect->left + 2, rect->bottom, COLOR_BTNHIGHLIGHT);
}

void GuiDrawField(HWND, HDC dc, const RECT* rect, int16_t sunken, int16_t filled)
{
    if (filled) {
        HBRUSH inside = CreateSolidBrush(GetBkColor(dc));
        FillRect(dc, rect, inside);
        DeleteObject(inside);
    }
    if (sunken)
        DrawBevel(dc, *rect, 1, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

// WM_CTLCOLOR: lParam's high word is the kind of control; wParam the control's device context.
HBRUSH GuiCtlColor(UINT, WPARAM wParam, LPARAM lParam)
{
    HDC dc = (HDC)wParam;
    int kind = HIWORD(lParam);
    if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GuiSysBrush(COLOR_WINDOW);
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GuiSysBrush(COLOR_BTNFACE);
}
