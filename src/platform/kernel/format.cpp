// format.cpp: wsprintf, the formatter of Windows, with its subset of the C conversions:
//   %d %i (int), %u (unsigned), %x %X (hexadecimal), %c (character), %s (string), %% (a percent
//   sign); "l" before d, i, u, x, X reads a 32-bit LONG, "h" a 16-bit short;
//   flags "-" (left-align), "0" (pad numbers with zeros), "#" (0x or 0X before hexadecimal);
//   a width; a precision (".n": at most n characters of a string, at least n digits of a number).
// Any other character after "%" is copied as it stands, as Windows does. There is no "+", " ",
// "*", floating point or "%n".
#include <cstdarg>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace platform {
namespace {

// wsprintf writes at most 1024 bytes into its buffer, the terminating zero included; longer
// output is cut there. The limit is Windows' own and callers size their buffers by it.
constexpr size_t kFormatLimit = 1024;
constexpr size_t kMaxDigits = 32;         // 32 binary digits are more than any 32-bit number needs
constexpr char kNullString[] = "(null)";  // what Windows prints for a null %s argument

class Output {
public:
    explicit Output(char* buffer) : buffer_(buffer) {}
    void Put(char c) {
        if (length_ < kFormatLimit - 1) buffer_[length_++] = c;
    }
    void Put(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) Put(text[i]);
    }
    void Pad(char c, int count) {
        for (int i = 0; i < count; ++i) Put(c);
    }
    int Finish() {
        buffer_[length_] = '\0';
        return static_cast<int>(length_);
    }

private:
    char* buffer_;
    size_t length_ = 0;
};

struct Conversion {
    bool left = false, zero = false, prefix = false;
    int width = 0;
    int precision = -1;  // -1: none given
    char size = 0;       // 'l', 'h' or 0
    char type = 0;
};

int ReadNumber(const char*& at) {
    int value = 0;
    while (*at >= '0' && *at <= '9') value = value * 10 + (*at++ - '0');
    return value;
}

// Reads what follows a "%": flags, width, precision, size and type; `at` ends after the type.
Conversion ReadSpec(const char*& at) {
    Conversion conv;
    for (;; ++at) {
        if (*at == '-') conv.left = true;
        else if (*at == '0') conv.zero = true;
        else if (*at == '#') conv.prefix = true;
        else break;
    }
    conv.width = ReadNumber(at);
    if (*at == '.') {
        ++at;
        conv.precision = ReadNumber(at);
    }
    if (*at == 'l' || *at == 'h') conv.size = *at++;
    conv.type = *at;
    if (*at) ++at;
    return conv;
}

// Places `body` (with a sign or prefix `lead` before it) in the field of the conv's width.
void PutField(Output& out, const Conversion& conv, const char* lead, const char* body, size_t bodyLength,
              bool zeroPad) {
    size_t leadLength = std::strlen(lead);
    int padding = conv.width - static_cast<int>(leadLength + bodyLength);
    if (padding > 0 && !conv.left && !zeroPad) out.Pad(' ', padding);
    out.Put(lead, leadLength);
    if (padding > 0 && !conv.left && zeroPad) out.Pad('0', padding);
    out.Put(body, bodyLength);
    if (padding > 0 && conv.left) out.Pad(' ', padding);
}

void PutNumber(Output& out, const Conversion& conv, uint32_t magnitude, bool negative) {
    const char* digitSet = conv.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    uint32_t base = conv.type == 'x' || conv.type == 'X' ? 16 : 10;
    bool zeroValue = magnitude == 0;
    char digits[kMaxDigits];
    size_t length = 0;
    while (magnitude) {
        digits[length++] = digitSet[magnitude % base];
        magnitude /= base;
    }
    // At least one digit; a precision asks for more, up to what the field buffer holds.
    size_t minimum = conv.precision < 0 ? 1 : static_cast<size_t>(conv.precision);
    if (minimum > kMaxDigits) minimum = kMaxDigits;
    while (length < minimum) digits[length++] = '0';
    char body[kMaxDigits];
    for (size_t i = 0; i < length; ++i) body[i] = digits[length - 1 - i];
    const char* lead = negative ? "-" : "";
    if (base == 16 && conv.prefix && !zeroValue) lead = conv.type == 'X' ? "0X" : "0x";
    PutField(out, conv, lead, body, length, conv.zero && conv.precision < 0);
}

void PutSigned(Output& out, const Conversion& conv, va_list& args) {
    int32_t value = conv.size == 'h' ? static_cast<int16_t>(va_arg(args, int)) : static_cast<int32_t>(va_arg(args, int));
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    PutNumber(out, conv, magnitude, value < 0);
}

void PutUnsigned(Output& out, const Conversion& conv, va_list& args) {
    uint32_t value = va_arg(args, unsigned int);
    if (conv.size == 'h') value &= 0xFFFF;
    PutNumber(out, conv, value, false);
}

void PutString(Output& out, const Conversion& conv, const char* text) {
    if (!text) text = kNullString;
    size_t length = conv.precision < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(conv.precision));
    PutField(out, conv, "", text, length, false);
}

void PutConversion(Output& out, const Conversion& conv, va_list& args) {
    switch (conv.type) {
        case 'd': case 'i': PutSigned(out, conv, args); break;
        case 'u': case 'x': case 'X': PutUnsigned(out, conv, args); break;
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            PutField(out, conv, "", &c, 1, false);
            break;
        }
        case 's': PutString(out, conv, va_arg(args, const char*)); break;
        case '\0': break;
        default: out.Put(conv.type); break;  // "%%" and unknown types: the character itself
    }
}

}  // namespace
}  // namespace platform

int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
    platform::Output out(buffer);
    va_list rest;
    va_copy(rest, args);
    for (const char* at = format; *at;) {
        if (*at != '%') {
            out.Put(*at++);
            continue;
        }
        ++at;
        platform::Conversion conv = platform::ReadSpec(at);
        platform::PutConversion(out, conv, rest);
    }
    va_end(rest);
    return out.Finish();
}

int FAR wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int length = wvsprintf(buffer, format, args);
    va_end(args);
    return length;
}
