// console.cpp: what a program says on its terminal before or instead of opening a window, and the
// facts about its command line's names that it checks first.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

void WINAPI PlatformWriteLine(int stream, LPCSTR text) {
    FILE* out = stream == 1 ? stdout : stderr;
    std::string utf8;
    size_t length = text ? std::strlen(text) : 0;
    // As text output reads a text: a valid UTF-8 sequence (a file name) stays, every other byte
    // is Windows-1251.
    for (size_t i = 0; i < length;) {
        char32_t ch = 0;
        size_t taken = static_cast<unsigned char>(text[i]) >= 0x80 ? platform::DecodeUtf8(text + i, length - i, &ch) : 0;
        if (taken > 1) {
            utf8.append(text + i, taken);
            i += taken;
        } else {
            platform::AppendUtf8(utf8, platform::AnsiToUnicode(static_cast<unsigned char>(text[i])));
            ++i;
        }
    }
    utf8 += '\n';
    std::fputs(utf8.c_str(), out);
    std::fflush(out);
}

BOOL WINAPI PlatformErrorsSeen(void) {
    if (isatty(STDERR_FILENO)) return TRUE;
    // Nobody looks at the headless screen, unless a snapshot is to be taken of it.
    const char* backend = std::getenv("TWINLOOK_BACKEND");
    const char* snapshot = std::getenv("TWINLOOK_SNAPSHOT");
    return backend && std::strcmp(backend, "headless") == 0 && !(snapshot && *snapshot) ? TRUE : FALSE;
}

BOOL WINAPI PlatformIsFolder(LPCSTR path) { return path && platform::IsDirectory(path) ? TRUE : FALSE; }
