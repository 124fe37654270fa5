// about.cpp: the about box of command 131, shown by the GUI support library with the program's
// icon, name and version.
#include "tools/tools.h"

static const char VersionText[] = "8.0";

void ShowAboutBox(void)
{
    GuiAboutRecord about = {};
    about.size = sizeof(about);
    about.owner = app.mainWindow;
    about.instance = app.instance;
    about.icon = GetClassWord(app.mainWindow, GCW_HICON);
    about.programName = programCaption;
    about.version = VersionText;
    about.hook = GuiAboutHook;
    GuiAboutBox(&about);
}
