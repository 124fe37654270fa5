// decode.h: how text bytes become characters for drawing. The program's text is Windows-1251, but
// files on Linux are often UTF-8, so a run that is valid UTF-8 and holds at least one multi-byte
// sequence is read as UTF-8; anything else (plain ASCII included, where both agree) is read as
// Windows-1251. The code page itself is the kernel's (kernel/codepage.h).
#pragma once

#include <cstdint>

#include "platform/kernel/codepage.h"

namespace platform::gdi {

inline bool IsUtf8Run(const char* text, int count) {
    return count > 0 && IsMultiByteUtf8(text, static_cast<size_t>(count));
}

inline char32_t Cp1251ToUnicode(uint8_t byte) { return AnsiToUnicode(byte); }

// Reads the character at text[at] and moves `at` past it. A UTF-8 run is known to be valid, so
// every sequence in it is whole.
inline char32_t NextChar(const char* text, int count, int& at, bool utf8) {
    uint8_t b = static_cast<uint8_t>(text[at++]);
    if (b < 0x80) return b;
    if (!utf8) return AnsiToUnicode(b);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t c = b & (0x3F >> extra);
    for (int i = 0; i < extra && at < count; ++i) c = (c << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
    return c;
}

}  // namespace platform::gdi
