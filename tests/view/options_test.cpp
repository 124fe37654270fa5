// The program's page of the options sheet: check boxes applied on OK with what each change needs
// (a new compare run, the panes refilled, the main window repainted), colours and the pane font in
// force as soon as they are chosen, and the owner-drawn colour labels and buttons.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/commdlg.h"
#include "platform/testing/testing.h"
#include "support/gui/guidlg.h"
#include "tests/app/program.h"

namespace {

// Row 1 differs only in case; the long tail lets the panes scroll.
void RunOnTheFixture(const std::function<void()>& test, const std::string& profile = "")
{
    FreshProgram();
    if (!profile.empty())
        WriteProfile(profile);
    std::string tail;
    for (int i = 0; i < 60; i++)
        tail += "tail " + std::to_string(i) + "\n";
    std::string left = WriteTestFile("left.txt", "same\nHello world\n" + tail, 200);
    std::string right = WriteTestFile("right.txt", "same\nhello world\n" + tail, 100);
    RunProgram({left, right}, test);
    platform::SetColorDialogAnswer(nullptr);
    platform::SetFontDialogAnswer(nullptr);
}

// What the program's message loop does with a message, until nothing is left to do.
void RunLoop()
{
    MSG msg;
    for (int round = 0; round < 1000; round++) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            return;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The program's page: the child of the sheet that holds control 3200.
HWND FindPage()
{
    HWND sheet = GetActiveWindow();
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, IdOptShowStats))
            return child;
    return 0;
}

// Opens the sheet on the program's page (command 120), runs `onPage` with the page once the sheet
// waits for input, and returns when the sheet has ended (onPage ends it with a button).
void WithPage(const std::function<void(HWND)>& onPage)
{
    bool ran = false;
    WhileModal([&] {
        if (ran)
            return;
        ran = true;
        HWND sheet = GetActiveWindow();
        HWND page = FindPage();
        EXPECT_TRUE(page) << "no page in the sheet";
        if (page)
            onPage(page);
        else
            EndDialog(sheet, IDCANCEL);
        // The sheet's loop looks at its end once a message arrives.
        PostMessage(sheet, WM_NULL, 0, 0);
    });
    PostMessage(app.mainWindow, WM_COMMAND, CmdOptions, 0);
    RunLoop();
    WhileModal(nullptr);
    EXPECT_TRUE(ran);
    RunLoop();
}

void Click(HWND page, int id)
{
    TestClick(GetDlgItem(page, id), 3, 3);
    TestRunUntilIdle();
}

void Press(HWND page, int id)
{
    SendMessage(page, WM_COMMAND, id, MAKELPARAM(GetDlgItem(page, id), BN_CLICKED));
}

TEST(OptionsPage, OkAppliesTheBoxesAndStartsACompareRunForNewOptions)
{
    RunOnTheFixture([] {
        ASSERT_EQ(settings.Flags, CompareIgnoreBlanks | 8 | 16);
        ASSERT_EQ(model.RowTable[1].isDiff, 1);
        WithPage([](HWND page) {
            EXPECT_TRUE(IsDlgButtonChecked(page, IdOptIgnoreBlanks));
            EXPECT_FALSE(IsDlgButtonChecked(page, IdOptIgnoreCase));
            EXPECT_EQ(IsDlgButtonChecked(page, IdOptShowStats) != 0, settings.ShowStats != 0);
            TestWriteWindowPng(GetParent(page), (std::string(TWINLOOK_TEST_OUT) + "/options.png").c_str());
            Click(page, IdOptIgnoreCase);
            Click(page, IDOK);
        });
        EXPECT_EQ(settings.Flags, CompareIgnoreBlanks | CompareIgnoreCase);
        // The new run compared without regard to case.
        EXPECT_EQ(model.RowTable[1].isDiff, 0);
    }, "[TWINLOOK Compare]\nFlags=25\n");  // bits 8 and 16 are none the page knows
}

// The page has OK, Cancel and Help of its own: the sheet hides its buttons while the page shows.
TEST(OptionsPage, TheSheetLeavesTheAnswerToThePagesOwnButtons)
{
    RunOnTheFixture([] {
        WithPage([](HWND page) {
            HWND sheet = GetParent(page);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, IDOK)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, IDOK)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, IDCANCEL)));
            Click(page, IDCANCEL);
        });
    });
}

