// menu.cpp: menu 18, the main window's menu. Items in the order of the commands they carry, with the
// separators between the groups; the print, search, INI, exclude and undo items start greyed until a
// comparison makes them useful.
#include "resources/resid.h"
#include "resources/twinres.h"

static const ResMenuItem mainMenuItems[] = {
    {MF_POPUP, 0, "&Файл"},
    {0, CmdOpenLeft, "Открыть &левое окно..."},
    {0, CmdOpenRight, "Открыть &правое окно..."},
    {0, CmdRefresh, "Обновить &обе панели"},
    {MF_SEPARATOR, 0, nullptr},
    {0, CmdEdit, "&Редактировать текст..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CmdExit, "Вы&ход"},

    {MF_POPUP, 0, "Пе&чать"},
    {MF_GRAYED, CmdPrintLeft, "Печатать &левую панель"},
    {MF_GRAYED, CmdPrintRight, "Печатать &правую панель"},
    {MF_GRAYED, CmdPrintCompare, "Печатать &сравнение"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CmdPrinterSetup, "Настройка п&ринтера..."},

    {MF_POPUP, 0, "&Параметры"},
    {0, CmdOptions, "&Настроить..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CmdSearch, "&Поиск..."},
    {MF_SEPARATOR, 0, nullptr},
    {0, CmdShowDiffs, "Показывать только &отличия"},
    {MF_GRAYED, CmdIniMode, "&Режим INI"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CmdUndoChanges, "От&менить выбранные изменения..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CmdExclude, "&Исключить"},
    {MF_END, CmdEditExclusions, "Редактировать и&сключения..."},

    {MF_POPUP | MF_END, 0, "&Справка"},
    {0, CmdHelpQuick, "&Экспресс-справка"},
    {MF_SEPARATOR, 0, nullptr},
    {0, CmdHelpContents, "&Содержание"},
    {0, CmdHelpSearch, "&Поиск справки по..."},
    {0, CmdHelpHowTo, "&Как использовать справку"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CmdAbout, "&О программе..."},
};

const ResMenu TwinlookMenus[] = {
    {MenuMain, mainMenuItems, sizeof(mainMenuItems) / sizeof(mainMenuItems[0])},
};
const int TwinlookMenuCount = sizeof(TwinlookMenus) / sizeof(TwinlookMenus[0]);
