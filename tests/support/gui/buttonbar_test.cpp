// The button bar control: clicks reach the parent as WM_COMMAND with code 6, disabled buttons and
// released-elsewhere presses send nothing, the keyboard presses the focused button, the owner's
// messages are answered, and the look: raised buttons, sunken while pressed, embossed when
// disabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "support/gui/gui.h"

namespace {

struct Command {
    WPARAM id;
    HWND control;
    WORD code;
};
std::vector<Command> commands;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        commands.push_back({wParam, (HWND)LOWORD(lParam), HIWORD(lParam)});
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A 16 x 16 picture: a black square on the button face, and its silhouette.
const char* const pictureRows[] = {
    "gggggggggggggggg", "gggggggggggggggg", "ggkkkkkkkkkkkkgg", "ggkkkkkkkkkkkkgg",
    "ggkkrrrrrrrrkkgg", "ggkkrrrrrrrrkkgg", "ggkkrrrrrrrrkkgg", "ggkkrrrrrrrrkkgg",
    "ggkkrrrrrrrrkkgg", "ggkkrrrrrrrrkkgg", "ggkkrrrrrrrrkkgg", "ggkkrrrrrrrrkkgg",
    "ggkkkkkkkkkkkkgg", "ggkkkkkkkkkkkkgg", "gggggggggggggggg", "gggggggggggggggg",
};
const char* const silhouetteRows[] = {
    "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww", "wwkkkkkkkkkkkkww", "wwkkkkkkkkkkkkww",
    "wwkkwwwwwwwwkkww", "wwkkwwwwwwwwkkww", "wwkkwwwwwwwwkkww", "wwkkwwwwwwwwkkww",
    "wwkkwwwwwwwwkkww", "wwkkwwwwwwwwkkww", "wwkkwwwwwwwwkkww", "wwkkwwwwwwwwkkww",
    "wwkkkkkkkkkkkkww", "wwkkkkkkkkkkkkww", "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww",
};
const ResColorKey palette[] = {
    {'g', 0xFFC0C0C0u}, {'k', 0xFF000000u}, {'w', 0xFFFFFFFFu}, {'r', 0xFFFF0000u},
};
const ResPicture pictures[] = {
    {1, RES_BITMAP, 16, 16, 0, 0, pictureRows, palette, 4},
    {2, RES_BITMAP, 16, 16, 0, 0, silhouetteRows, palette, 4},
};
const ResourceSet resources = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, pictures, 2};

const int ButtonWidth = 65;
const int ButtonHeight = 40;
const WPARAM SearchCommand = 121, DiffsCommand = 106, ExitCommand = 103;

class ButtonBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPlatformInit(&resources);
        commands.clear();
        WNDCLASS wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = PROGRAM_INSTANCE;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "BarParent";
        ASSERT_TRUE(RegisterClass(&wc));
        ASSERT_EQ(GuiRegisterButtonBar(PROGRAM_INSTANCE), 0);
        parent_ = CreateWindow("BarParent", "bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 150,
                               0, 0, PROGRAM_INSTANCE, nullptr);
        ASSERT_TRUE(parent_);
        picture_ = LoadBitmap(PROGRAM_INSTANCE, MAKEINTRESOURCE(1));
        silhouette_ = LoadBitmap(PROGRAM_INSTANCE, MAKEINTRESOURCE(2));
    }
    void TearDown() override
    {
        DestroyWindow(parent_);
        DeleteObject(picture_);
        DeleteObject(silhouette_);
        GuiUnregisterClasses(PROGRAM_INSTANCE);
    }

    // A bar of three buttons: search (starting disabled), a two-state one, exit.
    HWND MakeBar(DWORD content)
    {
        DWORD style = WS_CHILD | WS_VISIBLE | BBS_BORDER | content;
        HWND bar = CreateWindow(GUI_BUTTONBAR_CLASS, "", style, 0, 0, 2 + 3 * ButtonWidth,
                                ButtonHeight + 2, parent_, (HMENU)3, PROGRAM_INSTANCE, nullptr);
        SendMessage(bar, BBM_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth, ButtonHeight));
        const uint16_t Plain = BB_BUTTON_RAISED | BB_BUTTON_SILHOUETTE;
        const struct {
            WPARAM command;
            uint16_t style;
            const char* caption;
        } buttons[] = {
            {SearchCommand, Plain | BB_BUTTON_DISABLED, "&Find"},
            {DiffsCommand, Plain | BB_BUTTON_TWOSTATE, "&Differences"},
            {ExitCommand, Plain, "E&xit"},
        };
        char caption[32];
        for (const auto& b : buttons) {
            lstrcpy(caption, b.caption);
            GuiButtonRecord record = {(uint16_t)b.command, b.style, picture_, picture_, caption,
                                      silhouette_, 0};
            SendMessage(bar, BBM_ADDBUTTON, 0, (LPARAM)&record);
            caption[0] = 0;  // the bar has its own copy
        }
        SendMessage(bar, BBM_UPDATE, BBU_LAYOUT | BBU_REPAINT, 0);
        TestRunUntilIdle();
        return bar;
    }

    // The middle of a button in the bar's client area.
    static POINT Middle(int index)
    {
        return {1 + index * ButtonWidth + ButtonWidth / 2, 1 + ButtonHeight / 2};
    }

    HWND parent_ = 0;
    HBITMAP picture_ = 0;
    HBITMAP silhouette_ = 0;
};

