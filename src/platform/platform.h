// platform.h: the one header the program includes. It gives the Windows 3.1 services that the
// program uses, with their documented names, values and meanings, implemented on Linux:
//   kernel/kernel.h  memory, files, profile files, programs, strings, string table, start-up
//   metrics/metrics.h system metrics and colours
//   user/user.h      windows, messages, painting, input, controls, dialogs, menus, message box
//   gdi/gdi.h        device contexts, fonts and text, brushes, pens, bitmaps, rectangles
//   commdlg/commdlg.h the open, save, colour and font dialogs
//   ddeml/ddeml.h    DDE over local sockets
//   shell/shellapi.h drag and drop of files
#pragma once

#include "platform/wintypes.h"
#include "platform/winconst.h"
#include "platform/resources.h"
#include "platform/kernel/kernel.h"
#include "platform/metrics/metrics.h"
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"
#include "platform/commdlg/commdlg.h"
#include "platform/ddeml/ddeml.h"
#include "platform/shell/shellapi.h"
