// The layout of the main window's client area: the bar strip, the title strip, the panes and the
// divider, and how they follow the window's size and the bar's settings.
#include <gtest/gtest.h>

#include "tests/app/program.h"

namespace {

// A window's rectangle in the main window's client coordinates.
RECT InClient(HWND window)
{
    // GetWindowRect answers in screen coordinates, so both corners are converted one by one; the
    // result compares directly with GetClientRect and PaneAreaRect.
    RECT rect;
    GetWindowRect(window, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(app.mainWindow, &corners[0]);
    ScreenToClient(app.mainWindow, &corners[1]);
    SetRect(&rect, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    return rect;
}

// The divider's place as a fraction of the usable width (the pane area less a scroll bar).
double DividerFraction()
{
    RECT area;
    PaneAreaRect(&area);
    int usable = area.right - area.left - GetSystemMetrics(SM_CXVSCROLL);
    // Without the cast the division would be of integers and drop the fraction. With an area from
    // 0 to 616 and a scroll bar of 16, a divider at 300 gives 300 / 600 = 0.5.
    return (double)(InClient(app.divider).left - area.left) / usable;
}

void ResizeClient(int width, int height)
{
    RECT window, client;
    GetWindowRect(app.mainWindow, &window);
    GetClientRect(app.mainWindow, &client);
    // MoveWindow takes the outer size, so the frame's share, outer less client, is added. A window
    // 660 wide with a client of 640, asked for 900, becomes 900 + 660 - 640 = 920. A client
    // rectangle starts at 0, so its right and bottom are its size.
    MoveWindow(app.mainWindow, window.left, window.top,
               width + (window.right - window.left) - client.right,
               height + (window.bottom - window.top) - client.bottom, TRUE);
}

TEST(Layout, TheDividerKeepsItsFractionOfTheWidth)
{
    FreshProgram();
    RunProgram({}, [] {
        double before = DividerFraction();
        ResizeClient(900, 400);
        // The divider stands on a whole pixel, so the fraction can only be matched within a
        // tolerance.
        EXPECT_NEAR(DividerFraction(), before, 0.01);
        RECT client;
        GetClientRect(app.mainWindow, &client);
        // Together these three checks prove that panes and divider fill the width with neither gap
        // nor overlap.
        EXPECT_EQ(InClient(fileSides[1].paneWindow).right, client.right);
        EXPECT_EQ(InClient(fileSides[0].paneWindow).right, InClient(app.divider).left);
        EXPECT_EQ(InClient(fileSides[1].paneWindow).left, InClient(app.divider).right);
        ShowWindow(app.mainWindow, SW_MINIMIZE);
        ShowWindow(app.mainWindow, SW_RESTORE);
        EXPECT_NEAR(DividerFraction(), before, 0.01);
    });
}

TEST(Layout, BarPositionsDecideWhereThePanesBegin)
{
    struct Case {
        const char* bar;
        bool left;     // the strip runs down the left edge
        bool hidden;
    } cases[] = {{"1 3 1", false, false}, {"1 3 2", true, false}, {"0 3 1", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        FreshProgram();
        // The profile has to be written between the two calls: FreshProgram empties the test's
        // folder, and RunProgram starts the program that reads the settings.
        WriteProfile(std::string("[TWINLOOK Display]\nBtnBar=") + c.bar + "\n");
        RunProgram({}, [&] {
            RECT pane = InClient(fileSides[0].paneWindow);
            if (c.hidden) {
                EXPECT_FALSE(IsWindowVisible(app.buttonBar));
                EXPECT_EQ(pane.top, 20);
                EXPECT_EQ(pane.left, 0);
            } else if (c.left) {
                EXPECT_EQ(pane.left, app.buttonWidth + 2);
                EXPECT_EQ(pane.top, 20);
            } else {
                EXPECT_EQ(pane.left, 0);
                // Only a strip along the top pushes the panes down; the other two cases keep the
                // top at 20.
                EXPECT_EQ(pane.top, app.buttonHeight + 2 + 20);
            }
        });
    }
}

TEST(Layout, AHorizontalRangeOnlyForLinesWiderThanThePane)
{
    FreshProgram();
    std::string wide(150, 'w');
    std::string left = WriteTestFile("left.txt", "short\n");
    std::string right = WriteTestFile("right.txt", "short\n" + wide + "\n");
    RunProgram({left, right}, [] {
        // The wide line is in the right file alone, so the left pane's zero shows that each side
        // has its own range.
        EXPECT_EQ(SendMessage(fileSides[0].paneWindow, LB_GETHORIZONTALEXTENT, 0, 0), 0);
        LRESULT extent = SendMessage(fileSides[1].paneWindow, LB_GETHORIZONTALEXTENT, 0, 0);
        EXPECT_EQ(extent, fileSides[1].widestExtent);
        RECT client;
        GetClientRect(fileSides[1].paneWindow, &client);
        // Confirms that 150 letters really are wider than the pane, without which the check above
        // would prove little.
        EXPECT_GT(extent, client.right);
    });
}

}  // namespace
