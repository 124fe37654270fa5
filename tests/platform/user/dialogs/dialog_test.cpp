// Dialogs from templates: keyboard navigation in a modal dialog, the default and Cancel buttons,
// the ways a dialog ends, colours, a modeless dialog beside a working main window, a child page,
// and the helpers that address controls by identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/msgbox.h"
#include "support.h"

namespace dialogs_test {
namespace {

// One WM_COMMAND as a dialog procedure got it, in the 16-bit packing: the identifier in wParam,
// the notification code in the high word of lParam.
struct Command {
    WORD id;
    WORD code;
};

// What the dialog procedures leave behind for the test to check. The handle is kept after the
// dialog is gone, so that IsWindow can prove its destruction.
struct DialogRecord {
    HWND dialog = 0;
    std::vector<Command> commands;
    bool visibleAtInit = true;
};
// Global because a dialog procedure is a plain callback that gets no pointer to the test. SetUp
// replaces it, so nothing carries over from one test to the next.
DialogRecord g_dialog;

// Searches the whole history since the record was last reset, so a match tells that the command
// came at some time, not that it came last.
bool HasCommand(WORD id, WORD code = BN_CLICKED) {
    for (const Command& c : g_dialog.commands)
        if (c.id == id && c.code == code) return true;
    return false;
}

// The owner-drawn button paints a coloured face with a black frame.
void PaintColourButton(const DRAWITEMSTRUCT* draw) {
    // This brush is created for each drawing and must be deleted here; the stock brush used for
    // the frame must not be.
    HBRUSH face = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(draw->hDC, &draw->rcItem, face);
    DeleteObject(face);
    FrameRect(draw->hDC, &draw->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

BOOL OnInitAllControls(HWND dialog) {
    g_dialog.dialog = dialog;
    // Gives the radio group a known start: 201 is checked, and the arrow and mnemonic steps move
    // the choice away from it.
    CheckRadioButton(dialog, 201, 203, 201);
    // The converted string lives until the end of the statement. That is long enough because the
    // message is sent, not posted, so the control reads the text before the call returns.
    for (const char* name : {"левый.txt", "правый.txt", "orbcfg.ini"})
        SendDlgItemMessage(dialog, 230, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(Ansi(name).c_str()));
    for (const char* type : {"Все файлы (*.*)", "Тексты (*.txt)"})
        SendDlgItemMessage(dialog, 240, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(Ansi(type).c_str()));
    SendDlgItemMessage(dialog, 240, CB_SETCURSEL, 0, 0);
    // TRUE leaves the choice of focus to the dialog manager; a procedure that sets the focus
    // itself would return FALSE.
    return TRUE;
}

BOOL CALLBACK AllControlsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitAllControls(dialog);
        case WM_DRAWITEM: PaintColourButton(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_COMMAND:
            // Recorded before the dialog may end, so the command that closes it is in the list
            // too. Notifications of other controls land here as well, told apart by their code.
            g_dialog.commands.push_back(Command{static_cast<WORD>(wParam), HIWORD(lParam)});
            // Only OK and Cancel end the dialog, and their identifier becomes the result of
            // DialogBox. Button 260 is recorded and the dialog stays open.
            if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, static_cast<int>(wParam));
            return TRUE;
        default: return FALSE;
    }
}

// The identifier of the dialog's control that has the focus (a combo box for its parts).
int FocusId() {
    // Climbs from the focused window until its parent is the dialog. With the focus in a part of
    // combo box 240, the first step up reaches 240, whose parent is the dialog, and the result is
    // 240. Without any focus it is -1.
    HWND focus = GetFocus();
    while (focus && GetParent(focus) && GetParent(focus) != g_dialog.dialog)
        focus = GetParent(focus);
    return focus ? static_cast<WORD>(GetDlgCtrlID(focus)) : -1;
}

bool Checked(int id) {
    return IsDlgButtonChecked(g_dialog.dialog, id) == BST_CHECKED;
}

// A button reports through WM_GETDLGCODE whether it has the default style at this moment, which
// can differ from the default identifier the dialog keeps.
bool ShowsDefault(int id) {
    return (SendDlgItemMessage(g_dialog.dialog, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
}

// The rescue given to Script: it ends a dialog that still waits after the last step, so a failed
// test does not hang. The result -2 matches none of the results the tests expect. False tells
// Script that there was nothing to end.
bool EndStuckDialog() {
    if (!IsWindow(g_dialog.dialog)) return false;
    EndDialog(g_dialog.dialog, -2);
    return true;
}

// Starts each test with an initialised platform, an empty record and a visible main window to own
// the dialogs. The platform must be set up first, because creating the window needs it.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestPlatformInit(Resources());
        g_dialog = DialogRecord{};
        main_ = CreateLoggingWindow(0);
    }
    void TearDown() override { TestDestroyAllWindows(); }
    // Does not return until the dialog has ended, so the Script that feeds it keys must be built
    // before this call.
    int RunAllControls() {
        return DialogBox(PROGRAM_INSTANCE, MAKEINTRESOURCE(kAllControlsDialog), main_,
                         AllControlsProc);
    }
    HWND main_ = 0;
};

TEST_F(DialogTest, KeyboardAloneDrivesEveryControlKind) {
    // The expected focus after each Tab, in template order. 202 and 203 are missing because only
    // 201 of the radio group has WS_TABSTOP, and 201 stands at both ends to prove that Tab wraps
    // round.
    const int tabOrder[] = {201, 210, 220, 221, 230, 240, 250, IDOK, IDCANCEL, 260, 201};
    // The steps run later, inside the dialog's own loop, and use the arrays by reference; that
    // works because the arrays live in this function until RunAllControls has returned.
    Script script(EndStuckDialog);
    script.Then(
        [&] {
            EXPECT_FALSE(IsWindowEnabled(main_))
                << "the owner is disabled while the dialog is open";
            EXPECT_EQ(FocusId(), 201)
                << "WM_INITDIALOG returned TRUE: the first tab stop has the focus";
            TestKey(VK_TAB);
        });
    // Each step checks the effect of the key before it and then sends the next one, as a key is
    // handled only after its step returns. The index is captured by value because the loop is over
    // before any step runs.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        script.Then([&, i] {
            EXPECT_EQ(FocusId(), tabOrder[i]) << "Tab number " << i;
            // The last round, i = 10 of 11 entries, finds the focus back on 201 and sends
            // Shift+Tab instead, which the next step expects to lead to 260.
            TestKey(VK_TAB, i + 1 == std::size(tabOrder) ? MK_SHIFT : 0);
        });
    script.Then([&] {
        EXPECT_EQ(FocusId(), 260) << "Shift+Tab goes back round to the last tab stop";
        TestKey(VK_TAB);
    });
    // Arrows walk the radio group (up to the WS_GROUP static after it) and choose as they go.
    const struct {
        int key;
        int focus;
    } arrows[] = {{VK_DOWN, 202}, {VK_DOWN, 203}, {VK_DOWN, 201}, {VK_UP, 203}};
    // From 201 the keys give 202, 203, then 201 again by wrapping down past the end, and 203 by
    // wrapping up past the start.
    script.Then([&] {
        EXPECT_EQ(FocusId(), 201);
        TestKey(arrows[0].key);
    });
    for (size_t i = 0; i < std::size(arrows); ++i)
        script.Then([&, i] {
            EXPECT_EQ(FocusId(), arrows[i].focus) << "arrow " << i;
            // Exactly one button of the group may be checked, so an arrow must also clear the
            // button it leaves.
            for (int id = 201; id <= 203; ++id) EXPECT_EQ(Checked(id), id == arrows[i].focus) << id;
            if (i + 1 < std::size(arrows))
                TestKey(arrows[i + 1].key);
            else
                TestKey('N', TEST_ALT);
        });
    script.Then(
        [&] {
            EXPECT_EQ(FocusId(), 210)
                << "Alt+N: the static \"&Name:\" gives the focus to the field after it";
            // Contains c, which is the mnemonic of "&Case"; if the edit field did not claim its
            // characters, the focus would jump to 220.
            TestTypeUtf8("abc");
        });
    script.Then(
        [&] {
            char text[32];
            GetDlgItemText(g_dialog.dialog, 210, text, sizeof text);
            EXPECT_STREQ(text, "abc")
                << "a field that takes characters gets its letters, not mnemonics";
            PostAltChar("р");
        });
    script.Then([&] {
        EXPECT_EQ(FocusId(), 221) << "Alt+р, lower case, is the Cyrillic mnemonic of \"&Регистр\"";
        // Checked as well as focused: the mnemonic of a check box clicks it, while that of a
        // static only passes the focus on.
        EXPECT_TRUE(Checked(221));
        // This is the Latin letter; the step after it types the Cyrillic one that looks the same.
        // The two have different codes and must reach different controls.
        TestTypeUtf8("c");
    });
    script.Then(
        [&] {
            EXPECT_EQ(FocusId(), 220)
                << "Latin c without Alt, from a check box: \"&Case\", not \"&Список:\"";
            EXPECT_TRUE(Checked(220));
            TestTypeUtf8("С");
        });
    script.Then([&] {
        EXPECT_EQ(FocusId(), 230) << "Cyrillic С: the label \"&Список:\" leads to the list box";
        TestTypeUtf8("c");
    });
    script.Then([&] {
        EXPECT_EQ(FocusId(), 230) << "the list box takes the letter itself";
        // Still checked: had the letter been taken as the mnemonic of "&Case" again, a second
        // click would have cleared the box.
        EXPECT_TRUE(Checked(220));
        // The point (4, 4) lies inside the black frame, so it shows the red face; the value is
        // opaque red with alpha in the top byte.
        EXPECT_EQ(TestClientPixel(GetDlgItem(g_dialog.dialog, 250), 4, 4), 0xFFFF0000u)
            << "the dialog procedure drew the owner-drawn button";
        EXPECT_TRUE(
            TestWriteWindowPng(g_dialog.dialog, OutPath("dialog_all_controls.png").c_str()));
        TestKey(VK_RETURN);
    });
    EXPECT_EQ(RunAllControls(), IDOK) << "Enter away from a push button presses the default OK";
    // Equal numbers prove that the dialog ended through the last step and not halfway through the
    // script.
    EXPECT_EQ(script.Done(), script.Size());
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_FALSE(IsWindow(g_dialog.dialog));
    EXPECT_TRUE(HasCommand(202) && HasCommand(203) && HasCommand(220) && HasCommand(221));
}

