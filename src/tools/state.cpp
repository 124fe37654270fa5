// state.cpp: the tools' state record.
#include "tools/tools.h"

ToolsState tools;

void ResetToolsState(void)
{
    tools = ToolsState {};
}
