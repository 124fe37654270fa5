// prndivert.h: where a test sends the print jobs instead of CUPS. Only prn_testing.cpp, which tests
// link, sets it; in the program it stays null.
#pragma once

#include <functional>

#include "platform/platform.h"

extern std::function<void(const char* title, const char* file, UINT codePage)> prnDiversion;
