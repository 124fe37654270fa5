// prncups.h: the printing library's calls on CUPS, in a module of their own (print-cups.so) that
// the library loads with LoadLibrary when it first prints or lists the printers: a program that
// never prints never loads libcups and the many libraries it brings (TLS, Kerberos, DNS-SD).
// The module knows CUPS only; what is printed and how is the library's (prn.cpp).
#pragma once

#include <string>
#include <vector>

// One option of a print job, as CUPS names it ("cpi", "page-left"...).
struct PrnCupsOption {
    const char* name;
    const char* value;
};

struct PrnCupsCalls {
    // The names of the scheduler's queues, and of its default queue ("" when it has none or
    // cannot be reached). Only the scheduler is asked: nothing browses the network for printers.
    void (*queues)(std::vector<std::string>* names, std::string* defaultName);
    // Hands file (UTF-8 text) to queue destination as a job named title (UTF-8). Returns the job's
    // number, or 0 with the scheduler's reason in *error.
    int (*printFile)(const char* destination, const char* file, const char* title,
                     const std::vector<PrnCupsOption>& options, std::string* error);
};

// The module, its one exported function and that function's type.
#define PrnCupsModule "print-cups.so"
#define PrnCupsEntry "PrnCupsGetCalls"
typedef const PrnCupsCalls* (*PrnCupsEntryProc)(void);
