// typednames.cpp: typed names and the spellings they may have on disk (typednames.h).
#include "platform/kernel/typednames.h"

#include <sys/stat.h>

#include "platform/kernel/codepage.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string Spelled(const std::string& folder, const std::string& part) {
    std::vector<std::string> spellings = TypedSpellings(part);
    for (const std::string& spelling : spellings)
        if (Exists(folder + "/" + spelling)) return spelling;
    return spellings[0];
}

}  // namespace

std::vector<std::string> TypedSpellings(const std::string& typed) {
    std::vector<std::string> spellings = {TextToUtf8(typed.data(), typed.size())};
    if (typed != spellings[0]) spellings.push_back(typed);
    std::string ansi;
    for (char32_t ch : DecodeText(typed.data(), typed.size())) {
        int byte = UnicodeToAnsi(ch);
        if (byte < 0) return spellings;
        ansi += static_cast<char>(byte);
    }
    if (ansi != spellings[0] && ansi != typed) spellings.push_back(ansi);
    return spellings;
}

std::string TypedPath(const std::string& folder, const std::string& typed) {
    // "~" alone or before a "/" is the home folder, as a Linux user writes it (a file of that
    // name is reached as "./~"). The path is built without its final "/": the root is the empty
    // path until a part is added.
    bool home = typed == "~" || typed.rfind("~/", 0) == 0;
    std::string path = home                                  ? FullPath(HomeDirectory())
                       : !typed.empty() && typed[0] == '/' ? ""
                                                           : FullPath(folder);
    if (path == "/") path.clear();
    for (size_t start = home ? 1 : 0; start <= typed.size();) {
        size_t end = typed.find('/', start);
        if (end == std::string::npos) end = typed.size();
        std::string part = typed.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..")
            path.erase(path.empty() ? 0 : path.rfind('/'));
        else
            path += "/" + Spelled(path, part);
    }
    return path.empty() ? "/" : path;
}

}  // namespace platform
