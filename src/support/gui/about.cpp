// about.cpp: the about box: a small modal window over its owner with the program's icon, name and
// version and an OK button. GuiAboutHook, named in the program's record, handles its messages; the
// library's window procedure hands every message to it first. Enter, Escape, OK and the window's
// close box end it.
#include "support/gui/guiint.h"

static const int BoxWidth = 280;
static const int BoxHeight = 140;
static const int Margin = 16;
static const int IconSize = 32;
static const int TextLeft = Margin + IconSize + Margin;
static const int LineHeight = 20;
static const int ButtonWidth = 75;
static const int ButtonHeight = 24;
static const int TextSize = 128;

static HWND aboutBox;                   // the open about box, 0 when none is open
static const GuiAboutRecord* aboutRecord;  // the record of the open box

static LRESULT CALLBACK AboutWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (aboutRecord && aboutRecord->hook && aboutRecord->hook(window, message, wParam, lParam))
        return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

int16_t GuiRegisterAboutClass(HINSTANCE instance)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = AboutWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = GUI_ABOUT_CLASS;
    return RegisterClass(&wc) ? 0 : -1;
}

void GuiRepaintAboutBox(void)
{
    if (aboutBox)
        InvalidateRect(aboutBox, nullptr, TRUE);
}

static BOOL OnAboutCreate(HWND box)
{
    RECT client;
    GetClientRect(box, &client);
    HWND ok = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                           (client.right - ButtonWidth) / 2, client.bottom - ButtonHeight - Margin / 2,
                           ButtonWidth, ButtonHeight, box, (HMENU)IDOK, aboutRecord->instance, nullptr);
    HFONT font = 0;
    GuiGetFont(box, &font, FW_NORMAL, 0);
    if (ok && font)
        SendMessage(ok, WM_SETFONT, font, FALSE);
    return TRUE;
}

static BOOL OnAboutPaint(HWND box)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    if (aboutRecord->icon)
        DrawIcon(dc, Margin, Margin, aboutRecord->icon);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HFONT bold = 0;
    HFONT normal = 0;
    GuiGetFont(box, &bold, 0, 0);
    GuiGetFont(box, &normal, FW_NORMAL, 0);
    HGDIOBJ previous = SelectObject(dc, bold);
    const char* name = aboutRecord->programName ? aboutRecord->programName : "";
    TextOut(dc, TextLeft, Margin, name, lstrlen(name));
    SelectObject(dc, normal);
    char format[TextSize];
    char text[TextSize];
    Utf8ToAnsi("Версия %s", format, sizeof(format));
    wsprintf(text, format, aboutRecord->version ? aboutRecord->version : "");
    TextOut(dc, TextLeft, Margin + LineHeight, text, lstrlen(text));
    SelectObject(dc, previous);
    EndPaint(box, &paint);
    return TRUE;
}

BOOL CALLBACK GuiAboutHook(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_CREATE: return OnAboutCreate(window);
    case WM_PAINT: return OnAboutPaint(window);
    case WM_COMMAND: if (wParam == IDOK || wParam == IDCANCEL) DestroyWindow(window); return TRUE;
    case WM_CLOSE: DestroyWindow(window); return TRUE;
    case WM_DESTROY: aboutBox = 0; return FALSE;
    default: return FALSE;
    }
}

// Enter and Escape in the box or its button end it, as in a dialog.
static int EndsBox(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
           (msg.hwnd == aboutBox || IsChild(aboutBox, msg.hwnd));
}

int16_t GuiAboutBox(const GuiAboutRecord* record)
{
    if (aboutBox || !record)
        return -1;
    aboutRecord = record;
    RECT owner = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (record->owner)
        GetWindowRect(record->owner, &owner);
    char title[TextSize];
    char caption[TextSize];
    Utf8ToAnsi("О программе %s", title, sizeof(title));
    wsprintf(caption, title, record->programName ? record->programName : "");
    aboutBox = CreateWindow(GUI_ABOUT_CLASS, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                            (owner.left + owner.right - BoxWidth) / 2,
                            (owner.top + owner.bottom - BoxHeight) / 2, BoxWidth, BoxHeight,
                            record->owner, 0, record->instance, nullptr);
    if (!aboutBox) {
        aboutRecord = nullptr;
        return -1;
    }
    ShowWindow(aboutBox, SW_SHOW);
    SetFocus(GetDlgItem(aboutBox, IDOK));
    if (record->owner)
        EnableWindow(record->owner, FALSE);

    MSG msg;
    int quit = 0;
    while (aboutBox) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            quit = 1;
            break;
        }
        if (EndsBox(msg)) {
            DestroyWindow(aboutBox);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (aboutBox)
        DestroyWindow(aboutBox);
    if (record->owner) {
        EnableWindow(record->owner, TRUE);
        SetActiveWindow(record->owner);
    }
    aboutRecord = nullptr;
    // A quit that arrived while the box was open belongs to the program's own loop.
    if (quit)
        PostQuitMessage((int)msg.wParam);
    return 0;
}
