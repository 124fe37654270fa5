// Windows-1251 letters and case, the lstrcmp/lstrcmpi order, the lstr* copies, resource text
// conversion and MulDiv. Texts are written as Windows-1251 bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/resources.h"

namespace {

// The single-character forms: the character in the low byte of a pointer value.
LPSTR AsPointer(char c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<BYTE>(c))); }
char AsChar(LPSTR p) { return static_cast<char>(reinterpret_cast<uintptr_t>(p)); }
char Upper(char c) { return AsChar(AnsiUpper(AsPointer(c))); }
char Lower(char c) { return AsChar(AnsiLower(AsPointer(c))); }

// Upper- and lower-case pairs of the code page, Latin and Cyrillic.
const struct {
    const char* name;
    char upper, lower;
} kCasePairs[] = {
    {"A a", 'A', 'a'},           {"Z z", 'Z', 'z'},           {"\xD0\x90 \xD0\xB0", '\xC0', '\xE0'},
    {"\xD0\xAF \xD1\x8F", '\xDF', '\xFF'}, {"\xD0\x81 \xD1\x91", '\xA8', '\xB8'}, {"\xD0\x8E \xD1\x9E", '\xA1', '\xA2'},
    {"\xD0\x84 \xD1\x94", '\xAA', '\xBA'}, {"\xD0\x87 \xD1\x97", '\xAF', '\xBF'}, {"\xD0\x86 \xD1\x96", '\xB2', '\xB3'},
    {"\xD2\x90 \xD2\x91", '\xA5', '\xB4'}, {"\xD0\x82 \xD1\x92", '\x80', '\x90'}, {"\xD0\x83 \xD1\x93", '\x81', '\x83'},
    {"\xD0\x89 \xD1\x99", '\x8A', '\x9A'}, {"\xD0\x88 \xD1\x98", '\xA3', '\xBC'}, {"\xD0\x85 \xD1\x95", '\xBD', '\xBE'},
    {"\xD0\x8F \xD1\x9F", '\x8F', '\x9F'},
};

TEST(AnsiCase, LetterPairsMapBothWays) {
    for (const auto& pair : kCasePairs) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(Upper(pair.lower), pair.upper);
        EXPECT_EQ(Lower(pair.upper), pair.lower);
        EXPECT_EQ(Upper(pair.upper), pair.upper);
        EXPECT_TRUE(IsCharUpper(pair.upper) && !IsCharLower(pair.upper));
        EXPECT_TRUE(IsCharLower(pair.lower) && !IsCharUpper(pair.lower));
        EXPECT_TRUE(IsCharAlpha(pair.upper) && IsCharAlpha(pair.lower));
    }
}

TEST(AnsiCase, EveryByteIsConsistent) {
    int letters = 0;
    for (int b = 1; b < 256; ++b) {
        char c = static_cast<char>(b);
        letters += IsCharAlpha(c) ? 1 : 0;
        if (IsCharUpper(c)) {
            EXPECT_EQ(Upper(Lower(c)), c) << b;
        }
        if (IsCharLower(c) && Upper(c) != c) {
            EXPECT_EQ(Lower(Upper(c)), c) << b;
        }
        if (!IsCharAlpha(c)) {
            EXPECT_TRUE(Upper(c) == c && Lower(c) == c && !IsCharUpper(c) && !IsCharLower(c)) << b;
        }
    }
    // 52 Latin, 64 Russian, 30 more Cyrillic (Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ and their pairs), and µ.
    EXPECT_EQ(letters, 52 + 64 + 30 + 1);
}

TEST(AnsiCase, NonLettersAndTheMicroSign) {
    for (char c : {'1', '@', '[', '\xB9' /* № */, '\xA0' /* no-break space */, '\x96' /* dash */, '\xAB' /* « */})
        EXPECT_FALSE(IsCharAlpha(c)) << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_TRUE(IsCharAlphaNumeric('7') && !IsCharAlpha('7'));
    EXPECT_TRUE(IsCharLower('\xB5'));
    EXPECT_EQ(Upper('\xB5'), '\xB5');
}

