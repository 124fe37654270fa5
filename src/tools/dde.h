// dde.h: the DDE server of server mode: service "TWINLOOK", topic "FILES", commands in execute
// transactions through which another program sets the file names and captions and asks for
// comparisons.
#pragma once

#include "program/twinlook.h"

// Sizes of the command text and of one argument, terminating zero included.
#define DdeCommandSize 1024
#define DdeArgumentSize 256
// A command takes at most this many arguments.
#define DdeArgumentCount 3

// Command codes of ParseDdeCommand.
#define DdeCmdCompare 0
#define DdeCmdCaptions 1
#define DdeCmdWindow 2
#define DdeCmdCurrent 3
#define DdeCmdTop 4
#define DdeCmdMalformed (-1)

// Where parsing of a command text stands.
struct DdeParseState {
    const char* position;    // where the next command starts
    int16_t more;            // 1 when another command follows the one just parsed
    int16_t code;            // code of the command just parsed, -1 when malformed
    char argument[DdeArgumentCount][DdeArgumentSize];  // its arguments, each empty when not given
};

// Registers the service in server mode. Returns 0 when the service runs or when not in server
// mode, 1 after the failure has been reported. The arguments are not used.
int RegisterDdeServer(HINSTANCE instance, HWND mainWindow);
// The DDE callback: connections to topic "FILES", execute transactions (each command of the text
// in turn; DDE_FACK when all were carried out, 0 at the first malformed one or a text too long for
// the buffer) and the end of the conversation, which closes the main window.
HDDEDATA CALLBACK DDECALLBACK(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                              DWORD data1, DWORD data2);
// Parses the command at state->position. Returns its code 0 to 4, or -1 when it is malformed.
int16_t ParseDdeCommand(DdeParseState* state);
