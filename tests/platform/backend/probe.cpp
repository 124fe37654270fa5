// probe.cpp: a small program on the platform for the backend tests: one window filled with a
// colour of its own and a red square. It writes the file named by PROBE_READY once it has
// painted, and the file named by PROBE_MARKER when the session ends (WM_ENDSESSION). With
// PROBE_MESSAGEBOX set it opens a message box over its window as soon as its loop runs; with
// PROBE_POPUP set it shows and closes a caption-less popup (as a menu does) before it paints. It
// writes "key" to the file named by PROBE_KEYS when its window hears the A key. With PROBE_CAPTURE
// set it takes the mouse capture and leaves a popup open (as a menu loop does) and writes where
// its window was clicked ("click X Y", client coordinates) to the file named by PROBE_CLICK. With
// PROBE_OWNED set it opens a green window of its own (as a modeless dialog) over its window; with
// PROBE_DIALOG set one titled "Dialog" (D in its window opens another), where H opens one more,
// "Help", and Esc closes either; the file named by PROBE_FOCUS gets a line for each window
// activated, "active TITLE", and for each key pressed in a window, "key VK TITLE" (the virtual key
// in hexadecimal; "main" is the title of its own window). It
// appends what the desktop did to its window to the file named by PROBE_LOG, a line each:
// "size N" (the WM_SIZE type, with "iconic" or "zoomed" when IsIconic or IsZoomed say so), "close"
// (WM_CLOSE), "activateapp N". Its title is "Проба" (Windows-1251).
//
// With PROBE_INPUT set it has a menu bar ("&Файл" with "&Открыть", command 100) and an accelerator
// table (Alt+L, command 200) in its loop, and logs what arrives: "syschar XX" (each WM_SYSCHAR
// the loop takes, before the accelerators), "initmenu", "command N",
// "wheel DELTA KEYS" and "hwheel DELTA KEYS" (the high and low words of WM_MOUSEWHEEL's wParam),
// and on the P key "pasted" with the clipboard's text as hexadecimal bytes. PROBE_COPY (hexadecimal
// bytes of program text) is put on the clipboard as the loop starts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

constexpr COLORREF kFill = RGB(0, 128, 255);

// The accelerators of PROBE_INPUT: Alt+L, a character as the program's are.
constexpr char kProbeKeys[] = "PROBEKEYS";
const ResAccel kProbeKeyEntries[] = {{FALT, 'l', 200}};
const ResAccelTable kProbeKeyTable[] = {{kProbeKeys, kProbeKeyEntries, 1}};
const ResourceSet kProbeResources = {nullptr, 0, nullptr, 0, nullptr, 0, kProbeKeyTable, 1, nullptr, 0};
constexpr COLORREF kOwnedFill = RGB(0, 255, 0);

