// print.h: printing a compared file or a two-column listing of the comparison (commands 110 to 112).
// The printing itself is the printing library's (support/prn); this part hands it a file.
#pragma once

#include "program/twinlook.h"
#include "support/prn/prn.h"

// Command 110 or 111 prints that side's file as stored on disk; 112 prints the listing of the
// displayed rows. Returns 0 on success (always for 110 and 111), -1 when the listing's temporary
// file could not be created, -2 when writing it failed; nothing is reported to the user then.
int16_t PRINTFILE(HWND owner, uint16_t command);
