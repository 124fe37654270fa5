// help.cpp: the help window. It reads the program's help file once (the form of the file is told
// at its reader, helpfile.cpp), one of the program's data files found where the platform keeps
// them, and shows one topic at a time: a row of buttons at the top ("Содержание",
// "Поиск", "Назад", "История") and the topic view under it (helpview.cpp). The window opens beside
// the program's main window, or over its right part below its menu, and keeps its place in the
// profile for the next time.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/util/helpint.h"
#include "support/krnl/krnl.h"

HelpWindowState help;

namespace {

const char HelpClass[] = "OBHelpWindow:3";
const int HelpWidth = 480;
const int HelpHeight = 460;
// A remembered place smaller than this, or with less than this much of it on the screen, is not
// used: the window would be lost or useless.
const int SmallestSide = 160;
const int PathSize = 1024;
const int ButtonHeight = 24;
const int ButtonGap = 4;
const int ButtonPadding = 16;  // room beside a button's text
const int RowHeight = ButtonHeight + 2 * ButtonGap;
const int ButtonFontHeight = -12;  // 9 points at 96 pixels per inch
const char PositionKey[] = "Position";

// The buttons of the row, in their order.
struct HelpButton {
    int command;
    const char* text;  // UTF-8
};
const HelpButton Buttons[] = {
    {HelpCmdContents, "&Содержание"},
    {HelpCmdSearch, "&Поиск"},
    {HelpCmdBack, "&Назад"},
    {HelpCmdHistory, "&История"},
};
// The topic the contents button opens.
const uint32_t ContentsContext = 1000;

HFONT buttonFont;  // the buttons' font, made with the help window

std::string ToAnsi(const char* utf8)
{
    char out[UtlTextSize];
    Utf8ToAnsi(utf8, out, sizeof(out));
    return out;
}

bool ReadTopics(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    std::string all = text.str();
    UtlReadHelpText(all.data(), all.size(), &help.file);
    return true;
}

void ReadHelpFile(const UtlHelpRecord* record)
{
    if (help.fileRead || !record)
        return;
    help.fileRead = true;
    char path[PathSize];
    if (!PlatformDataFile(record->helpFile, path, sizeof(path)) || !ReadTopics(path))
        fprintf(stderr, "twinlook: файла справки %s нет или он не читается\n", record->helpFile);
}

// --- The window's place -------------------------------------------------------------------------

// The profile section of the help window: the help file's name without its extension, in capitals,
// and " Help" ("TWINLOOK Help"), beside the program's own sections.
void PlaceSection(char* section, int size)
{
    std::string name = utlState.record ? utlState.record->helpFile : "";
    name = name.substr(0, name.rfind('.'));
    name += " Help";
    lstrcpyn(section, name.c_str(), size);
    AnsiUpperBuff(section, (UINT)(name.size() - 5));
}

void ProfileFile(char* path)
{
    KrnHomeDir(path);
    KrnAppendPath(path, "orbcfg.ini");
}

bool UsablePlace(const RECT& place)
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    return place.right - place.left >= SmallestSide && place.bottom - place.top >= SmallestSide &&
           place.left <= width - SmallestSide && place.right >= SmallestSide && place.top >= 0 &&
           place.top <= height - SmallestSide;
}

bool RememberedPlace(RECT* place)
{
    char path[KRN_PATHSIZE];
    char section[64];
    char text[64] = "";
    ProfileFile(path);
    PlaceSection(section, sizeof(section));
    GetPrivateProfileString(section, PositionKey, "", text, sizeof(text), path);
    // A damaged value must not overflow the sums below: each number is taken only within the
    // 16-bit range of window coordinates (strtol saturates where sscanf's %d would not).
    long numbers[4];
    const char* at = text;
    for (long& number : numbers) {
        char* end;
        number = strtol(at, &end, 10);
        if (end == at || number < -32767 || number > 32767)
            return false;
        at = end;
    }
    long x = numbers[0], y = numbers[1], width = numbers[2], height = numbers[3];
    SetRect(place, (int)x, (int)y, (int)(x + width), (int)(y + height));
    return UsablePlace(*place);
}