// A letter that no control has is tried as the letter its key types in the other installed layout;
// a letter a control has wins.
TEST_F(DialogTest, MnemonicsWorkWhicheverLayoutIsActive) {
    TestKeyCharacters('D', 'd', 0xE2);  // Latin active: d, in the other layout в
    TestKeyCharacters('C', 0xF1, 'c');  // Cyrillic active: с, in the other layout c
    Script script(EndStuckDialog);
    script.Then([] { TestKey('D', TEST_ALT); });
    script.Then([] {
        EXPECT_EQ(FocusId(), 202) << "Alt+D: no control has d, \"&Второй\" has в";
        // The radio group starts at 201, so 202 can only be checked by the mnemonic.
        EXPECT_TRUE(Checked(202));
        TestKey('C', TEST_ALT);
    });
    script.Then([] {
        EXPECT_EQ(FocusId(), 230) << "Alt+С: \"&Список:\" has the letter typed; \"&Case\" is not tried";
        EXPECT_FALSE(Checked(220));
        TestKey(VK_ESCAPE);
    });
    EXPECT_EQ(RunAllControls(), IDCANCEL);
    EXPECT_EQ(script.Done(), script.Size());
}

TEST_F(DialogTest, EnterPressesTheFocusedButtonAndEscCancels) {
    Script script(EndStuckDialog);
    // The focus starts on the first tab stop, so one step back wraps to the last, push button 260.
    script.Then([] { TestKey(VK_TAB, MK_SHIFT); })
        .Then([] {
            EXPECT_EQ(FocusId(), 260);
            EXPECT_TRUE(ShowsDefault(260))
                << "the default border follows the focus to a push button";
            EXPECT_FALSE(ShowsDefault(IDOK));
            TestKey(VK_RETURN);
        })
        .Then([] {
            EXPECT_TRUE(HasCommand(260));
            // The procedure does not end the dialog for 260, so the Enter before this must leave
            // it open.
            EXPECT_TRUE(IsWindowVisible(g_dialog.dialog));
            TestKey(VK_TAB);
        })
        .Then([] {
            EXPECT_TRUE(ShowsDefault(IDOK))
                << "away from push buttons the dialog's default shows again";
            EXPECT_FALSE(ShowsDefault(260));
            // The low word holds the identifier and the high word a flag that there is one, hence
            // LOWORD. The stored default stayed OK while the border was on 260.
            EXPECT_EQ(LOWORD(SendMessage(g_dialog.dialog, DM_GETDEFID, 0, 0)), IDOK);
            TestKey(VK_ESCAPE);
        });
    EXPECT_EQ(RunAllControls(), IDCANCEL);
    // Two keys could have pressed OK by mistake, Enter on 260 and Esc; neither may have sent its
    // command.
    EXPECT_FALSE(HasCommand(IDOK));
    bool idle = false;
    // wParam tells a dialog from a menu and lParam names the waiting window. Comparing handles
    // still works after the dialog is destroyed.
    for (const Logged& l : LoggedOf(WM_ENTERIDLE))
        idle |= l.wParam == MSGF_DIALOGBOX && static_cast<HWND>(l.lParam) == g_dialog.dialog;
    EXPECT_TRUE(idle) << "the owner hears WM_ENTERIDLE while the dialog waits";
}

