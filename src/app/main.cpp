// main.cpp: Twinlook's entry from the operating system. The app folder owns the program's frame:
// start-up and the message loop (startup.cpp), the settings (settings.cpp), the main window
// procedure and the layout of its client area (mainwnd.cpp, layout.cpp), the commands
// (commands.cpp), the open dialogs (files.cpp) and the button bar (buttonbar.cpp), declared in
// app.h with the frame's state record (state.cpp). The records the whole program shares are in
// program/twinlook.h. Start reading at startup.cpp.
//
// main() is the run-time initializer's place: it hands the command line to the kernel support
// library, answers --help and --version and refuses what the program cannot take (usage.cpp), and
// then starts the platform with the program's resources and its entry point WinMain.
#include "app/app.h"
#include "resources/twinres.h"

int main(int argc, char** argv)
{
    // The answers to the command line come from the string table.
    PlatformSetResources(&TwinlookResources);
    int answer = RunInitializer(argc, argv);
    if (answer != CmdLineStart)
        return AnswerCommandLine(answer, argc, argv);
    return PlatformMain(argc, argv, &TwinlookResources, WinMain);
}