void RememberPlace(HWND window)
{
    if (IsIconic(window))
        return;
    RECT place;
    GetWindowRect(window, &place);
    char path[KRN_PATHSIZE];
    char section[64];
    char text[64];
    ProfileFile(path);
    PlaceSection(section, sizeof(section));
    wsprintf(text, "%d %d %d %d", place.left, place.top, place.right - place.left, place.bottom - place.top);
    WritePrivateProfileString(section, PositionKey, text, path);
}

// The first place: beside the main window on the right, else on the left, else over the main
// window's right part below its menu bar, so that neither the menu nor the window's left edge,
// where reading begins, is covered.
void FirstPlace(RECT* place)
{
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HWND main = utlState.record ? utlState.record->mainWindow : 0;
    int width = HelpWidth < screenWidth ? HelpWidth : screenWidth;
    if (!main || !IsWindow(main)) {
        int height = HelpHeight < screenHeight ? HelpHeight : screenHeight;
        SetRect(place, (screenWidth - width) / 2, (screenHeight - height) / 2, 0, 0);
        place->right = place->left + width;
        place->bottom = place->top + height;
        return;
    }
    RECT frame;
    GetWindowRect(main, &frame);
    POINT client = {0, 0};
    ClientToScreen(main, &client);
    int x = frame.right - width;
    int y = client.y;
    if (frame.right + width <= screenWidth) {
        x = frame.right;
        y = frame.top;
    } else if (frame.left - width >= 0) {
        x = frame.left - width;
        y = frame.top;
    }
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    int height = screenHeight - y < HelpHeight ? screenHeight - y : HelpHeight;
    if (height < SmallestSide && screenHeight >= SmallestSide) {
        y = screenHeight - SmallestSide;
        height = SmallestSide;
    }
    SetRect(place, x, y, x + width, y + height);
}

// --- The window ---------------------------------------------------------------------------------

void CreateButtons(HWND window, HINSTANCE instance)
{
    buttonFont = CreateFont(ButtonFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Helv");
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, buttonFont);
    int x = ButtonGap;
    for (const HelpButton& button : Buttons) {
        std::string text = ToAnsi(button.text);
        DWORD extent = GetTextExtent(dc, text.c_str(), (int)text.size());
        int width = LOWORD(extent) + ButtonPadding;
        HWND control = CreateWindow("BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, ButtonGap,
                                    width, ButtonHeight, window, (HMENU)(uintptr_t)button.command, instance, nullptr);
        if (control)
            SendMessage(control, WM_SETFONT, (WPARAM)buttonFont, FALSE);
        x += width + ButtonGap;
    }
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
}

// Back is there only when there is a topic to go back to.
void UpdateButtons(void)
{
    EnableWindow(GetDlgItem(help.window, HelpCmdBack), !help.back.empty());
    EnableWindow(GetDlgItem(help.window, HelpCmdHistory), !help.history.empty());
}

bool OpenWindow(void)
{
    const UtlHelpRecord* record = utlState.record;
    RECT place;
    if (!RememberedPlace(&place))
        FirstPlace(&place);
    HWND owner = record->mainWindow && IsWindow(record->mainWindow) ? record->mainWindow : 0;
    help.window = CreateWindow(HelpClass, "", WS_OVERLAPPEDWINDOW, place.left, place.top, place.right - place.left,
                               place.bottom - place.top, owner, 0, record->instance, nullptr);
    if (!help.window)
        return false;
    CreateButtons(help.window, record->instance);
    help.view = HelpCreateView(help.window, record->instance);
    RECT client;
    GetClientRect(help.window, &client);
    if (help.view)
        MoveWindow(help.view, 0, RowHeight, client.right, client.bottom - RowHeight, FALSE);
    return help.view != 0;
}