BOOL CALLBACK EndAtOnceProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    g_dialog.dialog = dialog;
    // Ends the dialog before its loop has begun; 7 differs from OK, Cancel and the error results,
    // so it can only come from here.
    EndDialog(dialog, 7);
    return TRUE;
}

// The plain procedure of the tests: it records commands, ends on Cancel and leaves everything
// else, colours and drawing included, to the default handling.
BOOL CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) g_dialog.dialog = dialog;
    if (message == WM_COMMAND) {
        g_dialog.commands.push_back(Command{static_cast<WORD>(wParam), HIWORD(lParam)});
        if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

TEST_F(DialogTest, EndsBeforeShowingByTheDesktopsCloseOrNotAtAll) {
    EXPECT_EQ(
        DialogBox(PROGRAM_INSTANCE, MAKEINTRESOURCE(kAllControlsDialog), main_, EndAtOnceProc), 7)
        << "EndDialog inside WM_INITDIALOG: the dialog never shows and gives its result";
    EXPECT_FALSE(IsWindow(g_dialog.dialog));
    EXPECT_TRUE(IsWindowEnabled(main_));

    Script script(EndStuckDialog);
    // The dialog before this one needed no script because it ended without waiting. This one does
    // wait, and the step runs in its loop.
    script.Then([] { TestDesktopClose(g_dialog.dialog); });
    EXPECT_EQ(
        DialogBox(PROGRAM_INSTANCE, MAKEINTRESOURCE(kAllControlsDialog), main_, RecordingProc),
        IDCANCEL)
        << "the desktop's close button arrives as command 2";
    EXPECT_TRUE(HasCommand(IDCANCEL));

    // No template has this number or the name below. The modal call reports that with -1, as 0 can
    // be a dialog's result, and the modeless one with a null handle.
    EXPECT_EQ(DialogBox(PROGRAM_INSTANCE, MAKEINTRESOURCE(999), main_, RecordingProc), -1);
    EXPECT_EQ(CreateDialog(PROGRAM_INSTANCE, "NOSUCHDIALOG", main_, RecordingProc), 0);
}

// A modal dialog or message box whose window goes while its loop waits: its owner destroyed with
// the quit that a main window posts (as when a DDE partner hangs up and the program closes), or the
// dialog destroyed alone. The loop ends with 0, the window is gone, the quit is left for the loop
// outside, and an owner that stays is enabled again.
TEST_F(DialogTest, AModalLoopEndsCleanlyWhenItsWindowIsDestroyedUnderIt) {
    platform::TestMessageBoxAnswer(nullptr);
    struct {
        const char* what;
        bool box;          // a message box, else a dialog from a template
        bool ownerGoes;    // the owner is destroyed (and the quit posted), else the dialog alone
    } cases[] = {
        {"a message box whose owner is destroyed", true, true},
        {"a dialog whose owner is destroyed", false, true},
        {"a message box destroyed alone", true, false},
        {"a dialog destroyed alone", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the dialog of the previous case, so neither the step nor the rescue acts on an
        // old handle.
        g_dialog = DialogRecord{};
        // Each case has an owner of its own, since half of them destroy it; main_ stays out of it.
        HWND owner = CreateLoggingWindow(0);
        HWND shown = 0;
        // Looks for a message box first and for a template dialog second, because the same rescue
        // serves both kinds of case.
        Script script([] {
            HWND box = platform::TestMessageBoxWindow();
            if (box) EndDialog(box, -2);
            return box || EndStuckDialog();
        });
        script.Then([&] {
            shown = c.box ? platform::TestMessageBoxWindow() : g_dialog.dialog;
            // A failed ASSERT leaves only this step; the loop goes on waiting and the rescue then
            // ends it.
            ASSERT_TRUE(IsWindow(shown));
            EXPECT_FALSE(IsWindowEnabled(owner));
            if (!c.ownerGoes) {
                DestroyWindow(shown);
                return;
            }
            // Windows destroys owned windows with their owner, so this takes the dialog away while
            // its loop is still running below this call.
            DestroyWindow(owner);
            PostQuitMessage(3);
        });
        int result = c.box ? MessageBox(owner, "Continue?", "Twinlook", MB_OKCANCEL)
                           : DialogBox(PROGRAM_INSTANCE, MAKEINTRESOURCE(kAllControlsDialog), owner, AllControlsProc);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(script.Done(), script.Size());
        EXPECT_FALSE(IsWindow(shown));
        EXPECT_EQ(platform::TestMessageBoxWindow(), 0);
        int code = 0;
        // Runs the remaining work before looking for the quit. It must be there with its code 3 if
        // the owner went, and must not be there if only the dialog did.
        TestRunUntilIdle();
        EXPECT_EQ(TestTakeQuit(&code), c.ownerGoes);
        if (c.ownerGoes) {
            EXPECT_EQ(code, 3);
        } else {
            EXPECT_TRUE(IsWindowEnabled(owner));
            DestroyWindow(owner);
        }
    }
    platform::TestMessageBoxAnswer(nullptr);
}

HBRUSH g_yellow = 0;
BOOL CALLBACK YellowProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    // For this message the procedure returns the brush itself, not just TRUE. The brush still
    // belongs to the test, which deletes it after both dialogs are gone.
    if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_DLG) return g_yellow;
    return FALSE;
}

