// Combo box (drop-down list): opening by mouse and keyboard, choosing from the list, Esc, and
// the notifications in their order.
#include <algorithm>
#include <string>

#include "fixture.h"
#include "platform/testing/testing.h"

namespace controls_test {
namespace {

class ComboBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        combo_ = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 150,
                              120, owner_, (HMENU)60, 0, nullptr);
        for (const char* s : {"Text files (*.txt)", "INI files (*.ini)", "All files (*.*)"})
            SendMessage(combo_, CB_ADDSTRING, 0, (LPARAM)s);
        SendMessage(combo_, CB_SETCURSEL, 0, 0);
        RunUntilIdle();
        Log().commands.clear();
    }

    // The open list: the visible top-level window of the "ComboLBox" class.
    static HWND OpenList() {
        HWND list = FindWindow("ComboLBox", nullptr);
        return list && IsWindowVisible(list) ? list : 0;
    }

    std::vector<WORD> Codes() const {
        std::vector<WORD> codes;
        for (const Command& c : Log().commands)
            if (c.control == combo_) codes.push_back(c.code);
        return codes;
    }

    HWND combo_ = 0;
};

TEST_F(ComboBoxTest, ClickOpensAndChoosingCloses) {
    RECT box;
    GetWindowRect(combo_, &box);
    EXPECT_LT(box.bottom - box.top, 120);  // the window is the closed box; 120 includes the list
    Click(combo_, 10, 5);
    EXPECT_TRUE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = OpenList();
    ASSERT_TRUE(list);
    RECT drop;
    GetWindowRect(list, &drop);
    EXPECT_EQ(drop.left, box.left);  // right below the box, as wide
    EXPECT_EQ(drop.top, box.bottom);
    EXPECT_EQ(drop.right - drop.left, box.right - box.left);
    EXPECT_EQ(GetFocus(), combo_);
    // A click on the third item chooses it.
    int row = (int)SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    Click(list, 10, 2 * row + row / 2);
    EXPECT_FALSE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(OpenList());
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
    char text[40];
    EXPECT_EQ(GetWindowText(combo_, text, sizeof text), 15);
    EXPECT_STREQ(text, "All files (*.*)");
    EXPECT_EQ(SendMessage(combo_, CB_GETLBTEXTLEN, 1, 0), 17);
}

// A box near the bottom of its window: where the desktop draws popups within their window
// (Wayland), a list with no room below inside the window opens above the box, whole, and the click
// that opened it leaves it open; elsewhere it opens below, past the window's edge.
TEST_F(ComboBoxTest, AListWithNoRoomBelowWhereItCanShowOpensAbove) {
    for (bool within : {true, false}) {
        SCOPED_TRACE(within ? "popups within their window" : "popups anywhere on the screen");
        TestDesktopPopupsWithinOwner(within);
        MoveWindow(combo_, 20, 250, 150, 120, TRUE);
        RunUntilIdle();
        RECT box, window;
        GetWindowRect(combo_, &box);
        PlatformPopupArea(combo_, &window);
        RECT client;
        GetClientRect(owner_, &client);
        POINT corner{0, 0};
        ClientToScreen(owner_, &corner);
        EXPECT_EQ(window.top, within ? corner.y : 0);
        EXPECT_EQ(window.bottom, within ? corner.y + client.bottom : GetSystemMetrics(SM_CYSCREEN));
        Click(combo_, 140, 5);
        HWND list = OpenList();
        ASSERT_TRUE(list);
        RECT drop;
        GetWindowRect(list, &drop);
        if (within) {
            EXPECT_EQ(drop.bottom, box.top);
            EXPECT_GE(drop.top, window.top);
        } else {
            EXPECT_EQ(drop.top, box.bottom);
            EXPECT_GT(drop.bottom, corner.y + client.bottom);
        }
        Key(VK_ESCAPE);
        EXPECT_FALSE(OpenList());
    }
}

TEST_F(ComboBoxTest, ClickOutsideTheOpenListClosesIt) {
    Click(combo_, 10, 5);
    ASSERT_TRUE(OpenList());
    Click(owner_, 300, 250);
    EXPECT_FALSE(OpenList());
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(CountCommands(combo_, CBN_SELCHANGE), 0);
    EXPECT_EQ(CountCommands(combo_, CBN_CLOSEUP), 1);
}

TEST_F(ComboBoxTest, KeyboardChangesTheSelectionOpenOrClosed) {
    SetFocus(combo_);
    Key(VK_DOWN);  // closed: the arrows change the selection at once
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CountCommands(combo_, CBN_SELCHANGE), 1);
    KeyWith(VK_MENU, VK_DOWN);  // Alt+Down opens
    ASSERT_TRUE(OpenList());
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 2);
    Key(VK_ESCAPE);  // closes and takes the choice back
    EXPECT_FALSE(OpenList());
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 1);
    Key(VK_F4);
    ASSERT_TRUE(OpenList());
    Key(VK_UP);
    Key(VK_RETURN);  // closes and keeps it
    EXPECT_FALSE(OpenList());
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(CountCommands(combo_, CBN_DROPDOWN), 2);
    EXPECT_EQ(CountCommands(combo_, CBN_CLOSEUP), 2);
    // Typing a letter chooses the next item that begins with it.
    SendMessage(combo_, WM_CHAR, 'a', 0);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, ItemMessages) {
    EXPECT_EQ(SendMessage(combo_, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo_, CB_FINDSTRING, (WPARAM)-1, (LPARAM)"ini"), 1);
    EXPECT_EQ(SendMessage(combo_, CB_SETITEMDATA, 1, 77), CB_OKAY);
    EXPECT_EQ(SendMessage(combo_, CB_GETITEMDATA, 1, 0), 77);
    char text[40];
    EXPECT_EQ(SendMessage(combo_, CB_GETLBTEXT, 1, (LPARAM)text), 17);
    EXPECT_STREQ(text, "INI files (*.ini)");
    EXPECT_EQ(SendMessage(combo_, CB_SETCURSEL, 5, 0), CB_ERR);
    SendMessage(combo_, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(OpenList());
    SendMessage(combo_, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(OpenList());
    SendMessage(combo_, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo_, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetWindowTextLength(combo_), 0);
}

// The open list scrolls by the wheel like any list.
TEST_F(ComboBoxTest, TheOpenListScrollsByTheWheel) {
    for (int i = 0; i < 20; ++i) SendMessage(combo_, CB_ADDSTRING, 0, (LPARAM)("item " + std::to_string(i)).c_str());
    Click(combo_, 10, 5);
    HWND list = OpenList();
    ASSERT_TRUE(list);
    TestMouseWheel(list, 10, 10, -1);
    RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_TRUE(OpenList());
}

}  // namespace
}  // namespace controls_test
