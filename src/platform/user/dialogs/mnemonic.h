// mnemonic.h: the "&" letters of control and menu texts, shared by the dialog manager and the
// menus. Texts are Windows-1251; letters compare without regard to case, Latin and Cyrillic alike.
#pragma once

#include "platform/platform.h"

namespace platform {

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
