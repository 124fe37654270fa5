// gui.cpp: ORBGUI3, the GUI support library. It owns the look that the family's programs share:
// its start and end around a program's message loop and its fonts (here), three-dimensional faces,
// grooves and fields (draw.cpp), the about box (about.cpp) and the options sheet (sheet.cpp). Start
// reading at gui.h.
#include "support/gui/guiint.h"

// The library's fonts are those of Windows 3.1 dialogs and buttons: 8-point "MS Sans Serif",
// normal for text and bold for buttons.
static const int FontPoints = 8;
static const int PointsPerInch = 72;
static const char FontFace[] = "MS Sans Serif";

static HFONT normalFont;   // the dialog font, GuiGetFont weight 400
static HFONT buttonFont;   // the buttons' font, GuiGetFont weight 0
static int16_t beginCount; // GuiBegin calls not yet ended

static HFONT MakeFont(int weight)
{
    HDC screen = GetDC(0);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(0, screen);
    LOGFONT font = {};
    font.lfHeight = (int16_t)-MulDiv(FontPoints, dpi, PointsPerInch);
    font.lfWeight = (int16_t)weight;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpy(font.lfFaceName, FontFace);
    return CreateFontIndirect(&font);
}

static void FreeFonts(void)
{
    if (normalFont)
        DeleteObject(normalFont);
    if (buttonFont)
        DeleteObject(buttonFont);
    normalFont = 0;
    buttonFont = 0;
}

void GuiBegin(void)
{
    beginCount++;
}

void GuiEnd(void)
{
    if (beginCount > 0 && --beginCount == 0) {
        FreeFonts();
        GuiFreeBrushes();
    }
}

int16_t GuiGetFont(HWND, HFONT* font, int16_t weight, int16_t)
{
    HFONT* slot = weight == 0 ? &buttonFont : &normalFont;
    if (!*slot)
        *slot = MakeFont(weight == 0 ? FW_BOLD : weight);
    *font = *slot;
    return *slot ? 0 : -1;
}

int16_t GuiRegisterClasses(HINSTANCE instance)
{
    return GuiRegisterAboutClass(instance);
}

void GuiUnregisterClasses(HINSTANCE instance)
{
    UnregisterClass(GUI_ABOUT_CLASS, instance);
    UnregisterClass(GUI_BUTTONBAR_CLASS, instance);
}

// The brushes of the three-dimensional faces are made from the system colours when first needed;
// a change of the colours drops them, so the next paint makes them anew.
void GuiSysColorChange(void)
{
    GuiFreeBrushes();
}

void GuiRefresh(void)
{
    GuiRepaintAboutBox();
}
