// dde.cpp: the DDE server of server mode, through which another program sets the file names and
// asks for comparisons. This build serves no DDE conversations yet: in server mode the program
// starts with its comparison as in normal mode, and ddeInstance stays 0.
#include "app/twinlook.h"

void RegisterDdeService(void)
{
    app.ddeInstance = 0;
}
