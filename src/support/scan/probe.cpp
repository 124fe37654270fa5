// twinlook-scan: a command-line probe over the comparison engine, for tests and benchmarks.
//
//   twinlook-scan [-a] [-b] [-i] [-s] FILE1 FILE2
//
// -a, -b and -i are the options 1 (ignore blanks), 2 (collapse blanks) and 4 (ignore case). It
// prints "open N1 N2", then one line "L Lp R Rp" per row call (0-based, -1 for none), then
// "stats UNUSED ONLY1 ONLY2 MOVED"; with -s only the stats line, though the row calls still happen.
// On a failure it prints the result and its message to standard error and exits 1; a wrong
// command line exits 2. Output goes through one buffer and stdio only, so the probe starts and
// runs like a small C program.
#include <cstdio>
#include <cstring>

#include "support/scan/scan.h"

namespace {

struct ProbeMessage {
    int16_t result;
    const char* text;
};

// The messages the program shows for the engine's results (its string table holds them in
// Windows-1251; a terminal wants UTF-8).
const ProbeMessage Messages[] = {
    {SCAN_ERR_MEMORY, "Twinlook: недостаточно памяти"},
    {SCAN_ERR_OPEN1, "Twinlook: нельзя открыть файл 1"},
    {SCAN_ERR_OPEN2, "Twinlook: нельзя открыть файл 2"},
    {SCAN_ERR_READ, "Twinlook: ошибка чтения файла"},
    {SCAN_ERR_DEVICE, "Twinlook: ошибка чтения файла, возможно, он пуст"},
    {SCAN_ERR_STOPPED, "Twinlook: процесс остановлен вызывом"},
    {SCAN_ERR_LINE, "Twinlook: строка слишком длинная, м.б. файл двоичный"},
    {SCAN_ERR_SIZE, "Twinlook: файл велик для обработки"},
};

bool quiet;
char output[1 << 16];

// Appends the decimal value and a separator to buf; returns the new end.
char* PutNumber(char* buf, int32_t value, char separator)
{
    char digits[12];
    int count = 0;
    uint32_t magnitude = value < 0 ? (uint32_t)-(int64_t)value : (uint32_t)value;
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *buf++ = '-';
    while (count)
        *buf++ = digits[--count];
    *buf++ = separator;
    return buf;
}

int16_t ProbeRow(int16_t marker, int16_t firstLine, int16_t firstPartner, const char*, uint32_t,
                 int16_t secondLine, int16_t secondPartner, const char*, uint32_t)
{
    char line[64];
    char* end = line;
    if (marker == SCAN_MARK_OPEN) {
        if (quiet)
            return 1;
        std::memcpy(end, "open ", 5);
        end = PutNumber(end + 5, firstLine, ' ');
        end = PutNumber(end, secondLine, '\n');
    } else {
        if (quiet)
            return 1;
        end = PutNumber(end, firstLine, ' ');
        end = PutNumber(end, firstPartner, ' ');
        end = PutNumber(end, secondLine, ' ');
        end = PutNumber(end, secondPartner, '\n');
    }
    std::fwrite(line, 1, (size_t)(end - line), stdout);
    return 1;
}

const char* MessageOf(int16_t result)
{
    for (const ProbeMessage& message : Messages)
        if (message.result == result)
            return message.text;
    return "";
}

int Usage()
{
    std::fputs("usage: twinlook-scan [-a] [-b] [-i] [-s] FILE1 FILE2\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    uint16_t options = 0;
    const char* names[2] = {nullptr, nullptr};
    int nameCount = 0;
    bool optionsEnd = false;
    for (int k = 1; k < argc; k++) {
        const char* arg = argv[k];
        if (!optionsEnd && arg[0] == '-' && arg[1]) {
            if (std::strcmp(arg, "--") == 0) {
                optionsEnd = true;
                continue;
            }
            for (const char* p = arg + 1; *p; p++) {
                switch (*p) {
                case 'a': options |= SCAN_IGNOREBLANKS; break;
                case 'b': options |= SCAN_COLLAPSEBLANKS; break;
                case 'i': options |= SCAN_IGNORECASE; break;
                case 's': quiet = true; break;
                default: return Usage();
                }
            }
        } else if (nameCount < 2) {
            names[nameCount++] = arg;
        } else {
            return Usage();
        }
    }
    if (nameCount != 2)
        return Usage();
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    int16_t result = ScanCompareFiles(names[0], names[1], options, ProbeRow, 0, 0);
    if (result != SCAN_OK) {
        std::fflush(stdout);
        std::fprintf(stderr, "twinlook-scan: %d %s\n", result, MessageOf(result));
        return 1;
    }
    int16_t counts[4];
    ScanGetStatistics(&counts[0], &counts[1], &counts[2], &counts[3]);
    char line[64] = "stats ";
    char* end = line + 6;
    for (int k = 0; k < 4; k++)
        end = PutNumber(end, counts[k], k < 3 ? ' ' : '\n');
    std::fwrite(line, 1, (size_t)(end - line), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
