// text.cpp: reading numbers out of texts and single-character tests and conversions.
#include "support/krnl/krnl.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads an optionally signed decimal number, clamped to [low, high]. Without digits the word that
// stands there is skipped and the value is 0.
const char* ReadNumber(int32_t* value, const char* text, int32_t low, int32_t high)
{
    const char* p = KrnSkipBlanks(text);
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // A sign with no digit after it also lands here: "-x 5" gives 0 and leaves the pointer at "
    // 5". At the end of the text the pointer stays on the terminator.
    if (!KrnIsDigit(*p)) {
        *value = 0;
        while (*p && !IsBlank(*p))
            p++;
        return p;
    }
    // Digits stop being added once the number passes high, so 64 bits cannot overflow, yet the
    // loop still steps over the rest: with high 32767, "1234567" stops growing at 123456 and is
    // clamped to 32767.
    int64_t number = 0;
    for (; KrnIsDigit(*p); p++)
        if (number <= high)
            number = number * 10 + (*p - '0');
    if (negative)
        number = -number;
    *value = (int32_t)(number < low ? low : (number > high ? high : number));
    return p;
}

}  // namespace

const char* KrnSkipBlanks(const char* text)
{
    while (IsBlank(*text))
        text++;
    return text;
}

const char* KrnNextToken(int16_t* value, const char* text)
{
    int32_t number;
    // The clamp to the int16_t range keeps the narrowing below lossless.
    const char* after = ReadNumber(&number, text, INT16_MIN, INT16_MAX);
    *value = (int16_t)number;
    return after;
}

const char* KrnNextLong(int32_t* value, const char* text)
{
    return ReadNumber(value, text, INT32_MIN, INT32_MAX);
}

int16_t KrnIsDigit(int ch)
{
    return ch >= '0' && ch <= '9';
}

int16_t KrnCharTest(int ch)
{
    BYTE c = (BYTE)ch;
    return c >= 1 && c < 32 && c != '\t';
}

int16_t KrnCharUpper(int ch)
{
    // AnsiUpper takes a value with a zero high word as a single character, not a string; the BYTE
    // cast keeps a negative char from sign-extending into a pointer.
    return (BYTE)(uintptr_t)AnsiUpper((LPSTR)(uintptr_t)(BYTE)ch);
}

int16_t KrnCharLower(int ch)
{
    return (BYTE)(uintptr_t)AnsiLower((LPSTR)(uintptr_t)(BYTE)ch);
}

int16_t KrnStrNCmpI(const char* a, const char* b, int16_t length)
{
    for (int i = 0; i < length; i++) {
        int16_t upperA = KrnCharUpper(a[i]);
        int16_t upperB = KrnCharUpper(b[i]);
        if (upperA != upperB)
            return (int16_t)(upperA - upperB);
        // The characters matched, so both texts end here and neither is read past its terminator.
        if (a[i] == 0)
            break;
    }
    return 0;
}
