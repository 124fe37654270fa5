// editor.h: editing a file in an external editor.
//
// Command 105 opens one of the compared files in the editor found at start-up (editorCommand):
// dialog 16 asks which one when both sides have a file; with one file it is opened at once.
#pragma once

#include "program/twinlook.h"

// Controls of dialog 16.
#define IdEditLeft 3501       // "&1": edit the left file
#define IdEditRight 3502      // "&2": edit the right file
#define IdEditLeftName 3503   // the left file's name (server mode: its caption)
#define IdEditRightName 3504
#define IdEditLeftReal 3505   // server mode: the left file's name part in parentheses
#define IdEditRightReal 3506
#define IdEditHelp 3101       // the Help button of the program's dialogs
#define HelpEditDialog 2010   // help context of dialog 16

// The dialog procedure of dialog 16, run modally with the main window as owner. Result 1 after a
// launch attempt, 0 after cancel.
BOOL CALLBACK EDITPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The line (from 1) the editor is asked to show for side choice - 3501.
int32_t EditorStartLine(uint16_t choice);
// Builds the command line for side choice - 3501 and starts the editor (string 349 when it cannot
// be started); ends dialog with 1.
void LaunchEditor(HWND dialog, uint16_t choice);