TEST_F(DialogTest, BackgroundIsWhiteUnlessTheDialogProcedureGivesABrush) {
    g_yellow = CreateSolidBrush(RGB(255, 255, 0));
    const struct {
        DLGPROC proc;
        uint32_t pixel;
    } cases[] = {{RecordingProc, 0xFFFFFFFFu}, {YellowProc, 0xFFFFFF00u}};
    for (const auto& c : cases) {
        HWND dialog = CreateDialog(PROGRAM_INSTANCE, "NUMBERS", main_, c.proc);
        ASSERT_TRUE(dialog);
        TestRunUntilIdle();
        RECT client;
        GetClientRect(dialog, &client);
        // Two pixels in from the bottom right corner no control of the template covers the client
        // area, so the pixel shows the dialog's own background.
        EXPECT_EQ(TestClientPixel(dialog, client.right - 2, client.bottom - 2), c.pixel);
        DestroyWindow(dialog);
    }
    DeleteObject(g_yellow);
}

// The main loop of a program with a modeless dialog: the dialog's messages go through
// IsDialogMessage, everything else as usual.
void Pump(HWND dialog) {
    // The second round takes whatever the idle run of the first has left in the queue.
    for (int round = 0; round < 2; ++round) {
        MSG msg;
        // The window is checked for each message because one of them may destroy the dialog. A
        // message that IsDialogMessage has handled must not be dispatched a second time.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        TestRunUntilIdle();
    }
}

