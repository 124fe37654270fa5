// Pictures of the controls in the Windows 3.1 look, written as PNG into the build folder: an
// owner-drawn list box like the program's panes, and a dialog-like window with one control of
// each kind. Each test also checks a few pixels that only a right drawing gives.
#include "fixture.h"

namespace controls_test {
namespace {

// Pane rows: Latin and Cyrillic lines, in Windows-1251 bytes as the program keeps them.
const char* const kPaneRows[] = {
    "0001: [Settings]",
    "0002: Timeout=10",
    "0003: \xCF\xF3\xF2\xFC=C:\\\xC4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB",  // Путь=C:\Документы
    "0004: Name=Twinlook",
    "0005: \xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA=\xD1\xF0\xE0\xE2\xED\xE5\xED\xE8\xE5 \xF4\xE0\xE9\xEB\xEE\xE2",
    "0006: Mode=side by side, with the differing words in colour",
    "0007: \xDF\xE7\xFB\xEA=\xF0\xF3\xF1\xF1\xEA\xE8\xE9",  // Язык=русский
    "0008: Colors=255 0 0",
    "0009: ; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9",  // ; комментарий
    "0010: [Window]",
    "0011: Left=10",
    "0012: Top=20",
    "0013: Width=640",
    "0014: Height=480",
    "0015: \xCA\xEE\xED\xE5\xF6",  // Конец
};

HFONT MakeFont(const char* face, int points, int weight = FW_NORMAL) {
    LOGFONT lf = {};
    lf.lfHeight = (int16_t)-MulDiv(points, 96, 72);
    lf.lfWeight = (int16_t)weight;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lstrcpy(lf.lfFaceName, face);
    return CreateFontIndirect(&lf);
}

using ControlPictures = ControlTest;

TEST_F(ControlPictures, OwnerDrawnListBoxWithCyrillicRowsAndScrollBars) {
    HFONT font = MakeFont("Courier New", 10);
    Log().rows = kPaneRows;
    Log().measureHeight = 16;
    HWND lb = CreateWindow("LISTBOX", "",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY |
                               LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                           10, 10, 300, 180, owner_, (HMENU)1, 0, nullptr);
    SendMessage(lb, WM_SETFONT, (WPARAM)font, FALSE);
    for (size_t i = 0; i < std::size(kPaneRows); ++i) SendMessage(lb, LB_ADDSTRING, 0, (LPARAM)i);
    SendMessage(lb, LB_SETHORIZONTALEXTENT, 460, 0);
    SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(2, 2));
    RunUntilIdle();
    WritePng(owner_, "listbox_owner_drawn.png");
    // The selected row is on the highlight colour, the others on white.
    RECT row;
    SendMessage(lb, LB_GETITEMRECT, 2, (LPARAM)&row);
    EXPECT_EQ(PixelAt(lb, 250, row.top + 1), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
    SendMessage(lb, LB_GETITEMRECT, 4, (LPARAM)&row);
    EXPECT_EQ(PixelAt(lb, 250, row.top + 1), RGB(255, 255, 255));
    DeleteObject(font);
}

TEST_F(ControlPictures, DialogControlsInTheWindows31Look) {
    HFONT font = MakeFont("Helv", 8);
    struct Item {
        const char* cls;
        const char* text;
        DWORD style;
        int x, y, cx, cy;
    };
    const Item items[] = {
        {"STATIC", "File &name:", SS_LEFT, 10, 14, 70, 16},
        {"EDIT", "report.txt", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 84, 10, 150, 22},
        {"BUTTON", "Side", BS_GROUPBOX, 10, 44, 150, 78},
        {"BUTTON", "&Left file", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 62, 130, 18},
        {"BUTTON", "&Right file", BS_AUTORADIOBUTTON, 20, 84, 130, 18},
        {"BUTTON", "&Ignore case", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 172, 52, 130, 18},
        {"BUTTON", "&Whole words", BS_AUTOCHECKBOX | WS_TABSTOP, 172, 74, 130, 18},
        {"BUTTON", "Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 172, 96, 130, 18},
        {"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 134, 150, 100},
        {"LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_DISABLENOSCROLL | WS_TABSTOP, 172, 124, 130, 70},
        {"STATIC", "Centred text that is long enough to wrap onto a second line", SS_CENTER, 10, 164, 150, 36},
        {"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 320, 10, 76, 26},
        {"BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 320, 44, 76, 26},
        {"BUTTON", "&Help", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 320, 78, 76, 26},
        {"STATIC", "", SS_BLACKFRAME, 320, 120, 76, 40},
    };
    std::vector<HWND> controls;
    for (size_t i = 0; i < std::size(items); ++i) {
        const Item& it = items[i];
        HWND c = CreateWindow(it.cls, it.text, WS_CHILD | WS_VISIBLE | it.style, it.x, it.y, it.cx, it.cy, owner_,
                              (HMENU)(intptr_t)(100 + i), 0, nullptr);
        SendMessage(c, WM_SETFONT, (WPARAM)font, FALSE);
        controls.push_back(c);
    }
    SendMessage(controls[4], BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(controls[5], BM_SETCHECK, BST_CHECKED, 0);
    for (const char* s : {"Text files (*.txt)", "All files (*.*)"}) SendMessage(controls[8], CB_ADDSTRING, 0, (LPARAM)s);
    SendMessage(controls[8], CB_SETCURSEL, 0, 0);
    for (const char* s : {"left.ini", "right.ini", "\xEE\xF2\xF7\xB8\xF2.txt", "readme.txt", "notes.txt"})
        SendMessage(controls[9], LB_ADDSTRING, 0, (LPARAM)s);
    SendMessage(controls[9], LB_SETCURSEL, 1, 0);
    SetFocus(controls[1]);
    SendMessage(controls[1], EM_SETSEL, 0, MAKELPARAM(0, 6));
    InvalidateRect(owner_, nullptr, TRUE);
    RunUntilIdle();
    WritePng(owner_, "controls_windows31.png");
    // Push buttons are grey with a black frame whose corners are cut off; the default one has a
    // doubled frame.
    EXPECT_EQ(PixelAt(controls[12], 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(controls[12], 0, 5), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(controls[12], 1, 5), RGB(255, 255, 255));  // the highlight inside the frame
    EXPECT_EQ(PixelAt(controls[11], 1, 5), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(controls[12], 8, 20), GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
    // The selected list item is highlighted.
    RECT row;
    SendMessage(controls[9], LB_GETITEMRECT, 1, (LPARAM)&row);
    EXPECT_EQ(PixelAt(controls[9], row.right - 3, row.top + 1), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
    for (HWND c : controls) DestroyWindow(c);
    DeleteObject(font);
}

TEST_F(ControlPictures, OpenComboBoxList) {
    HFONT font = MakeFont("Helv", 8);
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 160, 110,
                              owner_, (HMENU)70, 0, nullptr);
    SendMessage(combo, WM_SETFONT, (WPARAM)font, FALSE);
    for (const char* s : {"Text files (*.txt)", "INI files (*.ini)", "\xC2\xF1\xE5 \xF4\xE0\xE9\xEB\xFB (*.*)",
                          "Batch files (*.bat)", "C sources (*.c)", "Headers (*.h)", "Makefiles", "Other"})
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    Click(combo, 10, 5);
    HWND list = FindWindow("ComboLBox", nullptr);
    ASSERT_TRUE(list && IsWindowVisible(list));
    WritePng(list, "combobox_open_list.png");
    WritePng(owner_, "combobox_box.png");
    // The list shows the chosen item highlighted and has its scroll bar: eight items do not fit.
    int minPos = 0, maxPos = 0;
    GetScrollRange(list, SB_VERT, &minPos, &maxPos);
    EXPECT_GT(maxPos, 0);
    RECT row;
    SendMessage(list, LB_GETITEMRECT, 2, (LPARAM)&row);
    EXPECT_EQ(PixelAt(list, 100, row.top + 1), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
    Key(VK_ESCAPE);
    DestroyWindow(combo);
    DeleteObject(font);
}

}  // namespace
}  // namespace controls_test
