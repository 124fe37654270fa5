// help.cpp: the help window. A help file is a text file (UTF-8) of topics, each opened by a line
// "@CONTEXT TITLE" and followed by its text; lines that begin with "#" are remarks. The library
// looks for the file beside the program and then among the program's resource sources, reads it
// once, and shows a topic in a window of its own with the text in a read-only edit control.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/util/utilint.h"

namespace {

struct Topic {
    uint32_t context;
    std::string title;  // Windows-1251
    std::string text;   // Windows-1251, lines ended by CR LF as the edit control wants them
};

std::vector<Topic> topics;  // the help file's topics, read once
bool topicsRead;
HWND helpWindow;            // the help window, 0 while none is open
HWND helpText;              // its edit control

const char HelpClass[] = "OBHelpWindow:3";
// The help file breaks its own lines, at most 73 characters long: in the system font the widest
// needs about 590 pixels, and the scroll bar comes on top. 640 is also the narrowest screen.
const int HelpWidth = 640;
const int HelpHeight = 400;
const int PathSize = 1024;
const int IdHelpText = 1;
// Help on using help and the list of topics, the help commands of a program's Help menu.
const uint16_t HelpOnHelp = 15365;
const uint16_t HelpTopicList = 15368;

std::string ToAnsi(const std::string& utf8)
{
    std::vector<char> out(utf8.size() + 1);
    Utf8ToAnsi(utf8.c_str(), out.data(), (int)out.size());
    return out.data();
}

std::string FolderOfProgram(HINSTANCE instance)
{
    char path[PathSize];
    int length = GetModuleFileName(instance, path, sizeof(path));
    std::string folder(path, length > 0 ? (size_t)length : 0);
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

bool ReadTopics(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#')
            continue;
        if (!line.empty() && line[0] == '@') {
            Topic topic;
            size_t blank = line.find(' ');
            topic.context = (uint32_t)std::strtoul(line.c_str() + 1, nullptr, 10);
            topic.title = blank == std::string::npos ? std::string() : ToAnsi(line.substr(blank + 1));
            topics.push_back(topic);
        } else if (!topics.empty()) {
            topics.back().text += ToAnsi(line) + "\r\n";
        }
    }
    return true;
}

void ReadHelpFile(const UtlHelpRecord* record)
{
    if (topicsRead || !record)
        return;
    topicsRead = true;
    std::string name = record->helpFile;
    if (ReadTopics(FolderOfProgram(record->instance) + name))
        return;
    ReadTopics(std::string(TWINLOOK_SOURCE_DIR) + "/src/resources/" + name);
}

// WM_SIZE: the new client width and height in lParam; the text fills the window.
LRESULT OnHelpSize(LPARAM size)
{
    if (helpText)
        MoveWindow(helpText, 0, 0, LOWORD(size), HIWORD(size), TRUE);
    return 0;
}

LRESULT OnHelpFocus(void)
{
    if (helpText)
        SetFocus(helpText);
    return 0;
}

LRESULT OnHelpDestroy(void)
{
    helpWindow = 0;
    helpText = 0;
    return 0;
}

LRESULT CALLBACK HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: return OnHelpSize(lParam);
    case WM_SETFOCUS: return OnHelpFocus();
    case WM_DESTROY: return OnHelpDestroy();
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

void ShowHelp(const UtlHelpRecord* record, const std::string& title, const std::string& text)
{
    if (!helpWindow) {
        helpWindow = CreateWindow(HelpClass, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  HelpWidth, HelpHeight, 0, 0, record->instance, nullptr);
        if (!helpWindow)
            return;
        RECT client;
        GetClientRect(helpWindow, &client);
        helpText = CreateWindow("EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                    ES_AUTOVSCROLL,
                                0, 0, client.right, client.bottom, helpWindow,
                                (HMENU)(uintptr_t)IdHelpText, record->instance, nullptr);
    }
    std::string caption = ToAnsi("Справка: ") + title;
    SetWindowText(helpWindow, caption.c_str());
    if (helpText)
        SetWindowText(helpText, text.c_str());
    ShowWindow(helpWindow, SW_SHOWNORMAL);
    BringWindowToTop(helpWindow);
}

const Topic* FindTopic(uint32_t context)
{
    for (const Topic& topic : topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

}  // namespace

void UtlRegisterHelpClass(HINSTANCE instance)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = HelpWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = HelpClass;
    RegisterClass(&wc);
}

void UtlCloseHelpWindow(void)
{
    if (helpWindow)
        DestroyWindow(helpWindow);
}

int16_t UtlHelpTopic(UtlHelpRecord* record, uint32_t context)
{
    if (!record)
        return -1;
    ReadHelpFile(record);
    const Topic* topic = FindTopic(context);
    if (!topic) {
        char format[UtlTextSize];
        char text[UtlTextSize];
        Utf8ToAnsi("Раздел справки %lu не найден в файле %s.", format, sizeof(format));
        wsprintf(text, format, (DWORD)context, record->helpFile);
        ShowHelp(record, ToAnsi("нет раздела"), text);
        return -1;
    }
    ShowHelp(record, topic->title, topic->text);
    return 0;
}

void UtlHelpCommand(HWND, uint16_t command)
{
    UtlHelpRecord* record = utlState.record;
    if (!record)
        return;
    if (command == HelpOnHelp) {
        UtlHelpTopic(record, HelpOnHelp);
        return;
    }
    if (command != HelpTopicList)
        return;
    ReadHelpFile(record);
    std::string list;
    for (const Topic& topic : topics)
        list += topic.title + "\r\n";
    ShowHelp(record, ToAnsi("разделы"), list);
}
