// prndivert.h: where a test sends the print jobs instead of CUPS, and the CUPS module a test names
// instead of the program's. Only prn_testing.cpp, which tests link, sets them; in the program the
// diversion stays null and the module is print-cups.so.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

extern std::function<void(const char* title, const char* file, UINT codePage)> prnDiversion;
// The CUPS module's name, and whether loading it has been tried (it is tried once).
extern std::string prnCupsModule;
extern bool prnCupsTried;
