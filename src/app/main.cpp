// main.cpp: Twinlook's entry from the operating system. The app folder owns the program's frame:
// start-up and the message loop (startup.cpp), the settings (settings.cpp), the main window
// procedure and the layout of its client area (mainwnd.cpp, layout.cpp), the commands
// (commands.cpp), the open dialogs (files.cpp) and the button bar (buttonbar.cpp), declared in
// app.h with the frame's state record (state.cpp). The records the whole program shares are in
// program/twinlook.h. Start reading at startup.cpp.
//
// main() is the run-time initializer's place: it hands the command line to the kernel support
// library, refuses switches the program does not know, and then starts the platform with the
// program's resources and its entry point WinMain.
#include "app/app.h"
#include "resources/twinres.h"

// Exit code of a command line with a switch the program does not know, as command-line tools use.
static const int ExitBadCommandLine = 2;

int main(int argc, char** argv)
{
    if (RunInitializer(argc, argv) != 0)
        return ExitBadCommandLine;
    return PlatformMain(argc, argv, &TwinlookResources, WinMain);
}
