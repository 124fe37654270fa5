// templates.cpp: the templates of the common dialogs (see templates.h).
#include "platform/commdlg/dlgs.h"
#include "platform/commdlg/templates.h"
#include "platform/commdlg/widgets.h"
#include "platform/resources.h"

namespace platform::commdlg {
namespace {

constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kList = LBS_NOTIFY | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

// Open and save: the file name with the files below it on the left, the current folder and its
// folders in the middle, the file types and the places (where Windows 3.1 has its drives)
// underneath, the buttons on the right.
const ResDialogItem kFileItems[] = {
    {stc3, "STATIC", "Имя &файла:", kLabel, 6, 6, 90, 9},
    {edt1, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16, 90, 12},
    {lst1, "LISTBOX", "", kList | LBS_HASSTRINGS, 6, 32, 90, 68},
    {0xFFFF, "STATIC", "&Каталоги:", kLabel, 106, 6, 98, 9},
    {stc1, "STATIC", "", kLabel | SS_NOPREFIX, 106, 18, 98, 9},
    {lst2, "LISTBOX", "", kList | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED, 106, 32, 98, 68},
    {stc2, "STATIC", "&Тип файлов:", kLabel, 6, 104, 90, 9},
    {cmb1, "COMBOBOX", "", kDropList | WS_GROUP, 6, 114, 90, 60},
    {stc4, "STATIC", "&Места:", kLabel, 106, 104, 98, 9},
    {cmb2, "COMBOBOX", "", kDropList | WS_GROUP, 106, 114, 98, 60},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 212, 6, 56, 14},
    {IDCANCEL, "BUTTON", "Отмена", kButton, 212, 24, 56, 14},
    {psh15, "BUTTON", "&Справка", kButton, 212, 46, 56, 14},
    {chx1, "BUTTON", "Только &чтение", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 212, 68, 62, 12},
};

const ResDialog kFileDialog = {
    0, "FILEOPENORD", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Открыть", "Helv", 8,
    0, 0, 280, 134, kFileItems, static_cast<int>(sizeof kFileItems / sizeof kFileItems[0]),
};

// Colour: on the left the 48 basic colours above the 16 custom ones, the button that opens the
// right part, and the buttons in a row at the bottom; on the right, for defining colours, the
// spectrum and the luminance bar, the colour being defined, its numbers and the button that adds
// it to the custom colours. The dialog shows only its left part until it is opened.
constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
const ResDialogItem kColorItems[] = {
    {0xFFFF, "STATIC", "&Основные цвета:", kLabel, 4, 4, 140, 9},
    {COLOR_BOX1, kColorGridClass, "", WS_TABSTOP | WS_GROUP, 4, 14, 140, 72},
    {0xFFFF, "STATIC", "&Дополнительные цвета:", kLabel, 4, 90, 140, 9},
    {COLOR_CUSTOM1, kColorGridClass, "", WS_TABSTOP | WS_GROUP, 4, 100, 140, 24},
    {COLOR_MIX, "BUTTON", "Опр&еделить цвет >>", kButton, 4, 130, 140, 14},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 150, 44, 14},
    {IDCANCEL, "BUTTON", "Отмена", kButton, 52, 150, 44, 14},
    {psh15, "BUTTON", "&Справка", kButton, 100, 150, 44, 14},
    {COLOR_RAINBOW, kSpectrumClass, "", WS_TABSTOP | WS_GROUP, 152, 4, 130, 104},
    {COLOR_LUMSCROLL, kLuminanceClass, "", WS_TABSTOP | WS_GROUP, 286, 4, 18, 104},
    {COLOR_CURRENT, kColorGridClass, "", WS_DISABLED, 152, 112, 36, 24},
    {0xFFFF, "STATIC", "Цвет", SS_CENTER, 152, 138, 36, 9},
    {0xFFFF, "STATIC", "От&тенок:", kLabel, 192, 114, 40, 9},
    {COLOR_HUE, "EDIT", "", kNumber, 232, 112, 20, 12},
    {0xFFFF, "STATIC", "&Контраст:", kLabel, 192, 127, 40, 9},
    {COLOR_SAT, "EDIT", "", kNumber, 232, 125, 20, 12},
    {0xFFFF, "STATIC", "&Яркость:", kLabel, 192, 140, 40, 9},
    {COLOR_LUM, "EDIT", "", kNumber, 232, 138, 20, 12},
    {0xFFFF, "STATIC", "К&расный:", kLabel, 256, 114, 30, 9},
    {COLOR_RED, "EDIT", "", kNumber, 286, 112, 18, 12},
    {0xFFFF, "STATIC", "&Зеленый:", kLabel, 256, 127, 30, 9},
    {COLOR_GREEN, "EDIT", "", kNumber, 286, 125, 18, 12},
    {0xFFFF, "STATIC", "С&иний:", kLabel, 256, 140, 30, 9},
    {COLOR_BLUE, "EDIT", "", kNumber, 286, 138, 18, 12},
    {COLOR_ADD, "BUTTON", "Добавить в &набор", kButton, 152, 150, 152, 14},
};

const ResDialog kColorDialog = {
    0, "CHOOSECOLOR", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Цвет", "Helv", 8,
    0, 0, 308, 168, kColorItems, static_cast<int>(sizeof kColorItems / sizeof kColorItems[0]),
};

// Font: face, style and size side by side, each a name field over its list, the buttons on the
// right, the sample in its group box and a line about the font at the bottom.
const ResDialogItem kFontItems[] = {
    {0xFFFF, "STATIC", "&Шрифт:", kLabel, 6, 3, 94, 9},
    {edt1, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 13, 94, 12},
    {lst1, "LISTBOX", "", kList | LBS_HASSTRINGS | LBS_SORT, 6, 25, 94, 56},
    {0xFFFF, "STATIC", "&Начертание:", kLabel, 106, 3, 68, 9},
    {edt2, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 106, 13, 68, 12},
    {lst2, "LISTBOX", "", kList | LBS_HASSTRINGS, 106, 25, 68, 56},
    {0xFFFF, "STATIC", "&Размер:", kLabel, 180, 3, 34, 9},
    {edt3, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 180, 13, 34, 12},
    {lst3, "LISTBOX", "", kList | LBS_HASSTRINGS, 180, 25, 34, 56},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 222, 6, 48, 14},
    {IDCANCEL, "BUTTON", "Отмена", kButton, 222, 23, 48, 14},
    {psh15, "BUTTON", "&Справка", kButton, 222, 40, 48, 14},
    {grp2, "BUTTON", "Образец", BS_GROUPBOX, 106, 86, 164, 44},
    {stc5, kFontSampleClass, "AaBbАаБб", 0, 112, 96, 152, 30},
    {stc6, "STATIC", "", kLabel | SS_NOPREFIX, 6, 134, 264, 18},
};

const ResDialog kFontDialog = {
    0, "FORMATDLGORD31", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Шрифт", "Helv", 8,
    0, 0, 276, 154, kFontItems, static_cast<int>(sizeof kFontItems / sizeof kFontItems[0]),
};

}  // namespace

const ResDialog& FileDialogTemplate() { return kFileDialog; }
const ResDialog& ColorDialogTemplate() { return kColorDialog; }
const ResDialog& FontDialogTemplate() { return kFontDialog; }

}  // namespace platform::commdlg
