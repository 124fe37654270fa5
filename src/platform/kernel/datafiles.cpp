// datafiles.cpp: where the program's data files are. An installed program keeps them in
// share/twinlook beside its bin folder; the folder is found from the executable itself, so a
// prefix works wherever it was installed or moved to. A program run from its build folder finds
// the copies the build keeps in the build tree's share/twinlook.
#include "platform/kernel/paths.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel.h"

namespace platform {
namespace {

constexpr char kInstalledData[] = "/../share/twinlook";

// The folder of the running executable, "" when the system does not tell.
std::string ExecutableFolder() {
    std::vector<char> path(4096);
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return "";
    std::string exe(path.data(), static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

std::vector<std::string> DataFolders() {
    std::vector<std::string> folders;
    std::string exeFolder = ExecutableFolder();
    if (!exeFolder.empty()) folders.push_back(FullPath(exeFolder + kInstalledData));
    folders.push_back(TWINLOOK_BUILD_DATA);
    return folders;
}

}  // namespace

std::string DataFile(const std::string& name) {
    for (const std::string& folder : DataFolders()) {
        std::string path = folder + "/" + name;
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return "";
}

std::string DataFileMissing(const std::string& name) {
    std::string places;
    for (const std::string& folder : DataFolders()) places += (places.empty() ? "" : " или ") + folder;
    return "twinlook: файла данных " + name + " нет или он не читается (искали в " + places +
           "); установите Twinlook заново";
}

}  // namespace platform

UINT WINAPI PlatformDataFile(LPCSTR name, LPSTR buffer, UINT size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    std::string path = name && *name ? platform::DataFile(name) : "";
    if (path.empty() || path.size() >= size) return 0;
    path.copy(buffer, path.size());
    buffer[path.size()] = '\0';
    return static_cast<UINT>(path.size());
}