TEST(AnsiCase, StringFormsAndUtf8Text) {
    char ansi[] = "\xCF\xF0\xE8\xE2\xE5\xF2, World \xB8";  // Привет, World ё
    EXPECT_EQ(AnsiUpper(ansi), ansi);
    EXPECT_STREQ(ansi, "\xCF\xD0\xC8\xC2\xC5\xD2, WORLD \xA8");
    EXPECT_STREQ(AnsiLower(ansi), "\xEF\xF0\xE8\xE2\xE5\xF2, world \xB8");
    // UTF-8 text keeps its multi-byte characters; only ASCII letters change.
    char utf8[] = "\xD0\x9F\xD1\x80\xD0\xB8 World";  // При World
    EXPECT_STREQ(AnsiUpper(utf8), "\xD0\x9F\xD1\x80\xD0\xB8 WORLD");
    EXPECT_STREQ(AnsiLower(utf8), "\xD0\x9F\xD1\x80\xD0\xB8 world");
    char buffer[] = "abc\xE0\xE1";
    EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4u);
    EXPECT_STREQ(buffer, "ABC\xC0\xE1");
    EXPECT_EQ(AnsiLowerBuff(buffer, 2), 2u);
    EXPECT_STREQ(buffer, "abC\xC0\xE1");
}

// Texts read as text output reads them, UTF-8 sequences as characters, compared without case.
TEST(AnsiCase, SameTextIgnoringCase) {
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"Timeout", "timeout", true},
        {"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", true},  // Ключ, ключ in UTF-8
        {"\xCA\xEB\xFE\xF7", "\xEA\xEB\xFE\xF7", true},                                  // in Windows-1251
        {"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x88", false}, // ключ, клюш
        {"key", "keys", false},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformSameTextIgnoringCase(c.first, (int)std::strlen(c.first), c.second,
                                               (int)std::strlen(c.second)) != FALSE,
                  c.same)
            << c.first << " / " << c.second;
}

// Each text sorts strictly before the next one, case-insensitively.
const char* const kAscending[] = {
    "",      "!",        "_",        "0",         "9",         "9a",        "a",   "ab",   "abc",
    "B",     "c",        "z",        "\xB5",      "\xE0",      "\xC1",      "\xE3", "\xB4", "\xE4",
    "\xE5",  "\xB8",     "\xE5\xE1", "\xBA",      "\xE6",      "\xE8",      "\xB3", "\xBF", "\xE9",
    "\xFF",
};
// names: "" ! _ 0 9 9a a ab abc B c z µ а Б г ґ д е ё еб є ж и і ї й я

TEST(Collation, CaseInsensitiveOrderOfLatinAndCyrillic) {
    size_t n = sizeof kAscending / sizeof kAscending[0];
    for (size_t i = 0; i + 1 < n; ++i) {
        EXPECT_EQ(lstrcmpi(kAscending[i], kAscending[i + 1]), -1) << "item " << i;
        EXPECT_EQ(lstrcmpi(kAscending[i + 1], kAscending[i]), 1) << "item " << i;
    }
}

