// helpint.h: what the files of the help window share: the help window (help.cpp) with its button
// row, the topic view inside it (helpview.cpp), and the lists of topics to choose from by a word of
// their titles or from the topics already seen (helplist.cpp).
#pragma once

#include <vector>

#include "support/util/helpfile.h"
#include "support/util/utilint.h"

// The help window's state.
struct HelpWindowState {
    HelpFile file;                  // the help file's topics
    bool fileRead;                  // the help file has been looked for (it is read once)
    HWND window;                    // the help window, 0 while none is open
    HWND view;                      // the topic view inside it
    uint32_t current;               // the context of the topic shown, 0 for none
    std::vector<uint32_t> back;     // the topics "Назад" goes back to, the last one first
    std::vector<uint32_t> history;  // the topics shown, the first one first
};
extern HelpWindowState help;

// Shows a topic in the help window, opening the window when it is closed; the topic shown before
// is remembered for going back. -1 when the file has no such topic (the window then says so).
int16_t HelpShowTopic(uint32_t context);

// The topic view: a child window that sets the current topic's paragraphs to its width, draws
// links in green and underlined, opens a link on a click or on Enter after Tab has reached it, and
// scrolls. Esc closes the help window.
void HelpRegisterViewClass(HINSTANCE instance);
HWND HelpCreateView(HWND parent, HINSTANCE instance);
// The view shows `topic` (null: the text of `missing`, when there is no such topic) from its top.
void HelpViewShow(HWND view, const HelpTopic* topic, const char* missing);
// Commands of the help window's buttons, sent to it as WM_COMMAND; the view sends them too for the
// keys of the buttons.
#define HelpCmdContents 101
#define HelpCmdSearch 102
#define HelpCmdBack 103
#define HelpCmdHistory 104
// Asks the help window to open a topic: wParam is unused, lParam the context.
#define HelpMsgOpen (WM_USER + 1)

// The search: a dialog with a word to look for and the titles of the topics that hold it; and the
// list of the topics already seen. Each returns the context chosen, 0 when none was.
uint32_t HelpChooseBySearch(HWND owner);
uint32_t HelpChooseFromHistory(HWND owner);
// The topics whose titles hold `word` (the case of letters not counted), in the order of their
// titles; an empty word gives every topic that has a title.
std::vector<const HelpTopic*> HelpTopicsWithWord(const HelpFile& file, const char* word);
