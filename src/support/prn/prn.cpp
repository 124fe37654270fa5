// prn.cpp: the printing library's operations. A text file is printed by handing CUPS a UTF-8 copy
// of it (the file is the program's text, Windows-1251 or UTF-8 as the screen reads it, or
// Windows-1251 alone where the caller says so) as plain text under the caller's title; CUPS's text
// filter lays out the pages. The type pitch is chosen so that the set-up's characters fit on a
// printed line. The set-up dialog is in setup.cpp.
// The library never looks for printers on the network: it lists the destinations CUPS already has.
// CUPS is reached through the print-cups module (prncups.h), loaded when it is first needed.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/prn/prncups.h"
#include "support/prn/prndivert.h"
#include "support/prn/prnint.h"

PrnSetup prnSetup = {"", PrnDefaultColumns};

std::function<void(const char* title, const char* file, UINT codePage)> prnDiversion;

// Side margins of half an inch, in points, and the width of the printed line between them: an A4
// page (8.27 inches, the narrower of A4 and Letter) less the margins, rounded down.
static const char SideMargin[] = "36";
static const double PrintedLineInches = 7.25;

// The code page of a file that is Windows-1251 alone (PrnPrintFileInCodePage).
#define PrnAnsiCodePage 1251

// The buffer GetTempFileName fills: 144 bytes, as it documents.
#define PrnTempNameSize 144

// The library's texts (Windows-1251 on the screen, written here in UTF-8 and converted).
static const char NoServiceText[] = "Печать недоступна: не загружается модуль печати";
static const char NoDestinationText[] = "Принтер не установлен";
static const char CannotReadText[] = "Невозможно прочитать файл %s";
static const char RefusedText[] = "Задание не принято: %s";

// The program's text (Windows-1251, or UTF-8 where it is valid UTF-8, as the screen reads it) in
// UTF-8 for CUPS.
static std::string Utf8Of(const char* text, long length)
{
    std::string utf8(PlatformTextToUtf8(text, length, nullptr, 0), '\0');
    PlatformTextToUtf8(text, length, utf8.data(), (long)utf8.size() + 1);
    return utf8;
}

// Tells the user in a message box captioned with the printing program's name. format: one of the
// library's texts, with one "%s" for argument (an ANSI text) unless argument is null.
static void Complain(HWND owner, const char* program, const char* format, const char* argument)
{
    char ansiFormat[256];
    Utf8ToAnsi(format, ansiFormat, sizeof ansiFormat);
    char text[1024];
    if (argument)
        wsprintf(text, ansiFormat, argument);
    else
        lstrcpyn(text, ansiFormat, sizeof text);
    MessageBox(owner, text, program, MB_OK | MB_ICONEXCLAMATION);
}

std::string prnCupsModule = PrnCupsModule;
bool prnCupsTried = false;

// The module's calls on CUPS, loaded the first time they are needed; null when the module or
// libcups cannot be loaded (LoadLibrary has said why on stderr), which is not tried again.
static const PrnCupsCalls* Cups()
{
    static const PrnCupsCalls* calls = nullptr;
    if (!prnCupsTried) {
        prnCupsTried = true;
        HINSTANCE module = LoadLibrary(prnCupsModule.c_str());
        FARPROC entry = module >= HINSTANCE_ERROR ? GetProcAddress(module, PrnCupsEntry) : nullptr;
        // The entry's own type is given back through void (*)(void), the cast that says so.
        calls = entry ? ((PrnCupsEntryProc)(void (*)(void))entry)() : nullptr;
    }
    return calls;
}

void PrnSchedulerQueues(std::vector<std::string>* names, std::string* defaultName)
{
    names->clear();
    defaultName->clear();
    if (Cups())
        Cups()->queues(names, defaultName);
}

// The destination to print on: the chosen one while the scheduler still has it, else its
// default, else its first queue.
static int FindDestination(std::string* name)
{
    std::vector<std::string> queues;
    std::string fallback;
    PrnSchedulerQueues(&queues, &fallback);
    for (const std::string& queue : queues)
        if (prnSetup.destination[0] && queue == prnSetup.destination) {
            *name = queue;
            return 0;
        }
    if (fallback.empty() && !queues.empty())
        fallback = queues[0];
    *name = fallback;
    return fallback.empty() ? -1 : 0;
}

// A file's bytes in its code page (PrnPrintFileInCodePage) as the program's text: a Windows-1251
// file's bytes are made the text that reads as the same characters.
static std::string TextOfFile(const std::string& bytes, UINT codePage)
{
    if (codePage != PrnAnsiCodePage)
        return bytes;
    std::string text((size_t)PlatformAnsiToText(bytes.data(), (long)bytes.size(), nullptr, 0), '\0');
    PlatformAnsiToText(bytes.data(), (long)bytes.size(), text.data(), (long)text.size() + 1);
    return text;
}

// Writes the UTF-8 form of the file into a new private temporary file. Returns 0, or -1.
static int MakeUtf8Copy(const char* file, UINT codePage, char* copy)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return -1;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string programText = TextOfFile(bytes, codePage);
    std::string text = Utf8Of(programText.data(), (long)programText.size());
    if (!GetTempFileName(0, "PRN", 0, copy))
        return -1;
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(text.data(), (std::streamsize)text.size());
    out.close();
    return out ? 0 : -1;
}

int16_t PrnPageColumns(HWND)
{
    return prnSetup.columns;
}

int16_t PrnPrintFile(HWND owner, const char* program, const char* title, const char* file,
                     int16_t headers, int16_t numbered, int16_t copies, int16_t formFeed)
{
    return PrnPrintFileInCodePage(owner, program, title, file, CP_ACP, headers, numbered, copies, formFeed);
}

int16_t PrnPrintFileInCodePage(HWND owner, const char* program, const char* title, const char* file,
                               UINT codePage, int16_t headers, int16_t, int16_t, int16_t)
{
    if (prnDiversion) {
        prnDiversion(title, file, codePage);
        return 0;
    }
    if (!Cups()) {
        Complain(owner, program, NoServiceText, nullptr);
        return -1;
    }
    std::string destination;
    if (FindDestination(&destination) < 0) {
        Complain(owner, program, NoDestinationText, nullptr);
        return -1;
    }
    char copy[PrnTempNameSize] = "";
    if (MakeUtf8Copy(file, codePage, copy) < 0) {
        if (copy[0])
            remove(copy);
        Complain(owner, program, CannotReadText, file);
        return -2;
    }
    char pitch[16];
    snprintf(pitch, sizeof pitch, "%.2f", prnSetup.columns / PrintedLineInches);
    std::vector<PrnCupsOption> options = {
        {"cpi", pitch},
        {"page-left", SideMargin},
        {"page-right", SideMargin},
        {"document-format", "text/plain"},
    };
    if (headers)
        options.push_back({"prettyprint", "true"});
    std::string jobName = Utf8Of(title, (long)strlen(title));
    std::string error;
    int job = Cups()->printFile(destination.c_str(), copy, jobName.c_str(), options, &error);
    remove(copy);
    if (job == 0) {
        Complain(owner, program, RefusedText, error.c_str());
        return -3;
    }
    return 0;
}
