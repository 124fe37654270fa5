// guiint.h: what the files of the GUI support library share among themselves.
#pragma once

#include "support/gui/gui.h"

// The about box's window class.
#define GUI_ABOUT_CLASS "OBAboutBox:3"
int16_t GuiRegisterAboutClass(HINSTANCE instance);
// Repaints the about box when one is open.
void GuiRepaintAboutBox(void);
// Drops the brushes made from the system colours (draw.cpp).
void GuiFreeBrushes(void);
// A solid brush of a system colour, owned by the library.
HBRUSH GuiSysBrush(int colour);
