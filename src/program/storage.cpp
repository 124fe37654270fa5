// storage.cpp: the program-wide storage. Each record is described where it is declared
// (twinlook.h); every one starts zero-filled, and the start-up sequence sets what differs.
#include "program/twinlook.h"

AppState app;
Settings settings;
FileSide fileSides[2];
UtlHelpRecord helpRecord;
char programCaption[CaptionSize];

void ResetProgramState(void)
{
    app = AppState {};
    settings = Settings {};
    for (FileSide& side : fileSides)
        side = FileSide {};
    helpRecord = UtlHelpRecord {};
    programCaption[0] = 0;
}
