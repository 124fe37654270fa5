// system.cpp: what a program asks about its surroundings: the Windows directory (the home
// directory), temporary file names, the mode flags, its own file name and the time since start.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/textcopy.h"

namespace platform {
namespace {

// Win16 asks for a GetTempFileName buffer of at least 144 bytes; a name that would not fit in
// one is made in /tmp instead.
constexpr size_t kTempNameBuffer = 144;
constexpr size_t kTempPrefixLength = 3;  // Windows uses the first three characters of the prefix
constexpr UINT kTempNumberRange = 0x10000;  // unique numbers are 16-bit, shown as four hex digits
constexpr mode_t kTempFileMode = 0600;     // readable and writable by the owner only
constexpr char kFallbackTempDirectory[] = "/tmp";

// This platform is a 386 enhanced-mode Windows on a processor with a coprocessor, which is what
// the program checks for (protected mode above all).
constexpr DWORD kWinFlags = WF_PMODE | WF_ENHANCED | WF_CPU486 | WF_80x87;

std::string TempName(const std::string& directory, const std::string& prefix, UINT number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
    return directory + "/" + prefix + digits + ".tmp";
}

// Copies `text` into a buffer of `size` bytes. Returns the length copied, or the size needed
// (terminator included) when it does not fit, as the Windows directory functions do.
UINT CopyOut(const std::string& text, LPSTR buffer, UINT size) {
    if (text.size() + 1 > size) return static_cast<UINT>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<UINT>(text.size());
}

// Creates the file exclusively, so that it can never be an existing file (or a planted link).
// Returns 1 when made, 0 when the name is taken, -1 when the folder refuses.
int CreateExclusively(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kTempFileMode);
    if (fd >= 0) {
        close(fd);
        return 1;
    }
    return errno == EEXIST ? 0 : -1;
}

}  // namespace
}  // namespace platform

// GetTempFileName: with unique 0 a new file is created (exclusively, owner-only) under a number
// of our choosing, which is returned; with another unique number the name is made from it
// without creating anything, as in Windows. The drive is ignored. Returns 0 on failure.
UINT WINAPI GetTempFileName(BYTE /*drive*/, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    std::string start = prefix ? std::string(prefix).substr(0, platform::kTempPrefixLength) : "";
    std::string directory = platform::TempDirectory();
    if (platform::TempName(directory, start, 0).size() + 1 > platform::kTempNameBuffer)
        directory = platform::kFallbackTempDirectory;
    if (unique) {
        std::strcpy(tempFileName, platform::TempName(directory, start, unique).c_str());
        return unique & 0xFFFF;
    }
    UINT first = (static_cast<UINT>(getpid()) ^ GetTickCount()) % platform::kTempNumberRange;
    for (UINT i = 0; i < platform::kTempNumberRange; ++i) {
        UINT number = (first + i) % platform::kTempNumberRange;
        if (number == 0) continue;  // 0 means "choose one" and is never a result
        std::string path = platform::TempName(directory, start, number);
        int made = platform::CreateExclusively(path);
        if (made < 0) break;
        if (made) {
            std::strcpy(tempFileName, path.c_str());
            return number;
        }
    }
    tempFileName[0] = '\0';
    return 0;
}

int WINAPI PlatformCreateNewFile(LPCSTR path) {
    return path && *path ? platform::CreateExclusively(path) : -1;
}

UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size) {
    return platform::CopyOut(platform::HomeDirectory(), buffer, size);
}

DWORD WINAPI GetWinFlags(void) { return platform::kWinFlags; }

// The program's own executable; `instance` is the program's in every call that can happen here.
int WINAPI GetModuleFileName(HINSTANCE /*instance*/, LPSTR buffer, int size) {
    if (size <= 0) return 0;
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length < 0) length = 0;
    std::string_view name(path, static_cast<size_t>(length));
    return static_cast<int>(platform::CopyToBuffer(name, buffer, static_cast<size_t>(size)));
}

// Milliseconds on the monotonic clock: they never go back when the wall clock is set. Like the
// Windows count they wrap after 49.7 days.
DWORD WINAPI GetTickCount(void) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

DWORD WINAPI GetCurrentTime(void) { return GetTickCount(); }
