// decode.h: how text bytes become characters. The program's text is Windows-1251, but files on
// Linux are often UTF-8, so a run that is valid UTF-8 and holds at least one multi-byte sequence is
// read as UTF-8; anything else (plain ASCII included, where both agree) is read as Windows-1251.
#pragma once

#include <cstdint>

namespace platform::gdi {

// The Unicode character of a Windows-1251 byte; 0 for 0x98, the one byte the code page leaves out.
char32_t Cp1251ToUnicode(uint8_t byte);

// True when text[0..count) is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF)
// and contains at least one multi-byte sequence.
bool IsUtf8Run(const char* text, int count);

// Reads the character at text[at] and moves `at` past it. In a UTF-8 run the run is known to be
// valid, so every sequence is whole.
inline char32_t NextChar(const char* text, int count, int& at, bool utf8) {
    uint8_t b = static_cast<uint8_t>(text[at++]);
    if (b < 0x80) return b;
    if (!utf8) return Cp1251ToUnicode(b);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t c = b & (0x3F >> extra);
    for (int i = 0; i < extra && at < count; ++i) c = (c << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
    return c;
}

}  // namespace platform::gdi
