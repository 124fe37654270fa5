// helplist.cpp: the two ways of choosing a topic from a list. The search lists the topics whose
// titles hold the word typed above the list, narrowing the list as the word grows; the history
// lists the topics shown so far, the latest first, each once. "Показать", Enter or a double click
// opens the topic selected; the arrow and page keys move in the list from the word's field too.
#include <algorithm>
#include <string>

#include "support/util/helpint.h"
#include "support/util/utldlg.h"

namespace {

struct ListState {
    bool searching;      // the search's list, else the history's
    uint32_t chosen;     // the context chosen, 0 for none
    WNDPROC wordProc;    // the word field's own window procedure
};
ListState list;

std::string Lowered(const std::string& text)
{
    std::string lowered = text;
    if (!lowered.empty())
        AnsiLowerBuff(&lowered[0], (UINT)lowered.size());
    return lowered;
}

std::vector<const HelpTopic*> HistoryTopics(void)
{
    std::vector<const HelpTopic*> topics;
    for (auto seen = help.history.rbegin(); seen != help.history.rend(); ++seen) {
        const HelpTopic* topic = UtlFindHelpTopic(help.file, *seen);
        if (topic && std::find(topics.begin(), topics.end(), topic) == topics.end())
            topics.push_back(topic);
    }
    return topics;
}

void FillList(HWND dialog)
{
    std::vector<const HelpTopic*> topics;
    if (list.searching) {
        char word[UtlTextSize] = "";
        GetDlgItemText(dialog, UtlHelpWord, word, sizeof(word));
        topics = HelpTopicsWithWord(help.file, word);
    } else {
        topics = HistoryTopics();
    }
    HWND box = GetDlgItem(dialog, UtlHelpTopics);
    SendMessage(box, LB_RESETCONTENT, 0, 0);
    for (const HelpTopic* topic : topics) {
        LRESULT index = SendMessage(box, LB_ADDSTRING, 0, (LPARAM)topic->title.c_str());
        if (index >= 0)
            SendMessage(box, LB_SETITEMDATA, (WPARAM)index, (LPARAM)topic->context);
    }
    SendMessage(box, LB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(dialog, UtlHelpShow), !topics.empty());
}

// The word field hands the keys that move in a list to the list, so that a topic can be picked
// without leaving the word; everything else is the edit control's.
LRESULT CALLBACK WordFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool listKey = wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && listKey)
        return SendDlgItemMessage(GetParent(field), UtlHelpTopics, message, wParam, lParam);
    return CallWindowProc(list.wordProc, field, message, wParam, lParam);
}

BOOL OnListInit(HWND dialog)
{
    HWND field = GetDlgItem(dialog, UtlHelpWord);
    if (field)
        list.wordProc = (WNDPROC)SetWindowLongPtr(field, GWL_WNDPROC, (LPARAM)WordFieldProc);
    FillList(dialog);
    return TRUE;
}

void Choose(HWND dialog)
{
    LRESULT index = SendDlgItemMessage(dialog, UtlHelpTopics, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    list.chosen = (uint32_t)SendDlgItemMessage(dialog, UtlHelpTopics, LB_GETITEMDATA, (WPARAM)index, 0);
    EndDialog(dialog, 1);
}

// WM_COMMAND: wParam is the control, the high word of lParam its notification.
BOOL OnListCommand(HWND dialog, WPARAM control, LPARAM lParam)
{
    switch (control) {
    case UtlHelpWord: if (HIWORD(lParam) == EN_CHANGE) FillList(dialog); return TRUE;
    case UtlHelpTopics: if (HIWORD(lParam) == LBN_DBLCLK) Choose(dialog); return TRUE;
    case UtlHelpShow: Choose(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

BOOL CALLBACK HelpListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnListInit(dialog);
    case WM_COMMAND: return OnListCommand(dialog, wParam, lParam);
    default: return FALSE;
    }
}

uint32_t RunList(HWND owner, int templateNumber, bool searching)
{
    if (!utlState.record)
        return 0;
    list = ListState {searching, 0, nullptr};
    DialogBox(utlState.record->instance, MAKEINTRESOURCE(templateNumber), owner, (DLGPROC)HelpListProc);
    return list.chosen;
}

}  // namespace

std::vector<const HelpTopic*> HelpTopicsWithWord(const HelpFile& file, const char* word)
{
    std::string wanted = Lowered(word);
    std::vector<const HelpTopic*> topics;
    for (const HelpTopic& topic : file.topics)
        if (!topic.title.empty() && Lowered(topic.title).find(wanted) != std::string::npos)
            topics.push_back(&topic);
    std::stable_sort(topics.begin(), topics.end(), [](const HelpTopic* a, const HelpTopic* b) {
        return lstrcmpi(a->title.c_str(), b->title.c_str()) < 0;
    });
    return topics;
}

uint32_t HelpChooseBySearch(HWND owner)
{
    return RunList(owner, UtlDlgHelpSearch, true);
}

uint32_t HelpChooseFromHistory(HWND owner)
{
    return RunList(owner, UtlDlgHelpHistory, false);
}
