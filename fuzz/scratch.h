// scratch.h: a folder of the fuzzing process's own for the files a target hands to the code under
// test, in memory (/dev/shm) where there is one, so that syncing a file costs nothing.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& ScratchFolder()
{
    static std::string folder = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string path = base + "/twinlook-fuzz-XXXXXX";
        if (!mkdtemp(path.data()))
            abort();
        static std::string removed = path;
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return path;
    }();
    return folder;
}

// Writes bytes into the scratch file `name` and gives its path.
inline std::string WriteScratch(const char* name, const std::string& bytes)
{
    std::string path = ScratchFolder() + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        abort();
    fclose(file);
    return path;
}
