// prndlg.h: the printer set-up dialog's template and the numbers of its controls. The library runs
// the dialog from the program's resources, as the GUI library does its options sheet: the
// program's table of dialogs lists PRN_DIALOG_TEMPLATES beside its own dialogs.
#pragma once

#include "platform/platform.h"

// Template number: beside the GUI library's, out of the way of the program's numbering.
#define PrnDlgSetup 32201

#define PrnDestinations 201
#define PrnColumnsEdit 202
#define PrnDestinationsLabel 203
#define PrnColumnsLabel 204

inline constexpr ResDialogItem PrnSetupItems[] = {
    {PrnDestinationsLabel, "STATIC", "&Принтер:", SS_LEFT, 8, 8, 120, 8},
    {PrnDestinations, "LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
     8, 19, 130, 58},
    {PrnColumnsLabel, "STATIC", "&Символов в строке:", SS_LEFT | WS_GROUP, 8, 86, 72, 8},
    {PrnColumnsEdit, "EDIT", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 82, 84, 28, 12},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 146, 19, 50, 14},
    {IDCANCEL, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 146, 37, 50, 14},
};
inline constexpr ResDialog PrnSetupTemplate = {
    PrnDlgSetup, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "Настройка принтера",
    "Helv", 8, 20, 20, 204, 106, PrnSetupItems, sizeof(PrnSetupItems) / sizeof(PrnSetupItems[0]),
};

#define PRN_DIALOG_TEMPLATES PrnSetupTemplate