TEST(Collation, EqualitiesAndTieBreaks) {
    EXPECT_EQ(lstrcmpi("ABC", "abc"), 0);
    EXPECT_EQ(lstrcmpi("\xA8\xE6", "\xB8\xC6"), 0);        // Ёж = ёЖ
    EXPECT_EQ(lstrcmpi("\xB8\xE0", "\xE5\xE1"), -1);       // ёа < еб: the letters decide first
    EXPECT_EQ(lstrcmpi("\xB8\xE6", "\xE5\xE6"), 1);        // ёж > еж: then Ё after Е
    EXPECT_EQ(lstrcmp("abc", "ABC"), -1);                  // lower case first when case counts
    EXPECT_EQ(lstrcmp("abc", "abd"), -1);
    EXPECT_EQ(lstrcmp("Abd", "abc"), 1);                   // the letters decide before the case
    EXPECT_EQ(lstrcmp("quillpad.exe ", "quillpad.exe "), 0);
    EXPECT_EQ(lstrcmpi(nullptr, ""), 0);
    // The same Cyrillic text compares equal in UTF-8 and in Windows-1251.
    EXPECT_EQ(lstrcmpi("\xD0\xBF\xD1\x80\xD0\xB8", "\xCF\xD0\xC8"), 0);
    EXPECT_EQ(lstrcmpi("\xD0\xBF\xD1\x80\xD0\xB8", "\xD0\xB0"), 1);  // при > а in UTF-8 too
    // After a common ASCII beginning the rest is read in its own encoding, and the shorter text
    // comes first only when the longer one goes on past it alike.
    EXPECT_EQ(lstrcmpi("key=\xC0", "key=\xE0"), 0);                 // key=А = key=а
    EXPECT_EQ(lstrcmpi("key=\xA8\xE6", "key=\xE5\xE6"), 1);          // key=Ёж > key=еж
    EXPECT_EQ(lstrcmpi("key=\xD0\xBF", "key=\xCF"), 0);             // key=п in UTF-8 = key=П
    EXPECT_EQ(lstrcmpi("key", "key=\xC0"), -1);
    EXPECT_EQ(lstrcmp("Key=\xC0", "key=\xC0"), 1);
}

// Texts of ASCII characters compare as the strings of their characters' weights: every pair of
// single characters, and every pair of texts of up to three characters from a few that sort
// apart, alike in case only, or hold a prefix of the other.
TEST(Collation, AsciiWeightsGiveLstrcmpisOrder) {
    BYTE weights[128];
    PlatformCaselessWeights(weights);
    std::vector<std::string> texts = {""};
    for (int c = 1; c < 128; ++c) texts.push_back(std::string(1, (char)c));
    const char few[] = "aAb0[ =\t";
    std::vector<std::string> shorter = {""};
    for (int length = 1; length <= 3; ++length) {
        std::vector<std::string> longer;
        for (const std::string& text : shorter)
            for (const char* c = few; *c; ++c) longer.push_back(text + *c);
        texts.insert(texts.end(), longer.begin(), longer.end());
        shorter = longer;
    }
    std::vector<std::string> weighed;
    for (const std::string& text : texts) {
        weighed.emplace_back();
        for (unsigned char c : text) weighed.back() += (char)weights[c];
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = 0; b < texts.size(); ++b) {
            int bytes = std::strcmp(weighed[a].c_str(), weighed[b].c_str());
            ASSERT_EQ((bytes > 0) - (bytes < 0), lstrcmpi(texts[a].c_str(), texts[b].c_str()))
                << "\"" << texts[a] << "\" / \"" << texts[b] << "\"";
        }
}

TEST(Strings, CopiesAndLengths) {
    char buffer[8] = "#######";
    EXPECT_EQ(lstrcpyn(buffer, "abcdef", 4), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], '#');
    EXPECT_STREQ(lstrcat(lstrcpy(buffer, "ab"), "cd"), "abcd");
    EXPECT_EQ(lstrlen(buffer), 4);
    EXPECT_EQ(lstrlen(nullptr), 0);
    const char text[] = "xy";
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 2), text + 2);
    EXPECT_EQ(AnsiPrev(text, text), text);
}

TEST(Utf8ToAnsi, ConvertsCutsAndMeasures) {
    char out[16];
    EXPECT_EQ(Utf8ToAnsi("\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xC2\xA9 \xE2\x84\x96", out, sizeof out), 8);  // Ёлка © №
    EXPECT_STREQ(out, "\xA8\xEB\xEA\xE0 \xA9 \xB9");
    EXPECT_EQ(Utf8ToAnsi("\xE6\x97\xA5\xE6\x9C\xAC x \xFF", out, sizeof out), 6);  // outside the page, broken
    EXPECT_STREQ(out, "?? x ?");
    EXPECT_EQ(Utf8ToAnsi("\xD0\x90\xD0\x91\xD0\x92", out, 3), 2);
    EXPECT_STREQ(out, "\xC0\xC1");
    EXPECT_EQ(Utf8ToAnsi("\xD0\x90\xD0\x91\xD0\x92", nullptr, 0), 3);
}

