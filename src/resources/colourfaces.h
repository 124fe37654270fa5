// colourfaces.h: the faces of the colour buttons (colourfaces.cpp), for the table of pictures.
#pragma once

#include "platform/platform.h"

#define ColourButtonSize 20

// The letters of the two faces' pictures and their colours.
inline constexpr ResColorKey colourButtonKeys[] = {
    {'k', 0xFF000000u}, {'w', 0xFFFFFFFFu}, {'s', 0xFF808080u}, {'l', 0xFFC0C0C0u},
    {'r', 0xFFFF0000u}, {'y', 0xFFFFFF00u}, {'g', 0xFF00A000u}, {'b', 0xFF0000FFu},
};
inline constexpr int ColourButtonKeyCount = (int)(sizeof colourButtonKeys / sizeof colourButtonKeys[0]);
extern const char* const colourUpPicture[ColourButtonSize];
extern const char* const colourDownPicture[ColourButtonSize];
