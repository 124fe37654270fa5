// List box: selection in its three modes by mouse, keyboard and messages; top index, scrolling
// and the horizontal extent; owner-draw messages and their states; WM_SETREDRAW; the item limit.
#include <algorithm>
#include <cstring>
#include <set>

#include "fixture.h"
#include "platform/testing/testing.h"

namespace controls_test {
namespace {

constexpr int kRow = 16;       // the row height the owner answers
constexpr int kRows = 10;      // rows that fit the box
constexpr int kWidth = 200;
constexpr DWORD kPaneStyle = LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_EXTENDEDSEL |
                             LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL;

class ListBoxTest : public ControlTest {
protected:
    // An owner-drawn list box without strings whose client area holds exactly kRows rows.
    HWND Create(DWORD style, int items) {
        HWND lb = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 0, 0, kWidth, kRows * kRow,
                               owner_, (HMENU)7, 0, nullptr);
        for (int i = 0; i < items; ++i) SendMessage(lb, LB_ADDSTRING, 0, 1000 + i);
        RunUntilIdle();
        return lb;
    }

    static std::set<int> Selected(HWND lb) {
        std::set<int> result;
        int count = (int)SendMessage(lb, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i)
            if (SendMessage(lb, LB_GETSEL, i, 0) > 0) result.insert(i);
        return result;
    }

    static int RowY(HWND lb, int item) {
        int top = (int)SendMessage(lb, LB_GETTOPINDEX, 0, 0);
        return (item - top) * kRow + kRow / 2;
    }

    static std::set<int> Range(int from, int to) {
        std::set<int> s;
        for (int i = from; i <= to; ++i) s.insert(i);
        return s;
    }
};

TEST_F(ListBoxTest, OwnerIsAskedForTheRowHeightOnceAtCreation) {
    Log().measureHeight = 21;
    HWND lb = Create(kPaneStyle, 3);
    EXPECT_EQ(Log().measures, 1);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 21);
    EXPECT_EQ(SendMessage(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(18, 0)), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 18);
    EXPECT_EQ(SendMessage(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0)), LB_ERR);
    EXPECT_EQ(Log().measures, 1);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 2, 0), 1002);
}

TEST_F(ListBoxTest, ExtendedSelectionByMouse) {
    HWND lb = Create(kPaneStyle, 50);
    struct Step {
        int modifiers;  // 0, VK_SHIFT, VK_CONTROL, or both (-1)
        int item;
        std::set<int> selected;
    };
    const Step steps[] = {
        {0, 2, {2}},                       // a click selects one item and sets the anchor
        {VK_SHIFT, 5, Range(2, 5)},        // Shift extends from the anchor
        {VK_CONTROL, 8, {2, 3, 4, 5, 8}},  // Ctrl adds one and moves the anchor
        {VK_CONTROL, 3, {2, 4, 5, 8}},     // Ctrl on a selected item takes it away
        {VK_SHIFT, 0, Range(0, 3)},        // Shift alone drops everything outside anchor..item
        {-1, 6, Range(0, 6)},              // Ctrl+Shift lays the anchor's state and keeps the rest
        {0, 9, {9}},
    };
    for (const Step& step : steps) {
        bool shift = step.modifiers == VK_SHIFT || step.modifiers == -1;
        bool ctrl = step.modifiers == VK_CONTROL || step.modifiers == -1;
        if (shift) KeyDown(VK_SHIFT);
        if (ctrl) KeyDown(VK_CONTROL);
        Click(lb, 20, RowY(lb, step.item));
        if (ctrl) KeyUp(VK_CONTROL);
        if (shift) KeyUp(VK_SHIFT);
        EXPECT_EQ(Selected(lb), step.selected) << "after a click on item " << step.item;
        EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), step.item);
    }
    EXPECT_EQ(GetFocus(), lb);
    EXPECT_EQ(CountCommands(lb, LBN_SELCHANGE), 7);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 1);
}

