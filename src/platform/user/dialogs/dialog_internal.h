// dialog_internal.h: what the files of the dialog manager share, and what the message box builds
// on: the per-dialog record, dialog descriptions independent of the resource tables, creation from
// such a description, and the modal loop.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace platform {

// The documented name of the dialog class.
inline constexpr const char* kDialogClassName = "#32770";

// Bytes of window extra memory a dialog has, as in Windows 3.1 (DLGWINDOWEXTRA): DWL_MSGRESULT
// (a LONG at 0) and DWL_USER (a pointer at 8) live there. The dialog procedure lives in
// DialogState instead, because a pointer at DWL_DLGPROC (4) would overlap DWL_USER on this machine.
inline constexpr int kDialogWindowExtra = 30;

// What the dialog manager keeps for each dialog window, beside the window's own extra bytes.
struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = 0;  // the dialog font; created for the dialog and deleted with it
    int baseX = 0;   // dialog base units of that font, in pixels
    int baseY = 0;
    WORD defId = 0;       // the default push button (DM_SETDEFID); 0 when there is none
    HWND focusSaved = 0;  // the control that had the focus when the dialog last lost it
    bool modal = false;
    bool ended = false;      // EndDialog was called
    int result = 0;          // EndDialog's result
    HWND disabledOwner = 0;  // the owner the modal loop disabled and must enable again
};

DialogState* FindDialogState(HWND dialog);
DialogState* AddDialogState(HWND dialog);

// A dialog description with texts already in Windows-1251, made from a resource template or built
// by code (the message box). Rectangles are in dialog units unless `pixels` is set; a rectangle's
// right and bottom hold the width and height, as in a template.
struct DialogItemLayout {
    WORD id = 0;
    std::string className;
    std::string text;
    DWORD style = 0;
    RECT rect{};
};
struct DialogLayout {
    DWORD style = 0;
    std::string caption;
    std::string fontName;
    int fontSize = 0;
    RECT rect{};
    bool pixels = false;
    bool centered = false;  // place the dialog in the middle of the screen, ignoring rect's origin
    std::vector<DialogItemLayout> items;
};

// Builds the description of a resource template. Returns false when there is no such template.
bool LoadDialogLayout(HINSTANCE instance, LPCSTR templateName, DialogLayout* layout);

// Creates the dialog window and its controls, sends WM_INITDIALOG and shows the dialog when its
// style says WS_VISIBLE (or when `modal`). Returns 0 when the window or a control cannot be made.
HWND CreateDialogFromLayout(const DialogLayout& layout, HINSTANCE instance, HWND owner, DLGPROC proc,
                          LPARAM init, bool modal);

// Runs the modal loop of a dialog made with `modal` until EndDialog; disables the owner meanwhile,
// then destroys the dialog. Returns EndDialog's result.
int RunModalDialog(HWND dialog);

// The top-level window that owns dialogs and message boxes made for `window` (a child's top-level
// ancestor), or 0.
HWND TopLevelOwner(HWND window);

// Base units of a font, as the dialog manager computes them: the average width of the 52 Latin
// letters and the character height.
void FontBaseUnits(HFONT font, int* baseX, int* baseY);
HFONT CreateDialogFont(const std::string& face, int pointSize);

// Keyboard focus helpers shared by IsDialogMessage and DefDlgProc.
UINT ControlDlgCode(HWND control, const MSG* msg);
void SetDialogFocus(HWND dialog, HWND control);
HWND FirstTabItem(HWND dialog);

// A brush of a system colour, made once and kept.
HBRUSH SysColorBrush(int index);

}  // namespace platform
