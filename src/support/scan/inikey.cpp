// INI keys: when both files have sections, a key line of one file that was changed is shown beside
// the key line of the other file with the same key, whatever became of its value. Keys of INI
// files are case-insensitive, so the keys are compared with their letters folded, each read in
// its own file's encoding; the value does not count, nor do the options, which only say how lines
// match, never what an INI file means.
//
// The lines are read as INI files are: blanks are blanks and tabs; a section header is "[", a "]"
// and then only blanks or a comment, also when a ";" comments the whole line out; a key line has
// an "=" before any ";" after its first character that is not a blank (or a ";" and blanks), and
// does not begin with "[" or "=". Its key is what stands before the "=", from the line's start.
#include <cstring>

#include "support/scan/scanint.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line after its leading blanks and, when it is commented out, the ";" and the blanks after it.
const char* ContentOf(const char* text)
{
    while (IsBlank(*text))
        text++;
    if (*text != ';')
        return text;
    text++;
    while (IsBlank(*text))
        text++;
    return text;
}

bool IsSectionHeader(const char* text)
{
    const char* rest = ContentOf(text);
    if (*rest != '[')
        return false;
    while (*rest && *rest != ']')
        rest++;
    if (!*rest)
        return false;
    rest++;
    while (IsBlank(*rest))
        rest++;
    return !*rest || *rest == ';';
}

}  // namespace

bool ScanIsSectioned(const ScanSide* side)
{
    for (int32_t line = 0; line < side->lineCount; line++)
        if (IsSectionHeader(ScanLineText(side, line)))
            return true;
    return false;
}

bool ScanFirstIsSectioned(const ScanSide* side)
{
    // The first file's lines lie one after another from the block's start, each ended by a NUL
    // (the LF of a CR LF after it), and a header holds a "[": the bytes are searched for that,
    // many at a time, and only a line that holds one is read as a header would be.
    const char* data = side->data;
    const char* end = data + side->size;
    for (const char* at = data; (at = (const char*)std::memchr(at, '[', (size_t)(end - at))) != nullptr;) {
        const char* line = at;
        while (line > data && line[-1] != 0 && line[-1] != '\n')
            line--;
        if (IsSectionHeader(line))
            return true;
        at += std::strlen(at);      // on past the line's end
    }
    return false;
}

int32_t ScanIniKeyEnd(const ScanSide* side, int32_t line)
{
    const char* text = ScanLineText(side, line);
    const char* rest = ContentOf(text);
    if (*rest == '[' || *rest == '=')
        return -1;
    for (const char* c = rest; *c; c++) {
        if (*c == ';')
            return -1;
        if (*c == '=')
            return (int32_t)(c - text);
    }
    return -1;
}

bool ScanSameIniKey(const ScanSide* first, int32_t line1, int32_t end1, const ScanSide* second, int32_t line2,
                    int32_t end2)
{
    if (end1 < 0 || end2 < 0)
        return false;
    const char* a = ScanLineText(first, line1);
    const char* b = ScanLineText(second, line2);
    int32_t i = 0, j = 0;
    while (i < end1 && j < end2) {
        uint32_t x, y;
        i += ScanDecodeChar(a + i, end1 - i, first->utf8, &x);
        j += ScanDecodeChar(b + j, end2 - j, second->utf8, &y);
        if (ScanFoldChar(x) != ScanFoldChar(y))
            return false;
    }
    return i == end1 && j == end2;
}