TEST_F(ListBoxTest, DraggingExtendsAndScrollsBeyondTheBottom) {
    HWND lb = Create(kPaneStyle, 100);
    MouseDown(lb, 20, RowY(lb, 1));
    MouseMove(lb, 20, RowY(lb, 4));
    EXPECT_EQ(Selected(lb), Range(1, 4));
    MouseMove(lb, 20, RowY(lb, 2));  // back up: the range shrinks with the mouse
    EXPECT_EQ(Selected(lb), Range(1, 2));
    MouseMove(lb, 20, kRows * kRow + 30);  // below the box: it scrolls while the button is held
    RunFor(400);
    MouseUp(lb, 20, kRows * kRow + 30);
    int top = (int)SendMessage(lb, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(top, 0);
    int last = top + kRows - 1;
    EXPECT_EQ(Selected(lb), Range(1, last));
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), last);
    // The mouse is free again: moving it changes nothing.
    MouseMove(lb, 20, RowY(lb, top));
    EXPECT_EQ(Selected(lb), Range(1, last));
    EXPECT_NE(GetCapture(), lb);
}

TEST_F(ListBoxTest, ExtendedSelectionByKeyboard) {
    HWND lb = Create(kPaneStyle, 40);
    SetFocus(lb);
    Key(VK_DOWN);  // caret 0 -> 1, selects it alone
    EXPECT_EQ(Selected(lb), std::set<int>{1});
    KeyWith(VK_SHIFT, VK_DOWN);
    KeyWith(VK_SHIFT, VK_DOWN);
    EXPECT_EQ(Selected(lb), Range(1, 3));
    KeyWith(VK_CONTROL, VK_DOWN);  // the caret alone moves
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 4);
    EXPECT_EQ(Selected(lb), Range(1, 3));
    KeyWith(VK_CONTROL, VK_SPACE);  // Ctrl+Space toggles the caret's item
    EXPECT_EQ(Selected(lb), Range(1, 4));
    Key(VK_NEXT);  // a page less one row down
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 4 + kRows - 1);
    EXPECT_EQ(Selected(lb), std::set<int>{4 + kRows - 1});
    KeyWith(VK_SHIFT, VK_END);
    EXPECT_EQ(Selected(lb), Range(13, 39));
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 40 - kRows);
    Key(VK_HOME);
    EXPECT_EQ(Selected(lb), std::set<int>{0});
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
    Key(VK_UP);  // stays at the first item
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, MultipleSelectionTogglesAndArrowsMoveOnlyTheCaret) {
    HWND lb = Create(LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 20);
    Click(lb, 20, RowY(lb, 3));
    Click(lb, 20, RowY(lb, 5));
    EXPECT_EQ(Selected(lb), (std::set<int>{3, 5}));
    Click(lb, 20, RowY(lb, 3));
    EXPECT_EQ(Selected(lb), std::set<int>{5});
    for (int i = 0; i < 4; ++i) Key(VK_DOWN);
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 7);
    EXPECT_EQ(Selected(lb), std::set<int>{5});
    Key(VK_SPACE);
    EXPECT_EQ(Selected(lb), (std::set<int>{5, 7}));
    Key(VK_SPACE);
    EXPECT_EQ(Selected(lb), std::set<int>{5});
}

TEST_F(ListBoxTest, SingleSelectionFollowsClicksKeysAndMessages) {
    HWND lb = Create(LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 30);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    Click(lb, 20, RowY(lb, 4));
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 4);
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 5);
    EXPECT_EQ(Selected(lb), std::set<int>{5});
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 25, 0), 25);
    EXPECT_GE(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 25 - kRows + 1);  // scrolled into view
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, (WPARAM)-1, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    // Messages for multiple selection are refused.
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, 3), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 2)), LB_ERR);
}

TEST_F(ListBoxTest, SelectionMessages) {
    HWND lb = Create(kPaneStyle, 30);
    int selChanges = CountCommands(lb, LBN_SELCHANGE);
    EXPECT_EQ(SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(3, 6)), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(12, 10)), LB_OKAY);  // reversed
    EXPECT_EQ(SendMessage(lb, LB_SELITEMRANGE, FALSE, MAKELPARAM(5, 5)), LB_OKAY);
    EXPECT_EQ(Selected(lb), (std::set<int>{3, 4, 6, 10, 11, 12}));
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, 20), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, FALSE, 3), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, 30), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETSEL, 30, 0), LB_ERR);
    int items[10] = {};
    EXPECT_EQ(SendMessage(lb, LB_GETSELITEMS, 10, (LPARAM)items), 6);
    EXPECT_EQ(std::vector<int>(items, items + 6), (std::vector<int>{4, 6, 10, 11, 12, 20}));
    EXPECT_EQ(SendMessage(lb, LB_GETSELITEMS, 2, (LPARAM)items), 2);
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, -1), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 30);
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, FALSE, -1), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 0);
    // Only the user's changes are reported.
    EXPECT_EQ(CountCommands(lb, LBN_SELCHANGE), selChanges);
}