// Either change refills the panes: the selection is cleared and they start again at the first row.
TEST(OptionsPage, LineNumbersOrAColourRefillThePanes)
{
    for (int colour = 0; colour < 2; colour++) {
        SCOPED_TRACE(colour ? "a colour" : "the line numbers");
        RunOnTheFixture([colour] {
            settings.ShowLines = 1;
            HWND left = fileSides[0].paneWindow;
            SendMessage(left, LB_SETSEL, TRUE, 5);
            SendMessage(left, LB_SETTOPINDEX, 20, 0);
            int16_t flags = settings.Flags;
            platform::SetColorDialogAnswer([](CHOOSECOLOR* cc) {
                cc->rgbResult = RGB(0, 0, 160);
                return TRUE;
            });
            WithPage([colour](HWND page) {
                Click(page, colour ? IdOptMovedButton : IdOptShowLines);
                Click(page, IDOK);
            });
            EXPECT_EQ(settings.ShowLines, colour ? 1 : 0);
            EXPECT_EQ(settings.Flags, flags);
            EXPECT_EQ(SendMessage(left, LB_GETSEL, 5, 0), 0);
            EXPECT_EQ(SendMessage(left, LB_GETTOPINDEX, 0, 0), 0);
            EXPECT_EQ(PaneItems(0), model.rowCount);
        });
    }
}

// The statistics panel goes: the whole main window is to be repainted.
TEST(OptionsPage, StatisticsOffRepaintsTheMainWindow)
{
    RunOnTheFixture([] {
        settings.ShowStats = 1;
        WithPage([](HWND page) {
            Click(page, IdOptShowStats);
            UpdateWindow(app.mainWindow);
            Press(page, IDOK);
            RECT client, update;
            GetClientRect(app.mainWindow, &client);
            EXPECT_TRUE(GetUpdateRect(app.mainWindow, &update, FALSE));
            EXPECT_TRUE(EqualRect(&client, &update));
        });
        EXPECT_EQ(settings.ShowStats, 0);
    });
}

TEST(OptionsPage, AChosenColourStaysAfterCancel)
{
    RunOnTheFixture([] {
        COLORREF offered = 0;
        COLORREF before = settings.movedRgb;
        int16_t stats = settings.ShowStats;
        platform::SetColorDialogAnswer([&](CHOOSECOLOR* cc) {
            offered = cc->rgbResult;
            EXPECT_TRUE(cc->Flags & CC_RGBINIT);
            EXPECT_EQ(cc->lpCustColors[15], RGB(255, 255, 255));
            cc->rgbResult = RGB(0, 128, 0);
            return TRUE;
        });
        COLORREF original = settings.differRgb;
        WithPage([](HWND page) {
            Click(page, IdOptDifferButton);
            EXPECT_EQ(settings.differRgb, RGB(0, 128, 0));
            // The label shows its text in the new colour.
            HWND label = GetDlgItem(page, IdOptDifferLabel);
            UpdateWindow(label);
            RECT rect;
            GetClientRect(label, &rect);
            int green = 0;
            for (int y = 0; y < rect.bottom; y++)
                for (int x = 0; x < rect.right; x++)
                    green += (TestClientPixel(label, x, y) & 0xFFFFFF) == 0x008000;
            EXPECT_GT(green, 20);
            TestWriteWindowPng(GetParent(page), (std::string(TWINLOOK_TEST_OUT) + "/options-colour.png").c_str());
            Click(page, IdOptShowStats);
            Click(page, IDCANCEL);
        });
        EXPECT_EQ(offered, original);
        EXPECT_EQ(settings.differRgb, RGB(0, 128, 0));
        EXPECT_EQ(settings.movedRgb, before);
        EXPECT_EQ(settings.ShowStats, stats);
        // A cancelled colour dialog changes nothing.
        platform::SetColorDialogAnswer([](CHOOSECOLOR* cc) {
            cc->rgbResult = RGB(1, 2, 3);
            return FALSE;
        });
        WithPage([](HWND page) {
            Click(page, IdOptMovedButton);
            Click(page, IDCANCEL);
        });
        EXPECT_EQ(settings.movedRgb, before);
    });
}

TEST(OptionsPage, ClickingALabelMovesTheFocusToItsButton)
{
    RunOnTheFixture([] {
        int asked = 0;
        platform::SetColorDialogAnswer([&](CHOOSECOLOR*) {
            asked++;
            return FALSE;
        });
        WithPage([](HWND page) {
            Click(page, IdOptMovedLabel);
            EXPECT_EQ(GetFocus(), GetDlgItem(page, IdOptMovedButton));
            Click(page, IdOptDifferLabel);
            EXPECT_EQ(GetFocus(), GetDlgItem(page, IdOptDifferButton));
            Press(page, IDCANCEL);
        });
        EXPECT_EQ(asked, 0);
    });
}

