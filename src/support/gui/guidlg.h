// guidlg.h: the dialog template of the GUI library, the options sheet, and the numbers of its
// controls. The library runs its dialogs from the program's resources, as a library of this family
// does from the module that uses it; the program's table of dialogs lists GUI_DIALOG_TEMPLATES
// beside its own dialogs. The records are constant expressions, so that table takes them at compile
// time.
#pragma once

#include "platform/platform.h"
#include "support/gui/gui.h"

// Template number: above the program's own, out of the way of any resource script's numbering.
#define GuiDlgSheet 32101

// Controls of the options sheet. The Help button has the family's Help number.
#define GuiSheetPages 201
#define GuiHelpButton 3101
// The sheet's own page, the button bar's: its controls stand in the sheet itself, so that the
// keyboard reaches them as in any dialog.
#define GuiBarVisible 301
#define GuiBarStyleGroup 310
#define GuiBarCaptions 311
#define GuiBarPictures 312
#define GuiBarBoth 313
#define GuiBarPlaceGroup 320
#define GuiBarTop 321
#define GuiBarLeft 322
#define GuiBarRight 323
#define GuiBarBottom 324

#define GUI_MODAL_STYLE (DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU)

// The options sheet: the list of pages at the left, the page area at the right (here holding the
// button bar's page), the buttons below. The sheet grows the page area to the program's page and
// places the buttons under it once it has made that page.
inline constexpr ResDialogItem GuiSheetItems[] = {
    {GuiSheetPages, "LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
     6, 6, 64, 96},
    {GuiBarVisible, "BUTTON", "&Показывать панель кнопок", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
     84, 10, 180, 12},
    {GuiBarCaptions, "BUTTON", "Только на&дписи", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
     88, 38, 86, 12},
    {GuiBarPictures, "BUTTON", "Только &рисунки", BS_AUTORADIOBUTTON, 88, 51, 86, 12},
    {GuiBarBoth, "BUTTON", "Рисунки &и надписи", BS_AUTORADIOBUTTON, 88, 64, 86, 12},
    {GuiBarTop, "BUTTON", "Св&ерху", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 190, 38, 76, 12},
    {GuiBarLeft, "BUTTON", "С&лева", BS_AUTORADIOBUTTON, 190, 51, 76, 12},
    {GuiBarRight, "BUTTON", "Спр&ава", BS_AUTORADIOBUTTON, 190, 64, 76, 12},
    {GuiBarBottom, "BUTTON", "С&низу", BS_AUTORADIOBUTTON, 190, 77, 76, 12},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 114, 108, 50, 14},
    {IDCANCEL, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 170, 108, 50, 14},
    {GuiHelpButton, "BUTTON", "&Справка", BS_PUSHBUTTON | WS_TABSTOP, 226, 108, 50, 14},
    // The group boxes come last, so that they lie under the buttons they frame and a click on a
    // button reaches it; they form a group of their own, out of the way of the arrow keys.
    {GuiBarStyleGroup, "BUTTON", "Вид кнопок", BS_GROUPBOX | WS_GROUP, 82, 26, 96, 56},
    {GuiBarPlaceGroup, "BUTTON", "Положение", BS_GROUPBOX, 184, 26, 86, 69},
};
inline constexpr ResDialog GuiSheetTemplate = {
    GuiDlgSheet, nullptr, GUI_MODAL_STYLE, "Параметры", "Helv", 8,
    20, 20, 282, 128, GuiSheetItems, sizeof(GuiSheetItems) / sizeof(GuiSheetItems[0]),
};

#define GUI_DIALOG_TEMPLATES GuiSheetTemplate
