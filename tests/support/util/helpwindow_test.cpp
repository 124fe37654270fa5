// The help window as a user meets it: links opened by a click and by Tab and Enter, the buttons,
// Esc, the search and the history, and the window's place beside the program's main window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "resources/twinres.h"
#include "support/krnl/krnl.h"
#include "support/util/util.h"
#include "support/util/utldlg.h"
#include "tests/ansi.h"

namespace {

const UtlHelpContext noContexts[] = {{0, 0}};
const char HelpClass[] = "OBHelpWindow:3";
// The buttons of the help window, by their commands.
const int ContentsButton = 101;
const int BackButton = 103;
const int HistoryButton = 104;

HWND Help()
{
    return FindWindow(HelpClass, nullptr);
}

std::string Caption()
{
    char caption[256] = "";
    GetWindowText(Help(), caption, sizeof(caption));
    return caption;
}

// The topic view: the help window's child that is no button.
HWND View()
{
    for (HWND child = GetWindow(Help(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64];
        GetClassName(child, name, sizeof(name));
        if (lstrcmpi(name, "BUTTON"))
            return child;
    }
    return 0;
}

// Starts the platform with the program's resources, its settings in a folder of the test's own,
// and a main window with a menu at `place` on the screen.
UtlHelpRecord* StartHelp(const RECT& place)
{
    TestPlatformInit(&TwinlookResources);
    std::string config = std::string(TWINLOOK_TEST_OUT) + "/config-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = PROGRAM_INSTANCE;
    wc.lpszClassName = "HelpTestMain";
    RegisterClass(&wc);
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 1, "&File");
    static UtlHelpRecord record;
    record = UtlHelpRecord {};
    lstrcpy(record.helpFile, "twinlook.hlp");
    record.instance = PROGRAM_INSTANCE;
    record.contexts = noContexts;
    record.mainWindow = CreateWindow("HelpTestMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, 0, menu, PROGRAM_INSTANCE,
                                     nullptr);
    UtlHelpInit(&record);
    return &record;
}

void Press(int button)
{
    HWND control = GetDlgItem(Help(), button);
    RECT r;
    GetClientRect(control, &r);
    TestClick(control, r.right / 2, r.bottom / 2);
    TestRunUntilIdle();
}

// The first pixel of link green in the topic view, row by row; false when there is none.
bool FindLink(POINT* at)
{
    RECT client;
    GetClientRect(View(), &client);
    for (int y = 0; y < client.bottom; y++)
        for (int x = 0; x < client.right; x++)
            if ((TestClientPixel(View(), x, y) & 0xFFFFFF) == 0x008000) {
                *at = POINT {x, y};
                return true;
            }
    return false;
}

TEST(UtlHelpWindow, LinksOpenByClickOrTabAndEnterAndBackReturns)
{
    UtlHelpRecord* record = StartHelp(RECT {0, 0, 500, 400});
    ASSERT_EQ(UtlHelpTopic(record, 1000), 0);
    TestRunUntilIdle();
    EXPECT_EQ(Caption(), Ansi("Справка: Содержание"));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Help(), BackButton)));

    // The contents' first link is quick help, its last the search dialog's topic.
    TestKey(VK_TAB);
    TestKey(VK_RETURN);
    TestRunUntilIdle();
    EXPECT_EQ(Caption(), Ansi("Справка: Экспресс-справка"));
    Press(BackButton);
    EXPECT_EQ(Caption(), Ansi("Справка: Содержание"));
    TestKey(VK_TAB, MK_SHIFT);
    TestKey(VK_RETURN);
    TestRunUntilIdle();
    EXPECT_EQ(Caption(), Ansi("Справка: Поиск"));
    TestKey(VK_BACK);
    TestRunUntilIdle();
    EXPECT_EQ(Caption(), Ansi("Справка: Содержание"));

    POINT link;
    ASSERT_TRUE(FindLink(&link));
    TestClick(View(), link.x, link.y - 4);  // on the link's letters, above its underline
    TestRunUntilIdle();
    EXPECT_EQ(Caption(), Ansi("Справка: Экспресс-справка"));
    // A click beside the links opens nothing.
    TestClick(View(), 2, 2);
    TestRunUntilIdle();
    EXPECT_EQ(Caption(), Ansi("Справка: Экспресс-справка"));

    Press(ContentsButton);
    EXPECT_EQ(Caption(), Ansi("Справка: Содержание"));
    TestKey(VK_ESCAPE);
    TestRunUntilIdle();
    EXPECT_FALSE(Help());
    TestDestroyAllWindows();
}

// The titles of a dialog's list of topics.
std::vector<std::string> ListedTitles(HWND dialog)
{
    std::vector<std::string> titles;
    HWND list = GetDlgItem(dialog, UtlHelpTopics);
    for (int i = 0; i < (int)SendMessage(list, LB_GETCOUNT, 0, 0); i++) {
        char title[256] = "";
        SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)title);
        titles.push_back(title);
    }
    return titles;
}

