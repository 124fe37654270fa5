// The options sheet: it shows the program's page first when asked, lets the user change the button
// bar's numbers on its own page, asks the program's page before it ends, and hands the numbers back
// only on OK, with a result word that says whether they changed. GuiPrepareDialog gives it the grey
// face.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "support/gui/guidlg.h"
#include "support/gui/gui.h"
#include "tests/ansi.h"

namespace {

const WORD PageDialog = 15;
const WORD PageCheck = 401;
const UINT PageName = 339;

const ResDialogItem pageItems[] = {
    {PageCheck, "BUTTON", "Только &отличия", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 6, 120,
     12},
};
const ResDialog dialogs[] = {
    GUI_DIALOG_TEMPLATES,
    {PageDialog, nullptr, WS_CHILD, "", "Helv", 8, 0, 0, 150, 120, pageItems, 1},
};
const ResString strings[] = {{PageName, "Сравнение"}};
const ResourceSet resources = {strings, 1, nullptr, 0, dialogs, 2, nullptr, 0, nullptr, 0};
const ResourceSet noSheet = {strings, 1, nullptr, 0, dialogs + 1, 1, nullptr, 0, nullptr, 0};

// What the program's page saw and how it answers.
struct PageLog {
    std::vector<WPARAM> commands;
    int activations = 0;
    bool refuseOk = false;  // the page keeps the sheet open, as with a value it cannot take
    HWND window = 0;
};
PageLog page;

BOOL CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: page.window = window; return TRUE;
    case WM_ACTIVATE: page.activations++; return TRUE;
    case WM_COMMAND:
        page.commands.push_back(wParam);
        if (wParam == IDOK && !page.refuseOk)
            GuiOptionsPage(window, 1);
        if (wParam == IDCANCEL)
            GuiOptionsPage(window, 2);
        return TRUE;
    default: return FALSE;
    }
}

// Each step runs on one wait of the sheet's modal loop, in order.
void Script(std::vector<std::function<void()>> steps)
{
    auto at = std::make_shared<size_t>(0);
    auto all = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    TestOnIdle([at, all] {
        if (*at < all->size())
            (*all)[(*at)++]();
    });
}

HWND Sheet()
{
    return FindWindow(nullptr, Ansi("Параметры").c_str());
}

void ClickControl(int id)
{
    HWND control = GetDlgItem(Sheet(), id);
    RECT r;
    GetClientRect(control, &r);
    TestClick(control, 4, r.bottom / 2);
}

class OptionsSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPlatformInit(&resources);
        page = PageLog {};
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = PROGRAM_INSTANCE;
        wc.lpszClassName = "SheetOwner";
        RegisterClass(&wc);
        owner_ = CreateWindow("SheetOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                              480, 0, 0, PROGRAM_INSTANCE, nullptr);
        pageRecord_ = GuiOptionsPageRecord {};
        pageRecord_.dialogProc = PageProc;
        pageRecord_.dialogId = PageDialog;
        pageRecord_.nameString = PageName;
        pageRecord_.titleString = PageName;
        pageRecord_.barNumbers = settings_;
        pageRecord_.helpContext = 1000;
        record_ = GuiOptionsSheetRecord {};
        record_.owner = owner_;
        record_.instance = PROGRAM_INSTANCE;
        record_.pageKind = 2;
        record_.page = &pageRecord_;
        record_.firstPage = 2;
    }
    void TearDown() override { TestOnIdle(nullptr); }

    HWND owner_ = 0;
    int16_t settings_[3] = {1, 3, 1};  // shown, pictures and captions, at the top
    GuiOptionsPageRecord pageRecord_ {};
    GuiOptionsSheetRecord record_ {};
};