BOOL CALLBACK FindProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    g_dialog.commands.push_back(Command{static_cast<WORD>(wParam), HIWORD(lParam)});
    // A modeless dialog is ended with DestroyWindow; EndDialog belongs to the loop of DialogBox,
    // which does not run here.
    if (wParam == IDCANCEL) DestroyWindow(dialog);
    return TRUE;
}

TEST_F(DialogTest, ModelessDialogWorksBesideTheMainWindow) {
    HWND dialog = CreateDialog(PROGRAM_INSTANCE, MAKEINTRESOURCE(kFindDialog), main_, FindProc);
    ASSERT_TRUE(dialog);
    // FindProc does not store the handle, and FocusId needs it to know where to stop climbing.
    g_dialog.dialog = dialog;
    Pump(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowEnabled(main_)) << "a modeless dialog leaves its owner working";
    EXPECT_EQ(FocusId(), 310);

    // The letters and the Tab are queued together, so this also checks that they are handled in
    // order: the text arrives before the focus moves on.
    TestTypeUtf8("xy");
    TestKey(VK_TAB);
    Pump(dialog);
    char text[16];
    GetDlgItemText(dialog, 310, text, sizeof text);
    EXPECT_STREQ(text, "xy");
    EXPECT_EQ(FocusId(), 311);
    TestKey(VK_RETURN);
    Pump(dialog);
    EXPECT_TRUE(HasCommand(311));
    EXPECT_TRUE(LoggedOf(WM_CHAR).empty()) << "the dialog's keys never reach the main window";

    // The next letter goes through the same Pump, but its target is outside the dialog, so
    // IsDialogMessage must decline it.
    SetActiveWindow(main_);
    SetFocus(main_);
    TestTypeUtf8("z");
    Pump(dialog);
    std::vector<Logged> chars = LoggedOf(WM_CHAR);
    // Exactly one character: a message that was both handled and dispatched, or translated twice,
    // would show here.
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('z'));

    // The close arrives as the Cancel command, and FindProc answers that by destroying the window.
    TestDesktopClose(dialog);
    Pump(dialog);
    EXPECT_FALSE(IsWindow(dialog));
}

