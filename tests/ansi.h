// ansi.h: a text a test writes in UTF-8, in Windows-1251 as the platform and the program hold it.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

inline std::string Ansi(const std::string& utf8)
{
    std::vector<char> out(utf8.size() + 1);
    Utf8ToAnsi(utf8.c_str(), out.data(), (int)out.size());
    return out.data();
}
