// state.cpp: the comparison's state record.
#include "compare/compare.h"

CompareState model;

void ResetCompareState(void)
{
    FreeRowModel();
    model = CompareState {};
}
