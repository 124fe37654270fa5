// cmdline.cpp: the command line, split once into file arguments and switches. The loader hands the
// arguments as the shell split them, so a name with blanks stays one argument.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/krnl/krnl.h"

namespace {

std::string programName = "twinlook";  // for messages on standard error
std::vector<std::string> fileArgs;      // file arguments in order
std::vector<std::string> switchArgs;    // switches as written, with their "-" or "/"

// "/" followed by letters only is a switch; any other "/..." is an absolute path.
bool IsSlashSwitch(const char* arg)
{
    if (arg[0] != '/' || arg[1] == 0)
        return false;
    for (const char* p = arg + 1; *p; p++)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
            return false;
    return true;
}

bool IsSwitch(const char* arg)
{
    return (arg[0] == '-' && arg[1] != 0) || IsSlashSwitch(arg);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// A switch given as "-s" or "/S" matches the letter s of the record.
bool MatchesRecord(const std::string& written, const KrnSwitch* record)
{
    if (written.size() != 2)
        return false;
    for (int i = 0; i < record->count && record->letters[i]; i++)
        if (LowerAscii(written[1]) == LowerAscii(record->letters[i]))
            return true;
    return false;
}

}  // namespace

void KrnSetCommandLine(int argc, char** argv)
{
    fileArgs.clear();
    switchArgs.clear();
    if (argc > 0 && argv[0]) {
        const char* slash = strrchr(argv[0], '/');
        programName = slash ? slash + 1 : argv[0];
    }
    bool switchesEnded = false;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (!switchesEnded && strcmp(arg, "--") == 0)
            switchesEnded = true;
        else if (!switchesEnded && IsSwitch(arg))
            switchArgs.push_back(arg);
        else
            fileArgs.push_back(arg);
    }
}

int16_t KrnArgCount(void)
{
    return (int16_t)fileArgs.size();
}

int16_t KrnArgGet(int16_t index, char* buffer, int16_t size)
{
    if (size <= 0)
        return -1;
    buffer[0] = 0;
    if (index < 0 || index >= (int16_t)fileArgs.size())
        return -1;
    lstrcpyn(buffer, fileArgs[index].c_str(), size);
    return (int16_t)lstrlen(buffer);
}

int16_t KrnParseSwitches(const KrnSwitch* record, int16_t, int16_t)
{
    for (const std::string& written : switchArgs)
        if (MatchesRecord(written, record))
            return 1;
    return 0;
}

int16_t KrnRefuseSwitches(const KrnSwitch* record)
{
    int16_t refused = 0;
    for (const std::string& written : switchArgs) {
        if (MatchesRecord(written, record))
            continue;
        fprintf(stderr, "%s: неизвестный ключ %s\n", programName.c_str(), written.c_str());
        refused++;
    }
    if (refused) {
        fprintf(stderr, "Вызов: %s [", programName.c_str());
        for (int i = 0; i < record->count && record->letters[i]; i++)
            fprintf(stderr, "%s-%c", i ? "] [" : "", record->letters[i]);
        fprintf(stderr, "] [ЛЕВЫЙ_ФАЙЛ [ПРАВЫЙ_ФАЙЛ]]  (ключ можно писать и через \"/\")\n");
    }
    return refused;
}
