// datafiles.cpp: where the program's data files and modules are. An installed program keeps them
// in share/twinlook and lib/twinlook beside its bin folder; the prefix is found from the executable
// itself, so it works wherever it was installed or moved to. A program in its build tree has a
// marker file beside it (written by the build) that names the build tree's top, laid out as an
// installed prefix, relative to the marker's folder: no path of the build machine is compiled into
// the program, and a program copied out of its build tree looks only where an installed one does.
#include "platform/kernel/paths.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"

namespace platform {
namespace {

constexpr char kDataFolder[] = "/share/twinlook";
constexpr char kModuleFolder[] = "/lib/twinlook";
constexpr char kBuildTreeMarker[] = "/twinlook-build-tree";

// The folder of the running executable, "" when the system does not tell.
std::string ExecutableFolder() {
    std::vector<char> path(4096);
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return "";
    std::string exe(path.data(), static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

// The build tree's top named by the marker beside the executable, "" when there is none.
std::string BuildTree(const std::string& exeFolder) {
    std::ifstream marker(exeFolder + kBuildTreeMarker);
    std::string relative;
    if (!marker || !std::getline(marker, relative) || relative.empty()) return "";
    return FullPath(exeFolder + "/" + relative);
}

// The prefix the program runs from: the build tree's top for a program inside its build tree,
// else the folder above the executable's; "" when the system does not tell.
std::string Prefix() {
    std::string exeFolder = ExecutableFolder();
    if (exeFolder.empty()) return "";
    std::string tree = BuildTree(exeFolder);
    return tree.empty() ? FullPath(exeFolder + "/..") : tree;
}

std::string DataFolder() {
    std::string prefix = Prefix();
    return prefix.empty() ? "" : FullPath(prefix + kDataFolder);
}

}  // namespace

std::string ModuleFolder() {
    std::string prefix = Prefix();
    return prefix.empty() ? "" : FullPath(prefix + kModuleFolder);
}

std::string DataFile(const std::string& name) {
    std::string folder = DataFolder();
    if (folder.empty()) return "";
    std::string path = folder + "/" + name;
    return access(path.c_str(), R_OK) == 0 ? path : "";
}

std::string DataFileMissing(const std::string& name) {
    return "twinlook: файла данных " + name + " нет или он не читается (искали в " + DataFolder() +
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
