// accel.cpp: the accelerator tables. "TWINLOOKN" serves normal mode, "TWINLOOKS" server mode; they
// differ only in the last entry (Alt+X exits, Alt+T returns to the calling program). The letters are
// characters typed with Alt, not virtual keys, so they are lower case.
#include "resources/resid.h"
#include "resources/twinres.h"

#define ALT_CHAR(ch, cmd) {FALT, (WORD)(ch), (cmd)}

static const ResAccel normalKeys[] = {
    {FVIRTKEY, VK_F1, CmdHelp},
    {FVIRTKEY, VK_HELP, CmdHelp},
    ALT_CHAR('d', CmdShowDiffs),
    ALT_CHAR('e', CmdEdit),
    ALT_CHAR('i', CmdIniMode),
    ALT_CHAR('l', CmdOpenLeft),
    ALT_CHAR('r', CmdOpenRight),
    ALT_CHAR('s', CmdSearch),
    ALT_CHAR('x', CmdExit),
};

static const ResAccel serverKeys[] = {
    {FVIRTKEY, VK_F1, CmdHelp},
    {FVIRTKEY, VK_HELP, CmdHelp},
    ALT_CHAR('d', CmdShowDiffs),
    ALT_CHAR('e', CmdEdit),
    ALT_CHAR('i', CmdIniMode),
    ALT_CHAR('l', CmdOpenLeft),
    ALT_CHAR('r', CmdOpenRight),
    ALT_CHAR('s', CmdSearch),
    ALT_CHAR('t', CmdReturnToCaller),
};

const ResAccelTable TwinlookAccelerators[] = {
    {AccelNormal, normalKeys, sizeof(normalKeys) / sizeof(normalKeys[0])},
    {AccelServer, serverKeys, sizeof(serverKeys) / sizeof(serverKeys[0])},
};
const int TwinlookAcceleratorCount = sizeof(TwinlookAccelerators) / sizeof(TwinlookAccelerators[0]);
