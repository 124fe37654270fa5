// prn_testing.cpp: the printing library's test hooks (prn_testing.h), in a library of its own that
// only tests link.
#include <string>
#include <utility>

#include "support/prn/prn_testing.h"
#include "support/prn/prndivert.h"

void PrnTestDivertPrinting(std::function<void(const char* title, const char* file, UINT codePage)> diversion)
{
    prnDiversion = std::move(diversion);
}

void PrnTestCupsModule(const char* name)
{
    prnCupsModule = name;
    prnCupsTried = false;
}
