// options.h: the program's page of the options sheet (dialog 15) and the pane font. The page
// switches the statistics panel and the line numbers, picks the colours of differing and moved
// text, sets the comparison options and chooses the pane font (ApplyPaneFont, in font.cpp).
#pragma once

#include "program/twinlook.h"

// Controls of dialog 15.
#define IdOptShowStats 3200
#define IdOptShowLines 3201
#define IdOptDifferButton 3203
#define IdOptMovedButton 3204
#define IdOptIgnoreBlanks 3205
#define IdOptCollapseBlanks 3206
#define IdOptIgnoreCase 3207
#define IdOptFont 3208
#define IdOptDifferLabel 3211
#define IdOptMovedLabel 3212
#define IdOptHelp 3101

// Runs the colour dialog over the page for one colour; true when the user chose one, which is
// then stored in *colour.
BOOL PickColour(HWND page, COLORREF* colour);
// Stretches a bitmap of the program's resources over an owner-drawn item's rectangle.
void PaintButtonFace(const DRAWITEMSTRUCT* draw, UINT bitmap);
