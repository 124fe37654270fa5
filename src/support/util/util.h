// util.h: ORBUTIL3, the utility support library: the help of a program (its help file, the help
// context of the window in front, help on menu items) and the note box.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// One entry of a program's help-context table: a command or dialog number and its help context.
// The table ends with an entry whose id is 0.
struct UtlHelpContext {
    uint16_t id;
    uint32_t context;
};

// The help record a program hands to UtlHelpInit and keeps for the other calls.
struct UtlHelpRecord {
    char helpFile[257];               // the help file's name, looked for beside the program
    HINSTANCE instance;
    HWND mainWindow;
    int16_t reserved;                 // 0
    const UtlHelpContext* contexts;   // the help-context table
};

// Sets the program's help up. Returns 0.
int16_t UtlHelpInit(UtlHelpRecord* record);
// Help requests go to the record's help file and are shown for this window.
void UtlHelpAttach(HWND window, UtlHelpRecord* record);
// Shows the topic of a help context in the help window. Returns 0, or -1 when the help file or the
// topic cannot be found (the help window then says so).
int16_t UtlHelpTopic(UtlHelpRecord* record, uint32_t context);
// Help commands of the Help menu: help on using help (the help file's topic of that number), and
// the search for a topic by a word of its title.
#define UtlHelpOnHelp 15365
#define UtlHelpSearch 15368
void UtlHelpCommand(HWND window, uint16_t command);
// The help context in force while the window (command or dialog number) is active.
void UtlContextHelp(uint16_t id, uint32_t context);
// Shows the topic of a dialog, by its dialog number in the help-context table (its Help button).
void UtlDialogHelp(HWND dialog, int16_t dialogNumber);
// Follows the menu (WM_MENUSELECT) and answers F1 held while a menu or a dialog waits for input
// (WM_ENTERIDLE) with the topic of the menu item or of the dialog's help context. Returns 0, the
// result the window procedure gives for these messages.
LRESULT UtlDefaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The library forgets the window.
void UtlWindowDestroyed(HWND window);
// A message box of texts from the program's string table; returns 1 when the user confirmed (OK or
// Yes), else 0.
int16_t UtlNoteBox(HINSTANCE instance, HWND owner, UINT textString, UINT captionString, UINT style,
                   int16_t reserved1, int16_t reserved2);
