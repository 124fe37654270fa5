// util.cpp: ORBUTIL3, the utility support library. It owns a program's help: which help file and
// which help context are in force (here), the help window that shows a topic (help.cpp), and help
// on a menu item by F1 while the menu is open (here); and the note box. Start reading at util.h.
#include "support/util/utilint.h"

UtlState utlState;

int16_t UtlHelpInit(UtlHelpRecord* record)
{
    utlState.record = record;
    utlState.window = record->mainWindow;
    UtlRegisterHelpClass(record->instance);
    return 0;
}

void UtlHelpAttach(HWND window, UtlHelpRecord* record)
{
    utlState.record = record;
    utlState.window = window;
}

void UtlContextHelp(uint16_t id, uint32_t context)
{
    utlState.activeId = id;
    utlState.activeContext = context;
}

uint32_t UtlContextOf(const UtlHelpRecord* record, uint16_t id)
{
    if (!record || !record->contexts)
        return 0;
    for (const UtlHelpContext* entry = record->contexts; entry->id; entry++)
        if (entry->id == id)
            return entry->context;
    return 0;
}

void UtlDialogHelp(HWND, int16_t dialogNumber)
{
    uint32_t context = UtlContextOf(utlState.record, (uint16_t)dialogNumber);
    UtlHelpTopic(utlState.record, context ? context : utlState.activeContext);
}

// WM_MENUSELECT: wParam is the item, the low word of lParam its flags (0xFFFF when the menu closes).
// WM_ENTERIDLE: wParam says what waits (MSGF_MENU for a menu). F1 held while a menu item is
// selected asks for that item's topic.
LRESULT UtlDefaultMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MENUSELECT) {
        int closing = LOWORD(lParam) == 0xFFFF;
        int popup = (LOWORD(lParam) & MF_POPUP) != 0;
        utlState.menuItem = closing || popup ? 0 : (uint16_t)wParam;
    } else if (message == WM_ENTERIDLE && wParam == MSGF_MENU && utlState.menuItem &&
               GetKeyState(VK_F1) < 0) {
        uint32_t context = UtlContextOf(utlState.record, utlState.menuItem);
        if (context)
            UtlHelpTopic(utlState.record, context);
    }
    return 0;
}

void UtlWindowDestroyed(HWND window)
{
    if (utlState.window == window) {
        utlState.window = 0;
        UtlCloseHelpWindow();
    }
}

int16_t UtlNoteBox(HINSTANCE instance, HWND owner, UINT textString, UINT captionString, UINT style,
                   int16_t, int16_t)
{
    char text[UtlTextSize];
    char caption[UtlTextSize];
    LoadString(instance, textString, text, sizeof(text));
    LoadString(instance, captionString, caption, sizeof(caption));
    int answer = MessageBox(owner, text, caption, style);
    return answer == IDOK || answer == IDYES;
}
