// utldlg.h: the dialog templates of the utility library, the help window's search and history,
// and the numbers of their controls. As the GUI library does, the library runs its dialogs from the
// program's resources: the program's table of dialogs lists UTL_DIALOG_TEMPLATES beside its own.
#pragma once

#include "platform/platform.h"

// Template numbers: above the program's own and out of the way of the GUI and printing libraries'.
#define UtlDlgHelpSearch 32301
#define UtlDlgHelpHistory 32302

#define UtlHelpWord 401
#define UtlHelpTopics 402
#define UtlHelpShow IDOK

#define UTL_DIALOG_STYLE (DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU)

inline constexpr ResDialogItem UtlHelpSearchItems[] = {
    {0xFFFF, "STATIC", "&Введите слово из названия раздела:", SS_LEFT, 6, 6, 180, 8},
    {UtlHelpWord, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16, 180, 12},
    {0xFFFF, "STATIC", "&Разделы:", SS_LEFT | WS_GROUP, 6, 34, 180, 8},
    {UtlHelpTopics, "LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 6, 44, 180, 100},
    {UtlHelpShow, "BUTTON", "&Показать", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 192, 16, 52, 14},
    {IDCANCEL, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 192, 34, 52, 14},
};
inline constexpr ResDialogItem UtlHelpHistoryItems[] = {
    {0xFFFF, "STATIC", "&Просмотренные разделы:", SS_LEFT, 6, 6, 180, 8},
    {UtlHelpTopics, "LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 6, 16, 180, 128},
    {UtlHelpShow, "BUTTON", "&Показать", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 192, 16, 52, 14},
    {IDCANCEL, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 192, 34, 52, 14},
};
inline constexpr ResDialog UtlHelpSearchTemplate = {
    UtlDlgHelpSearch, nullptr, UTL_DIALOG_STYLE, "Поиск", "Helv", 8, 30, 30, 250, 150, UtlHelpSearchItems,
    sizeof(UtlHelpSearchItems) / sizeof(UtlHelpSearchItems[0]),
};
inline constexpr ResDialog UtlHelpHistoryTemplate = {
    UtlDlgHelpHistory, nullptr, UTL_DIALOG_STYLE, "История", "Helv", 8, 30, 30, 250, 150, UtlHelpHistoryItems,
    sizeof(UtlHelpHistoryItems) / sizeof(UtlHelpHistoryItems[0]),
};

#define UTL_DIALOG_TEMPLATES UtlHelpSearchTemplate, UtlHelpHistoryTemplate
