// dlg_options.cpp: dialog 15, the program's page of the options sheet: a child dialog without a
// caption, shown by the sheet inside its own window. The display options stand at the top, each
// colour's label beside the button that picks it; the comparison options below; the buttons in a
// row at the bottom. The group boxes come last, so that they lie under the controls they frame.
#include "resources/resid.h"
#include "resources/twinres.h"

static const ResDialogItem OptionsItems[] = {
    {3200, "BUTTON", "Показывать с&татистику сравнения", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
     12, 14, 200, 10},
    {3201, "BUTTON", "Показывать но&мера строк", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 26, 200, 10},
    {3211, "BUTTON", "Цвет от&личающегося текста", BS_OWNERDRAW, 12, 40, 172, 14},
    {3203, "BUTTON", "", BS_OWNERDRAW | WS_TABSTOP, 190, 40, 14, 14},
    {3212, "BUTTON", "Цвет &перемещенного текста", BS_OWNERDRAW, 12, 57, 172, 14},
    {3204, "BUTTON", "", BS_OWNERDRAW | WS_TABSTOP, 190, 57, 14, 14},
    {3205, "BUTTON", "Игнорировать &все табуляции и пробелы", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
     12, 93, 204, 10},
    {3206, "BUTTON", "Игнорировать &отличия в табуляции и пробелах", BS_AUTOCHECKBOX | WS_TABSTOP,
     12, 105, 204, 10},
    {3207, "BUTTON", "Игнорировать &различия регистра", BS_AUTOCHECKBOX | WS_TABSTOP,
     12, 117, 204, 10},
    {1, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 6, 145, 48, 14},
    {2, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 60, 145, 48, 14},
    {3208, "BUTTON", "&Шрифт...", BS_PUSHBUTTON | WS_TABSTOP, 117, 145, 48, 14},
    {3101, "BUTTON", "&Справка", BS_PUSHBUTTON | WS_TABSTOP, 171, 145, 48, 14},
    {0xFFFF, "BUTTON", " Параметры отображения", BS_GROUPBOX | WS_GROUP, 6, 3, 213, 75},
    {0xFFFF, "BUTTON", "Параметры сравнения", BS_GROUPBOX, 6, 82, 213, 52},
};

extern const ResDialog OptionsDialogTemplate = {
    DlgOptions, nullptr, WS_CHILD, "", "Helv", 8, 0, 0, 225, 165, OptionsItems,
    sizeof(OptionsItems) / sizeof(OptionsItems[0]),
};