void WriteFile(const char* variable, const char* text) {
    const char* path = std::getenv(variable);
    if (!path) return;
    if (FILE* f = std::fopen(path, "w")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

void Append(const char* variable, const char* line) {
    const char* path = std::getenv(variable);
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
    }
}

void Log(const char* line) { Append("PROBE_LOG", line); }

void LogSize(HWND hwnd, WPARAM type) {
    if (GetWindow(hwnd, GW_OWNER) != 0) return;
    char line[64];
    std::snprintf(line, sizeof line, "size %u%s%s", static_cast<unsigned>(type), IsIconic(hwnd) ? " iconic" : "",
                  IsZoomed(hwnd) ? " zoomed" : "");
    Log(line);
}

LRESULT OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT square{40, 40, 80, 80};
    FillRect(dc, &square, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    if (GetWindow(hwnd, GW_OWNER) == 0) WriteFile("PROBE_READY", "painted");
    return 0;
}

// A popup such as a menu's drop-down: shown without activation, then gone.
LRESULT OnShowPopup(HWND hwnd) {
    HWND popup = CreateWindow("Probe", "", WS_POPUP, 100, 100, 80, 60, hwnd, 0, 0, nullptr);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    DestroyWindow(popup);
    return 0;
}

LRESULT OnCaptureWithPopup(HWND hwnd) {
    SetCapture(hwnd);
    HWND popup = CreateWindow("Probe", "", WS_POPUP, 100, 100, 80, 60, hwnd, 0, 0, nullptr);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    return 0;
}

LRESULT OnShowOwned(HWND hwnd) {
    HWND owned = CreateWindow("ProbeOwned", "Owned", WS_POPUP | WS_CAPTION, 200, 150, 200, 150, hwnd, 0, 0, nullptr);
    ShowWindow(owned, SW_SHOW);
    return 0;
}

LRESULT OnShowDialog(HWND hwnd) {
    HWND dialog = CreateWindow("ProbeOwned", "Dialog", WS_POPUP | WS_CAPTION, 120, 300, 200, 100, hwnd, 0, 0, nullptr);
    ShowWindow(dialog, SW_SHOW);
    return 0;
}

// "active TITLE" or "key VK TITLE" of window `hwnd` (key is 0 for the first).
void LogFocus(HWND hwnd, const char* what, WPARAM key) {
    char title[32] = "main";
    if (GetWindow(hwnd, GW_OWNER) != 0) GetWindowText(hwnd, title, sizeof title);
    char line[64];
    if (key) std::snprintf(line, sizeof line, "%s %02X %s", what, static_cast<unsigned>(key), title);
    else std::snprintf(line, sizeof line, "%s %s", what, title);
    Append("PROBE_FOCUS", line);
}

// A modeless dialog's keys: H opens help (owned by the dialog's owner, as a program's help
// window is), Esc closes the window.
LRESULT CALLBACK OwnedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) LogFocus(hwnd, "active", 0);
    if (message == WM_KEYDOWN) LogFocus(hwnd, "key", wParam);
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == 'H') {
        HWND help = CreateWindow("ProbeOwned", "Help", WS_POPUP | WS_CAPTION, 400, 100, 200, 150,
                                 GetWindow(hwnd, GW_OWNER), 0, 0, nullptr);
        ShowWindow(help, SW_SHOW);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT OnButtonDown(HWND hwnd, LPARAM lParam) {
    if (GetWindow(hwnd, GW_OWNER) != 0) return 0;
    char text[64];
    std::snprintf(text, sizeof text, "click %d %d", static_cast<int16_t>(LOWORD(lParam)),
                  static_cast<int16_t>(HIWORD(lParam)));
    WriteFile("PROBE_CLICK", text);
    return 0;
}

// "pasted" and the clipboard's bytes in hexadecimal.
void LogClipboard(HWND hwnd) {
    std::string line = "pasted";
    if (OpenClipboard(hwnd)) {
        HANDLE block = GetClipboardData(CF_TEXT);
        const char* text = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
        for (const char* p = text; p && *p; ++p) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(*p));
            line += hex;
        }
        if (text) GlobalUnlock(block);
        CloseClipboard();
    }
    Log(line.c_str());
}

void Copy(HWND hwnd, const char* hex) {
    std::string text;
    for (const char* p = hex; p[0] && p[1]; p += 2) text += static_cast<char>(std::strtol(std::string(p, 2).c_str(), nullptr, 16));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (OpenClipboard(hwnd)) {
        EmptyClipboard();
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
}

void LogWheel(const char* name, WPARAM wParam) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %d %u", name, static_cast<int16_t>(HIWORD(wParam)), LOWORD(wParam));
    Log(line);
}

LRESULT OnShowDialog(HWND hwnd);

