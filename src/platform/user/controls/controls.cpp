// controls/: the standard controls of Windows 3.1 that the program and its dialogs use:
// "LISTBOX" (listbox*.cpp; the program's two panes are owner-drawn list boxes, so it is the
// largest piece), "BUTTON" (button.cpp), "STATIC" (static.cpp), single-line "EDIT" (edit.cpp)
// and "COMBOBOX" as a drop-down list (combobox.cpp, whose list is a "ComboLBox" list box).
// Each is an ordinary window class written on the public API alone; controls.h holds what they
// share and draw.cpp the drawing pieces. Start with controls.h, then listbox.h.
//
// This file registers the classes. The window system calls RegisterControlClasses() once at
// start-up; the classes are global (CS_GLOBALCLASS), so every module finds them by name.
#include "platform/user/controls/controls.h"
#include "platform/internal/hooks.h"

namespace platform {

namespace {

struct ControlClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
};

// Double clicks matter to list boxes (LBN_DBLCLK), to edits (a word) and to buttons (a second
// click); a combo box's list saves what it covers, since it comes and goes over other windows.
const ControlClass kClasses[] = {
    {"LISTBOX", controls::ListBoxWndProc, CS_DBLCLKS, IDC_ARROW},
    {"BUTTON", controls::ButtonWndProc, CS_DBLCLKS, IDC_ARROW},
    {"STATIC", controls::StaticWndProc, 0, IDC_ARROW},
    {"EDIT", controls::EditWndProc, CS_DBLCLKS, IDC_IBEAM},
    {"COMBOBOX", controls::ComboBoxWndProc, CS_DBLCLKS, IDC_ARROW},
    {controls::kComboListClass, controls::ComboListWndProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW},
};

}  // namespace

void RegisterControlClasses() {
    for (const ControlClass& c : kClasses) {
        WNDCLASS wc = {};
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = kRecordBytes;
        wc.hCursor = LoadCursor(0, c.cursor);
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
}

}  // namespace platform
