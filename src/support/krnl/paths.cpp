// paths.cpp: the libraries' home and state directories and the splitting and joining of paths ("/" separates).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/krnl/krnl.h"

// An XDG base folder's "twinlook" folder: $variable when it is an absolute path, else $HOME/fallback.
// "" when neither is set or the path does not fit a path buffer.
static std::string XdgFolder(const char* variable, const char* fallback)
{
    std::string base;
    const char* set = std::getenv(variable);
    if (set && set[0] == '/') {
        base = set;
    } else {
        const char* user = std::getenv("HOME");
        if (!user || user[0] != '/')
            return "";
        base = std::string(user) + fallback;
    }
    base += "/twinlook";
    return base.size() < KRN_PATHSIZE ? base : "";
}

int16_t KrnHomeDir(char* buffer)
{
    buffer[0] = 0;
    std::string home = XdgFolder("XDG_CONFIG_HOME", "/.config");
    if (home.empty())
        return -1;
    std::error_code error;
    std::filesystem::create_directories(home, error);
    if (!std::filesystem::is_directory(home, error))
        return -1;
    lstrcpy(buffer, home.c_str());
    return 0;
}

int16_t KrnStateDir(char* buffer)
{
    std::string state = XdgFolder("XDG_STATE_HOME", "/.local/state");
    lstrcpy(buffer, state.c_str());
    return state.empty() ? -1 : 0;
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
