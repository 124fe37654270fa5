// Profile files: arbitrary file text, then a script of calls to the profile functions drawn from
// the input. Each call must stay inside its buffer and end its text with a zero; a key written
// with plain names and value reads back as written, and shows in the lists of keys and sections;
// a key or section deleted reads as missing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/scratch.h"
#include "platform/platform.h"

namespace {

constexpr size_t kCanary = 16;
constexpr char kCanaryByte = '\x5A';

// A name or value that the file form keeps as it is: letters and digits, no blank at either end,
// nothing the reader would take for a bracket, an equals sign, a quote or a comment.
std::string PlainText(FuzzedDataProvider& input, size_t least)
{
    static const char letters[] = "abcXYZ019_";
    size_t length = input.ConsumeIntegralInRange<size_t>(least, 8);
    std::string text;
    for (size_t i = 0; i < length; i++)
        text += letters[input.ConsumeIntegralInRange<size_t>(0, sizeof letters - 2)];
    return text;
}

// Any text without a zero byte, or null.
std::string AnyText(FuzzedDataProvider& input, bool* isNull)
{
    *isNull = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    std::string text = input.ConsumeRandomLengthString(64);
    text.resize(strlen(text.c_str()));
    return text;
}

// Calls GetPrivateProfileString into a buffer of `size` with a guard after it; checks the guard,
// the result's range and the closing zero. Gives the buffer's text (lists with their zeros).
std::string Read(const char* section, const char* key, const char* fallback, int size, const std::string& path,
                 int* result)
{
    std::vector<char> buffer(static_cast<size_t>(size) + kCanary, kCanaryByte);
    *result = GetPrivateProfileString(section, key, fallback, buffer.data(), size, path.c_str());
    for (size_t i = static_cast<size_t>(size); i < buffer.size(); i++)
        CHECK(buffer[i] == kCanaryByte);
    if (size <= 0) {
        CHECK(*result == 0);
        return "";
    }
    CHECK(*result >= 0 && *result < size);
    CHECK(buffer[static_cast<size_t>(*result)] == '\0');
    if (!section || !key) {  // a list: each name ends in a zero, and the list in another
        size_t end = static_cast<size_t>(*result);
        bool cutShort = size >= 2 && end == static_cast<size_t>(size) - 2 && buffer[end + 1] == '\0';
        if (end > 0) CHECK(buffer[end - 1] == '\0' || cutShort);
        else if (size >= 2) CHECK(buffer[1] == '\0');
    }
    return std::string(buffer.data(), static_cast<size_t>(*result));
}

// Whether a list of names (each ended by a zero) holds `name`, without regard to case.
bool ListHolds(const std::string& list, const std::string& name)
{
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\0', at);
        if (end == std::string::npos) end = list.size();
        if (strcasecmp(list.substr(at, end - at).c_str(), name.c_str()) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string text = input.ConsumeRandomLengthString(4096);
    std::string path = WriteScratch("fuzz.ini", text);
    // A name with a zero byte in the file comes out of a list as several names, one of which may
    // be any plain name: the lists are then not asked whether a name is missing.
    bool namesMayHoldZeros = text.find('\0') != std::string::npos;
    const int kLarge = 8192;
    for (int step = 0; step < 16 && input.remaining_bytes() > 0; step++) {
        int result = 0;
        switch (input.ConsumeIntegralInRange<int>(0, 5)) {
        case 0: {  // any read, into a buffer of any size
            bool noSection, noKey, noDefault;
            std::string section = AnyText(input, &noSection), key = AnyText(input, &noKey);
            std::string fallback = AnyText(input, &noDefault);
            int bufferSize = input.ConsumeIntegralInRange<int>(-1, 40);
            Read(noSection ? nullptr : section.c_str(), noKey ? nullptr : key.c_str(),
                 noDefault ? nullptr : fallback.c_str(), bufferSize, path, &result);
            break;
        }
        case 1: {  // a plain key written reads back, and is listed
            std::string section = PlainText(input, 1), key = PlainText(input, 1), value = PlainText(input, 0);
            if (!WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), path.c_str())) abort();
            CHECK(Read(section.c_str(), key.c_str(), "<none>", kLarge, path, &result) == value);
            CHECK(ListHolds(Read(section.c_str(), nullptr, "", kLarge, path, &result), key));
            CHECK(ListHolds(Read(nullptr, nullptr, "", kLarge, path, &result), section));
            break;
        }
        case 2: {  // a key deleted is missing
            std::string section = PlainText(input, 1), key = PlainText(input, 1);
            CHECK(WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, path.c_str()));
            CHECK(Read(section.c_str(), key.c_str(), "<none>", kLarge, path, &result) == "<none>");
            break;
        }
        case 3: {  // a section deleted is missing with all its keys
            std::string section = PlainText(input, 1);
            CHECK(WritePrivateProfileString(section.c_str(), nullptr, nullptr, path.c_str()));
            if (!namesMayHoldZeros) CHECK(!ListHolds(Read(nullptr, nullptr, "", kLarge, path, &result), section));
            CHECK(Read(section.c_str(), nullptr, "", kLarge, path, &result).empty());
            break;
        }
        case 4: {  // anything written: no fault, whatever it does to the file
            bool noSection, noKey, noValue;
            std::string section = AnyText(input, &noSection), key = AnyText(input, &noKey);
            std::string value = AnyText(input, &noValue);
            WritePrivateProfileString(noSection ? nullptr : section.c_str(), noKey ? nullptr : key.c_str(),
                                      noValue ? nullptr : value.c_str(), path.c_str());
            break;
        }
        case 5: {  // numbers
            bool noSection, noKey;
            std::string section = AnyText(input, &noSection), key = AnyText(input, &noKey);
            GetPrivateProfileInt(noSection ? nullptr : section.c_str(), noKey ? nullptr : key.c_str(),
                                 input.ConsumeIntegral<int>(), path.c_str());
            break;
        }
        }
    }
    return 0;
}
