// codepage.cpp: Windows-1251 to Unicode and back, and the UTF-8 decoding that decides whether a
// text is UTF-8 or Windows-1251.
#include "platform/kernel/codepage.h"

#include <array>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace platform {
namespace {

// Bytes 0x80 to 0xBF of Windows-1251; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};
constexpr unsigned char kFirstCyrillicLetterByte = 0xC0;  // А
constexpr char32_t kFirstCyrillicLetter = 0x0410;         // А

}  // namespace

// Bytes below 0x80 are ASCII and map to themselves, the letters from 0xC0 up are computed, and the
// table is read just for the 64 bytes between, so its index stays in 0 to 63. Byte 0xE0 gives
// 0x0410 + 0x20 = U+0430.
char32_t AnsiToUnicode(unsigned char ansi) {
    if (ansi < 0x80) return ansi;
    if (ansi >= kFirstCyrillicLetterByte) return kFirstCyrillicLetter + (ansi - kFirstCyrillicLetterByte);
    return kHighHalf[ansi - 0x80];
}

int UnicodeToAnsi(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch >= kFirstCyrillicLetter && ch < kFirstCyrillicLetter + 64)
        return kFirstCyrillicLetterByte + static_cast<int>(ch - kFirstCyrillicLetter);
    // Characters outside the letter block are searched for in the table, where position i stands
    // for byte 0x80 + i: U+0451 sits at position 56 and gives 0xB8.
    for (size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == ch) return static_cast<int>(0x80 + i);
    return -1;
}

// `*ch` is written only on success, so a caller that gets 0 must supply the character itself, as
// DecodeText does.
size_t DecodeUtf8(const char* text, size_t length, char32_t* ch) {
    if (length == 0) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t size;
    char32_t value;
    char32_t least;  // the smallest value that needs this many bytes; below it the form is overlong
    if (lead < 0x80) {
        *ch = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        size = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // `length`.
    if (length < size) return 0;
    for (size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six low bits: 0xD0 0x9F gives (0x10 << 6) | 0x1F = U+041F.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Leads 0xF5 to 0xF7 pass the mask test above and are stopped here, since 0xF5 alone already
    // means at least 0x140000. Likewise 0xC0 0x80 decodes to 0, below its least value 0x80.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *ch = value;
    return size;
}

bool IsMultiByteUtf8(const char* text, size_t length) {
    bool multiByte = false;
    for (size_t at = 0; at < length;) {
        char32_t ch;
        size_t size = DecodeUtf8(text + at, length - at, &ch);
        // One malformed byte anywhere decides against UTF-8 for the whole text, unlike DecodeText,
        // which chooses anew at each character.
        if (size == 0) return false;
        multiByte |= size > 1;
        at += size;
    }
    return multiByte;
}

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::u32string DecodeText(const char* text, size_t length) {
    std::u32string out;
    out.reserve(length);
    for (size_t at = 0; at < length;) {
        char32_t ch = 0;
        // Size 0 covers ASCII as well as failed decoding; both take the one-byte path below, where
        // AnsiToUnicode leaves ASCII unchanged. Every pass thus moves on by at least one byte.
        size_t size = static_cast<unsigned char>(text[at]) < 0x80 ? 0 : DecodeUtf8(text + at, length - at, &ch);
        if (size == 0) ch = AnsiToUnicode(static_cast<unsigned char>(text[at])), size = 1;
        out += ch;
        at += size;
    }
    return out;
}

size_t TextCharLength(const char* text, size_t length) {
    if (length == 0) return 0;
    char32_t ch;
    size_t size = static_cast<unsigned char>(text[0]) < 0x80 ? 1 : DecodeUtf8(text, length, &ch);
    // A malformed sequence counts as one byte, so loops that step by this length always advance
    // while text remains.
    return size ? size : 1;
}

std::string TextFromUnicode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        int ansi = UnicodeToAnsi(ch);
        // For U+041F U+0451 the bytes would be 0xCF 0xB8, which could join, so the second is
        // written as 0xD1 0x91. The lead 0xD1 cannot continue 0xCF, so the result reads back as
        // the same two characters.
        bool joins = ansi >= 0 && !out.empty() &&
                     CouldJoinAsUtf8(static_cast<unsigned char>(out.back()), static_cast<unsigned char>(ansi));
        if (ansi >= 0 && !joins)
            out += static_cast<char>(ansi);
        else
            AppendUtf8(out, ch);
    }
    return out;
}

std::string TextToUtf8(const char* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (char32_t ch : DecodeText(text, length)) AppendUtf8(out, ch);
    return out;
}

}  // namespace platform

namespace {

// Copies as much of `text` (UTF-8 or program text) as fits, outSize - 1 bytes and a zero, never
// cutting a character; returns the length written. With no buffer (outSize 0) it returns the
// length of the whole text.
long CopyWholeCharacters(const std::string& text, char* out, long outSize) {
    if (outSize <= 0) return static_cast<long>(text.size());
    size_t room = static_cast<size_t>(outSize - 1), written = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = at + platform::TextCharLength(text.data() + at, text.size() - at);
        // With outSize 4 and two 2-byte characters, room is 3: the first ends at 2 and fits, the
        // second would end at 4, so 2 bytes and the zero are written.
        if (end > room) break;
        at = written = end;
    }
    std::memcpy(out, text.data(), written);
    out[written] = '\0';
    return static_cast<long>(written);
}

}  // namespace

// The returned length leaves out the closing zero, so a buffer sized from a call with outSize 0
// needs one byte more. A negative length counts as empty text.
long PlatformTextToUtf8(const char* text, long length, char* out, long outSize) {
    return CopyWholeCharacters(platform::TextToUtf8(text, length > 0 ? static_cast<size_t>(length) : 0), out, outSize);
}

long PlatformAnsiToText(const char* ansi, long length, char* out, long outSize) {
    std::u32string chars;
    // Every input byte is taken as Windows-1251, even where a pair would form valid UTF-8;
    // TextFromUnicode then rewrites such pairs, so the result can be longer than the input.
    for (long i = 0; i < length; ++i) chars += platform::AnsiToUnicode(static_cast<unsigned char>(ansi[i]));
    return CopyWholeCharacters(platform::TextFromUnicode(chars), out, outSize);
}
