// decode.cpp: the Windows-1251 code page and the UTF-8 test of decode.h.
#include "platform/gdi/decode.h"

namespace platform::gdi {
namespace {

// Bytes 0x80 to 0xBF of Windows-1251; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

}  // namespace

char32_t Cp1251ToUnicode(uint8_t byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kCp1251High[byte - 0x80];
}

bool IsUtf8Run(const char* text, int count) {
    bool multiByte = false;
    for (int i = 0; i < count;) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t least;  // the smallest value a sequence of this length may carry
        if (b >= 0xC2 && b <= 0xDF) extra = 1, least = 0x80;
        else if (b >= 0xE0 && b <= 0xEF) extra = 2, least = 0x800;
        else if (b >= 0xF0 && b <= 0xF4) extra = 3, least = 0x10000;
        else return false;
        if (i + extra >= count) return false;  // cut short
        char32_t c = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            uint8_t t = static_cast<uint8_t>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        multiByte = true;
        i += extra + 1;
    }
    return multiByte;
}

}  // namespace platform::gdi