// Text leaving the program as UTF-8 (window titles, printing): each valid UTF-8 multi-byte sequence
// stays as it is and every other byte is read as Windows-1251, so a UTF-8 name inside a
// Windows-1251 text comes out whole.
TEST(TextToUtf8, KeepsUtf8SequencesAndReadsOtherBytesAsWindows1251) {
    struct {
        const char* text;
        const char* utf8;
    } cases[] = {
        {"\xD4\xE0\xE9\xEB /tmp/\xD0\xBF\xD0\xB0", "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB /tmp/\xD0\xBF\xD0\xB0"},  // Файл /tmp/па
        {"\xCE\xB1\xE4\xB8\xAD.txt", "\xCE\xB1\xE4\xB8\xAD.txt"},   // Greek and Chinese stay as they are
        {"\xD0\xFF", "\xD0\xA0\xD1\x8F"},                             // no sequence: Windows-1251 "Ря"
        {"\xE2\x80\xC0", "\xD0\xB2\xD0\x82\xD0\x90"},                   // cut short: "вЂА"
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        long length = static_cast<long>(std::strlen(c.text));
        EXPECT_EQ(platform::TextToUtf8(c.text, std::strlen(c.text)), c.utf8);
        // The public form measures, then fills a buffer.
        char out[64];
        EXPECT_EQ(PlatformTextToUtf8(c.text, length, nullptr, 0), static_cast<long>(std::strlen(c.utf8)));
        EXPECT_EQ(PlatformTextToUtf8(c.text, length, out, sizeof out), static_cast<long>(std::strlen(c.utf8)));
        EXPECT_STREQ(out, c.utf8);
    }
    // A short buffer takes whole characters only: "Фа" needs 4 bytes, 3 hold "Ф".
    char small[4];
    EXPECT_EQ(PlatformTextToUtf8("\xD4\xE0", 2, small, sizeof small), 2);
    EXPECT_STREQ(small, "\xD0\xA4");
}

// Characters become program text: Windows-1251 where the code page has them, UTF-8 where it does
// not, and UTF-8 also for a letter that would make a UTF-8 sequence with the one before it, so the
// text reads back as the same characters.
TEST(TextFromUnicode, ReadsBackAsTheSameCharacters) {
    struct {
        const char* utf8;
        const char* text;
    } cases[] = {
        {"\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0", "\xA8\xEB\xEA\xE0"},             // Ёлка
        {"\xD0\x9F\xD1\x91\xD1\x82\xD1\x80", "\xCF\xD1\x91\xF2\xF0"},         // Пётр: ё apart
        {"\xD0\xAF\xC2\xAB", "\xDF\xC2\xAB"},                                 // Я«
        {"\xC3\xBC \xE4\xB8\xAD \xF0\x9F\x98\x80", "\xC3\xBC \xE4\xB8\xAD \xF0\x9F\x98\x80"},  // ü 中 😀
        {"a\xE2\x80\x94" "b", "a\x97" "b"},                                  // an em dash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::u32string chars = platform::DecodeText(c.utf8, std::strlen(c.utf8));
        std::string text = platform::TextFromUnicode(chars);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(platform::DecodeText(text.data(), text.size()), chars);
    }
}

TEST(MulDiv, RoundsHalfAwayFromZero) {
    const struct {
        int number, numerator, denominator, expected;
    } cases[] = {
        {-10, 96, 72, -13}, {10, 96, 72, 13},  {1, 1, 2, 1},     {-1, 1, 2, -1},       {3, 1, 2, 2},
        {7, 3, -2, -11},    {100, 100, 3, 3333}, {1, 1, 0, -1},  {INT_MAX, 2, 1, -1},  {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
