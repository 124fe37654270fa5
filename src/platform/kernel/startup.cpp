// startup.cpp: the program's arguments as the shell split them, kept for PlatformArgv. The window
// system's PlatformMain stores them before it calls WinMain.
#include "platform/kernel/kernel.h"

namespace platform {
namespace {

char* noArguments[] = {nullptr};
int argumentCount = 0;
char** arguments = noArguments;

}  // namespace
}  // namespace platform

void PlatformSetArgs(int argc, char** argv) {
    platform::argumentCount = argv ? argc : 0;
    platform::arguments = argv ? argv : platform::noArguments;
}

char** PlatformArgv(int* argc) {
    if (argc) *argc = platform::argumentCount;
    return platform::arguments;
}
