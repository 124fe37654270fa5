// prn_testing.h: the printing library's test hooks. With a diversion set, PrnPrintFile and
// PrnPrintFileInCodePage hand the title, the file and the file's code page (CP_ACP from
// PrnPrintFile) to it, while the file exists, instead of to CUPS; null restores printing.
#pragma once

#include <functional>

#include "platform/platform.h"

void PrnTestDivertPrinting(std::function<void(const char* title, const char* file, UINT codePage)> diversion);
// The library loads the CUPS module `name` (a file name in the program's module folder) at its
// next need, instead of the one it loaded.
void PrnTestCupsModule(const char* name);