std::vector<Command> g_pageCommands;
// Keeps its commands in a list apart from g_dialog, so a test can tell whether the page or the
// dialog around it heard a command.
BOOL CALLBACK PageProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        g_pageCommands.push_back(Command{static_cast<WORD>(wParam), HIWORD(lParam)});
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

// A page inside a dialog, as an options sheet shows one: its controls take their place in the
// dialog's keyboard order, and its own buttons answer Enter.
TEST_F(DialogTest, ChildDialogIsAPageWhoseControlsJoinTheDialogsKeys) {
    HWND dialog = CreateDialog(PROGRAM_INSTANCE, MAKEINTRESOURCE(kFindDialog), main_, FindProc);
    ASSERT_TRUE(dialog);
    g_dialog.dialog = dialog;
    // SetUp does not reset this list, so the test does it.
    g_pageCommands.clear();
    HWND page = CreateDialog(PROGRAM_INSTANCE, MAKEINTRESOURCE(kPageDialog), dialog, PageProc);
    ASSERT_TRUE(page);
    EXPECT_EQ(GetParent(page), dialog);
    // The page template's place and size in dialog units; after mapping, left and top are its
    // place in pixels.
    RECT units{4, 6, 120, 30}, placed;
    MapDialogRect(page, &units);
    GetWindowRect(page, &placed);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(placed.left - origin.x, units.left) << "a page stands in its parent's client area";
    EXPECT_EQ(placed.top - origin.y, units.top);

    // Cancel is the last tab stop of the outer dialog's own controls. From there Tab enters the
    // page at 500, goes to 501 and wraps to the outer edit field 310.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    const int order[] = {500, 501, 310};
    for (int id : order) {
        TestKey(VK_TAB);
        Pump(dialog);
        HWND focus = GetFocus();
        // Uses the focused window's own identifier; FocusId would climb past it to the page, the
        // direct child of the dialog.
        EXPECT_EQ(GetDlgCtrlID(focus), id);
    }
    PostAltChar("о");
    Pump(dialog);
    EXPECT_TRUE(IsDlgButtonChecked(page, 501)) << "Alt+о clicks \"Н&омера\" on the page";
    EXPECT_EQ(GetFocus(), GetDlgItem(page, 501));
    TestKey(VK_RETURN);
    Pump(dialog);
    ASSERT_FALSE(g_pageCommands.empty());
    // The page has no push button at all, so Enter falls back to the plain OK command, sent to the
    // page that holds the focus.
    EXPECT_EQ(g_pageCommands.back().id, IDOK) << "Enter on the page is the page's command 1";
    EXPECT_FALSE(HasCommand(IDOK)) << "the dialog around it does not hear it";
}

// What a dialog procedure saw, in order.
std::vector<UINT> g_seen;
// Lies above the dialog manager's own DM_ messages, which begin at WM_USER.
constexpr UINT kAskResult = WM_USER + 5;
constexpr int kItemHeight = 21;

