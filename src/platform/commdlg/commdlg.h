// commdlg.h: declared as the folder is built.
#pragma once
#include "platform/wintypes.h"
#include "platform/winconst.h"
