// dlg_undo.cpp: dialog 20, undoing the selected changes. The preview list fills the dialog at the
// left; the save buttons, Cancel and Help stand in a column at its right. None is the default
// button: Enter must not overwrite a file.
#include "resources/resid.h"
#include "resources/twinres.h"

static const DWORD PreviewStyle = LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_BORDER |
                                  WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;

static const ResDialogItem UndoItems[] = {
    {3603, "LISTBOX", "", PreviewStyle, 6, 6, 258, 245},
    {3601, "BUTTON", "Со&хранить", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 270, 6, 72, 14},
    {3602, "BUTTON", "Сохранить &как...", BS_PUSHBUTTON | WS_TABSTOP, 270, 24, 72, 14},
    {2, "BUTTON", "Отмена", BS_PUSHBUTTON | WS_TABSTOP, 270, 42, 72, 14},
    {3101, "BUTTON", "&Справка", BS_PUSHBUTTON | WS_TABSTOP, 270, 60, 72, 14},
};

extern const ResDialog UndoDialog = {
    DlgUndo, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "Отмена выбранных изменений", "Helv", 8,
    20, 10, 348, 257, UndoItems, sizeof(UndoItems) / sizeof(UndoItems[0]),
};
