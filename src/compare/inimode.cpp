// inimode.cpp: INI mode, which compares sorted copies of two INI files in place of the files. This
// build of the program has no sorting of sections yet: asking for INI mode leaves it off, as it
// does for files without sections, and nothing is posted.
#include "app/twinlook.h"

int ToggleIniMode(int, int)
{
    app.iniModeActive = 0;
    return 0;
}
