// tools.h: the tools that work on a comparison: undo of selected changes with saving (undo.h), the
// external editor (editor.h), printing (print.h), the DDE server (dde.h), the about box and the
// common dialogs' help hook. It includes the view (a printed listing carries the pane titles) and
// through it the row model; nothing of the frame.
#pragma once

#include "view/view.h"

#include "tools/undo.h"
#include "tools/editor.h"
#include "tools/print.h"
#include "tools/dde.h"

// ===== State ======================================================================================

// The state of the tools, one record.
struct ToolsState {
    UndoDialogState undo;    // dialog 20 while it is open
    HSZ filesTopic;          // the DDE topic "FILES" while the server runs
};
extern ToolsState tools;

// Empties the record as at the program's start.
void ResetToolsState(void);

// ===== About box and the common dialogs' hook =====================================================

// Command 131: shows the about box of the support library with the program's icon, name and
// version, owned by the main window.
void ShowAboutBox(void);
// The hook of the open-file and font dialogs: their Help button (1038) shows the open dialog's help
// topic. Returns 1 for WM_INITDIALOG, 0 otherwise.
UINT CALLBACK THREEDHOOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