LRESULT OnKeyDown(HWND hwnd, WPARAM key) {
    LogFocus(hwnd, "key", key);
    if (key == 'A' && GetWindow(hwnd, GW_OWNER) == 0) WriteFile("PROBE_KEYS", "key");
    if (key == 'P' && std::getenv("PROBE_INPUT")) LogClipboard(hwnd);
    if (key == 'D' && std::getenv("PROBE_DIALOG")) OnShowDialog(hwnd);
    return 0;
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITMENU: Log("initmenu"); return 0;
        case WM_COMMAND: {
            char line[32];
            std::snprintf(line, sizeof line, "command %u", static_cast<unsigned>(LOWORD(wParam)));
            Log(line);
            return 0;
        }
        case WM_MOUSEWHEEL: LogWheel("wheel", wParam); return 0;
        case WM_MOUSEHWHEEL: LogWheel("hwheel", wParam); return 0;
        case WM_USER + 4: Copy(hwnd, std::getenv("PROBE_COPY")); return 0;
        case WM_PAINT: return OnPaint(hwnd);
        case WM_ENDSESSION: WriteFile("PROBE_MARKER", "endsession"); return 0;
        case WM_USER: MessageBox(hwnd, "Probe", "Probe", MB_OK); return 0;
        case WM_USER + 1: return OnShowPopup(hwnd);
        case WM_USER + 2: return OnCaptureWithPopup(hwnd);
        case WM_USER + 3: return OnShowOwned(hwnd);
        case WM_USER + 5: return OnShowDialog(hwnd);
        case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
        case WM_LBUTTONDOWN: return OnButtonDown(hwnd, lParam);
        case WM_SIZE: LogSize(hwnd, wParam); return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) LogFocus(hwnd, "active", 0);
            break;
        case WM_ACTIVATEAPP:
            if (GetWindow(hwnd, GW_OWNER) == 0) Log(wParam ? "activateapp 1" : "activateapp 0");
            return 0;
        case WM_CLOSE:
            if (GetWindow(hwnd, GW_OWNER) == 0) Log("close");
            break;
        case WM_DESTROY:
            if (GetWindow(hwnd, GW_OWNER) == 0) PostQuitMessage(7);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int PASCAL ProbeMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(kFill);
    wc.lpszClassName = "Probe";
    if (!RegisterClass(&wc)) return 1;
    wc.lpfnWndProc = OwnedProc;
    wc.hbrBackground = CreateSolidBrush(kOwnedFill);
    wc.lpszClassName = "ProbeOwned";
    if (!RegisterClass(&wc)) return 1;
    HMENU menu = 0;
    if (std::getenv("PROBE_INPUT")) {
        menu = CreateMenu();
        HMENU file = CreateMenu();
        AppendMenu(file, MF_STRING, 100, "&\xce\xf2\xea\xf0\xfb\xf2\xfc");  // &Открыть
        AppendMenu(menu, MF_POPUP, static_cast<UINT>(file), "&\xd4\xe0\xe9\xeb");  // &Файл
    }
    HWND hwnd = CreateWindow("Probe", "\xcf\xf0\xee\xe1\xe0", WS_OVERLAPPEDWINDOW, 60, 40, 320, 240, 0, menu, instance, nullptr);
    if (!hwnd) return 2;
    ShowWindow(hwnd, show);
    if (std::getenv("PROBE_MESSAGEBOX")) PostMessage(hwnd, WM_USER, 0, 0);
    if (std::getenv("PROBE_POPUP")) PostMessage(hwnd, WM_USER + 1, 0, 0);
    if (std::getenv("PROBE_CAPTURE")) PostMessage(hwnd, WM_USER + 2, 0, 0);
    if (std::getenv("PROBE_OWNED")) PostMessage(hwnd, WM_USER + 3, 0, 0);
    if (std::getenv("PROBE_COPY")) PostMessage(hwnd, WM_USER + 4, 0, 0);
    if (std::getenv("PROBE_DIALOG")) PostMessage(hwnd, WM_USER + 5, 0, 0);
    HACCEL keys = LoadAccelerators(instance, kProbeKeys);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (keys && msg.message == WM_SYSCHAR) {
            char line[32];
            std::snprintf(line, sizeof line, "syschar %02X", static_cast<unsigned>(msg.wParam));
            Log(line);
        }
        if (keys && TranslateAccelerator(hwnd, keys, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) {
    return PlatformMain(argc, argv, std::getenv("PROBE_INPUT") ? &kProbeResources : nullptr, ProbeMain);
}
