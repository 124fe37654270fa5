// resources.cpp: the resource tables of the program (instance 1) and of the system (instance 0:
// the standard cursors and icons), their lookup by number or name, LoadString, and the UTF-8 to
// Windows-1251 conversion by which resource texts reach the program.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/resources.h"

namespace platform {
namespace {

const ResourceSet* programResources = nullptr;
const ResourceSet* systemResources = nullptr;

constexpr char kUnmappable = '?';  // what a character outside Windows-1251 becomes

// A resource name: a number (MAKEINTRESOURCE(id) or the text "#id") or a text.
struct ResName {
    bool isNumber;
    WORD number;
    const char* text;
};

ResName ReadName(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return {true, LOWORD(reinterpret_cast<uintptr_t>(name)), nullptr};
    if (name[0] == '#') return {true, static_cast<WORD>(std::strtoul(name + 1, nullptr, 10)), nullptr};
    return {false, 0, name};
}

bool SameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (AnsiUpperChar(static_cast<unsigned char>(*a)) != AnsiUpperChar(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

bool Matches(const ResName& wanted, WORD id, const char* name) {
    if (wanted.isNumber) return id == wanted.number;
    return name && SameText(name, wanted.text);
}

template <typename T, typename Pred>
const T* FindIn(const T* table, int count, Pred matches) {
    for (int i = 0; table && i < count; ++i)
        if (matches(table[i])) return &table[i];
    return nullptr;
}

}  // namespace
}  // namespace platform

using platform::Matches;
using platform::ReadName;
using platform::ResName;

const ResourceSet* PlatformResources(HINSTANCE instance) {
    if (instance == PROGRAM_INSTANCE) return platform::programResources;
    if (instance == SYSTEM_INSTANCE) return platform::systemResources;
    return nullptr;
}

void PlatformSetResources(const ResourceSet* resources) { platform::programResources = resources; }
void PlatformSetSystemResources(const ResourceSet* resources) { platform::systemResources = resources; }

const ResString* FindResString(HINSTANCE instance, UINT id) {
    const ResourceSet* set = PlatformResources(instance);
    if (!set) return nullptr;
    return platform::FindIn(set->strings, set->stringCount, [&](const ResString& s) { return s.id == id; });
}

const ResMenu* FindResMenu(HINSTANCE instance, LPCSTR name) {
    const ResourceSet* set = PlatformResources(instance);
    if (!set || !name) return nullptr;
    ResName wanted = ReadName(name);
    return platform::FindIn(set->menus, set->menuCount, [&](const ResMenu& m) { return Matches(wanted, m.id, nullptr); });
}

// A dialog is known by its number, and by its name when it has one.
const ResDialog* FindResDialog(HINSTANCE instance, LPCSTR name) {
    const ResourceSet* set = PlatformResources(instance);
    if (!set || !name) return nullptr;
    ResName wanted = ReadName(name);
    return platform::FindIn(set->dialogs, set->dialogCount,
                            [&](const ResDialog& d) { return Matches(wanted, d.id, d.name); });
}

// Accelerator tables are known by name only ("TWINLOOKN"); a number never names one.
const ResAccelTable* FindResAccelTable(HINSTANCE instance, LPCSTR name) {
    const ResourceSet* set = PlatformResources(instance);
    if (!set || !name) return nullptr;
    ResName wanted = ReadName(name);
    if (wanted.isNumber) return nullptr;
    return platform::FindIn(set->accelerators, set->acceleratorCount,
                            [&](const ResAccelTable& a) { return Matches(wanted, 0, a.name); });
}

const ResPicture* FindResPicture(HINSTANCE instance, LPCSTR name, int kind) {
    const ResourceSet* set = PlatformResources(instance);
    if (!set || !name) return nullptr;
    ResName wanted = ReadName(name);
    return platform::FindIn(set->pictures, set->pictureCount,
                            [&](const ResPicture& p) { return p.kind == kind && Matches(wanted, p.id, nullptr); });
}

BOOL IsUtf8Text(const char* text) {
    return text && platform::IsMultiByteUtf8(text, std::strlen(text));
}

// Converts as much as fits (outSize - 1 bytes and a zero) and returns the length written. With
// no buffer (outSize 0) it returns the length the whole text needs. Bytes that are not UTF-8
// become '?' as characters outside the code page do.
int Utf8ToAnsi(const char* utf8, char* out, int outSize) {
    size_t length = utf8 ? std::strlen(utf8) : 0;
    size_t written = 0;
    size_t room = outSize > 0 ? static_cast<size_t>(outSize - 1) : 0;
    for (size_t at = 0; at < length;) {
        char32_t ch;
        size_t size = platform::DecodeUtf8(utf8 + at, length - at, &ch);
        int ansi = size ? platform::UnicodeToAnsi(ch) : -1;
        at += size ? size : 1;
        if (outSize > 0 && written >= room) break;
        if (outSize > 0) out[written] = ansi < 0 ? platform::kUnmappable : static_cast<char>(ansi);
        ++written;
    }
    if (outSize > 0) out[written] = '\0';
    return static_cast<int>(written);
}

// Returns the length copied (the text cut to size - 1 characters when the buffer is short), or 0
// when the table has no such string.
int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    const ResString* string = FindResString(instance, id);
    if (!string || !buffer || size <= 0) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return Utf8ToAnsi(string->text, buffer, size);
}