// The faces are stretched over the buttons: raised with a light left edge while released, sunken
// with a dark one while pressed. (Column 0 takes the focus frame once the button has the focus.)
bool LightAt(HWND window, int x, int y)
{
    uint32_t p = TestClientPixel(window, x, y);
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 0xB0;
}

TEST(OptionsPage, ColourButtonsShowTheirFaces)
{
    RunOnTheFixture([] {
        platform::SetColorDialogAnswer([](CHOOSECOLOR*) { return FALSE; });
        WithPage([](HWND page) {
            HWND button = GetDlgItem(page, IdOptMovedButton);
            UpdateWindow(button);
            RECT rect;
            GetClientRect(button, &rect);
            EXPECT_TRUE(LightAt(button, 1, rect.bottom / 2));
            int red = 0;
            for (int y = 0; y < rect.bottom; y++)
                for (int x = 0; x < rect.right; x++)
                    red += (TestClientPixel(button, x, y) & 0xFFFFFF) == 0xFF0000;
            EXPECT_GT(red, 4);
            TestMouseDown(button, 5, 5);
            TestRunUntilIdle();
            UpdateWindow(button);
            EXPECT_FALSE(LightAt(button, 1, rect.bottom / 2));
            TestMouseUp(button, 5, 5);
            TestRunUntilIdle();
            UpdateWindow(button);
            EXPECT_TRUE(LightAt(button, 1, rect.bottom / 2));
            Press(page, IDCANCEL);
        });
    });
}

TEST(OptionsPage, ABiggerFontMakesTallerRowsAndKeepsTheComparison)
{
    RunOnTheFixture([] {
        int16_t height = view.rowHeight;
        uint16_t widest = fileSides[0].widestExtent;
        int rows = model.rowCount;
        platform::SetFontDialogAnswer([](CHOOSEFONT* cf) {
            EXPECT_TRUE(cf->Flags & CF_ENABLEHOOK);
            platform::FillFontResult(cf, "Courier New", 24, false, false);
            return TRUE;
        });
        WithPage([](HWND page) {
            Click(page, IdOptFont);
            Press(page, IDCANCEL);
        });
        EXPECT_GT(view.rowHeight, height);
        EXPECT_GT(fileSides[0].widestExtent, widest);
        EXPECT_EQ(SendMessage(fileSides[1].paneWindow, LB_GETITEMHEIGHT, 0, 0), view.rowHeight);
        EXPECT_EQ(model.rowCount, rows);
        // A cancelled font dialog changes nothing.
        height = view.rowHeight;
        platform::SetFontDialogAnswer([](CHOOSEFONT*) { return FALSE; });
        WithPage([](HWND page) {
            Click(page, IdOptFont);
            Press(page, IDCANCEL);
        });
        EXPECT_EQ(view.rowHeight, height);
    });
}

}  // namespace

// A bar restyled and moved through the sheet's bar page fits its buttons to their captions, as the
// bar made at the start does: the panel beside them has the room a start with those settings gives.
TEST(OptionsSheet, ABarMovedOrRestyledFitsItsButtonsAsAtTheStart)
{
    struct Case {
        const char* before;  // BtnBar
        const char* after;
        int style, position; // the sheet's controls that lead from one to the other
    } cases[] = {
        {"1 1 1", "1 1 2", GuiBarCaptions, GuiBarLeft},
        {"1 2 1", "1 1 3", GuiBarCaptions, GuiBarRight},
        {"1 1 2", "1 3 2", GuiBarBoth, GuiBarLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " to " << c.after);
        int16_t width = 0, height = 0, extentV = 0;
        RunOnTheFixture([&] {
            width = app.buttonWidth;
            height = app.buttonHeight;
            extentV = app.barExtentV;
        }, std::string("[TWINLOOK Display]\nBtnBar=") + c.after + "\n");
        RunOnTheFixture([&] {
            WithPage([&](HWND page) {
                HWND sheet = GetParent(page);
                SetFocus(GetDlgItem(sheet, GuiSheetPages));
                TestKey(VK_UP);  // to the bar's page
                TestRunUntilIdle();
                Click(sheet, c.style);
                Click(sheet, c.position);
                Click(sheet, IDOK);
            });
            EXPECT_EQ(app.buttonWidth, width);
            EXPECT_EQ(app.buttonHeight, height);
            EXPECT_EQ(app.barExtentV, extentV);
            RECT bar;
            GetWindowRect(app.buttonBar, &bar);
            EXPECT_EQ(bar.right - bar.left, width + 2);
        }, std::string("[TWINLOOK Display]\nBtnBar=") + c.before + "\n");
    }
}
