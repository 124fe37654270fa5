// prn.h: ORBPRN3, the printing support library: prints a text file under a title, tells how many
// characters fit on a printed line, and runs the printer set-up dialog. Printing goes through the
// system's print service (CUPS): the library keeps the chosen destination and line length for the
// rest of the run. Start reading at prn.cpp (the operations), then setup.cpp (the dialog).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Prints the text file `file` on the chosen destination as a job named `title`; `program` is the
// caption of the library's message boxes. headers non-zero gives each page a header line with the
// title, the date and the page number; the other three of the family's print flags (numbered
// pages, copies, a closing form feed; Twinlook passes 1, 0, 0) have no further effect here: the
// header numbers the pages, one copy is printed, and CUPS ends every page itself.
// The file has been handed to the print service when this returns. Returns 0, or a negative number
// after a message box has told the user what went wrong: -1 no destination (or no print service:
// the CUPS module or libcups cannot be loaded), -2 the file could not be read, -3 the service
// refused the job.
int16_t PrnPrintFile(HWND owner, const char* program, const char* title, const char* file,
                     int16_t headers, int16_t numbered, int16_t copies, int16_t formFeed);

// PrnPrintFile for a file whose encoding the caller knows, in SetTextCodePage's numbers: 1251 reads
// every byte of the file as Windows-1251 (a Windows-1251 file, two of whose letters may happen to
// form a valid UTF-8 sequence, as "Пё" does); CP_UTF8 and CP_ACP read it as the program's text is
// read, each valid UTF-8 sequence as UTF-8 and every other byte as Windows-1251, which is what
// PrnPrintFile does.
int16_t PrnPrintFileInCodePage(HWND owner, const char* program, const char* title, const char* file,
                               UINT codePage, int16_t headers, int16_t numbered, int16_t copies,
                               int16_t formFeed);

// Characters per printed line of the chosen set-up (80 until the user changes it).
int16_t PrnPageColumns(HWND owner);

// Runs the printer set-up dialog (modal to owner): the destination and the characters per line.
// Returns 1 when the user confirmed a new set-up, 0 when it was cancelled or could not run.
int16_t PrnSetupDialog(HWND owner);
