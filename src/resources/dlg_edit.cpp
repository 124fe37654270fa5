// dlg_edit.cpp: dialog 16, the choice of the file to edit. Two groups side by side, one for each
// compared file: its name on up to three lines, below it (in server mode) the real name, and the
// button that opens it. Cancel and Help stand in a column at the right. No button is the default
// one, so Enter gives the dialog's OK command, which opens the left file.
#include "resources/resid.h"
#include "resources/twinres.h"

static const DWORD NameStyle = SS_CENTER | SS_NOPREFIX;  // file names may hold "&"

static const ResDialogItem EditFileItems[] = {
    {0xFFFF, "STATIC", "Выберите файл для редактирования", SS_CENTER, 6, 6, 230, 10},
    {3503, "STATIC", "", NameStyle, 12, 30, 100, 26},
    {3505, "STATIC", "", NameStyle, 12, 58, 100, 10},
    {3501, "BUTTON", "&1", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 37, 80, 50, 14},
    {3504, "STATIC", "", NameStyle, 130, 30, 100, 26},
    {3506, "STATIC", "", NameStyle, 130, 58, 100, 10},
    {3502, "BUTTON", "&2", BS_PUSHBUTTON | WS_TABSTOP, 155, 80, 50, 14},
    {2, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 242, 20, 48, 14},
    {3101, "BUTTON", "&Справка", BS_PUSHBUTTON | WS_TABSTOP, 242, 40, 48, 14},
    // The group boxes come last, so that they lie under the controls they frame.
    {0xFFFF, "BUTTON", "", BS_GROUPBOX | WS_GROUP, 6, 20, 112, 82},
    {0xFFFF, "BUTTON", "", BS_GROUPBOX, 124, 20, 112, 82},
};

extern const ResDialog EditFileDialog = {
    DlgEditFile, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "Выбор редактируемого файла", "Helv", 8,
    40, 30, 296, 110, EditFileItems, sizeof(EditFileItems) / sizeof(EditFileItems[0]),
};