TEST_F(ButtonBar, ClicksReachTheParentWithCodeSix)
{
    HWND bar = MakeBar(BBS_CAPTIONS);
    TestClick(bar, Middle(1).x, Middle(1).y);
    TestRunUntilIdle();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, DiffsCommand);
    EXPECT_EQ(commands[0].control, bar);
    EXPECT_EQ(commands[0].code, BBN_CLICKED);

    // A disabled button takes no click until it is enabled.
    TestClick(bar, Middle(0).x, Middle(0).y);
    TestRunUntilIdle();
    EXPECT_EQ(commands.size(), 1u);
    SendMessage(bar, BBM_ENABLEBUTTON, 1, 0);
    TestClick(bar, Middle(0).x, Middle(0).y);
    TestRunUntilIdle();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].id, SearchCommand);

    // Pressed on one button and released on another: nothing.
    TestMouseDown(bar, Middle(2).x, Middle(2).y);
    TestMouseMove(bar, Middle(1).x, Middle(1).y);
    TestMouseUp(bar, Middle(1).x, Middle(1).y);
    TestRunUntilIdle();
    EXPECT_EQ(commands.size(), 2u);
    // The click leaves the keyboard focus where it was.
    EXPECT_NE(GetFocus(), bar);
}

TEST_F(ButtonBar, KeyboardPressesTheFocusedEnabledButton)
{
    HWND bar = MakeBar(BBS_CAPTIONS);
    SetFocus(bar);
    TestKey(VK_HOME);   // the first enabled button: search is disabled
    TestKey(VK_SPACE);
    TestKey(VK_RIGHT);
    TestKey(VK_RETURN);
    TestKey(VK_RIGHT);  // no button beyond the last
    TestKey(VK_SPACE);
    TestRunUntilIdle();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].id, DiffsCommand);
    EXPECT_EQ(commands[1].id, ExitCommand);
    EXPECT_EQ(commands[2].id, ExitCommand);
}