// Shows a topic; `remember` puts the topic shown until now on the way back.
int16_t ShowTopic(uint32_t context, bool remember)
{
    const UtlHelpRecord* record = utlState.record;
    if (!record)
        return -1;
    ReadHelpFile(record);
    if (!help.window && !OpenWindow())
        return -1;
    const HelpTopic* topic = UtlFindHelpTopic(help.file, context);
    if (remember && help.current && help.current != context)
        help.back.push_back(help.current);
    help.current = topic ? context : 0;
    if (topic && (help.history.empty() || help.history.back() != context))
        help.history.push_back(context);
    std::string caption = ToAnsi("Справка: ") + (topic ? topic->title : ToAnsi("нет раздела"));
    SetWindowText(help.window, caption.c_str());
    char missing[UtlTextSize] = "";
    if (!topic) {
        std::string format = ToAnsi("Раздел справки %lu не найден в файле %s.");
        wsprintf(missing, format.c_str(), (DWORD)context, record->helpFile);
    }
    HelpViewShow(help.view, topic, missing);
    UpdateButtons();
    ShowWindow(help.window, SW_SHOWNORMAL);
    BringWindowToTop(help.window);
    return topic ? 0 : -1;
}

void GoBack(void)
{
    if (help.back.empty())
        return;
    uint32_t context = help.back.back();
    help.back.pop_back();
    ShowTopic(context, false);
}

void Choose(uint32_t context)
{
    if (context)
        ShowTopic(context, true);
}

// WM_COMMAND from the buttons: wParam is the button's command. The topic view keeps the keyboard.
LRESULT OnHelpCommand(WPARAM command)
{
    switch (command) {
    case HelpCmdContents: ShowTopic(ContentsContext, true); break;
    case HelpCmdSearch: Choose(HelpChooseBySearch(help.window)); break;
    case HelpCmdBack: GoBack(); break;
    case HelpCmdHistory: Choose(HelpChooseFromHistory(help.window)); break;
    }
    if (help.view)
        SetFocus(help.view);
    return 0;
}

// WM_SIZE: the new client width and height in lParam; the view fills the window under the buttons.
LRESULT OnHelpSize(LPARAM size)
{
    int height = HIWORD(size) > RowHeight ? HIWORD(size) - RowHeight : 0;
    if (help.view)
        MoveWindow(help.view, 0, RowHeight, LOWORD(size), height, TRUE);
    return 0;
}

LRESULT OnHelpFocus(void)
{
    if (help.view)
        SetFocus(help.view);
    return 0;
}

LRESULT OnHelpDestroy(HWND window)
{
    RememberPlace(window);
    DeleteObject(buttonFont);
    buttonFont = 0;
    help.window = 0;
    help.view = 0;
    return 0;
}

LRESULT CALLBACK HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return OnHelpCommand(wParam);
    case HelpMsgOpen: Choose((uint32_t)lParam); return 0;
    case WM_SIZE: return OnHelpSize(lParam);
    case WM_SETFOCUS: return OnHelpFocus();
    case WM_DESTROY: return OnHelpDestroy(window);
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

void UtlRegisterHelpClass(HINSTANCE instance)
{
    UtlCloseHelpWindow();
    help = HelpWindowState {};
    WNDCLASS wc = {};
    wc.lpfnWndProc = HelpWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = HelpClass;
    RegisterClass(&wc);
    HelpRegisterViewClass(instance);
}

void UtlCloseHelpWindow(void)
{
    if (help.window)
        DestroyWindow(help.window);
}

int16_t UtlHelpTopic(UtlHelpRecord* record, uint32_t context)
{
    if (!record)
        return -1;
    utlState.record = record;
    return ShowTopic(context, true);
}

// "How to use help" is a topic of the help file under the command's own number; "search for help
// on" asks for a word of a topic's title.
void UtlHelpCommand(HWND window, uint16_t command)
{
    UtlHelpRecord* record = utlState.record;
    if (!record)
        return;
    ReadHelpFile(record);
    if (command == UtlHelpOnHelp)
        ShowTopic(UtlHelpOnHelp, true);
    else if (command == UtlHelpSearch)
        Choose(HelpChooseBySearch(help.window ? help.window : window));
}

int16_t HelpShowTopic(uint32_t context)
{
    return ShowTopic(context, true);
}
