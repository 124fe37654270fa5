// lstr.cpp: the lstr* string functions, and the collation by which lstrcmp and lstrcmpi order text.
//
// The order is a word order of the kind Windows uses, not the order of byte values:
//   - symbols and control characters first (among themselves by character value), then digits,
//     then Latin letters A to Z, then the Cyrillic alphabet (with the Ukrainian, Belarusian,
//     Serbian and Macedonian letters in their places: Ґ after Г, Ђ Ѓ after Д, Є after Е, ...),
//     then characters the code page lacks (from UTF-8 text), by character value;
//   - letters compare by their upper-case form; Ё sorts with Е and differs from it only when the
//     texts are otherwise equal (a secondary difference, Е before Ё);
//   - lstrcmp also tells case apart when all else is equal, lower case first (a tertiary difference);
//   - a text that is a prefix of another sorts first.
// A text is read as UTF-8 when it is UTF-8 with multi-byte sequences and as Windows-1251 otherwise,
// so Cyrillic file lines compare alike in either encoding.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/textcopy.h"

namespace platform {
namespace {

// The Cyrillic alphabet in upper case, in collation order. Ё is not listed: it is Е with a
// secondary weight.
constexpr std::array<char16_t, 46> kCyrillicOrder = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0490, 0x0414, 0x0402, 0x0403,  // А Б В Г Ґ Д Ђ Ѓ
    0x0415, 0x0404, 0x0416, 0x0417, 0x0405, 0x0418, 0x0406, 0x0407,  // Е Є Ж З Ѕ И І Ї
    0x0419, 0x0408, 0x041A, 0x041B, 0x0409, 0x041C, 0x041D, 0x040A,  // Й Ј К Л Љ М Н Њ
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x040B, 0x040C, 0x0423,  // О П Р С Т Ћ Ќ У
    0x040E, 0x0424, 0x0425, 0x0426, 0x0427, 0x040F, 0x0428, 0x0429,  // Ў Ф Х Ц Ч Џ Ш Щ
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,                  // Ъ Ы Ь Э Ю Я
};
constexpr char32_t kCapitalIo = 0x0401;  // Ё
constexpr char32_t kCapitalIe = 0x0415;  // Е
constexpr char32_t kMicroSign = 0x00B5;  // µ sorts after the Latin letters, where Greek would

enum WeightClass : uint32_t { kSymbol = 1, kDigit, kLatin, kCyrillic, kOutsideCodePage };

struct Weight {
    uint32_t primary;
    uint8_t secondary;  // accent: Ё against Е
    uint8_t tertiary;   // case: 0 lower, 1 upper
};

uint32_t Primary(WeightClass weightClass, uint32_t order) { return (uint32_t{weightClass} << 24) | order; }

int CyrillicIndex(char32_t upper) {
    for (size_t i = 0; i < kCyrillicOrder.size(); ++i)
        if (kCyrillicOrder[i] == upper) return static_cast<int>(i);
    return -1;
}

Weight ComputeWeight(char32_t ch) {
    char32_t upper = UnicodeUpper(ch);
    uint8_t caseWeight = upper == ch ? 1 : 0;  // only letters use it
    if (ch >= '0' && ch <= '9') return {Primary(kDigit, ch - '0'), 0, 0};
    if (upper >= 'A' && upper <= 'Z') return {Primary(kLatin, upper - 'A'), 0, caseWeight};
    if (ch == kMicroSign) return {Primary(kLatin, 'Z' - 'A' + 1), 0, 0};
    if (upper == kCapitalIo) return {Primary(kCyrillic, static_cast<uint32_t>(CyrillicIndex(kCapitalIe))), 1, caseWeight};
    int index = CyrillicIndex(upper);
    if (index >= 0) return {Primary(kCyrillic, static_cast<uint32_t>(index)), 0, caseWeight};
    if (UnicodeToAnsi(ch) >= 0) return {Primary(kSymbol, ch), 0, 0};
    return {Primary(kOutsideCodePage, ch), 0, 0};
}

// Weights of the characters below U+0500 (ASCII, Latin-1 and Cyrillic, which hold every character
// of the code page but the punctuation of U+20xx) come from a table made once.
constexpr char32_t kTabulated = 0x0500;

Weight WeightOf(char32_t ch) {
    static const std::array<Weight, kTabulated> table = [] {
        std::array<Weight, kTabulated> weights{};
        for (char32_t c = 0; c < kTabulated; ++c) weights[c] = ComputeWeight(c);
        return weights;
    }();
    return ch < kTabulated ? table[ch] : ComputeWeight(ch);
}

// Reads a text as a sequence of characters, in the encoding its bytes show (see above).
class CharReader {
public:
    explicit CharReader(const char* text)
        : text_(text ? text : ""), length_(std::strlen(text_)), utf8_(IsMultiByteUtf8(text_, length_)) {}

