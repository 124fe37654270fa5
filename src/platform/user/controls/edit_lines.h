// edit_lines.h: how a multi-line "EDIT" control (ES_MULTILINE) breaks its text into the lines it
// shows: at every line break of the text ("\r\n" or "\n"), and where a line would run past the
// width, after the last blank that still fits (or, in a word longer than the width, after the
// last character that fits; a UTF-8 sequence is one character).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::controls {

// One shown line: characters [start, end) of the text, without the line break that ends it.
struct EditLine {
    int start = 0;
    int end = 0;
};

// The lines of `text` for `width` pixels; `span(from, to)` measures characters [from, to).
// There is always at least one line (an empty text is one empty line).
std::vector<EditLine> WrapEditText(const std::string& text, int width, const std::function<int(int, int)>& span);

// The line that shows character position `pos` (a position where a wrapped line ends belongs to
// the next line, as the caret after a soft break stands at the start of that line).
int LineOfPosition(const std::vector<EditLine>& lines, int pos);

}  // namespace platform::controls