TEST_F(ListBoxTest, TopIndexAndVerticalScrolling) {
    HWND lb = Create(kPaneStyle | WS_VSCROLL, 100);
    int minPos = -1, maxPos = -1;
    GetScrollRange(lb, SB_VERT, &minPos, &maxPos);
    EXPECT_EQ(maxPos, 100 - kRows);
    EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 95, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 100 - kRows);  // the last page stays full
    EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 100, 0), LB_ERR);
    struct Case {
        WPARAM code;
        int pos;
        int top;
    };
    const Case cases[] = {
        {SB_TOP, 0, 0},          {SB_LINEDOWN, 0, 1},        {SB_PAGEDOWN, 0, 1 + kRows - 1},
        {SB_LINEUP, 0, kRows - 1}, {SB_THUMBTRACK, 42, 42},  {SB_THUMBPOSITION, 50, 50},
        {SB_PAGEUP, 0, 50 - (kRows - 1)}, {SB_BOTTOM, 0, 100 - kRows}, {SB_LINEDOWN, 0, 100 - kRows},
    };
    for (const Case& c : cases) {
        SendMessage(lb, WM_VSCROLL, c.code, MAKELPARAM(c.pos, 0));
        EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), c.top) << "scroll code " << c.code;
        EXPECT_EQ(GetScrollPos(lb, SB_VERT), c.top);
    }
    // An item's rectangle is given wherever it is; the answer says whether it shows.
    RECT item;
    EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, 95, (LPARAM)&item), 1);
    EXPECT_EQ(item.top, (95 - (100 - kRows)) * kRow);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, 3, (LPARAM)&item), 0);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, 100, (LPARAM)&item), LB_ERR);
}

TEST_F(ListBoxTest, HorizontalExtentShiftsOwnerDrawnRows) {
    HWND lb = Create(kPaneStyle | WS_HSCROLL, 5);
    RECT client;
    GetClientRect(lb, &client);
    SendMessage(lb, LB_SETHORIZONTALEXTENT, 500, 0);
    int minPos = -1, maxPos = -1;
    GetScrollRange(lb, SB_HORZ, &minPos, &maxPos);
    EXPECT_EQ(maxPos, 500 - client.right);
    SendMessage(lb, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(120, 0));
    EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 120);
    Log().draws.clear();
    UpdateWindow(lb);
    ASSERT_FALSE(Log().draws.empty());
    for (const DrawCall& d : Log().draws) {
        EXPECT_EQ(d.rect.left, -120);
        EXPECT_EQ(d.rect.right, 500 - 120);
    }
    SendMessage(lb, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 500 - client.right);
    SendMessage(lb, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_LT(GetScrollPos(lb, SB_HORZ), 500 - client.right);
    // A narrower extent pulls the rows back.
    SendMessage(lb, LB_SETHORIZONTALEXTENT, 0, 0);
    Log().draws.clear();
    UpdateWindow(lb);
    ASSERT_FALSE(Log().draws.empty());
    EXPECT_EQ(Log().draws.front().rect.left, 0);
}

