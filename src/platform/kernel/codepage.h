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

}  // namespace platform
