// profile.cpp: GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString.
//
// Every call reads the file afresh and every change is written through at once, so there is no
// cache to go stale and "flush" has nothing left to do. A change is written to a temporary file
// in the same folder, synced, and renamed over the profile: a crash leaves the old file or the new
// one, never half of either. The file keeps its permissions.
//
// A file name without a directory part lives in the Windows directory (the home directory), as
// Windows keeps bare profile names in its own directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/profile_text.h"

namespace platform {
namespace {

constexpr mode_t kNewProfileMode = 0666;  // less the umask, as any newly created file

std::string ProfilePath(const char* file) {
    std::string name = file;
    return IsBareName(name) ? HomeDirectory() + "/" + name : name;
}

// The file the profile really is: a symbolic link is followed, so that a rewrite replaces the
// file it points to and not the link.
std::string WritePath(const std::string& path) {
    char target[PATH_MAX];
    return realpath(path.c_str(), target) ? std::string(target) : path;
}

// Reads the whole file; a file that does not exist reads as empty. False when it cannot be read.
bool ReadWhole(const std::string& path, std::string* bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    char chunk[8192];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        bytes->append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return n == 0;
}

// The profile's text; a file that cannot be read (a folder, no permission) reads as empty and
// sets *readable to false, so that it is never overwritten from nothing.
ProfileText Load(const std::string& path, bool* readable = nullptr) {
    std::string bytes;
    bool ok = ReadWhole(path, &bytes);
    if (readable) *readable = ok;
    return ProfileText(ok ? bytes : "");
}

bool WriteFully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return kNewProfileMode & ~mask;
}

// Makes the rename itself durable.
void SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool Save(const std::string& profilePath, const ProfileText& text) {
    std::string path = WritePath(profilePath);
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = directory + "/." + base + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old;
    bool existed = stat(path.c_str(), &old) == 0;
    bool ok = fchmod(fd, existed ? old.st_mode & 07777 : NewFileMode()) == 0 && WriteFully(fd, text.Bytes()) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncDirectory(directory);
    return true;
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

// Copies at most size - 1 characters and a zero; returns the count copied.
int CopyValue(const std::string& value, LPSTR buffer, int size) {
    if (size <= 0) return 0;
    size_t length = value.size() < static_cast<size_t>(size - 1) ? value.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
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
    return platform::CopyValue(value, buffer, size);
}

// A null value deletes the key, a null key the whole section; with all three null there is
// nothing to flush, since every change is already on disk. Deleting from a file that does not
// exist creates nothing.
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!file) return FALSE;
    if (!section) return !key && !value;
    std::string path = platform::ProfilePath(file);
    bool readable;
    platform::ProfileText text = platform::Load(path, &readable);
    if (!readable) return FALSE;
    bool changed = !key ? text.DeleteSection(section) : !value ? text.DeleteKey(section, key) : text.Set(section, key, value);
    return !changed || platform::Save(path, text);
}