TEST_F(ListBoxTest, OwnerDrawActionsAndStates) {
    HWND lb = Create(kPaneStyle, 32767);
    // A repaint draws the visible rows only, whole.
    Log().draws.clear();
    InvalidateRect(lb, nullptr, TRUE);
    UpdateWindow(lb);
    ASSERT_EQ(Log().draws.size(), (size_t)kRows);
    for (const DrawCall& d : Log().draws) {
        EXPECT_EQ(d.ctlType, (UINT)ODT_LISTBOX);
        EXPECT_EQ(d.action, (UINT)ODA_DRAWENTIRE);
        EXPECT_EQ(d.state, 0u);
    }
    // Taking the focus draws the focus on the caret's row.
    Log().draws.clear();
    SetFocus(lb);
    ASSERT_EQ(Log().draws.size(), 1u);
    EXPECT_EQ(Log().draws[0].item, 0u);
    EXPECT_EQ(Log().draws[0].action, (UINT)ODA_FOCUS);
    EXPECT_EQ(Log().draws[0].state, (UINT)ODS_FOCUS);
    // A click on row 3: the focus leaves row 0, row 3 is drawn selected, then gets the focus.
    Log().draws.clear();
    Click(lb, 20, RowY(lb, 3));
    struct Expected {
        UINT item, action, state;
    };
    const Expected expected[] = {
        {0, ODA_FOCUS, 0},
        {3, ODA_SELECT, ODS_SELECTED},
        {3, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS},
    };
    ASSERT_EQ(Log().draws.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Log().draws[i].item, expected[i].item) << i;
        EXPECT_EQ(Log().draws[i].action, expected[i].action) << i;
        EXPECT_EQ(Log().draws[i].state, expected[i].state) << i;
        EXPECT_EQ(Log().draws[i].rect.top, (int)expected[i].item * kRow) << i;
    }
    // Rows that do not show are not drawn when their selection changes.
    Log().draws.clear();
    SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(5, 30000));
    EXPECT_EQ(Log().draws.size(), (size_t)(kRows - 5));
    for (const DrawCall& d : Log().draws) EXPECT_EQ(d.action, (UINT)ODA_SELECT);
    // Losing the focus takes it off the caret's row.
    Log().draws.clear();
    SetFocus(owner_);
    ASSERT_EQ(Log().draws.size(), 1u);
    EXPECT_EQ(Log().draws[0].action, (UINT)ODA_FOCUS);
    EXPECT_EQ(Log().draws[0].state, (UINT)ODS_SELECTED);
    EXPECT_EQ(CountCommands(lb, LBN_SETFOCUS), 1);
    EXPECT_EQ(CountCommands(lb, LBN_KILLFOCUS), 1);
}

// The program keeps its two panes on the same top row and links pairs of rows from inside its
// WM_DRAWITEM: the list box must take messages about itself and its neighbour while it draws.
TEST_F(ListBoxTest, OwnerMayScrollAndSelectFromInsideItsDrawing) {
    HWND left = Create(kPaneStyle | WS_HSCROLL, 200);
    HWND right = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | kPaneStyle, kWidth, 0,
                              kWidth, kRows * kRow, owner_, (HMENU)8, 0, nullptr);
    for (int i = 0; i < 200; ++i) SendMessage(right, LB_ADDSTRING, 0, i);
    int nested = 0;
    Log().onDraw = [&](const DRAWITEMSTRUCT& d) {
        HWND other = d.hwndItem == left ? right : left;
        LRESULT top = SendMessage(d.hwndItem, LB_GETTOPINDEX, 0, 0);
        if (SendMessage(other, LB_GETTOPINDEX, 0, 0) != top) SendMessage(other, LB_SETTOPINDEX, top, 0);
        // Rows 2k and 2k+1 of the left pane are a pair: selecting one selects the other.
        if (d.hwndItem != left || !(d.itemAction & (ODA_SELECT | ODA_DRAWENTIRE))) return;
        UINT partner = d.itemID ^ 1;
        bool selected = (d.itemState & ODS_SELECTED) != 0;
        if ((SendMessage(left, LB_GETSEL, partner, 0) > 0) != selected) {
            ++nested;
            SendMessage(left, LB_SELITEMRANGE, selected, MAKELPARAM(partner, partner));
        }
    };
    RunUntilIdle();
    SendMessage(right, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(37, 0));
    RunUntilIdle();
    EXPECT_EQ(SendMessage(left, LB_GETTOPINDEX, 0, 0), 37);
    Click(left, 20, RowY(left, 41));
    EXPECT_EQ(Selected(left), (std::set<int>{40, 41}));
    EXPECT_EQ(SendMessage(left, LB_GETCARETINDEX, 0, 0), 41);
    Key(VK_NEXT);  // a page down from row 41: the left pane scrolls and the right one follows
    RunUntilIdle();
    int caret = (int)SendMessage(left, LB_GETCARETINDEX, 0, 0);
    EXPECT_GT(caret, 41);
    LRESULT top = SendMessage(left, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(top, 37);
    EXPECT_EQ(SendMessage(right, LB_GETTOPINDEX, 0, 0), top);
    EXPECT_EQ(Selected(left), (std::set<int>{caret, caret ^ 1}));  // the new row and its partner
    // A selection made by a message is drawn too, so the owner links it as well.
    SendMessage(left, LB_SETSEL, TRUE, caret - 3);
    EXPECT_EQ(Selected(left), (std::set<int>{caret - 3, (caret - 3) ^ 1, caret, caret ^ 1}));
    EXPECT_EQ(nested, 3);
    Log().onDraw = nullptr;
}

