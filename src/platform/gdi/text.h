// text.h: measuring and drawing runs of text, shared by TextOut, ExtTextOut and DrawText. A run is
// decoded by one rule for its whole length (decode.h), so a caller that cuts a string into pieces
// decides the rule once for the whole string and passes it on.
#pragma once

#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {

struct TextRun {
    const char* text = nullptr;
    int count = 0;
    bool utf8 = false;
};

TextRun MakeRun(const char* text, int count);
// The same decoding rule on a piece of a run.
inline TextRun Piece(const TextRun& run, int from, int count) { return TextRun{run.text + from, count, run.utf8}; }

// Sum of whole-pixel advances.
int RunWidth(FontFace& face, const TextRun& run);
// The same for a whole string, deciding its decoding on the way: one pass sums it as UTF-8 while
// the bytes are valid UTF-8 and, at the first that is not, sums it again as Windows-1251 (text
// without multi-byte sequences is ASCII, which both read alike). GetTextExtent runs this on every
// row of a pane, so it reads each byte once.
int MeasureText(FontFace& face, const char* text, int count);

// Draws the glyphs of a run with the pen starting at (x, baseline), surface coordinates, blended in
// `color` and cut to `clip`. `dx`, when given, holds each byte's advance (a UTF-8 character moves by
// the sum over its bytes). Returns the pen position after the run.
int DrawRun(Surface& s, const RECT& clip, FontFace& face, const TextRun& run, int x, int baseline,
            uint32_t color, const int* dx);

// A horizontal bar (underline, strike-out, mnemonic mark) in surface coordinates.
void DrawBar(Surface& s, const RECT& clip, int left, int right, int top, int thickness, uint32_t color);

// Draws a run with the DC's font and text colour, with the font's underline and strike-out; when
// `opaque`, the cell is first filled with the background colour. (x, top) is the top left of the
// cell in surface coordinates. Returns the run's width.
int DrawRunInCell(const Target& t, const RECT& clip, GdiObject& font, const TextRun& run, int x, int top,
                  const int* dx, bool opaque);

}  // namespace platform::gdi
