// edit_lines.cpp: the line breaking of multi-line edit controls (edit_lines.h says the rules).
#include "platform/user/controls/edit_lines.h"

#include <algorithm>

#include "platform/kernel/codepage.h"

namespace platform::controls {

namespace {

// Breaks one paragraph, characters [from, to) without line breaks, into lines of `width`.
void WrapParagraph(const std::string& text, int from, int to, int width,
                   const std::function<int(int, int)>& span, std::vector<EditLine>* lines) {
    int start = from;
    auto next = [&](int at) { return at + static_cast<int>(TextCharLength(text.data() + at, static_cast<size_t>(to - at))); };
    while (start < to && span(start, to) > width) {
        int fit = start;          // the longest run of whole characters from `start` that fits
        int afterBlank = -1;      // the end of the longest fitting run that ends after a blank
        for (int i = next(start); i <= to && span(start, i) <= width; i = i < to ? next(i) : to + 1) {
            fit = i;
            if (text[i - 1] == ' ' || text[i - 1] == '\t') afterBlank = i;
        }
        int cut = afterBlank > start ? afterBlank : std::max(fit, next(start));
        lines->push_back(EditLine{start, cut});
        start = cut;
    }
    if (start < to || start == from) lines->push_back(EditLine{start, to});  // an empty paragraph is a line
}

}  // namespace

std::vector<EditLine> WrapEditText(const std::string& text, int width, const std::function<int(int, int)>& span) {
    std::vector<EditLine> lines;
    int size = static_cast<int>(text.size());
    int at = 0;
    for (;;) {
        size_t found = text.find('\n', static_cast<size_t>(at));
        int hard = found == std::string::npos ? size : static_cast<int>(found);
        int end = hard > at && text[hard - 1] == '\r' ? hard - 1 : hard;
        WrapParagraph(text, at, end, width, span, &lines);
        if (hard >= size) break;
        at = hard + 1;
    }
    return lines;
}

int LineOfPosition(const std::vector<EditLine>& lines, int pos) {
    int line = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].start <= pos) line = i;
    return line;
}

}  // namespace platform::controls
