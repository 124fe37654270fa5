// codepage.h: the Windows-1251 code page ("ANSI" on this platform) and its meeting with UTF-8. The
// kernel's case mapping, collation and resource loading build on it; other parts of the platform
// that turn text into glyphs or keyboard input into characters may use it too.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The Unicode character of a Windows-1251 byte. Byte 0x98 has no character in the code page; it
// maps to U+0098 so that every byte survives a round trip.
char32_t AnsiToUnicode(unsigned char ansi);

// The Windows-1251 byte of a Unicode character, or -1 when the code page has none.
int UnicodeToAnsi(char32_t ch);

// Decodes one UTF-8 sequence at text[0..length). Returns its length in bytes and stores the
// character, or returns 0 when the bytes there are not a well-formed sequence (overlong forms,
// surrogates and values above U+10FFFF are not).
size_t DecodeUtf8(const char* text, size_t length, char32_t* ch);

// True when text[0..length) is well-formed UTF-8 holding at least one multi-byte sequence: the
// test by which text is taken as UTF-8 rather than as Windows-1251.
bool IsMultiByteUtf8(const char* text, size_t length);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t ch);

// Case mapping and classes of single Windows-1251 bytes: Latin and Cyrillic letters (with Ё ё,
// Ў ў, Є є, Ї ї, І і, Ґ ґ and the Serbian and Macedonian letters); µ is a lower-case letter without
// an upper-case form. Other bytes map to themselves.
unsigned char AnsiUpperChar(unsigned char ansi);
unsigned char AnsiLowerChar(unsigned char ansi);
bool IsAnsiAlpha(unsigned char ansi);
bool IsAnsiUpper(unsigned char ansi);
bool IsAnsiLower(unsigned char ansi);

// The upper-case form of a Unicode character for the letters the code page has (ASCII and the
// Cyrillic block); other characters are returned unchanged.
char32_t UnicodeUpper(char32_t ch);

// Text as Unicode characters by the rule of all text output: each well-formed UTF-8 multi-byte
// sequence is one character, every other byte is Windows-1251. So a UTF-8 file name inside a
// Windows-1251 resource text reads right, and so does either alone. (A file's own bytes never go
// through this on their way to the file system: file operations keep a name's exact bytes.)
std::u32string DecodeText(const char* text, size_t length);

// The same text in UTF-8, for what leaves the program as UTF-8 (window titles, printing).
std::string TextToUtf8(const char* text, size_t length);

// The length in bytes of the character at text[0..length) by that rule: a valid UTF-8 multi-byte
// sequence, else one byte (0 for no text).
size_t TextCharLength(const char* text, size_t length);

// Whether two bytes side by side would read as the start of one UTF-8 sequence: a byte that can
// lead one (0xC2 to 0xF4, which are Cyrillic letters in Windows-1251) before one that can continue
// it (0x80 to 0xBF: Ё ё, quotes, dashes and other signs). "Пё" in Windows-1251 is such a pair.
inline bool CouldJoinAsUtf8(unsigned char before, unsigned char after) {
    return before >= 0xC2 && before <= 0xF4 && after >= 0x80 && after <= 0xBF;
}

// Program text for Unicode characters: each character the code page has as its Windows-1251
// byte, every other one as its UTF-8 sequence. So that the text reads back as the same
// characters, a Windows-1251 byte that CouldJoinAsUtf8 with the byte before it is written as
// UTF-8 too. What comes into the program as UTF-8 (the desktop's clipboard) becomes program text
// this way: TextFromUnicode(DecodeText(...)).
std::string TextFromUnicode(const std::u32string& text);

}  // namespace platform
