// support.cpp: the resources, script runner, logging window and pictures of the dialog tests.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "support.h"

#include "platform/internal/hooks.h"
#include "platform/internal/surface.h"
#include "tests/ansi.h"

namespace dialogs_test {
namespace {

// Shared by the labels and the group box, so these cannot be told apart by identifier; the tests
// reach a label only through its mnemonic.
constexpr WORD kNoId = 0xFFFF;
// Has no WS_VISIBLE, so the dialog is not on the screen while WM_INITDIALOG runs and can end there
// without having been shown.
constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kPush = WS_TABSTOP;

// Every kind of control the program's dialogs use, in one modal dialog.
const ResDialogItem kAllControlsItems[] = {
    {kNoId, "BUTTON", " Вид ", BS_GROUPBOX, 6, 4, 84, 52},
    {201, "BUTTON", "&Первый", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 16, 70, 10},
    {202, "BUTTON", "&Второй", BS_AUTORADIOBUTTON, 12, 28, 70, 10},
    {203, "BUTTON", "&Третий", BS_AUTORADIOBUTTON, 12, 40, 70, 10},
    {kNoId, "STATIC", "&Name:", SS_LEFT | WS_GROUP, 98, 6, 60, 8},
    {210, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 98, 16, 130, 12},
    {220, "BUTTON", "&Case", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 98, 34, 60, 10},
    {221, "BUTTON", "&Регистр", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 34, 66, 10},
    {kNoId, "STATIC", "&Список:", SS_LEFT | WS_GROUP, 6, 60, 60, 8},
    {230, "LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 6, 70, 84, 40},
    {240, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 98, 50, 130, 60},
    {250, "BUTTON", "Цвет", BS_OWNERDRAW | WS_TABSTOP, 98, 70, 60, 14},
    {kNoId, "STATIC", "Текст по центру", SS_CENTER, 6, 114, 84, 8},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | kPush | WS_GROUP, 98, 112, 40, 14},
    {IDCANCEL, "BUTTON", "Отмена", BS_PUSHBUTTON | kPush, 143, 112, 40, 14},
    {260, "BUTTON", "&Help", BS_PUSHBUTTON | kPush, 188, 112, 40, 14},
};

// A modeless dialog of the kind the program keeps open beside its main window.
const ResDialogItem kFindItems[] = {
    {kNoId, "STATIC", "&Текст:", SS_LEFT, 6, 8, 30, 8},
    {310, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 6, 114, 12},
    {311, "BUTTON", "&Ниже", BS_DEFPUSHBUTTON | kPush, 40, 26, 50, 14},
    {IDCANCEL, "BUTTON", "Отмена", BS_PUSHBUTTON | kPush, 104, 26, 50, 14},
};

// The order sets the radio group: it begins at 401 and is closed by WS_GROUP on 404. The
// owner-drawn list box causes WM_MEASUREITEM. The tests repeat the rectangle of 401, so change
// both together.
const ResDialogItem kNumbersItems[] = {
    {400, "EDIT", "", WS_BORDER | WS_TABSTOP, 6, 6, 60, 12},
    {401, "BUTTON", "1", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 6, 22, 30, 10},
    {402, "BUTTON", "2", BS_AUTORADIOBUTTON, 40, 22, 30, 10},
    {403, "BUTTON", "3", BS_AUTORADIOBUTTON, 74, 22, 30, 10},
    {404, "LISTBOX", "", LBS_OWNERDRAWFIXED | WS_BORDER | WS_GROUP, 72, 4, 34, 16},
};

// Has no push button on purpose of the Enter check: OK must reach the page as a bare command. The
// underlined letters are Cyrillic.
const ResDialogItem kPageItems[] = {
    {500, "BUTTON", "&Статистика", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 6, 100, 10},
    {501, "BUTTON", "Н&омера", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 18, 100, 10},
};

// A template with a null name is found by number only, while ALLCONTROLS and NUMBERS also have
// names. The four numbers after the font size are place and size in dialog units; those of NUMBERS
// and the page are repeated in the tests.
const ResDialog kDialogs[] = {
    {kAllControlsDialog, "ALLCONTROLS", kModal, "Все элементы", "Helv", 8, 20, 20, 236, 132,
     kAllControlsItems, static_cast<int>(std::size(kAllControlsItems))},
    {kFindDialog, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, "Поиск", "Helv", 8, 40,
     40, 160, 46, kFindItems, static_cast<int>(std::size(kFindItems))},
    {kNumbersDialog, "NUMBERS", WS_POPUP | WS_CAPTION | WS_VISIBLE, "Числа", "Helv", 8, 10, 10, 110,
     40, kNumbersItems, static_cast<int>(std::size(kNumbersItems))},
    {kPageDialog, nullptr, WS_CHILD | WS_VISIBLE, nullptr, "Helv", 8, 4, 6, 120, 30, kPageItems,
     static_cast<int>(std::size(kPageItems))},
};

// The menu of the program's kind: popups with separators, shortcuts, greyed and checked items.
const ResMenuItem kMainMenuItems[] = {
    {MF_POPUP, 0, "&Файл"},
    {0, 100, "Открыть &левое окно...\tAlt+L"},
    {0, 101, "Открыть &правое окно...\tAlt+R"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, 105, "&Редактировать текст...\tAlt+E"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 103, "Вы&ход\tAlt+X"},
    {MF_POPUP, 0, "&Параметры"},
    {0, 120, "&Настроить..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, 121, "&Поиск...\tAlt+S"},
    {MF_CHECKED, 106, "Показывать только &отличия\tAlt+D"},
    {MF_GRAYED | MF_END, 122, "&Режим INI\tAlt+I"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_END, 131, "&About..."},
};
// The items form one flat list: MF_POPUP opens a level and the next MF_END closes it. MF_END on
// the "&Help" popup marks the last entry of the bar itself, so a new last item must take the flag
// over.
const ResMenu kMenus[] = {
    {kMainMenu, kMainMenuItems, static_cast<int>(std::size(kMainMenuItems))},
};

// Entries with FVIRTKEY name a key, the others a character, so 'd' and 'q' stand for the
// lower-case letters. 106 and 105 are also menu items, and 105 is greyed there.
const ResAccel kAccelEntries[] = {
    {FVIRTKEY, VK_F1, 130}, {FVIRTKEY | FSHIFT, VK_F2, 140}, {FALT, 'd', 106}, {FALT, 'e', 105},
    {0, 'q', 150},
};
const ResAccelTable kAccelerators[] = {
    {kAcceleratorsName, kAccelEntries, static_cast<int>(std::size(kAccelEntries))},
};

// Pairs of a table and its length, matched by position; a kind without resources is a null pointer
// with 0.
const ResourceSet kResources = {
    nullptr,       0,
    kMenus,        static_cast<int>(std::size(kMenus)),
    kDialogs,      static_cast<int>(std::size(kDialogs)),
    kAccelerators, static_cast<int>(std::size(kAccelerators)),
    nullptr,       0,
};

// The rescue runs this many times at most before the test gives up on the loop.
constexpr int kMaxRescues = 8;

// Shared by all logging windows, as their window procedure has no other place to write to.
std::vector<Logged> g_log;

// Only listens: each message, logged or not, still goes to DefWindowProc, so logging does not
// change how the window behaves.
LRESULT CALLBACK LoggingWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_MENUSELECT:
        case WM_COMMAND:
        case WM_CHAR:
        case WM_ENTERIDLE: g_log.push_back(Logged{message, wParam, lParam}); break;
        default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

const ResourceSet* Resources() {
    return &kResources;
}

// Runs one step each time the platform is idle, so the effects of a step are complete before the
// next begins. The handler keeps a pointer to this object, which must therefore stay in place
// while it is installed.
Script::Script(std::function<bool()> rescue) : rescue_(std::move(rescue)) {
    TestOnIdle([this] {
        if (next_ < steps_.size()) {
            // The index moves on before the step runs, so a step that starts a loop of its own
            // gets the following step there and not itself again.
            steps_[next_++]();
        } else if (rescues_ < kMaxRescues && rescue_()) {
            // Only a rescue that ended something counts and fails the test. Being idle with no
            // dialog open is normal, and the rescue returns false for it.
            ++rescues_;
            ADD_FAILURE() << "a loop still waited after the last step";
        }
    });
}

// Removes the handler, which would otherwise call into a destroyed object.
Script::~Script() {
    TestOnIdle(nullptr);
}

Script& Script::Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

// May be called several times in a test; the class is then already registered, and the result of
// RegisterClass is not needed.
HWND CreateLoggingWindow(HMENU menu) {
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingWndProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DialogsTestMain";
    RegisterClass(&wc);
    g_log.clear();
    HWND main = CreateWindow("DialogsTestMain", "Twinlook", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                             80, 520, 320, 0, menu, 0, nullptr);
    TestRunUntilIdle();
    // Drops what creating and first showing the window has logged, so the log begins with what the
    // test itself causes.
    g_log.clear();
    return main;
}

std::vector<Logged>& Log() {
    return g_log;
}

// Returns copies in order of arrival, which stay valid when the log grows or is cleared.
std::vector<Logged> LoggedOf(UINT message) {
    std::vector<Logged> out;
    for (const Logged& l : g_log)
        if (l.message == message) out.push_back(l);
    return out;
}

void PostAltChar(const char* utf8Letter) {
    std::string ansi = Ansi(utf8Letter);
    HWND to = GetFocus() ? GetFocus() : GetActiveWindow();
    // The lParam is a repeat count of 1 with bit 29 set, the mark of a held Alt key. The cast to
    // BYTE keeps a Cyrillic letter, above 127, from turning negative. Only the first character is
    // sent, so the text must not be empty.
    PostMessage(to, WM_SYSCHAR, static_cast<BYTE>(ansi[0]), 1 | (1L << 29));
}

std::string OutPath(const char* name) {
    return std::string(TWINLOOK_TEST_OUT) + "/" + name;
}

bool WriteComposedPng(HWND top, HWND over, const char* path) {
    const platform::Surface* base = TestFramebuffer(top);
    const platform::Surface* upper = TestFramebuffer(over);
    if (!base || !upper) return false;
    // Works on a copy, so the window's own picture is left as it was.
    platform::Surface picture = *base;
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // The picture of the lower window begins at its menu bar, above the client area. With the
    // client at (100, 100) and a bar 20 high it begins at (100, 80), so a window at (150, 130) is
    // drawn from pixel (50, 50).
    origin.y -= platform::MenuBarHeight(top, base->width);
    RECT at;
    GetWindowRect(over, &at);
    for (int y = 0; y < upper->height; ++y)
        for (int x = 0; x < upper->width; ++x) {
            // The upper window may reach past the lower one on any side; such pixels are left out
            // and the picture keeps the lower window's size.
            int px = at.left - origin.x + x, py = at.top - origin.y + y;
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height)
                picture.Row(py)[px] = upper->Row(y)[x];
        }
    return platform::GdiWritePng(picture, nullptr, path);
}

}  // namespace dialogs_test
