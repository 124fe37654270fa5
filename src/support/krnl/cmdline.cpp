// cmdline.cpp: the command line, split once into file arguments and switches. The loader hands the
// arguments as the shell split them, so a name with blanks stays one argument.
//
// On this system "/" begins every absolute path, so a "/" form counts as a switch only when it is
// "/" and one of the switch record's letters ("/s"); every other "/..." is a file name, in its
// place among the others. Long switches ("--name", "--name=value") are the program's to ask for.
#include <cstring>
#include <string>
#include <vector>

#include "support/krnl/krnl.h"

namespace {

enum ArgKind { FileArg, DashSwitch, SlashLetter };

struct Arg {
    std::string text;
    ArgKind kind;
};

std::vector<Arg> args;              // every argument after the program name, in order
const KrnSwitch* letterRecord;      // the switch record last asked about: it decides "/x"

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A switch given as "-s" or "/S" matches the letter s of the record.
bool MatchesRecord(const std::string& written, const KrnSwitch* record)
{
    if (!record || written.size() != 2)
        return false;
    for (int i = 0; i < record->count && record->letters[i]; i++)
        if (LowerAscii(written[1]) == LowerAscii(record->letters[i]))
            return true;
    return false;
}

bool IsFile(const Arg& arg)
{
    return arg.kind == FileArg || (arg.kind == SlashLetter && letterRecord && !MatchesRecord(arg.text, letterRecord));
}

// "--name" or "--name=..." for a name of the list; a name ending in "=" must carry a value.
bool IsKnownLong(const std::string& written, const char* const* longNames)
{
    for (int i = 0; longNames && longNames[i]; i++) {
        std::string name = std::string("--") + longNames[i];
        bool takesValue = name.back() == '=';
        if (takesValue ? written.compare(0, name.size(), name) == 0 : written == name)
            return true;
    }
    return false;
}

}  // namespace

void KrnSetCommandLine(int argc, char** argv)
{
    args.clear();
    letterRecord = nullptr;
    bool switchesEnded = false;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (!switchesEnded && strcmp(arg, "--") == 0)
            switchesEnded = true;
        else if (!switchesEnded && arg[0] == '-' && arg[1] != 0)
            args.push_back({arg, DashSwitch});
        else if (!switchesEnded && arg[0] == '/' && IsLetter(arg[1]) && arg[2] == 0)
            args.push_back({arg, SlashLetter});
        else
            args.push_back({arg, FileArg});
    }
}

int16_t KrnArgCount(void)
{
    int16_t count = 0;
    for (const Arg& arg : args)
        count += IsFile(arg) ? 1 : 0;
    return count;
}

int16_t KrnArgGet(int16_t index, char* buffer, int16_t size)
{
    if (size <= 0)
        return -1;
    buffer[0] = 0;
    for (const Arg& arg : args) {
        if (!IsFile(arg))
            continue;
        if (index-- == 0) {
            lstrcpyn(buffer, arg.text.c_str(), size);
            return (int16_t)lstrlen(buffer);
        }
    }
    return -1;
}

int16_t KrnParseSwitches(const KrnSwitch* record, int16_t, int16_t)
{
    letterRecord = record;
    for (const Arg& arg : args)
        if (arg.kind != FileArg && MatchesRecord(arg.text, record))
            return 1;
    return 0;
}

int16_t KrnRefuseSwitches(const KrnSwitch* record, const char* const* longNames, char* first, int16_t size)
{
    letterRecord = record;
    if (first && size > 0)
        first[0] = 0;
    int16_t refused = 0;
    for (const Arg& arg : args) {
        if (arg.kind != DashSwitch || MatchesRecord(arg.text, record) || IsKnownLong(arg.text, longNames))
            continue;
        if (!refused++ && first && size > 0)
            lstrcpyn(first, arg.text.c_str(), size);
    }
    return refused;
}

int16_t KrnLongSwitch(const char* name, char* value, int16_t size)
{
    std::string plain = std::string("--") + name;
    std::string withValue = plain + "=";
    int16_t found = 0;
    if (value && size > 0)
        value[0] = 0;
    for (const Arg& arg : args) {
        if (arg.kind != DashSwitch)
            continue;
        bool carries = arg.text.compare(0, withValue.size(), withValue) == 0;
        if (arg.text != plain && !carries)
            continue;
        found = 1;
        if (value && size > 0)
            lstrcpyn(value, carries ? arg.text.c_str() + withValue.size() : "", size);
    }
    return found;
}
