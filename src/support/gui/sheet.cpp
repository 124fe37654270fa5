// sheet.cpp: the options sheet and the button bar control. This build of the library has neither:
// the sheet reports that nothing is to be applied, and the button bar's class is not registered,
// so a program that asks for a bar runs without one.
#include "support/gui/guiint.h"

int16_t GuiOptionsSheet(GuiOptionsSheetRecord* sheet, int16_t, int16_t)
{
    sheet->result = 0;
    return -1;
}

void GuiOptionsPage(HWND, int16_t)
{
}

void GuiPrepareDialog(HWND, int16_t)
{
}

int16_t GuiRegisterButtonBar(HINSTANCE)
{
    return -1;
}
