// prnint.h: what the printing library's files share: the set-up kept for the run, the dialog's
// template and the library's texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/prn/prn.h"

// Characters per printed line: 80 as on a page of the family's printers in 10-pitch type; the
// limits keep a line readable (below 20 a listing's columns hold almost nothing) and inside the
// 255-character edit field of the set-up dialog.
#define PrnDefaultColumns 80
#define PrnMinColumns 20
#define PrnMaxColumns 250

// A destination's name as CUPS gives it (queue names are at most 127 bytes), zero included.
#define PrnDestinationSize 128

struct PrnSetup {
    char destination[PrnDestinationSize];  // the chosen destination, empty: the system's default
    int16_t columns;                       // characters per printed line
};
extern PrnSetup prnSetup;

// The print queues of the CUPS scheduler and the name of its default queue ("" when it has none
// or cannot be reached); none when the CUPS module cannot be loaded. Only the scheduler is asked:
// nothing browses the network for printers.
void PrnSchedulerQueues(std::vector<std::string>* names, std::string* defaultName);

// The scheduler's queues, each name into the list box; the chosen one (or the default) is
// selected. Returns how many there are.
int PrnListDestinations(HWND listBox);
