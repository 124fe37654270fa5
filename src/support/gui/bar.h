// bar.h: the button bar's state record, shared by its window procedure (buttonbar.cpp) and its
// painter (barpaint.cpp).
#pragma once

#include "support/gui/guiint.h"

#define BarMaxButtons 16     // the program adds five; room for a longer strip of the family
#define BarCaptionSize 32    // the owner's captions are at most 30 bytes with their terminator
#define BarDefaultWidth 65   // the family's default button, pictures above captions, until the
#define BarDefaultHeight 55  //   owner sets a size

// One button as the bar keeps it.
struct BarButton {
    uint16_t command;
    uint16_t style;          // BB_BUTTON_... bits as the owner gave them
    HBITMAP picture;
    HBITMAP alternate;
    HBITMAP silhouette;
    int16_t enabled;
    char caption[BarCaptionSize];
};

struct BarState {
    HGLOBAL block;           // the memory of this record
    uint16_t styleWord;      // BBS_... bits: the low word of the window style
    int16_t buttonWidth;
    int16_t buttonHeight;
    int16_t count;
    int16_t pressed;         // the button held down, -1 when none
    int16_t pressedInside;   // the pointer is over the held button: it shows pressed
    int16_t focus;           // the button that takes Space and Enter while the bar has the focus
    BarButton buttons[BarMaxButtons];
};

BarState* BarOf(HWND bar);
// The rectangle of a button in the bar's client area. A bar taller than it is wide stacks its
// buttons from the top; any other bar lines them up from the left.
void BarButtonRect(HWND bar, const BarState* state, int index, RECT* rect);
// Paints the bar, its buttons that meet `dirty` in their present state.
void BarPaint(HWND bar, HDC dc, const BarState* state, const RECT* dirty);
// The button size that fits the widest caption (and, when pictures show, the largest picture).
void BarFitSize(HWND bar, const BarState* state, int16_t* width, int16_t* height);
