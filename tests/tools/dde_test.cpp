// The DDE server of server mode, driven as another program drives it: through DDEML's client calls
// on the service's socket, from inside the running program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/commdlg.h"
#include "platform/testing/msgbox.h"
#include "tests/app/program.h"

namespace {

HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD)
{
    return 0;
}

TEST(DdeServer, CarriesOutTheCommandsOfAnExecute)
{
    FreshProgram();
    std::string left = WriteTestFile("Old.TXT", "alpha\nbeta\n", 200);
    std::string right = WriteTestFile("new.txt", "alpha\ngamma\n", 100);
    RunProgram({"-s"}, [&] {
        ASSERT_NE(app.ddeInstance, 0u);
        DdeTestClient client("FILES");
        ASSERT_NE(client.conv, 0u);

        // Names match in any case; file names keep theirs; the size and date are read at once.
        EXPECT_TRUE(client.Execute("[COMPARE(" + left + "," + right + ")]"));
        EXPECT_EQ(fileSides[0].fileName, left);
        EXPECT_EQ(fileSides[1].fileName, right);
        EXPECT_EQ(fileSides[0].fileSize, 11);
        EXPECT_NE(fileSides[0].fileDate, 0);
        EXPECT_NE(fileSides[1].fileDate, 0);
        // The compare run that the command posted compares the named files.
        RunPostedMessages();
        EXPECT_EQ(model.rowCount, 3);

        // Two captions leave the window caption and the chosen names alone.
        lstrcpy(fileSides[0].chosenName, "kept");
        EXPECT_TRUE(client.Execute("[compare(" + left + "," + right + ")][captions(Left Side,RIGHT side)]"));
        EXPECT_STREQ(fileSides[0].caption, "Left Side");
        EXPECT_STREQ(fileSides[1].caption, "RIGHT side");
        EXPECT_EQ(WindowTextOf(app.mainWindow), "Twinlook");
        EXPECT_STREQ(fileSides[0].chosenName, "kept");

        // A document name names the window and both sides.
        fileSides[1].iniClass = 2;
        EXPECT_TRUE(client.Execute("[captions(a,b,Report.INI)]"));
        EXPECT_EQ(WindowTextOf(app.mainWindow), "Twinlook - Report.INI");
        EXPECT_STREQ(fileSides[0].chosenName, "Report.INI");
        EXPECT_STREQ(fileSides[1].chosenName, "Report.INI");
        EXPECT_EQ(fileSides[1].iniClass, 0);

        // An empty argument list followed by another command: both are carried out.
        EXPECT_TRUE(client.Execute("[top()][current(2)][window(4660)]"));
        EXPECT_EQ(app.currentSide, 2);
        EXPECT_EQ(app.clientWindow, (HWND)4660);
    });
    EXPECT_TRUE(BoxTexts().empty());
}

// window() takes a handle of this program's window table, or the desktop's id of a window (an X11
// window id, in decimal as xdotool prints it or in hexadecimal as xprop does), which is larger.
TEST(DdeServer, TheWindowIsAHandleOrADesktopWindowId)
{
    const struct {
        const char* argument;
        HWND handle;
        DWORD desktopId;
    } cases[] = {
        {"4660", (HWND)4660, 0},
        {"65535", (HWND)65535, 0},
        {"65536", 0, 65536},
        {"27262979", 0, 27262979},
        {"0x1a00003", 0, 0x1a00003},
        {"0X1A00003", 0, 0x1a00003},
        {"0x12", (HWND)0x12, 0},
        {"-5", 0, 0},
        {"window", 0, 0},
        {"", 0, 0},
    };
    FreshProgram();
    RunProgram({"-s"}, [&] {
        DdeTestClient client("FILES");
        ASSERT_NE(client.conv, 0u);
        for (const auto& c : cases) {
            app.clientWindow = (HWND)1;
            app.clientDesktopWindow = 1;
            EXPECT_TRUE(client.Execute(std::string("[window(") + c.argument + ")]")) << c.argument;
            EXPECT_EQ(app.clientWindow, c.handle) << c.argument;
            EXPECT_EQ(app.clientDesktopWindow, c.desktopId) << c.argument;
        }
    });
}

struct RefusedText {
    const char* text;
    int16_t currentAfter;  // what the commands before the malformed one left in currentSide
};

TEST(DdeServer, RefusesMalformedTextsAfterCarryingOutWhatCameBefore)
{
    const std::string longArgument(300, 'x');
    std::string longText = "[current(1)]" + std::string(1100, ' ');
    const RefusedText cases[] = {
        {"[top()", 0},                        // no closing bracket
        {"[current(1)", 0},
        {"[current(1,2,3,4)]", 0},            // a fourth argument
        {"[bogus(1)]", 0},                    // not a command
        {"[ top()]", 0},                      // blanks belong to the name
        {"current(1)", 0},                    // no opening bracket
        {"[current(1)][launch(rm)]", 1},      // the first command stays done
        {"[current(2)][top(]", 2},
        {"", 0},
    };
    FreshProgram();
    RunProgram({"-s"}, [&] {
        DdeTestClient client("FILES");
        ASSERT_NE(client.conv, 0u);
        for (const RefusedText& refused : cases) {
            app.currentSide = 0;
            EXPECT_FALSE(client.Execute(refused.text)) << refused.text;
            EXPECT_EQ(app.currentSide, refused.currentAfter) << refused.text;
        }
        // An argument or a text that does not fit its buffer is refused, not cut.
        app.currentSide = 0;
        EXPECT_FALSE(client.Execute("[captions(" + longArgument + ",b)]"));
        EXPECT_STREQ(fileSides[1].caption, "");
        EXPECT_FALSE(client.Execute(longText));
        EXPECT_EQ(app.currentSide, 0);
        // The conversation goes on after a refusal.
        EXPECT_TRUE(client.Execute("[current(1)]"));
        EXPECT_EQ(app.currentSide, 1);
    });
}

