// folders.cpp: paths, patterns and folder listings for the file dialogs (see folders.h).
#include "platform/commdlg/folders.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/kernel/paths.h"
#include "platform/kernel/typednames.h"

namespace platform::commdlg {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    int order = strcasecmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
}

}  // namespace

std::vector<FilterPair> ParseFilterList(const char* list) {
    std::vector<FilterPair> pairs;
    if (!list) return pairs;
    while (*list) {
        std::string description = list;
        list += description.size() + 1;
        if (!*list) break;
        std::string pattern = list;
        list += pattern.size() + 1;
        pairs.push_back({description, pattern});
    }
    return pairs;
}

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesPatterns(const std::string& name, const std::string& patterns) {
    for (const std::string& part : Split(patterns, ';')) {
        size_t first = part.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        std::string pattern = part.substr(first, part.find_last_not_of(' ') - first + 1);
        if (pattern == "*.*") pattern = "*";
        for (const std::string& glob : TypedSpellings(pattern))
            if (fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) return true;
    }
    return false;
}

std::string ResolvePath(const std::string& folder, const std::string& path) {
    std::string joined = !path.empty() && path[0] == '/' ? path : folder + "/" + path;
    std::vector<std::string> kept;
    for (const std::string& part : Split(joined, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string plain;
    for (const std::string& part : kept) plain += "/" + part;
    return plain.empty() ? "/" : plain;
}

std::string ParentFolder(const std::string& folder) { return ResolvePath(folder, ".."); }

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

FolderListing ListFolder(const std::string& folder, const std::string& patterns) {
    FolderListing listing;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return listing;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        if (IsDirectory(path)) {
            if (name[0] != '.') listing.folders.push_back(name);
        } else if (MatchesPatterns(name, patterns)) {
            listing.files.push_back(name);
        }
    }
    closedir(dir);
    std::sort(listing.files.begin(), listing.files.end(), LessIgnoringCase);
    std::sort(listing.folders.begin(), listing.folders.end(), LessIgnoringCase);
    return listing;
}

}  // namespace platform::commdlg
