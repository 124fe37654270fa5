// guidlg.h: the dialog templates of the GUI library (the options sheet and its button-bar page) and
// the numbers of their controls. The library runs these dialogs from the program's resources, as a
// library of this family does from the module that uses it; the program's table of dialogs lists
// GUI_DIALOG_TEMPLATES beside its own dialogs.
// The records are constant expressions, so the program's table takes them at compile time.
#pragma once

#include "platform/platform.h"
#include "support/gui/gui.h"

// Template numbers: above the program's own, out of the way of any resource script's numbering.
#define GuiDlgSheet 32101
#define GuiDlgBarPage 32102

// Controls of the options sheet. The Help button has the family's Help number.
#define GuiSheetPages 201
#define GuiHelpButton 3101

// Controls of the button-bar page.
#define GuiBarVisible 301
#define GuiBarCaptions 311
#define GuiBarPictures 312
#define GuiBarBoth 313
#define GuiBarTop 321
#define GuiBarLeft 322
#define GuiBarRight 323
#define GuiBarBottom 324
#define GuiNoId 0xFFFF  // a control nobody asks for (group boxes)

#define GUI_DIALOG_FONT "Helv"
#define GUI_DIALOG_FONT_SIZE 8
#define GUI_MODAL_STYLE (DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU)

// The options sheet: the list of pages at the left, the page area at the right, the buttons below.
// The sheet places the controls anew once it knows the size of its largest page.
inline constexpr ResDialogItem GuiSheetItems[] = {
    {GuiSheetPages, "LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
     6, 6, 64, 112},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 130, 124, 50, 14},
    {IDCANCEL, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 186, 124, 50, 14},
    {GuiHelpButton, "BUTTON", "&Справка", BS_PUSHBUTTON | WS_TABSTOP, 242, 124, 50, 14},
};
inline constexpr ResDialog GuiSheetTemplate = {
    GuiDlgSheet, nullptr, GUI_MODAL_STYLE, "Параметры", GUI_DIALOG_FONT, GUI_DIALOG_FONT_SIZE,
    20, 20, 298, 144, GuiSheetItems, sizeof(GuiSheetItems) / sizeof(GuiSheetItems[0]),
};

// The sheet's own page: whether the button bar is shown, what its buttons show, where it stands.
inline constexpr ResDialogItem GuiBarPageItems[] = {
    {GuiBarVisible, "BUTTON", "&Показывать панель кнопок", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
     8, 6, 180, 12},
    {GuiNoId, "BUTTON", "Вид кнопок", BS_GROUPBOX, 6, 22, 96, 56},
    {GuiBarCaptions, "BUTTON", "Только на&дписи", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
     12, 34, 86, 12},
    {GuiBarPictures, "BUTTON", "Только &рисунки", BS_AUTORADIOBUTTON, 12, 47, 86, 12},
    {GuiBarBoth, "BUTTON", "Рисунки &и надписи", BS_AUTORADIOBUTTON, 12, 60, 86, 12},
    {GuiNoId, "BUTTON", "Положение", BS_GROUPBOX, 108, 22, 86, 69},
    {GuiBarTop, "BUTTON", "Св&ерху", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 114, 34, 76, 12},
    {GuiBarLeft, "BUTTON", "С&лева", BS_AUTORADIOBUTTON, 114, 47, 76, 12},
    {GuiBarRight, "BUTTON", "Спр&ава", BS_AUTORADIOBUTTON, 114, 60, 76, 12},
    {GuiBarBottom, "BUTTON", "С&низу", BS_AUTORADIOBUTTON, 114, 73, 76, 12},
};
inline constexpr ResDialog GuiBarPageTemplate = {
    GuiDlgBarPage, nullptr, WS_CHILD, "", GUI_DIALOG_FONT, GUI_DIALOG_FONT_SIZE,
    0, 0, 200, 96, GuiBarPageItems, sizeof(GuiBarPageItems) / sizeof(GuiBarPageItems[0]),
};

#define GUI_DIALOG_TEMPLATES GuiSheetTemplate, GuiBarPageTemplate
