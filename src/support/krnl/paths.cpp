// paths.cpp: the libraries' home directory and the splitting and joining of paths ("/" separates).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/krnl/krnl.h"

int16_t KrnHomeDir(char* buffer)
{
    buffer[0] = 0;
    std::string home;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        home = config;
    } else {
        const char* user = std::getenv("HOME");
        if (!user || user[0] != '/')
            return -1;
        home = std::string(user) + "/.config";
    }
    home += "/twinlook";
    if (home.size() >= KRN_PATHSIZE)
        return -1;
    std::error_code error;
    std::filesystem::create_directories(home, error);
    if (!std::filesystem::is_directory(home, error))
        return -1;
    lstrcpy(buffer, home.c_str());
    return 0;
}

void KrnAppendPath(char* buffer, const char* tail)
{
    int length = lstrlen(buffer);
    if (length > 0 && buffer[length - 1] != '/' && length < KRN_PATHSIZE - 1)
        buffer[length++] = '/';
    buffer[length] = 0;
    while (*tail == '/')
        tail++;
    lstrcpyn(buffer + length, tail, KRN_PATHSIZE - length);
}

void KrnFileName(const char* path, char* buffer)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/')
            name = p + 1;
    lstrcpyn(buffer, name, KRN_PATHSIZE);
}

void KrnSplitPath(const char* path, char* buffer)
{
    int slash = -1;
    for (int i = 0; path[i]; i++)
        if (path[i] == '/')
            slash = i;
    int length = slash == 0 ? 1 : (slash < 0 ? 0 : slash);
    if (length >= KRN_PATHSIZE)
        length = KRN_PATHSIZE - 1;
    for (int i = 0; i < length; i++)
        buffer[i] = path[i];
    buffer[length] = 0;
}
