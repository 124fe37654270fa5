// Encodings: each file is decided once to be UTF-8 or Windows-1251, and its lines are compared as
// the text they spell, so that a file and its twin in the other encoding compare equal.
//
// A file is UTF-8 when all of it is valid UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF) and it holds at least one multi-byte character; every other file is Windows-1251,
// which gives every byte a meaning. Deciding per file and not per line matters: a Windows-1251
// line such as "Рџ" happens to be valid UTF-8 on its own, and a per-line guess would read it as
// another letter. When both files share an encoding their bytes are compared as they are; when
// they differ, the Windows-1251 file's lines with bytes above 127 are rewritten in UTF-8 for the
// comparison. Case folding works on characters: Latin A-Z and the Cyrillic capitals U+0400-U+042F
// and U+0490, which are all the capitals Windows-1251 has.
#include <cstring>

#include "support/scan/scanint.h"

namespace {

// Windows-1251 bytes 0x80-0xBF as Unicode; 0x98 has no character and keeps its own value, so that
// it stays distinct from every real character.
const uint16_t Upper1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457,
};

// The length of the valid UTF-8 character at p (a byte above 127), or 0.
int32_t ValidUtf8Length(const unsigned char* p, const unsigned char* end)
{
    unsigned c = p[0];
    int32_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || end - p < len)
        return 0;
    unsigned second = p[1];
    unsigned low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high)
        return 0;
    for (int32_t k = 2; k < len; k++)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    return len;
}

// How many bytes from p (an ASCII byte) are surely ASCII: 64 or 32 at once where they all are, else
// one. Most text is ASCII, and this is the whole of the check's work on such a file.
int32_t AsciiRun(const unsigned char* p, const unsigned char* end)
{
#if defined(__SSE2__)
    if (end - p >= 64) {
        ScanBytes16 v[4];
        std::memcpy(v, p, 64);
        if (__builtin_ia32_pmovmskb128((v[0] | v[1]) | (v[2] | v[3])) == 0)
            return 64;
    }
#endif
    uint64_t words[4];
    if (end - p >= 32 && (std::memcpy(words, p, 32),
                          ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0))
        return 32;
    return 1;
}

}  // namespace

bool ScanIsUtf8Text(const char* text, int32_t size)
{
    const unsigned char* p = (const unsigned char*)text;
    const unsigned char* end = p + size;
    bool multiByte = false;
    while (p < end) {
        if (*p < 0x80) {
            p += AsciiRun(p, end);
            continue;
        }
        int32_t len = ValidUtf8Length(p, end);
        if (len == 0)
            return false;
        multiByte = true;
        p += len;
    }
    return multiByte;
}

int32_t ScanDecodeChar(const char* text, int32_t length, bool utf8, uint32_t* ch)
{
    const unsigned char* p = (const unsigned char*)text;
    unsigned c = p[0];
    if (c < 0x80) {
        *ch = c;
        return 1;
    }
    if (!utf8) {
        *ch = c >= 0xC0 ? 0x0410 + (c - 0xC0) : Upper1251[c - 0x80];
        return 1;
    }
    // The file was checked whole, so a character never runs past the line.
    int32_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (len > length)
        len = length;
    uint32_t value = c & (0x7F >> len);
    for (int32_t k = 1; k < len; k++)
        value = value << 6 | (p[k] & 0x3F);
    *ch = value;
    return len;
}

uint32_t ScanFoldChar(uint32_t ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return ch + 0x20;
    if (ch >= 0x0400 && ch <= 0x040F)
        return ch + 0x50;
    if (ch >= 0x0410 && ch <= 0x042F)
        return ch + 0x20;
    return ch == 0x0490 ? 0x0491 : ch;
}

int32_t ScanPutUtf8(uint32_t ch, char* out)
{
    unsigned char* p = (unsigned char*)out;
    if (ch < 0x80) {
        p[0] = (unsigned char)ch;
        return 1;
    }
    if (ch < 0x800) {
        p[0] = (unsigned char)(0xC0 | ch >> 6);
        p[1] = (unsigned char)(0x80 | (ch & 0x3F));
        return 2;
    }
    if (ch < 0x10000) {
        p[0] = (unsigned char)(0xE0 | ch >> 12);
        p[1] = (unsigned char)(0x80 | (ch >> 6 & 0x3F));
        p[2] = (unsigned char)(0x80 | (ch & 0x3F));
        return 3;
    }
    p[0] = (unsigned char)(0xF0 | ch >> 18);
    p[1] = (unsigned char)(0x80 | (ch >> 12 & 0x3F));
    p[2] = (unsigned char)(0x80 | (ch >> 6 & 0x3F));
    p[3] = (unsigned char)(0x80 | (ch & 0x3F));
    return 4;
}

// Decides whether the files' keys are written in UTF-8.
void ScanDecideEncodings(ScanContext* ctx)
{
    bool mixed = ctx->side[0].utf8 != ctx->side[1].utf8;
    for (ScanSide& side : ctx->side)
        side.utf8Keys = side.utf8 || mixed;
}