TEST_F(OptionsSheet, ChangedBarNumbersGoBackOnOk)
{
    Script({
        [] {
            HWND sheet = Sheet();
            ASSERT_TRUE(sheet);
            EXPECT_FALSE(IsWindowEnabled(GetWindow(sheet, GW_OWNER)));
            // The program's page comes first; the bar's controls are hidden meanwhile.
            EXPECT_TRUE(IsWindowVisible(page.window));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, GuiBarVisible)));
            EXPECT_EQ(SendDlgItemMessage(sheet, GuiSheetPages, LB_GETCURSEL, 0, 0), 1);
            EXPECT_GE(page.activations, 1);
            // The library's grey face, where a plain dialog is white.
            COLORREF face = GetSysColor(COLOR_BTNFACE);
            EXPECT_EQ(TestClientPixel(sheet, 2, 2) & 0xFFFFFF,
                      (uint32_t)(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face)));
            // Tab goes from the list through OK, Cancel and Help into the page.
            SetFocus(GetDlgItem(sheet, GuiSheetPages));
            for (int i = 0; i < 4; i++)
                TestKey(VK_TAB);
        },
        [] {
            EXPECT_EQ(GetFocus(), GetDlgItem(page.window, PageCheck));
            SetFocus(GetDlgItem(Sheet(), GuiSheetPages));
            TestKey(VK_UP);  // to the bar's page
        },
        [] {
            HWND sheet = Sheet();
            EXPECT_FALSE(IsWindowVisible(page.window));
            EXPECT_TRUE(IsDlgButtonChecked(sheet, GuiBarVisible));
            EXPECT_TRUE(IsDlgButtonChecked(sheet, GuiBarBoth));
            EXPECT_TRUE(IsDlgButtonChecked(sheet, GuiBarTop));
            ClickControl(GuiBarPictures);
            ClickControl(GuiBarLeft);
        },
        [] {
            std::string path = std::string(TWINLOOK_TEST_OUT) + "/sheet.png";
            EXPECT_TRUE(TestWriteWindowPng(Sheet(), path.c_str()));
            page.refuseOk = true;
            TestKey(VK_RETURN);  // OK: the page keeps the sheet open
        },
        [] {
            ASSERT_TRUE(Sheet());
            page.refuseOk = false;
            TestKey(VK_RETURN);
        },
    });
    EXPECT_EQ(GuiOptionsSheet(&record_, 0, 0), 0);
    EXPECT_FALSE(Sheet());
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(page.commands, (std::vector<WPARAM> {IDOK, IDOK}));
    EXPECT_NE(record_.result, 0);
    EXPECT_EQ(settings_[0], 1);
    EXPECT_EQ(settings_[1], 2);
    EXPECT_EQ(settings_[2], 2);
    EXPECT_EQ(record_.barNumbers[1], 2);
    EXPECT_EQ(record_.barNumbers[2], 2);
}

TEST_F(OptionsSheet, CancelAndUnchangedOkApplyNothing)
{
    record_.firstPage = 1;
    Script({
        [] {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(Sheet(), GuiBarVisible)));
            ClickControl(GuiBarVisible);
        },
        [] { TestKey(VK_ESCAPE); },
    });
    EXPECT_EQ(GuiOptionsSheet(&record_, 0, 0), 0);
    EXPECT_EQ(page.commands, (std::vector<WPARAM> {IDCANCEL}));
    EXPECT_EQ(record_.result, 0);
    EXPECT_EQ(settings_[0], 1);

    // OK with the numbers as they were: nothing to apply.
    page = PageLog {};
    Script({[] { TestKey(VK_RETURN); }});
    EXPECT_EQ(GuiOptionsSheet(&record_, 0, 0), 0);
    EXPECT_EQ(page.commands, (std::vector<WPARAM> {IDOK}));
    EXPECT_EQ(record_.result, 0);
}

TEST(OptionsSheetTemplate, WithoutItTheSheetIsNotShown)
{
    TestPlatformInit(&noSheet);
    int16_t numbers[3] = {1, 3, 1};
    GuiOptionsPageRecord pageRecord = {};
    pageRecord.barNumbers = numbers;
    GuiOptionsSheetRecord record = {};
    record.instance = PROGRAM_INSTANCE;
    record.page = &pageRecord;
    record.result = 1;
    EXPECT_EQ(GuiOptionsSheet(&record, 0, 0), -1);
    EXPECT_EQ(record.result, 0);
}

}  // namespace
