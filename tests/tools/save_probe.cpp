// save_probe: the program on the headless backend saving as a user would, for the kill loop of
// scripts/save-kill-check: it compares NEWER with OLDER, selects every row of the newer file's pane,
// runs command 125 and presses Save in its dialog (printing "saving" just before), then prints
// "saved in N ms" once the button's work is done (the time the save took) and closes its window.
// Message boxes are answered (a question with Yes) and printed. The loop kills it at a random
// moment of that save.
#include <cstdio>

#include "platform/testing/msgbox.h"
#include "platform/testing/testing.h"
#include "app/app.h"
#include "resources/twinres.h"

int main(int argc, char** argv)
{
    TestPlatformInit(&TwinlookResources);
    platform::TestMessageBoxAnswer([](const char* text, const char*, UINT style) {
        printf("box: %s\n", text);
        return (style & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
    });
    if (RunInitializer(argc, argv) != CmdLineStart)
        return 2;
    int step = 0;
    DWORD began = 0;
    TestOnIdle([&] {
        if (step == 0) {
            step = 1;
            SendMessage(fileSides[NewerSide()].paneWindow, LB_SETSEL, TRUE, -1);
            SendMessage(app.mainWindow, WM_COMMAND, CmdUndoChanges, 0);
            PostMessage(app.mainWindow, WM_CLOSE, 0, 0);
        } else if (step == 1) {
            HWND dialog = FindWindow("#32770", nullptr);
            if (dialog) {
                step = 2;
                printf("saving\n");
                fflush(stdout);
                began = GetTickCount();
                SendMessage(dialog, WM_COMMAND, IdUndoSave, 0);
                printf("saved in %lu ms\n", (unsigned long)(GetTickCount() - began));
                fflush(stdout);
            }
        }
    });
    return WinMain(PROGRAM_INSTANCE, 0, nullptr, SW_SHOWNORMAL);
}
