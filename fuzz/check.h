// check.h: CHECK, the fuzz targets' test of a property. One that fails is told on standard error as
// "NAME_fuzz: FILE:LINE: CONDITION" (scripts/fuzz shows such lines) and the process aborts, so
// that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A target's name: the name of its source file without the folder and the ".cpp".
inline std::string FuzzTargetOf(const char* file)
{
    std::string name = file;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

#define CHECK(condition)                                                                            \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            fprintf(stderr, "%s: %s:%d: %s\n", FuzzTargetOf(__FILE__).c_str(), __FILE__, __LINE__, \
                    #condition);                                                                    \
            abort();                                                                                \
        }                                                                                           \
    } while (0)
