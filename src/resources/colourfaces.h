// colourfaces.h: the faces of the colour buttons (colourfaces.cpp), for the table of pictures.
#pragma once

#include "platform/platform.h"

#define ColourButtonKeyCount 8
#define ColourButtonSize 20

extern const ResColorKey colourButtonKeys[ColourButtonKeyCount];
extern const char* const colourUpPicture[ColourButtonSize];
extern const char* const colourDownPicture[ColourButtonSize];
