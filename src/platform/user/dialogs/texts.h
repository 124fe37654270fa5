// texts.h: texts of controls and menus, shared by the dialog manager, the menus and the message
// box: resource texts (UTF-8) turned into Windows-1251, and the "&" letters in them. Letters
// compare without regard to case, Latin and Cyrillic alike.
#pragma once

#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/resources.h"

namespace platform {

// A resource text in Windows-1251; null gives the empty text.
inline std::string AnsiText(const char* utf8) {
    if (!utf8) return {};
    std::string out(std::strlen(utf8) + 1, '\0');
    Utf8ToAnsi(utf8, out.data(), static_cast<int>(out.size()));
    out.resize(std::strlen(out.c_str()));
    return out;
}

// The character after the first single "&" of `text` ("&&" stands for an ampersand itself), or 0
// when the text has no mnemonic.
inline char MnemonicOf(const char* text) {
    if (!text) return 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1];
    }
    return 0;
}

inline char UpperAnsi(char c) {
    return static_cast<char>(reinterpret_cast<uintptr_t>(
        AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<BYTE>(c))))));
}

inline bool SameLetter(char a, char b) {
    return a && b && UpperAnsi(a) == UpperAnsi(b);
}

}  // namespace platform
