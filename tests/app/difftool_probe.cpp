// difftool_probe: the program started as a version control tool starts it, on the headless
// backend. Once the program waits for input it prints which side it took as the newer one and the
// counts of added and deleted lines, and closes its window; message boxes are answered and printed.
#include <cstdio>

#include "platform/testing/msgbox.h"
#include "platform/testing/testing.h"
#include "app/app.h"
#include "compare/compare.h"
#include "resources/twinres.h"

int main(int argc, char** argv)
{
    TestPlatformInit(&TwinlookResources);
    platform::TestMessageBoxAnswer([](const char* text, const char*, UINT) {
        printf("box: %s\n", text);
        return IDOK;
    });
    if (RunInitializer(argc, argv) != CmdLineStart)
        return 2;
    bool told = false;
    TestOnIdle([&] {
        if (told)
            return;
        told = true;
        printf("newer=%s added=%d deleted=%d\n", model.leftIsNewer ? "left" : "right", model.addedCount,
               model.deletedCount);
        PostMessage(app.mainWindow, WM_CLOSE, 0, 0);
    });
    return WinMain(PROGRAM_INSTANCE, 0, nullptr, SW_SHOWNORMAL);
}
