// ansi.cpp: letters and case in Windows-1251, and the API's case conversions on them. The table of
// 256 bytes is derived once from the code page's Unicode characters, so that the letters and their
// case pairs follow from one definition.
#include <array>
#include <cstring>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"

namespace platform {
namespace {

constexpr char32_t kMicroSign = 0x00B5;  // µ: a lower-case letter with no upper-case form in 1251

struct CaseEntry {
    unsigned char upper;
    unsigned char lower;
    bool alpha;
    bool isUpper;
    bool isLower;
};

char32_t UnicodeLower(char32_t ch) {
    if (ch >= 'A' && ch <= 'Z') return ch + ('a' - 'A');
    if (ch >= 0x0400 && ch <= 0x040F) return ch + 0x50;  // Ѐ..Џ -> ѐ..џ
    if (ch >= 0x0410 && ch <= 0x042F) return ch + 0x20;  // А..Я -> а..я
    if (ch == 0x0490) return 0x0491;                      // Ґ -> ґ
    return ch;
}

bool IsUnicodeLetter(char32_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= 0x0400 && ch <= 0x045F) ||
           ch == 0x0490 || ch == 0x0491 || ch == kMicroSign;
}

// The byte for a Unicode character, or `fallback` when the code page lacks it.
unsigned char ToAnsiOr(char32_t ch, unsigned char fallback) {
    int ansi = UnicodeToAnsi(ch);
    return ansi < 0 ? fallback : static_cast<unsigned char>(ansi);
}

std::array<CaseEntry, 256> BuildCaseTable() {
    std::array<CaseEntry, 256> table{};
    for (int b = 0; b < 256; ++b) {
        unsigned char byte = static_cast<unsigned char>(b);
        char32_t ch = AnsiToUnicode(byte);
        bool letter = IsUnicodeLetter(ch);
        char32_t upper = UnicodeUpper(ch), lower = UnicodeLower(ch);
        table[b].upper = ToAnsiOr(upper, byte);
        table[b].lower = ToAnsiOr(lower, byte);
        table[b].alpha = letter;
        table[b].isUpper = letter && lower != ch;
        table[b].isLower = letter && (upper != ch || ch == kMicroSign);
    }
    return table;
}

const std::array<CaseEntry, 256>& CaseTable() {
    static const std::array<CaseEntry, 256> table = BuildCaseTable();
    return table;
}

// Maps a buffer in place: byte by byte through `map`, or, for text that is UTF-8 with multi-byte
// sequences, only its ASCII letters, so that UTF-8 text keeps its characters.
void MapBuffer(char* text, size_t length, unsigned char (*map)(unsigned char), char asciiFirst,
               char asciiLast, int asciiShift) {
    if (IsMultiByteUtf8(text, length)) {
        for (size_t i = 0; i < length; ++i)
            if (text[i] >= asciiFirst && text[i] <= asciiLast) text[i] = static_cast<char>(text[i] + asciiShift);
        return;
    }
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(map(static_cast<unsigned char>(text[i])));
}

void UpperBuffer(char* text, size_t length) { MapBuffer(text, length, AnsiUpperChar, 'a', 'z', 'A' - 'a'); }
void LowerBuffer(char* text, size_t length) { MapBuffer(text, length, AnsiLowerChar, 'A', 'Z', 'a' - 'A'); }

}  // namespace

char32_t UnicodeUpper(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') return ch - ('a' - 'A');
    if (ch >= 0x0430 && ch <= 0x044F) return ch - 0x20;  // а..я -> А..Я
    if (ch >= 0x0450 && ch <= 0x045F) return ch - 0x50;  // ѐ..џ -> Ѐ..Џ
    if (ch == 0x0491) return 0x0490;                      // ґ -> Ґ
    return ch;
}

unsigned char AnsiUpperChar(unsigned char ansi) { return CaseTable()[ansi].upper; }
unsigned char AnsiLowerChar(unsigned char ansi) { return CaseTable()[ansi].lower; }
bool IsAnsiAlpha(unsigned char ansi) { return CaseTable()[ansi].alpha; }
bool IsAnsiUpper(unsigned char ansi) { return CaseTable()[ansi].isUpper; }
bool IsAnsiLower(unsigned char ansi) { return CaseTable()[ansi].isLower; }

}  // namespace platform

