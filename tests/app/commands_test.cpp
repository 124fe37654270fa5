// The dispatcher: where commands come from (menu, accelerators, the button bar, the panes) and
// what the menu shows afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/menus/menu_internal.h"
#include "platform/testing/commdlg.h"
#include "platform/testing/testing.h"
#include "support/gui/bar.h"
#include "tests/app/program.h"

namespace {

void Command(uint16_t command, HWND control = 0, uint16_t code = 0)
{
    SendMessage(app.mainWindow, WM_COMMAND, command, MAKELPARAM((uintptr_t)control, code));
}

bool Checked(UINT item)
{
    return GetMenuState(app.menu, item, MF_BYCOMMAND) & MF_CHECKED;
}

bool Greyed(UINT item)
{
    return GetMenuState(app.menu, item, MF_BYCOMMAND) & MF_GRAYED;
}

TEST(Commands, BarClicksRunOnlyWithTheClickCode)
{
    FreshProgram();
    std::string left = WriteTestFile("a.txt", "same\nold\nsame2\n", 200);
    std::string right = WriteTestFile("b.txt", "same\nnew\nsame2\n");
    RunProgram({left, right}, [&] {
        ASSERT_TRUE(app.buttonBar);
        int rows = model.rowCount;
        ASSERT_GT(rows, model.diffCount);
        ASSERT_GT(model.diffCount, 0);
        Command(CmdShowDiffs, app.buttonBar, 0);
        EXPECT_EQ(settings.ShowDiffs, 0);

        // The files change on disk: only a new comparison would see it.
        WriteTestFile("b.txt", "same\nold\nsame2\n");
        Command(CmdShowDiffs, app.buttonBar, BarClicked);
        EXPECT_EQ(settings.ShowDiffs, 1);
        EXPECT_TRUE(Checked(CmdShowDiffs));
        EXPECT_EQ(model.rowCount, rows);
        EXPECT_EQ(PaneItems(0), model.diffCount);
        EXPECT_EQ(PaneItems(1), model.diffCount);
        const BarButton& button = BarOf(app.buttonBar)->buttons[ButtonIndexOf(CmdShowDiffs)];
        ASSERT_TRUE(frame.sharedPictures[3] && frame.sharedPictures[4]);
        EXPECT_EQ(button.picture, frame.sharedPictures[4]);    // picture 39, on
        EXPECT_EQ(button.alternate, frame.sharedPictures[3]);  // picture 38

        // From the menu: back off.
        Command(CmdShowDiffs);
        EXPECT_EQ(settings.ShowDiffs, 0);
        EXPECT_FALSE(Checked(CmdShowDiffs));
        EXPECT_EQ(PaneItems(0), rows);
        EXPECT_EQ(button.picture, frame.sharedPictures[3]);
        EXPECT_EQ(button.alternate, frame.sharedPictures[4]);

        // In INI mode the rows come from sorted copies: a full compare run is posted instead.
        app.iniModeActive = 1;
        Command(CmdShowDiffs);
        app.iniModeActive = 0;
        MSG posted;
        ASSERT_TRUE(PeekMessage(&posted, app.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
        EXPECT_EQ(posted.wParam, (WPARAM)CmdRefresh);
        EXPECT_EQ(PaneItems(0), rows);
    });
}

TEST(Commands, IniModeCommandFlipsTheWishEvenForPlainFiles)
{
    FreshProgram();
    std::string left = WriteTestFile("a.txt", "x\n");
    std::string right = WriteTestFile("b.txt", "y\n");
    RunProgram({left, right}, [&] {
        Command(CmdIniMode);
        EXPECT_EQ(settings.IniMode, 1);
        TestRunUntilIdle();
        EXPECT_EQ(app.iniModeActive, 0);
        settings.IniMode = 7;
        Command(CmdIniMode);
        EXPECT_EQ(settings.IniMode, 0);
    });
}

// An Alt+letter as the loop hands it to TranslateAccelerator.
MSG AltLetter(char letter)
{
    MSG msg = {};
    msg.hwnd = app.mainWindow;
    msg.message = WM_SYSCHAR;
    msg.wParam = (WPARAM)letter;
    msg.lParam = 1L << 29;  // the context bit: Alt is down
    return msg;
}

TEST(Commands, ExitAndReturnKeysBelongToTheirModes)
{
    struct Case {
        const char* table;
        char letter;
        bool translated;
    };
    const Case cases[] = {
        {AccelNormal, 't', false},
        {AccelServer, 'x', false},
        {AccelServer, 'd', true},
        {AccelNormal, 'x', true},  // last: it closes the window
    };
    FreshProgram();
    RunProgram({}, [&] {
        for (const Case& c : cases) {
            HACCEL keys = LoadAccelerators(app.instance, c.table);
            MSG msg = AltLetter(c.letter);
            EXPECT_EQ(TranslateAccelerator(app.mainWindow, keys, &msg) != 0, c.translated)
                << c.table << " " << c.letter;
        }
        EXPECT_FALSE(IsWindow(app.mainWindow));
    });
}

TEST(Commands, ReturnBringsBackALiveCallerOnly)
{
    FreshProgram();
    RunProgram({"-s"}, [&] {
        HWND caller = CreateWindow("STATIC", "caller", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0,
                                   app.instance, nullptr);
        ShowWindow(caller, SW_SHOWMINIMIZED);
        ASSERT_TRUE(IsIconic(caller));
        app.clientWindow = caller;
        HACCEL keys = LoadAccelerators(app.instance, AccelServer);
        MSG msg = AltLetter('t');
        EXPECT_TRUE(TranslateAccelerator(app.mainWindow, keys, &msg));
        EXPECT_FALSE(IsIconic(caller));
        DestroyWindow(caller);
        Command(CmdReturnToCaller);
        EXPECT_TRUE(IsWindow(app.mainWindow));
    });
}

// A caller named by its desktop id is brought back by the desktop, on "Возврат" and again when
// server mode ends; a program of this table is then not looked at.
TEST(Commands, ReturnAndTheEndOfServerModeBringBackADesktopWindow)
{
    FreshProgram();
    RunProgram({"-s"}, [&] {
        app.clientDesktopWindow = 0x1a00003;
        Command(CmdReturnToCaller);
        EXPECT_EQ(TestDesktopActivations(), (std::vector<unsigned long> {0x1a00003}));
        EXPECT_TRUE(IsWindow(app.mainWindow));
    });
    EXPECT_EQ(TestDesktopActivations(), (std::vector<unsigned long> {0x1a00003, 0x1a00003}));
}

TEST(Commands, HelpCommandsOpenTheirTopics)
{
    struct Case {
        uint16_t command;
        const char* caption;
    };
    const Case cases[] = {
        {CmdHelp, "Справка: Содержание"},
        {CmdHelpQuick, "Справка: Экспресс-справка"},
        {CmdHelpContents, "Справка: Содержание"},
    };
    FreshProgram();
    RunProgram({}, [&] {
        for (const Case& c : cases) {
            Command(c.command);
            HWND help = FindWindow("OBHelpWindow:3", nullptr);
            ASSERT_TRUE(help);
            EXPECT_EQ(WindowTextOf(help), Ansi(c.caption)) << c.command;
        }
        // F1 is command 130.
        HACCEL keys = LoadAccelerators(app.instance, AccelNormal);
        Command(CmdHelpQuick);
        MSG msg = {app.mainWindow, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
        EXPECT_TRUE(TranslateAccelerator(app.mainWindow, keys, &msg));
        EXPECT_EQ(WindowTextOf(FindWindow("OBHelpWindow:3", nullptr)), Ansi("Справка: Содержание"));
    });
}

TEST(Commands, ExclusionListItemFollowsTheFileAtEveryMenuOpening)
{
    FreshProgram();
    RunProgram({}, [&] {
        std::string folder = TestFolder() + "/config/twinlook/watchr";
        std::string list = folder + "/exclude.ini";
        SendMessage(app.mainWindow, WM_INITMENU, (WPARAM)app.menu, 0);
        EXPECT_TRUE(Greyed(CmdEditExclusions));
        std::filesystem::create_directories(folder);
        std::ofstream(list) << "[x]\n";
        SendMessage(app.mainWindow, WM_INITMENU, (WPARAM)app.menu, 0);
        EXPECT_FALSE(Greyed(CmdEditExclusions));
        std::filesystem::remove(list);
        std::filesystem::create_directories(list);  // a folder of that name is no list either
        SendMessage(app.mainWindow, WM_INITMENU, (WPARAM)app.menu, 0);
        EXPECT_TRUE(Greyed(CmdEditExclusions));
    });
}

TEST(Commands, SelectionChangeDecidesExcludeAndUndo)
{
    FreshProgram();
    std::string left = WriteTestFile("old.txt", "same line\nold line\n", 500);
    std::string right = WriteTestFile("new.txt", "same line\nnew line\n");
    RunProgram({left, right}, [&] {
        ASSERT_EQ(model.leftIsNewer, 0);
        HWND older = fileSides[0].paneWindow;
        HWND newer = fileSides[1].paneWindow;
        EXPECT_TRUE(Greyed(CmdUndoChanges));
        EXPECT_TRUE(Greyed(CmdExclude));
        // A selection in the older pane can be excluded but not undone.
        SendMessage(older, LB_SETSEL, TRUE, 1);
        Command(IdLeftPane, older, LBN_SELCHANGE);
        EXPECT_FALSE(Greyed(CmdExclude));
        EXPECT_TRUE(Greyed(CmdUndoChanges));
        SendMessage(older, LB_SETSEL, FALSE, -1);
        SendMessage(newer, LB_SETSEL, TRUE, 1);
        // Only a selection change counts.
        Command(IdRightPane, newer, LBN_DBLCLK);
        EXPECT_TRUE(Greyed(CmdUndoChanges));
        Command(IdRightPane, newer, LBN_SELCHANGE);
        EXPECT_FALSE(Greyed(CmdUndoChanges));
        SendMessage(newer, LB_SETSEL, FALSE, -1);
        Command(IdRightPane, newer, LBN_SELCHANGE);
        EXPECT_TRUE(Greyed(CmdUndoChanges));
        EXPECT_TRUE(Greyed(CmdExclude));
    });
}

// The search and INI items and their buttons follow each comparison on screen; the print items,
// once enabled, stay enabled when a later comparison has fewer files.
TEST(Commands, ComparisonsDecideItemsAndButtonsTogether)
{
    FreshProgram();
    std::string left = WriteTestFile("a.ini", "[s]\nk=1\n", 200);
    std::string right = WriteTestFile("b.ini", "[s]\nk=2\n");
    std::string plain = WriteTestFile("c.txt", "k=2\n");
    RunProgram({left, right}, [&] {
        ASSERT_TRUE(app.buttonBar);
        const BarState* bar = BarOf(app.buttonBar);
        auto buttonEnabled = [&](uint16_t command) {
            return bar->buttons[ButtonIndexOf(command)].enabled != 0;
        };
        struct Step {
            const char* rightName;  // the right side's file, "" for none
            bool iniUsable;         // item 122 and its button enabled
        };
        // The first comparison is the start-up's; each later one follows a new right file.
        const Step steps[] = {{right.c_str(), true}, {plain.c_str(), false}, {right.c_str(), true}, {"", false}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.rightName);
            if (&step != &steps[0]) {
                TakeChosenFile(1, step.rightName);
                Command(CmdRefresh);
            }
            EXPECT_FALSE(Greyed(CmdSearch));
            EXPECT_TRUE(buttonEnabled(CmdSearch));
            EXPECT_EQ(!Greyed(CmdIniMode), step.iniUsable);
            EXPECT_EQ(buttonEnabled(CmdIniMode), step.iniUsable);
            EXPECT_FALSE(Greyed(CmdPrintLeft));
            EXPECT_FALSE(Greyed(CmdPrintRight));
            EXPECT_FALSE(Greyed(CmdPrintCompare));
        }
        EXPECT_EQ(fileSides[1].fileName[0], 0);
    });
}

TEST(Commands, SearchOpensOneDialogOnly)
{
    FreshProgram();
    std::string left = WriteTestFile("a.txt", "x\n");
    std::string right = WriteTestFile("b.txt", "y\n");
    RunProgram({left, right}, [&] {
        HACCEL keys = LoadAccelerators(app.instance, AccelNormal);
        MSG msg = AltLetter('s');
        EXPECT_TRUE(TranslateAccelerator(app.mainWindow, keys, &msg));
        HWND first = app.searchDialog;
        ASSERT_TRUE(first && IsWindow(first));
        EXPECT_TRUE(IsWindowVisible(first));
        SetActiveWindow(app.mainWindow);
        Command(CmdSearch);
        EXPECT_EQ(app.searchDialog, first);
        EXPECT_EQ(GetActiveWindow(), app.mainWindow);
        // No second dialog window of the program's stands beside the first.
        int dialogs = 0;
        for (HWND w = GetWindow(app.mainWindow, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
            dialogs += GetWindow(w, GW_OWNER) == app.mainWindow;
        EXPECT_EQ(dialogs, 1);
        TestRunUntilIdle();
        EXPECT_TRUE(TestWriteWindowPng(first, (TestFolder() + "/search.png").c_str()));
    });
}

// The program's keys under either keyboard layout. Under a Cyrillic layout Alt+L types "д", which
// no accelerator and no title has: the accelerator of the key's Latin letter runs. Alt+Ф, Alt+Ч,
// Alt+П and Alt+С open their titles, whichever layout is active; Alt+X under the Cyrillic layout
// is Alt+Ч, which the title "Пе&чать" takes before the Latin x of the same key.
TEST(Commands, KeysWorkWhicheverLayoutIsActive)
{
    FreshProgram();
    std::string left = WriteTestFile("a.txt", "x\n", 200);
    std::string right = WriteTestFile("b.txt", "y\n");
    std::vector<std::string> asked;  // the titles of the open dialogs the keys asked for
    platform::SetFileDialogAnswer([&](OPENFILENAME* ofn, bool) {
        asked.push_back(ofn->lpstrTitle);
        return FALSE;
    });
    RunProgram({left, right}, [&] {
        HACCEL keys = LoadAccelerators(app.instance, AccelNormal);
        struct Case {
            const char* name;
            int vk, typed, other;  // the key, what it types in the active and in the other layout
            int title;             // the menu title that opens, -1 none
            std::function<bool()> done;
        };
        const Case cases[] = {
            {"Alt+L, Cyrillic active", 'L', 0xE4, 'l', -1, [&] { return asked.size() == 1 && asked[0] == Ansi("Открыть левый файл"); }},
            {"Alt+R, Cyrillic active", 'R', 0xEA, 'r', -1, [&] { return asked.size() == 2 && asked[1] == Ansi("Открыть правый файл"); }},
            {"Alt+D, Cyrillic active", 'D', 0xE2, 'd', -1, [] { return settings.ShowDiffs != 0; }},
            {"Alt+S, Cyrillic active", 'S', 0xFB, 's', -1, [] { return app.searchDialog != 0; }},
            {"Alt+Ф, Cyrillic active", 'A', 0xF4, 'a', 0, nullptr},
            {"Alt+A, Latin active", 'A', 'a', 0xF4, 0, nullptr},
            {"Alt+Ч, Cyrillic active", 'X', 0xF7, 'x', 1, nullptr},
            {"Alt+G, Latin active", 'G', 'g', 0xEF, 2, nullptr},
            {"Alt+С, Cyrillic active", 'C', 0xF1, 'c', 3, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TestKeyCharacters(c.vk, c.typed, c.other);
            int opened = -1;
            WhileModal([&] {
                if (const platform::MenuTracker* menu = platform::ActiveMenuTracker()) {
                    opened = menu->barSelection;
                    TestKey(VK_ESCAPE);
                    TestKey(VK_ESCAPE);
                }
            });
            if (app.searchDialog)
                DestroyWindow(app.searchDialog);
            SetActiveWindow(app.mainWindow);
            SetFocus(fileSides[1].paneWindow);
            TestKey(c.vk, TEST_ALT);
            MSG msg;  // the program's loop
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                if (!TranslateAccelerator(app.mainWindow, keys, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessage(&msg);
                }
            WhileModal(nullptr);
            EXPECT_EQ(opened, c.title);
            if (c.done) {
                EXPECT_TRUE(c.done());
            }
        }
    });
}

}  // namespace