// The bar lives in a window that is no dialog: Tab and Shift+Tab in it go on to the parent's next
// and previous tab stops, as in the panes beside it, instead of keeping the focus in the bar.
TEST_F(ButtonBar, TabLeavesTheBarForTheParentsOtherTabStops)
{
    HWND before = CreateWindow("BUTTON", "before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 60, 60, 20, parent_,
                               (HMENU)10, PROGRAM_INSTANCE, nullptr);
    HWND bar = MakeBar(BBS_CAPTIONS);
    SetWindowLong(bar, GWL_STYLE, GetWindowLong(bar, GWL_STYLE) | WS_TABSTOP);
    HWND after = CreateWindow("BUTTON", "after", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 100, 60, 60, 20, parent_,
                              (HMENU)11, PROGRAM_INSTANCE, nullptr);
    SetWindowPos(before, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(bar, before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(after, bar, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_EQ(GetNextDlgTabItem(parent_, bar, FALSE), after);
    struct Case {
        UINT modifiers;
        HWND next;
    } cases[] = {{0, after}, {MK_SHIFT, before}};
    for (const Case& c : cases) {
        SetFocus(bar);
        TestKey(VK_TAB, c.modifiers);
        TestRunUntilIdle();
        EXPECT_EQ(GetFocus(), c.next) << "modifiers " << c.modifiers;
    }
    EXPECT_TRUE(commands.empty());
}

TEST_F(ButtonBar, AnswersTheOwnersMessages)
{
    HWND bar = MakeBar(BBS_CAPTIONS);
    EXPECT_EQ(SendMessage(bar, BBM_GETBUTTONSIZE, 0, 0), MAKELRESULT(ButtonWidth, ButtonHeight));
    EXPECT_EQ(SendMessage(bar, BBM_GETSTYLE, 0, 0), BBS_BORDER | BBS_CAPTIONS);
    SendMessage(bar, BBM_SETSTYLE, BBS_BORDER | BBS_PICTURES, 0);
    EXPECT_EQ(SendMessage(bar, BBM_GETSTYLE, 0, 0), BBS_BORDER | BBS_PICTURES);
    EXPECT_EQ(LOWORD(GetWindowLong(bar, GWL_STYLE)), BBS_BORDER | BBS_PICTURES);

    // Fitted to captions, a button is as wide as its widest caption and a little room.
    SendMessage(bar, BBM_SETSTYLE, BBS_BORDER | BBS_CAPTIONS, 0);
    SendMessage(bar, BBM_FITCAPTIONS, 0, 0);
    LRESULT size = SendMessage(bar, BBM_GETBUTTONSIZE, 0, 0);
    HFONT font = 0;
    GuiGetFont(bar, &font, 0, 0);
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, font);
    int widest = LOWORD(GetTextExtent(dc, "Differences", 11));
    int height = HIWORD(GetTextExtent(dc, "Differences", 11));
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    EXPECT_GT(LOWORD(size), widest + 8);
    EXPECT_LT(LOWORD(size), widest + 30);
    EXPECT_GT(HIWORD(size), height + 4);
    EXPECT_LT(HIWORD(size), height + 24);
    // Pictures and captions: the picture stands above the caption.
    SendMessage(bar, BBM_SETSTYLE, BBS_BORDER | BBS_CAPTIONS | BBS_PICTURES, 0);
    SendMessage(bar, BBM_FITCAPTIONS, 0, 0);
    EXPECT_GT(HIWORD(SendMessage(bar, BBM_GETBUTTONSIZE, 0, 0)), HIWORD(size) + 16);

    // The picture of a button changes on request: a red picture shows red.
    SendMessage(bar, BBM_SETSTYLE, BBS_BORDER | BBS_PICTURES, 0);
    SendMessage(bar, BBM_SETBUTTONSIZE, 1, MAKELPARAM(ButtonWidth, ButtonHeight));
    TestRunUntilIdle();
    EXPECT_EQ(TestClientPixel(bar, Middle(2).x, Middle(2).y) & 0xFFFFFF, 0xFF0000u);
    SendMessage(bar, BBM_SETPICTURE, 2, (LPARAM)silhouette_);
    TestRunUntilIdle();
    EXPECT_EQ(TestClientPixel(bar, Middle(2).x, Middle(2).y) & 0xFFFFFF, 0xFFFFFFu);
}

uint32_t Rgb(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

TEST_F(ButtonBar, RaisedSunkenWhilePressedEmbossedWhenDisabled)
{
    HWND bar = MakeBar(BBS_CAPTIONS | BBS_PICTURES);
    SendMessage(bar, BBM_SETBUTTONSIZE, 1, MAKELPARAM(ButtonWidth, 55));
    MoveWindow(bar, 0, 0, 2 + 3 * ButtonWidth, 57, TRUE);
    TestRunUntilIdle();
    uint32_t highlight = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
    uint32_t shadow = Rgb(GetSysColor(COLOR_BTNSHADOW));
    // Inside the black line of button 2: light upper left, dark lower right.
    int left = 1 + 2 * ButtonWidth, top = 1;
    EXPECT_EQ(TestClientPixel(bar, left + 1, top + 1) & 0xFFFFFF, highlight);
    EXPECT_EQ(TestClientPixel(bar, left + ButtonWidth - 2, top + 54 - 1) & 0xFFFFFF, shadow);
    EXPECT_EQ(TestClientPixel(bar, left, top + 10) & 0xFFFFFF, 0u);
    // The disabled search button shows its silhouette in grey, not its red picture, in the part
    // above its caption.
    bool red = false, grey = false;
    for (int y = 4; y < 33; y++) {
        for (int x = 4; x < ButtonWidth - 4; x++) {
            uint32_t p = TestClientPixel(bar, 1 + x, y) & 0xFFFFFF;
            red |= p == 0xFF0000u;
            grey |= p == shadow;
        }
    }
    EXPECT_FALSE(red);
    EXPECT_TRUE(grey);

    TestMouseDown(bar, Middle(2).x, Middle(2).y);
    TestRunUntilIdle();
    EXPECT_EQ(TestClientPixel(bar, left + 1, top + 1) & 0xFFFFFF, shadow);
    std::string path = std::string(TWINLOOK_TEST_OUT) + "/buttonbar.png";
    EXPECT_TRUE(TestWriteWindowPng(parent_, path.c_str()));
    TestMouseUp(bar, Middle(2).x, Middle(2).y);
    TestRunUntilIdle();
    EXPECT_EQ(TestClientPixel(bar, left + 1, top + 1) & 0xFFFFFF, highlight);
}

}  // namespace
