// paths.cpp: home, full paths, the temporary directory and the program search of paths.h.
#include "platform/kernel/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// The search path when PATH is not set at all, as the C library's execvp assumes.
constexpr char kDefaultSearchPath[] = "/usr/local/bin:/usr/bin:/bin";
constexpr char kDefaultTempDirectory[] = "/tmp";
constexpr char kExeSuffix[] = ".exe";
// The Windows editor that a Linux desktop replaces by its default application for a file.
constexpr char kDesktopEditor[] = "notepad.exe";
constexpr char kDesktopOpener[] = "xdg-open";

bool IsExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(256);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Program names are compared as Windows compares them, without regard to the case of Latin letters.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<std::string> SearchDirectories() {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : kDefaultSearchPath;
    std::vector<std::string> directories;
    size_t start = 0;
    for (;;) {
        size_t end = list.find(':', start);
        std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty()) directories.push_back(entry);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return directories;
}

}  // namespace

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const struct passwd* account = getpwuid(getuid());
    return account && account->pw_dir ? account->pw_dir : "/";
}

std::string FullPath(const std::string& path) {
    std::string whole = !path.empty() && path[0] == '/' ? path : CurrentDirectory() + "/" + path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        std::string part = whole.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    return full.empty() ? "/" : full;
}

bool IsBareName(const std::string& path) { return path.find('/') == std::string::npos; }

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string TempDirectory() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && tmpdir[0] == '/' && IsDirectory(tmpdir)) return tmpdir;
    return kDefaultTempDirectory;
}

bool HasExeSuffix(const std::string& name) {
    size_t n = sizeof kExeSuffix - 1;
    return name.size() > n && AsciiLower(name.substr(name.size() - n)) == kExeSuffix;
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) return "";
    std::vector<std::string> spellings = {name};
    if (HasExeSuffix(name)) spellings.push_back(name.substr(0, name.size() - (sizeof kExeSuffix - 1)));
    std::vector<std::string> places;
    if (IsBareName(name)) {
        for (const std::string& spelling : spellings)
            for (const std::string& directory : SearchDirectories()) places.push_back(directory + "/" + spelling);
    } else {
        places = spellings;
    }
    for (const std::string& place : places)
        if (IsExecutableFile(place)) return place;
    return "";
}

bool StandsForDesktopOpener(const std::string& name) { return AsciiLower(name) == kDesktopEditor; }

std::string FindDesktopOpener() { return FindProgram(kDesktopOpener); }

}  // namespace platform
