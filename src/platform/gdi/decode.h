// decode.h: how text bytes become characters for drawing and measuring. The program's text is
// Windows-1251, but names and files on Linux are often UTF-8, and the two meet inside one string (a
// UTF-8 file name in a Windows-1251 title). So the default rule reads text a character at a time:
// each well-formed UTF-8 multi-byte sequence is one character, every other byte is Windows-1251
// (plain ASCII reads the same either way). A DC may instead ask for Windows-1251 only
// (SetTextCodePage), for the lines of a file known to be Windows-1251, where a pair of Cyrillic
// letters can look like a UTF-8 sequence. The code page is the kernel's (kernel/codepage.h); the
// UTF-8 check is repeated inline here because text measuring runs it on every character of every row.
#pragma once

#include <cstdint>

#include "platform/kernel/codepage.h"

namespace platform::gdi {

enum class Decoding {
    Mixed,  // each valid UTF-8 multi-byte sequence as UTF-8, every other byte as Windows-1251
    Ansi,   // every byte as Windows-1251
};

// The code page number of Windows-1251 (SetTextCodePage).
constexpr unsigned kAnsiCodePage = 1251;

inline char32_t Cp1251ToUnicode(uint8_t byte) { return AnsiToUnicode(byte); }

// Decodes the multi-byte UTF-8 sequence at text[at] (its first byte is 0x80 or above) and moves
// `at` past it. Returns false, leaving `at` alone, when the bytes there are no well-formed
// sequence: a stray continuation byte, a cut-short sequence, an overlong form, a surrogate or a
// value past U+10FFFF.
inline bool DecodeUtf8Sequence(const char* text, int count, int& at, char32_t& c) {
    uint8_t lead = static_cast<uint8_t>(text[at]);
    int extra;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) extra = 1, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) extra = 2, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) extra = 3, least = 0x10000;
    else return false;
    if (at + extra >= count) return false;
    char32_t value = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = static_cast<uint8_t>(text[at + k]);
        if ((b & 0xC0) != 0x80) return false;
        value = (value << 6) | (b & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    at += extra + 1;
    c = value;
    return true;
}

// Reads the character at text[at] and moves `at` past it.
inline char32_t NextChar(const char* text, int count, int& at, Decoding decoding) {
    uint8_t b = static_cast<uint8_t>(text[at]);
    char32_t c = b;
    if (b < 0x80 || decoding == Decoding::Ansi || !DecodeUtf8Sequence(text, count, at, c)) {
        ++at;
        return b < 0x80 ? c : Cp1251ToUnicode(b);
    }
    return c;
}

}  // namespace platform::gdi
