// profile.cpp: GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString.
//
// Every call reads the file afresh and every change is written through at once, so there is no
// cache to go stale and "flush" has nothing left to do. A change is made under the profile's lock
// and written by an atomic rewrite (profile_file.h); reads need no lock, since a rewrite replaces
// the file whole.
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/profile_text.h"
#include "platform/kernel/textcopy.h"

namespace platform {
namespace {

// The profile's text; anything but a regular file read whole, or no file, reads as empty and sets
// *rewritable to false, so that it is never overwritten from nothing (profile_file.h).
ProfileText Load(const std::string& path, bool* rewritable = nullptr) {
    std::string bytes;
    ProfileRead read = ReadWhole(path, &bytes);
    if (rewritable) *rewritable = MayRewrite(read);
    return ProfileText(bytes);
}

// Copies a list of names into the buffer, each ending in a zero and the list in another. When
// the buffer is too short the last name is cut, the list still ends in two zeros, and the result
// is size - 2, as in Windows.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (size <= 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    size_t limit = static_cast<size_t>(size);
    size_t at = 0;
    for (const std::string& name : names) {
        if (at + name.size() + 1 > limit - 1) {
            // The names before may already fill the buffer to its last byte: then none of this
            // one fits, and the list's two zeros end the name before.
            size_t room = at < limit - 2 ? limit - 2 - at : 0;
            std::memcpy(buffer + at, name.data(), room);
            buffer[limit - 2] = buffer[limit - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + at, name.data(), name.size());
        at += name.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    if (at == 0) buffer[1] = '\0';
    return static_cast<int>(at);
}

std::string WithoutTrailingBlanks(const char* text) {
    std::string value = text ? text : "";
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    return value;
}

// The number at the start of a value: decimal digits up to the first other character, wrapping
// as an unsigned 32-bit number does. A value that does not start with a digit (a negative one
// included) is 0, as Windows documents.
UINT LeadingNumber(const std::string& value) {
    UINT number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        number = number * 10u + static_cast<UINT>(c - '0');
    }
    return number;
}

}  // namespace
}  // namespace platform

UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    if (!section || !key || !file) return static_cast<UINT>(defaultValue);
    std::string value;
    if (!platform::Load(platform::ProfilePath(file)).Find(section, key, &value)) return static_cast<UINT>(defaultValue);
    return platform::LeadingNumber(value);
}

// A null section lists all section names, a null key all keys of the section (see CopyList);
// otherwise the key's value, or the default (without its trailing blanks) when there is none.
int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                                   LPCSTR file) {
    if (!buffer) return 0;
    platform::ProfileText text = file ? platform::Load(platform::ProfilePath(file)) : platform::ProfileText();
    if (!section) return platform::CopyList(text.SectionNames(), buffer, size);
    if (!key) return platform::CopyList(text.KeyNames(section), buffer, size);
    std::string value;
    if (!text.Find(section, key, &value)) value = platform::WithoutTrailingBlanks(defaultValue);
    if (size <= 0) return 0;
    return static_cast<int>(platform::CopyToBuffer(value, buffer, static_cast<size_t>(size)));
}

// A null value deletes the key, a null key the whole section; with all three null there is
// nothing to flush, since every change is already on disk. Deleting from a file that does not
// exist creates nothing.
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!file) return FALSE;
    if (!section) return !key && !value;
    std::string path = platform::LinkTarget(platform::ProfilePath(file));
    // Before the lock, whose file would otherwise be made beside a device (in /dev, say).
    if (!platform::IsFileOrMissing(path)) return FALSE;
    platform::ProfileLock lock(path);
    if (!lock.held()) return FALSE;
    bool rewritable;
    platform::ProfileText text = platform::Load(path, &rewritable);
    if (!rewritable) return FALSE;
    bool changed = !key ? text.DeleteSection(section) : !value ? text.DeleteKey(section, key) : text.Set(section, key, value);
    return !changed || platform::ReplaceWhole(path, text.Bytes());
}