namespace {

// The single-character forms carry the character in the low byte of a pointer value whose high
// bits are zero, as Windows does; no string lives at such an address.
LPSTR CharacterAsPointer(unsigned char ch) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(ch)); }
unsigned char PointerAsCharacter(LPCSTR value) { return LOBYTE(reinterpret_cast<uintptr_t>(value)); }

}  // namespace

LPSTR WINAPI AnsiUpper(LPSTR text) {
    if (IS_INTRESOURCE(text)) return CharacterAsPointer(platform::AnsiUpperChar(PointerAsCharacter(text)));
    platform::UpperBuffer(text, std::strlen(text));
    return text;
}

LPSTR WINAPI AnsiLower(LPSTR text) {
    if (IS_INTRESOURCE(text)) return CharacterAsPointer(platform::AnsiLowerChar(PointerAsCharacter(text)));
    platform::LowerBuffer(text, std::strlen(text));
    return text;
}

// A length of 0 converts nothing (Win16 took it as 64 KB, which no caller here means).
UINT WINAPI AnsiUpperBuff(LPSTR text, UINT length) {
    if (text) platform::UpperBuffer(text, length);
    return length;
}

UINT WINAPI AnsiLowerBuff(LPSTR text, UINT length) {
    if (text) platform::LowerBuffer(text, length);
    return length;
}

namespace {

// The character at text[at] (before the end) in upper case, read as text output reads it; `at`
// moves past it.
char32_t UpperCharAt(LPCSTR text, size_t length, size_t& at) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    char32_t ch = byte;
    size_t size = byte < 0x80 ? 1 : platform::DecodeUtf8(text + at, length - at, &ch);
    if (size == 0) ch = platform::AnsiToUnicode(byte), size = 1;
    at += size;
    return platform::UnicodeUpper(ch);
}

bool MatchesIgnoringCase(LPCSTR line, size_t lineLength, size_t at, LPCSTR text, size_t textLength) {
    for (size_t k = 0; k < textLength;)
        if (at >= lineLength || UpperCharAt(line, lineLength, at) != UpperCharAt(text, textLength, k)) return false;
    return true;
}

}  // namespace

BOOL WINAPI PlatformSameTextIgnoringCase(LPCSTR first, int firstLength, LPCSTR second, int secondLength) {
    if (!first || !second || firstLength < 0 || secondLength < 0) return FALSE;
    size_t a = 0, b = 0, na = static_cast<size_t>(firstLength), nb = static_cast<size_t>(secondLength);
    while (a < na && b < nb)
        if (UpperCharAt(first, na, a) != UpperCharAt(second, nb, b)) return FALSE;
    return a == na && b == nb;
}

LPSTR WINAPI PlatformFindTextIgnoringCase(LPCSTR line, LPCSTR text) {
    if (!line || !text || !*text) return nullptr;
    size_t lineLength = std::strlen(line), textLength = std::strlen(text);
    for (size_t at = 0; at < lineLength; at += platform::TextCharLength(line + at, lineLength - at))
        if (MatchesIgnoringCase(line, lineLength, at, text, textLength)) return const_cast<LPSTR>(line + at);
    return nullptr;
}

// Windows-1251 has one byte per character, so the next and previous characters are one byte away.
LPSTR WINAPI AnsiNext(LPCSTR position) { return const_cast<LPSTR>(*position ? position + 1 : position); }

LPSTR WINAPI AnsiPrev(LPCSTR start, LPCSTR position) {
    return const_cast<LPSTR>(position > start ? position - 1 : start);
}

BOOL WINAPI IsCharAlpha(char c) { return platform::IsAnsiAlpha(static_cast<unsigned char>(c)); }
BOOL WINAPI IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || (c >= '0' && c <= '9'); }
BOOL WINAPI IsCharUpper(char c) { return platform::IsAnsiUpper(static_cast<unsigned char>(c)); }
BOOL WINAPI IsCharLower(char c) { return platform::IsAnsiLower(static_cast<unsigned char>(c)); }
