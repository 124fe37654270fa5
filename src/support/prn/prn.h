// prn.h: ORBPRN3, the printing support library: prints a text file under a title, tells how many
// characters fit on a printed line, and runs the printer set-up dialog. Printing goes through the
// system's print service (CUPS): the library keeps the chosen destination and line length for the
// rest of the run. Start reading at prn.cpp (the operations), then setup.cpp (the dialog).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Prints the text file `file` on the chosen destination as a job named `title`; `program` names the
// printing program in the job. The four numbers are the family's print flags (Twinlook passes
// 1, 1, 0, 0: page headers on, pages numbered, no copies beyond one, no form feed at the end).
// The file has been handed to the print service when this returns. Returns 0, or a negative number
// after a message box has told the user what went wrong (no destination, file unreadable, the
// service refused the job).
int16_t PrnPrintFile(HWND owner, const char* program, const char* title, const char* file,
                     int16_t headers, int16_t numbered, int16_t copies, int16_t formFeed);

// Characters per printed line of the chosen set-up (80 until the user changes it).
int16_t PrnPageColumns(HWND owner);

// Runs the printer set-up dialog (modal to owner): the destination and the characters per line.
// Returns 1 when the user confirmed a new set-up, 0 when it was cancelled or could not run.
int16_t PrnSetupDialog(HWND owner);