TEST_F(ListBoxTest, NothingIsDrawnWhileRedrawIsOff) {
    HWND lb = Create(kPaneStyle | WS_VSCROLL, 5);
    SendMessage(lb, WM_SETREDRAW, FALSE, 0);
    Log().draws.clear();
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 200; ++i) SendMessage(lb, LB_ADDSTRING, 0, i);
    SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 3));
    SendMessage(lb, LB_SETTOPINDEX, 50, 0);
    InvalidateRect(lb, nullptr, TRUE);
    RunUntilIdle();
    EXPECT_TRUE(Log().draws.empty());
    SendMessage(lb, WM_SETREDRAW, TRUE, 0);
    RunUntilIdle();
    ASSERT_EQ(Log().draws.size(), (size_t)kRows);
    EXPECT_EQ(Log().draws.front().item, 50u);
    int minPos = -1, maxPos = -1;
    GetScrollRange(lb, SB_VERT, &minPos, &maxPos);
    EXPECT_EQ(maxPos, 200 - kRows);
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 50);
}

TEST_F(ListBoxTest, AddingStopsAtTheItemLimit) {
    HWND lb = Create(kPaneStyle, 0);
    SendMessage(lb, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 32767; ++i) ASSERT_EQ(SendMessage(lb, LB_ADDSTRING, 0, i), i);
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, 0), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, 0), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 32767);
    EXPECT_EQ(CountCommands(lb, (WORD)LBN_ERRSPACE), 2);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 32766, 0), 32766);
    SendMessage(lb, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 32766);
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, 7), 32766);
}

TEST_F(ListBoxTest, StringsSortFindAndDelete) {
    HWND lb = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 0, 0, kWidth, 100,
                           owner_, (HMENU)8, 0, nullptr);
    for (const char* s : {"pear", "Apple", "banana", "\xDF\xE1\xEB\xEE\xEA\xEE", "apricot"})
        SendMessage(lb, LB_ADDSTRING, 0, (LPARAM)s);
    char text[32];
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        LRESULT length = SendMessage(lb, LB_GETTEXT, i, (LPARAM)text);
        EXPECT_EQ(length, (LRESULT)std::strlen(text));
        order.push_back(text);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Apple", "apricot", "banana", "pear", "\xDF\xE1\xEB\xEE\xEA\xEE"}));
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, (WPARAM)-1, (LPARAM)"AP"), 0);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 0, (LPARAM)"ap"), 1);  // from the item after the start
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 1, (LPARAM)"ap"), 0);  // round past the end
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, (WPARAM)-1, (LPARAM)"\xFF\xE1"), 4);  // Cyrillic, any case
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"APPLE"), 0);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"App"), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 2, 0), 6);
    SendMessage(lb, LB_SETCURSEL, 3, 0);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 1, 0), 4);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);  // "pear" moved up with the selection
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, (LPARAM)"zebra"), 0);  // no sorting on insert
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 9, (LPARAM)"x"), LB_ERR);
    // Typing a letter moves to the next item that begins with it.
    SetFocus(lb);
    SendMessage(lb, WM_CHAR, 'b', 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_GT(CountCommands(lb, LBN_SELCHANGE), 0);
    // A double click tells the owner.
    DoubleClick(lb, 10, 5);
    EXPECT_EQ(CountCommands(lb, LBN_DBLCLK), 1);
}

// The wheel scrolls a list three rows a notch whether it shows a scroll bar or not (the left
// pane has none); Shift or a sideways wheel moves a list with a horizontal bar sideways.
TEST_F(ListBoxTest, TheWheelScrollsThreeRowsANotch) {
    for (DWORD bar : {DWORD(0), DWORD(WS_VSCROLL)}) {
        SCOPED_TRACE(bar);
        HWND lb = Create(kPaneStyle | bar | WS_HSCROLL, 40);
        SendMessage(lb, LB_SETHORIZONTALEXTENT, 3 * kWidth, 0);
        TestMouseWheel(lb, 20, 20, -2);
        RunUntilIdle();
        EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 6);
        TestMouseWheel(lb, 20, 20, 1);
        RunUntilIdle();
        EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 3);
        EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 0);
        TestMouseWheel(lb, 20, 20, -1, MK_SHIFT);
        RunUntilIdle();
        int right = GetScrollPos(lb, SB_HORZ);
        EXPECT_GT(right, 0);
        TestMouseWheel(lb, 20, 20, 1, 0, true);
        RunUntilIdle();
        EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 2 * right);
        EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 3);
        DestroyWindow(lb);
    }
}

}  // namespace
}  // namespace controls_test
