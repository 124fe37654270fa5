// dlg_search.cpp: dialog 14, the modeless search dialog. The kinds of search stand in a group at the
// top, the end-of-search notice under them, the text options below, and the buttons in a row at
// the bottom. The group boxes come last, so that they lie under the controls they frame.
#include "resources/resid.h"
#include "resources/twinres.h"

static const ResDialogItem SearchItems[] = {
    {3303, "BUTTON", "Сов&падающий блок", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 12, 14, 134, 10},
    {3304, "BUTTON", "Н&есовпадающий блок", BS_AUTORADIOBUTTON, 12, 26, 134, 10},
    {3305, "BUTTON", "&Текст", BS_AUTORADIOBUTTON, 12, 38, 134, 10},
    {3309, "BUTTON", "Поиск в этом направлении закончен", BS_OWNERDRAW | WS_DISABLED | WS_GROUP,
     6, 56, 146, 12},
    {3307, "STATIC", "Те&кст:", SS_LEFT | WS_GROUP, 12, 85, 28, 8},
    {3306, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 42, 83, 104, 12},
    {3308, "BUTTON", "Учет &регистра", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 99, 134, 10},
    {3302, "BUTTON", "&Выше", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 5, 122, 34, 14},
    {3301, "BUTTON", "&Ниже", BS_PUSHBUTTON | WS_TABSTOP, 43, 122, 34, 14},
    {2, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 81, 122, 34, 14},
    {3101, "BUTTON", "&Справка", BS_PUSHBUTTON | WS_TABSTOP, 119, 122, 34, 14},
    {0xFFFF, "BUTTON", " Искать ", BS_GROUPBOX | WS_GROUP, 6, 3, 146, 50},
    {0xFFFF, "BUTTON", "Параметры текста", BS_GROUPBOX, 6, 72, 146, 42},
};

extern const ResDialog SearchDialogTemplate = {
    DlgSearch, nullptr, DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, "Поиск",
    "Helv", 8, 133, 174, 158, 142, SearchItems, sizeof(SearchItems) / sizeof(SearchItems[0]),
};
