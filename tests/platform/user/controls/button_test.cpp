// Buttons: clicking by mouse and space bar, automatic check boxes and radio groups, the pushed
// state, owner-drawn buttons, and what each kind tells the dialog manager.
#include "fixture.h"

namespace controls_test {
namespace {

class ButtonTest : public ControlTest {
protected:
    HWND Create(const char* text, DWORD style, int id, int y = 10) {
        return CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, y, 120, 24, owner_, (HMENU)(intptr_t)id,
                            0, nullptr);
    }
    static UINT Check(HWND b) { return (UINT)SendMessage(b, BM_GETCHECK, 0, 0); }
};

TEST_F(ButtonTest, PushButtonClicksWhenReleasedOverIt) {
    HWND b = Create("&OK", BS_PUSHBUTTON, 1);
    RunUntilIdle();
    MouseDown(b, 5, 5);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004);  // pushed while held
    MouseMove(b, 200, 5);  // off the button: it pops back up
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004);
    MouseUp(b, 200, 5);
    EXPECT_EQ(CountCommands(b, BN_CLICKED), 0);
    Click(b, 5, 5);
    EXPECT_EQ(CountCommands(b, BN_CLICKED), 1);
    KeyDown(VK_SPACE);
    EXPECT_EQ(CountCommands(b, BN_CLICKED), 1);  // the click comes when the space bar goes up
    KeyUp(VK_SPACE);
    EXPECT_EQ(CountCommands(b, BN_CLICKED), 2);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0008);  // it has the focus
}

TEST_F(ButtonTest, CheckBoxesToggleOnlyWhenAutomatic) {
    HWND automatic = Create("Auto", BS_AUTOCHECKBOX, 10, 10);
    HWND manual = Create("Manual", BS_CHECKBOX, 11, 40);
    HWND three = Create("Three", BS_AUTO3STATE, 12, 70);
    RunUntilIdle();
    Click(automatic, 5, 5);
    EXPECT_EQ(Check(automatic), (UINT)BST_CHECKED);
    Key(VK_SPACE);
    EXPECT_EQ(Check(automatic), (UINT)BST_UNCHECKED);
    Click(manual, 5, 5);
    EXPECT_EQ(Check(manual), (UINT)BST_UNCHECKED);
    EXPECT_EQ(CountCommands(manual, BN_CLICKED), 1);  // the owner decides
    SendMessage(manual, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Check(manual), (UINT)BST_CHECKED);
    for (UINT expected : {1u, 2u, 0u}) {
        Click(three, 5, 5);
        EXPECT_EQ(Check(three), expected);
    }
    EXPECT_EQ(CountCommands(automatic, BN_CLICKED), 2);
}

TEST_F(ButtonTest, AutomaticRadioButtonsKeepOneCheckedPerGroup) {
    HWND a = Create("A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 10);
    HWND b = Create("B", BS_AUTORADIOBUTTON, 21, 40);
    HWND c = Create("C", BS_AUTORADIOBUTTON, 22, 70);
    HWND other = Create("Other group", BS_AUTORADIOBUTTON | WS_GROUP, 23, 100);
    RunUntilIdle();
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    Click(c, 5, 5);
    EXPECT_EQ(Check(a), 0u);
    EXPECT_EQ(Check(b), 0u);
    EXPECT_EQ(Check(c), 1u);
    EXPECT_EQ(Check(other), 1u);
    EXPECT_EQ(CountCommands(c, BN_CLICKED), 1);
    // The arrow keys of the dialog manager move the focus within the group: each button the focus
    // comes to is checked. Focus from elsewhere (Tab, a click) checks nothing.
    SetFocus(b);
    EXPECT_EQ(Check(b), 1u);
    EXPECT_EQ(Check(c), 0u);
    SetFocus(other);
    SetFocus(a);
    EXPECT_EQ(Check(a), 0u);
    EXPECT_EQ(Check(b), 1u);
}

TEST_F(ButtonTest, GroupBoxLetsClicksThroughToTheControlsInsideIt) {
    // Created first, the group box lies above the radio button in the z-order, as in a dialog
    // template that lists the box before its buttons.
    HWND box = CreateWindow("BUTTON", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 5, 200, 100, owner_,
                            (HMENU)(intptr_t)30, 0, nullptr);
    HWND radio = Create("Inside", BS_AUTORADIOBUTTON, 31, 40);
    RunUntilIdle();
    Click(radio, 5, 5);
    EXPECT_EQ(Check(radio), (UINT)BST_CHECKED);
    EXPECT_EQ(CountCommands(box, BN_CLICKED), 0);
}

TEST_F(ButtonTest, DialogCodesByKind) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
    };
    for (const Case& c : cases) {
        HWND b = Create("x", c.style, 30);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
    // The dialog manager moves the default between push buttons with BM_SETSTYLE.
    HWND b = Create("x", BS_PUSHBUTTON | WS_TABSTOP, 31);
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, OwnerDrawnButtonStates) {
    HWND b = Create("", BS_OWNERDRAW, 40);
    RunUntilIdle();
    ASSERT_FALSE(Log().draws.empty());
    EXPECT_EQ(Log().draws.back().ctlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(Log().draws.back().action, (UINT)ODA_DRAWENTIRE);
    Log().draws.clear();
    MouseDown(b, 5, 5);
    MouseUp(b, 5, 5);
    struct Expected {
        UINT action, state;
    };
    const Expected expected[] = {
        {ODA_FOCUS, ODS_FOCUS},
        {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
        {ODA_SELECT, ODS_FOCUS},
    };
    ASSERT_EQ(Log().draws.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Log().draws[i].action, expected[i].action) << i;
        EXPECT_EQ(Log().draws[i].state, expected[i].state) << i;
    }
    EXPECT_EQ(CountCommands(b, BN_CLICKED), 1);
    EnableWindow(b, FALSE);
    Log().draws.clear();
    UpdateWindow(b);
    ASSERT_FALSE(Log().draws.empty());
    EXPECT_TRUE(Log().draws.back().state & ODS_DISABLED);
}

}  // namespace
}  // namespace controls_test
