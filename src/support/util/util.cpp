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
// WM_ENTERIDLE: a modal loop waits for input, wParam says which: MSGF_MENU for a menu, MSGF_DIALOGBOX
// for a dialog. F1 held then asks for help: on the menu item selected, or in the context of the
// dialog in front. One press of F1 shows its topic once.
LRESULT UtlDefaultMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MENUSELECT) {
        int closing = LOWORD(lParam) == 0xFFFF;
        int popup = (LOWORD(lParam) & MF_POPUP) != 0;
        utlState.menuItem = closing || popup ? 0 : (uint16_t)wParam;
        return 0;
    }
    if (message != WM_ENTERIDLE)
        return 0;
    if (GetKeyState(VK_F1) >= 0) {
        utlState.f1Answered = 0;
        return 0;
    }
    if (utlState.f1Answered)
        return 0;
    uint32_t context = 0;
    if (wParam == MSGF_MENU && utlState.menuItem)
        context = UtlContextOf(utlState.record, utlState.menuItem);
    else if (wParam == MSGF_DIALOGBOX)
        context = utlState.activeContext;
    if (context) {
        utlState.f1Answered = 1;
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
