// helpfile.cpp: the reader of help files. A help file is UTF-8 text, read line by line:
//   # REMARK           a line that begins with "#" is left out
//   @CONTEXT TITLE     opens the topic of help context CONTEXT (a decimal number) and names it
//   (an empty line)    ends a paragraph
//   - TEXT             opens an item of a list
//   TERM<TAB>TEXT      opens a term with its description, set in a column of its own
//   TEXT               goes on with the paragraph before it, or opens one
// Within a paragraph or a term {TEXT|CONTEXT} is a link to the topic of CONTEXT; a brace that does
// not open a link of that form is text. The lines of a paragraph are joined with one blank, and the
// help window breaks them anew to its width, so the file's own line breaks do not matter. Lines
// before the first topic, and a CR before a line's end, are left out.
#include "support/util/helpfile.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace {

// Context numbers have at most this many digits (2^32 - 1 has ten).
const size_t ContextDigits = 10;

std::string ToAnsi(const std::string& utf8)
{
    std::vector<char> out(utf8.size() + 1);
    Utf8ToAnsi(utf8.c_str(), out.data(), (int)out.size());
    return out.data();
}

// Reads the decimal number of `digits` into `value`; false when it is empty, not all digits, too
// long or beyond 32 bits.
bool ReadContext(const std::string& digits, uint32_t* value)
{
    if (digits.empty() || digits.size() > ContextDigits)
        return false;
    uint64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (uint64_t)(c - '0');
    }
    if (number > UINT32_MAX)
        return false;
    *value = (uint32_t)number;
    return true;
}

void AppendText(std::vector<HelpRun>& runs, const std::string& utf8, uint32_t link)
{
    if (utf8.empty())
        return;
    if (!link && !runs.empty() && !runs.back().link)
        runs.back().text += ToAnsi(utf8);
    else
        runs.push_back(HelpRun {ToAnsi(utf8), link});
}

// Splits a line's text into plain runs and links.
void AppendRuns(std::vector<HelpRun>& runs, const std::string& text)
{
    size_t plain = 0;
    size_t open = text.find('{');
    while (open != std::string::npos) {
        size_t bar = text.find('|', open);
        size_t close = bar == std::string::npos ? bar : text.find('}', bar);
        size_t inner = text.find('{', open + 1);
        uint32_t context = 0;
        bool link = close != std::string::npos && bar > open + 1 && (inner == std::string::npos || inner > close) &&
                    ReadContext(text.substr(bar + 1, close - bar - 1), &context) && context;
        if (link) {
            AppendText(runs, text.substr(plain, open - plain), 0);
            AppendText(runs, text.substr(open + 1, bar - open - 1), context);
            plain = close + 1;
        }
        open = text.find('{', link ? close + 1 : open + 1);
    }
    AppendText(runs, text.substr(plain), 0);
}

// "@CONTEXT TITLE": opens a topic. False when the line is not of that form.
bool OpenTopic(HelpFile* file, const std::string& line)
{
    size_t blank = line.find(' ');
    uint32_t context = 0;
    if (!ReadContext(line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1), &context))
        return false;
    HelpTopic topic {context, blank == std::string::npos ? std::string() : ToAnsi(line.substr(blank + 1)), {}};
    file->topics.push_back(topic);
    return true;
}

// A line of text: opens a paragraph (after an empty line, or as an item or a term) or goes on with
// the open one.
void AddLine(HelpTopic& topic, const std::string& line, bool paragraphOpen)
{
    size_t tab = line.find('\t');
    if (line.compare(0, 2, "- ") == 0) {
        topic.paragraphs.push_back(HelpParagraph {HelpBullet, {}, {}});
        AppendRuns(topic.paragraphs.back().runs, line.substr(2));
    } else if (tab != std::string::npos && tab > 0) {
        topic.paragraphs.push_back(HelpParagraph {HelpTerm, {}, {}});
        AppendRuns(topic.paragraphs.back().term, line.substr(0, tab));
        size_t description = line.find_first_not_of('\t', tab);
        AppendRuns(topic.paragraphs.back().runs, description == std::string::npos ? "" : line.substr(description));
    } else if (!paragraphOpen || topic.paragraphs.empty()) {
        topic.paragraphs.push_back(HelpParagraph {HelpPlain, {}, {}});
        AppendRuns(topic.paragraphs.back().runs, line);
    } else {
        std::vector<HelpRun>& runs = topic.paragraphs.back().runs;
        AppendText(runs, " ", 0);
        AppendRuns(runs, line);
    }
}

}  // namespace

void UtlReadHelpText(const char* text, size_t size, HelpFile* file)
{
    file->topics.clear();
    bool paragraphOpen = false;
    size_t start = 0;
    while (start < size) {
        const char* end = static_cast<const char*>(memchr(text + start, '\n', size - start));
        size_t length = end ? (size_t)(end - (text + start)) : size - start;
        std::string line(text + start, length);
        start += length + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#')
            continue;
        if (!line.empty() && line[0] == '@' && OpenTopic(file, line)) {
            paragraphOpen = false;
            continue;
        }
        bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (file->topics.empty() || blank) {
            paragraphOpen = false;
            continue;
        }
        AddLine(file->topics.back(), line, paragraphOpen);
        paragraphOpen = true;
    }
}

const HelpTopic* UtlFindHelpTopic(const HelpFile& file, uint32_t context)
{
    auto found = std::find_if(file.topics.begin(), file.topics.end(),
                              [context](const HelpTopic& topic) { return topic.context == context; });
    return found == file.topics.end() ? nullptr : &*found;
}