    bool Next(char32_t* ch) {
        if (at_ >= length_) return false;
        if (!utf8_) {
            *ch = AnsiToUnicode(static_cast<unsigned char>(text_[at_++]));
            return true;
        }
        at_ += DecodeUtf8(text_ + at_, length_ - at_, ch);
        return true;
    }

private:
    const char* text_;
    size_t length_;
    size_t at_ = 0;
    bool utf8_;
};

int Sign(int value) { return (value > 0) - (value < 0); }

// One pass over both texts: the first primary difference decides; otherwise the shorter text comes
// first; otherwise the first secondary difference, then (when case counts) the first tertiary one.
int CollateText(const char* a, const char* b, bool caseMatters) {
    CharReader left(a), right(b);
    int secondary = 0, tertiary = 0;
    for (;;) {
        char32_t x, y;
        bool hasX = left.Next(&x), hasY = right.Next(&y);
        if (!hasX || !hasY) {
            if (hasX != hasY) return hasX ? 1 : -1;
            break;
        }
        Weight wx = WeightOf(x), wy = WeightOf(y);
        if (wx.primary != wy.primary) return wx.primary < wy.primary ? -1 : 1;
        if (!secondary) secondary = Sign(wx.secondary - wy.secondary);
        if (!tertiary) tertiary = Sign(wx.tertiary - wy.tertiary);
    }
    if (secondary) return secondary;
    return caseMatters ? tertiary : 0;
}

// The same order, taken byte by byte while both texts are ASCII, which reads alike in either
// encoding: most lines of most files are, and a sort of thousands of them then need not read each
// text whole for its encoding at every comparison. A byte above 127 before the order is decided
// hands the texts to CollateText; ASCII characters have no secondary weights.
int Collate(const char* a, const char* b, bool caseMatters) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    int tertiary = 0;
    for (size_t k = 0;; ++k) {
        unsigned cx = x[k], cy = y[k];
        if (cx >= 0x80 || cy >= 0x80) return CollateText(a, b, caseMatters);
        if (cx == 0 || cy == 0) {
            if (cx != cy) return cx ? 1 : -1;
            return caseMatters ? tertiary : 0;
        }
        if (cx == cy) continue;
        Weight wx = WeightOf(cx), wy = WeightOf(cy);
        if (wx.primary != wy.primary) return wx.primary < wy.primary ? -1 : 1;
        if (!tertiary) tertiary = Sign(wx.tertiary - wy.tertiary);
    }
}

}  // namespace
}  // namespace platform

int WINAPI lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR WINAPI lstrcpy(LPSTR to, LPCSTR from) { return std::strcpy(to, from ? from : ""); }

namespace platform {

size_t CopyToBuffer(std::string_view text, char* buffer, size_t size) {
    if (size == 0) return 0;
    size_t count = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(buffer, count);
    buffer[count] = '\0';
    return count;
}

}  // namespace platform

// Copies at most size - 1 characters and always ends the copy with a zero (when size > 0).
LPSTR WINAPI lstrcpyn(LPSTR to, LPCSTR from, int size) {
    if (size <= 0) return to;
    size_t length = from ? strnlen(from, static_cast<size_t>(size - 1)) : 0;
    if (length) std::memcpy(to, from, length);
    to[length] = '\0';
    return to;
}

LPSTR WINAPI lstrcat(LPSTR to, LPCSTR from) { return std::strcat(to, from ? from : ""); }

// Both return -1, 0 or 1. A null pointer reads as an empty text.
int WINAPI lstrcmp(LPCSTR a, LPCSTR b) { return platform::Collate(a, b, true); }
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b) { return platform::Collate(a, b, false); }

// An ASCII character has a primary weight alone (no accent, and case does not count here), and
// Collate takes ASCII texts character by character: the rank of each primary weight among those of
// the ASCII characters is the character's weight.
void WINAPI PlatformCaselessWeights(BYTE weights[128]) {
    std::array<uint32_t, 127> primaries{};
    for (unsigned c = 1; c < 128; ++c) primaries[c - 1] = platform::WeightOf(c).primary;
    std::array<uint32_t, 127> distinct = primaries;
    std::sort(distinct.begin(), distinct.end());
    auto end = std::unique(distinct.begin(), distinct.end());
    weights[0] = 0;
    for (unsigned c = 1; c < 128; ++c)
        weights[c] = static_cast<BYTE>(std::lower_bound(distinct.begin(), end, primaries[c - 1]) - distinct.begin() + 1);
}
