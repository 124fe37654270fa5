// text.h: measuring and drawing runs of text, shared by TextOut, ExtTextOut and DrawText. A run
// carries the decoding its DC asks for (decode.h); a piece cut from it at a character boundary
// reads exactly as it does inside the whole.
#pragma once

#include "platform/gdi/decode.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {

struct TextRun {
    const char* text = nullptr;
    int count = 0;
    Decoding decoding = Decoding::Mixed;
};

// The decoding of a DC's text code page (SetTextCodePage).
Decoding DecodingOf(const Dc& dc);
TextRun MakeRun(const Dc& dc, const char* text, int count);
// The same decoding rule on a piece of a run.
inline TextRun Piece(const TextRun& run, int from, int count) { return TextRun{run.text + from, count, run.decoding}; }

// Sum of whole-pixel advances. GetTextExtent runs this on every row of a pane, so it reads each
// byte once.
int RunWidth(FontFace& face, const TextRun& run);
// The same with each tab going to the next tab stop: the next multiple of tabWidth from the run's
// start when stops is empty, else the next of the ascending positions in stops (a tab past the
// last one takes no room). DrawText's DT_EXPANDTABS and GetTabbedTextExtent measure so.
int TabbedRunWidth(FontFace& face, const TextRun& run, int tabWidth, const int* stops, int stopCount);
// DT_EXPANDTABS and GetTabbedTextExtent without stops put a tab stop every eight average character
// widths, as Windows does.
inline constexpr int kTabChars = 8;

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