BOOL CALLBACK OwnerDrawProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_MEASUREITEM:
            g_seen.push_back(message);
            if (message == WM_MEASUREITEM)
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
            return TRUE;
        // TRUE from a dialog procedure only says that the message was handled. The value for
        // SendMessage goes through DWL_MSGRESULT and must be stored before returning.
        case kAskResult: SetWindowLong(dialog, DWL_MSGRESULT, 1234); return TRUE;
        default: return FALSE;
    }
}

TEST_F(DialogTest, DialogProcedureMeasuresOwnerDrawnItemsAndAnswersThroughMsgResult) {
    g_seen.clear();
    HWND dialog = CreateDialog(PROGRAM_INSTANCE, "NUMBERS", main_, OwnerDrawProc);
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(g_seen.empty());
    // The list box is created before WM_INITDIALOG is sent, so a procedure cannot count on its
    // initialisation having run when it is asked for the height.
    EXPECT_EQ(g_seen.front(), static_cast<UINT>(WM_MEASUREITEM)) << "asked while the list is made";
    EXPECT_EQ(g_seen.back(), static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(SendDlgItemMessage(dialog, 404, LB_GETITEMHEIGHT, 0, 0), kItemHeight);
    EXPECT_EQ(SendMessage(dialog, kAskResult, 0, 0), 1234);
    // The 1234 stored for the message before must not leak into this answer.
    EXPECT_EQ(SendMessage(dialog, WM_USER + 6, 0, 0), 0) << "unhandled, the default answers";
    int user = 0;
    SetWindowLongPtr(dialog, DWL_USER, reinterpret_cast<LPARAM>(&user));
    EXPECT_EQ(GetWindowLongPtr(dialog, DWL_USER), reinterpret_cast<LPARAM>(&user));
    // A pointer-sized value in DWL_USER must not spill into the neighbouring slots, where the
    // procedure and the message result are kept.
    EXPECT_EQ(SendMessage(dialog, kAskResult, 0, 0), 1234) << "DWL_USER leaves the procedure alone";
}

TEST_F(DialogTest, ItemHelpersReadAndWriteByIdentifier) {
    HWND dialog = CreateDialog(PROGRAM_INSTANCE, "NUMBERS", main_, RecordingProc);
    ASSERT_TRUE(dialog);
    const struct {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        // The bits of the result: -7 is expected as 4294967289. Text that fails gives 0, so only
        // the translated flag tells it from a real zero.
        UINT value;
    } numbers[] = {
        {"42", FALSE, TRUE, 42},
        {"  -7 ", TRUE, TRUE, static_cast<UINT>(-7)},
        {"-7", FALSE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    for (const auto& n : numbers) {
        SetDlgItemText(dialog, 400, n.text);
        // Neither TRUE nor FALSE, so a call that leaves the flag untouched is noticed.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 400, &translated, n.isSigned), n.value) << n.text;
        EXPECT_EQ(translated, n.translated) << n.text;
    }
    SetDlgItemInt(dialog, 400, static_cast<UINT>(-5), TRUE);
    char text[16];
    GetDlgItemText(dialog, 400, text, sizeof text);
    EXPECT_STREQ(text, "-5");

    // Checks 401 first, so that CheckRadioButton has something to clear when it chooses 402.
    CheckDlgButton(dialog, 401, BST_CHECKED);
    CheckRadioButton(dialog, 401, 403, 402);
    for (int id = 401; id <= 403; ++id)
        EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == 402 ? 1u : 0u);

    // Controls stand where their template says, in dialog units of the dialog's font.
    RECT units{6, 22, 30, 10}, placed;
    MapDialogRect(dialog, &units);
    GetWindowRect(GetDlgItem(dialog, 401), &placed);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(placed.left - origin.x, units.left);
    EXPECT_EQ(placed.right - placed.left, units.right);
    RECT client;
    GetClientRect(dialog, &client);
    // The place (10, 10) and the size 110 by 40 from the NUMBERS template, checked against the
    // client area without caption and border.
    RECT size{10, 10, 110, 40};
    MapDialogRect(dialog, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    POINT ownerOrigin{0, 0};
    ClientToScreen(main_, &ownerOrigin);
    EXPECT_EQ(origin.x - ownerOrigin.x, size.left)
        << "the client area stands at the template's place";
    EXPECT_EQ(origin.y - ownerOrigin.y, size.top) << "relative to the owner's client area";
    EXPECT_EQ(GetDlgItem(dialog, 999), 0);
}

}  // namespace
}  // namespace dialogs_test
