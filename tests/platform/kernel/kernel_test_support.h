// kernel_test_support.h: a scratch folder per test, file helpers and environment overrides for
// the kernel tests.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kerneltest {

// A fresh folder under the system's temporary directory, removed with everything in it.
// Who must reach a scratch folder: its owner only, or another user too (a test that acts as an
// unprivileged user). TMPDIR may be a folder of the owner's that nobody else may enter, so the
// second kind lies in /tmp.
enum class Reach { Owner, Others };

class ScratchFolder {
public:
    explicit ScratchFolder(Reach reach = Reach::Owner) {
        std::filesystem::path base = reach == Reach::Others ? "/tmp" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "twinlook-kernel-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline mode_t FileMode(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvOverride() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace kerneltest
