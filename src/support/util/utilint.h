// utilint.h: what the files of the utility support library share among themselves.
#pragma once

#include "support/util/util.h"

// Texts of the note box.
#define UtlTextSize 256

// The help state of the program.
struct UtlState {
    UtlHelpRecord* record;   // the program's help record
    HWND window;             // the window help is attached to
    uint16_t activeId;       // the command or dialog whose help context is in force
    uint32_t activeContext;  // that help context
    uint16_t menuItem;       // the menu item now selected, 0 when none
    int16_t f1Answered;      // the topic for the F1 now held has been shown
};
extern UtlState utlState;

// The help context of a command or dialog number in the record's table, 0 when it has none.
uint32_t UtlContextOf(const UtlHelpRecord* record, uint16_t id);
// The help window (help.cpp). Registering its classes starts a program's help afresh: no window,
// nothing to go back to, no history, the help file read again when it is next needed.
void UtlRegisterHelpClass(HINSTANCE instance);
void UtlCloseHelpWindow(void);
