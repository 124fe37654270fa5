// prn_testing.h: the printing library's test hook. With a diversion set, PrnPrintFile hands the
// title and the file to it, while the file exists, instead of to CUPS; null restores printing.
#pragma once

#include <functional>

void PrnTestDivertPrinting(std::function<void(const char* title, const char* file)> diversion);