TEST(UtlHelpWindow, SearchFindsTitlesByAWordAndHistoryListsTopicsSeen)
{
    UtlHelpRecord* record = StartHelp(RECT {0, 0, 500, 400});
    std::vector<std::string> titles;
    TestOnIdle([&] {
        HWND dialog = GetActiveWindow();
        if (!GetDlgItem(dialog, UtlHelpWord))
            return;
        TestTypeUtf8("ПЕЧАТ");  // the case of letters does not count
        TestRunUntilIdle();
        titles = ListedTitles(dialog);
        TestOnIdle(nullptr);
        TestKey(VK_DOWN);  // in the word's field the arrows move in the list
        TestKey(VK_RETURN);
    });
    UtlHelpCommand(record->mainWindow, UtlHelpSearch);
    TestRunUntilIdle();
    std::vector<std::string> printing = {Ansi("Печатать левую панель"), Ansi("Печатать правую панель"),
                                         Ansi("Печатать сравнение")};
    EXPECT_EQ(titles, printing);
    EXPECT_EQ(Caption(), Ansi("Справка: Печатать правую панель"));

    // History: the latest first, each topic once.
    UtlHelpTopic(record, 1000);
    UtlHelpTopic(record, 1005);
    UtlHelpTopic(record, 1000);
    TestRunUntilIdle();
    titles.clear();
    TestOnIdle([&] {
        HWND dialog = GetActiveWindow();
        if (!GetDlgItem(dialog, UtlHelpTopics) || GetDlgItem(dialog, UtlHelpWord))
            return;
        titles = ListedTitles(dialog);
        TestOnIdle(nullptr);
        TestKey(VK_DOWN);
        TestKey(VK_RETURN);
    });
    Press(HistoryButton);
    std::vector<std::string> seen = {Ansi("Содержание"), Ansi("Экспресс-справка"), Ansi("Печатать правую панель")};
    EXPECT_EQ(titles, seen);
    EXPECT_EQ(Caption(), Ansi("Справка: Экспресс-справка"));
    TestDestroyAllWindows();
}

// Where the help window opens first, for main windows on a 1024 x 768 screen: beside the main
// window where there is room, else over its right part, always below its menu bar.
TEST(UtlHelpWindow, OpensBesideTheMainWindowAndKeepsItsPlace)
{
    struct PlaceCase {
        RECT main;
        const char* where;
    };
    const PlaceCase cases[] = {
        {{0, 0, 500, 400}, "right"},
        {{520, 100, 1000, 500}, "left"},
        {{0, 0, 1024, 768}, "over"},
        {{200, 150, 800, 550}, "over"},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.where);
        UtlHelpRecord* record = StartHelp(c.main);
        UtlHelpTopic(record, 1000);
        TestRunUntilIdle();
        RECT help, main;
        GetWindowRect(Help(), &help);
        GetWindowRect(record->mainWindow, &main);
        POINT client = {0, 0};
        ClientToScreen(record->mainWindow, &client);
        std::string where = help.left >= main.right ? "right" : help.right <= main.left ? "left" : "over";
        EXPECT_EQ(where, c.where);
        if (where == "over") {
            EXPECT_GE(help.top, client.y);  // the main window's menu stays in sight
        }
        EXPECT_GE(help.left, 0);
        EXPECT_LE(help.right, 1024);
        EXPECT_LE(help.bottom, 768);
        TestDestroyAllWindows();
    }

    // Moved and closed, it opens where it was left.
    UtlHelpRecord* record = StartHelp(RECT {0, 0, 500, 400});
    UtlHelpTopic(record, 1000);
    MoveWindow(Help(), 40, 60, 300, 250, TRUE);
    RECT left;
    GetWindowRect(Help(), &left);
    TestKey(VK_ESCAPE);
    TestRunUntilIdle();
    ASSERT_FALSE(Help());
    UtlHelpTopic(record, 1005);
    RECT again;
    GetWindowRect(Help(), &again);
    EXPECT_TRUE(EqualRect(&left, &again));
    TestDestroyAllWindows();

    // A damaged place is forgotten: the window opens where it would the first time.
    const char* damaged[] = {"2147483647 0 2147483647 100", "-2147483648 -2147483648 300 300", "40 60 300",
                             "40 sixty 300 250"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        record = StartHelp(RECT {0, 0, 500, 400});
        char path[512];
        KrnHomeDir(path);
        KrnAppendPath(path, "orbcfg.ini");
        WritePrivateProfileString("TWINLOOK Help", "Position", text, path);
        UtlHelpTopic(record, 1000);
        TestRunUntilIdle();
        RECT help;
        GetWindowRect(Help(), &help);
        EXPECT_GE(help.left, 500);
        EXPECT_LE(help.right, 1024);
        TestDestroyAllWindows();
    }
}

}  // namespace