TEST(DdeServer, RefusesOtherTopicsAndClosesAtDisconnection)
{
    FreshProgram();
    RunProgram({"-s"}, [&] {
        DdeTestClient other("SYSTEM");
        EXPECT_EQ(other.conv, 0u);
        EXPECT_TRUE(IsWindow(app.mainWindow));
        {
            DdeTestClient client("files");
            ASSERT_NE(client.conv, 0u);
        }
        // The program sees the end of the conversation in its message loop; the quit message is
        // left for the program's own loop.
        MSG msg;
        for (int turn = 0; turn < 1000 && IsWindow(app.mainWindow); turn++) {
            if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                continue;
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                break;
            }
            DispatchMessage(&msg);
        }
        EXPECT_FALSE(IsWindow(app.mainWindow));
    });
}

// The child of a dialog that holds control `id`, or 0.
HWND ChildHolding(HWND dialog, int id)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id))
            return child;
    return 0;
}

// The driving program hangs up while a modal dialog is open, each kind the program shows, and one
// opened from another: the program closes the dialogs and its window, saves its settings and ends
// with status 0.
TEST(DdeServer, ADisconnectDuringAModalDialogEndsTheProgramCleanly)
{
    struct Case {
        const char* what;
        std::function<void(DdeTestClient&)> open;  // opens the dialog; returns when its loop has ended
        int nestedButton;  // a button of the dialog's page that opens a dialog over it, or 0
    };
    auto command = [](uint16_t id) { return [id](DdeTestClient&) { SendMessage(app.mainWindow, WM_COMMAND, id, 0); }; };
    const Case cases[] = {
        {"the message box of a file that is not there",
         [](DdeTestClient& client) {
             EXPECT_TRUE(client.Execute("[compare(" + TestFolder() + "/none.txt," + TestFolder() + "/new.txt)]"));
             RunPostedMessages();
         },
         0},
        {"the open dialog", command(CmdOpenLeft), 0},
        {"the undo dialog", command(CmdUndoChanges), 0},
        {"the options sheet", command(CmdOptions), 0},
        {"the colour dialog over the options sheet", command(CmdOptions), IdOptDifferButton},
        {"the about box", command(CmdAbout), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        platform::TestMessageBoxAnswer(nullptr);
        platform::SetFileDialogAnswer(nullptr);
        platform::SetColorDialogAnswer(nullptr);
        std::string left = WriteTestFile("old.txt", "alpha\nbeta\n", 200);
        std::string right = WriteTestFile("new.txt", "alpha\ngamma\n", 100);
        std::vector<HWND> dialogs;
        bool mainClosed = false;
        int status = RunProgram({"-s", left, right}, [&] {
            std::unique_ptr<DdeTestClient> client = std::make_unique<DdeTestClient>("FILES");
            ASSERT_NE(client->conv, 0u);
            WhileModal([&] {
                if (!client)
                    return;
                HWND active = GetActiveWindow();
                EXPECT_FALSE(IsWindowEnabled(app.mainWindow)) << "no modal dialog is open";
                if (dialogs.empty() && c.nestedButton) {
                    HWND page = ChildHolding(active, c.nestedButton);
                    ASSERT_TRUE(page);
                    PostMessage(page, WM_COMMAND, c.nestedButton,
                                MAKELPARAM(GetDlgItem(page, c.nestedButton), BN_CLICKED));
                    dialogs.push_back(active);
                    return;
                }
                EXPECT_TRUE(dialogs.empty() || GetWindow(active, GW_OWNER) == dialogs.back()) << "no dialog over it";
                dialogs.push_back(active);
                client.reset();  // the driving program hangs up
            });
            c.open(*client);
            mainClosed = !IsWindow(app.mainWindow);
        });
        EXPECT_TRUE(mainClosed) << "the window outlived its dialog";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(dialogs.size(), c.nestedButton ? 2u : 1u) << "a dialog never waited for input";
        for (HWND dialog : dialogs) {
            EXPECT_NE(dialog, app.mainWindow);
            EXPECT_FALSE(IsWindow(dialog));
        }
        EXPECT_NE(ProfileText().find("Position="), std::string::npos) << "settings not saved";
    }
}

TEST(DdeServer, ServiceOnlyInServerModeAndAFailureIsReported)
{
    FreshProgram();
    RunProgram({}, [] { EXPECT_EQ(app.ddeInstance, 0u); });
    EXPECT_TRUE(BoxTexts().empty());

    // Another program holds the service already.
    FreshProgram();
    DWORD holder = 0;
    DdeInitialize(&holder, ClientCallback, 0, 0);
    ASSERT_TRUE(DdeNameService(holder, DdeCreateStringHandle(holder, "TWINLOOK", 0), 0, DNS_REGISTER));
    RunProgram({"-s"}, [] { EXPECT_EQ(app.ddeInstance, 0u); });
    DdeUninitialize(holder);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Невозможно установить сервер");
}

}  // namespace
