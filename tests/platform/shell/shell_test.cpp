// File drops: a drop from the desktop reaches the window under the point that accepts files (or
// its nearest accepting ancestor) as WM_DROPFILES, whose record DragQueryFile and DragQueryPoint
// read and DragFinish frees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/internal/hooks.h"
#include "platform/testing/testing.h"

namespace {

struct Drop {
    HWND hwnd = 0;
    UINT count = 0;
    std::vector<std::string> names;
    UINT firstLength = 0;     // DragQueryFile with a null buffer
    std::string firstCut;     // the first name copied into a 5-byte buffer
    UINT firstCutLength = 0;
    POINT point{};
    BOOL inClient = FALSE;
    UINT countAfterFinish = 0;
};
std::vector<Drop> g_drops;

LRESULT CALLBACK DropWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DROPFILES) return DefWindowProc(hwnd, message, wParam, lParam);
    HDROP handle = static_cast<HDROP>(wParam);
    Drop drop;
    drop.hwnd = hwnd;
    drop.count = DragQueryFile(handle, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < drop.count; ++i) {
        char name[256];
        DragQueryFile(handle, i, name, sizeof name);
        drop.names.push_back(name);
    }
    drop.firstLength = DragQueryFile(handle, 0, nullptr, 0);
    char cut[5];
    drop.firstCutLength = DragQueryFile(handle, 0, cut, sizeof cut);
    drop.firstCut = cut;
    drop.inClient = DragQueryPoint(handle, &drop.point);
    DragFinish(handle);
    drop.countAfterFinish = DragQueryFile(handle, 0xFFFF, nullptr, 0);
    g_drops.push_back(drop);
    return 0;
}

// A top-level window with two panes side by side; the right pane and the window itself accept
// files, the left pane does not.
class DropTest : public testing::Test {
protected:
    void SetUp() override {
        TestPlatformInit();
        g_drops.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = DropWndProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = "DropTest";
        ASSERT_TRUE(RegisterClass(&wc));
        top_ = CreateWindow("DropTest", "drop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                            0, 0, 0, nullptr);
        RECT client;
        GetClientRect(top_, &client);
        left_ = CreateWindow("DropTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, client.bottom, top_,
                             0, 0, nullptr);
        right_ = CreateWindow("DropTest", "", WS_CHILD | WS_VISIBLE, 200, 0, 200, client.bottom,
                              top_, 0, 0, nullptr);
        DragAcceptFiles(top_, TRUE);
        DragAcceptFiles(right_, TRUE);
        TestRunUntilIdle();
    }
    // Drops at a client point of the top-level window (its framebuffer has the menu bar above).
    void DropAt(int x, int y, const std::vector<const char*>& files) {
        RECT client;
        GetClientRect(top_, &client);
        int bar = platform::MenuBarHeight(top_, client.right);
        TestDesktopDrop(top_, x, y + bar, files.data(), static_cast<int>(files.size()));
        TestRunUntilIdle();
    }

    HWND top_ = 0, left_ = 0, right_ = 0;
};

TEST_F(DropTest, TwoFilesReachTheAcceptingPaneUnderThePoint) {
    EXPECT_TRUE(GetWindowLong(right_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    DropAt(250, 40, {"/tmp/left file.txt", "/tmp/\xef\xf0\xe0\xe2\xfb\xe9.txt"});
    ASSERT_EQ(g_drops.size(), 1u);
    const Drop& drop = g_drops[0];
    EXPECT_EQ(drop.hwnd, right_);
    EXPECT_EQ(drop.count, 2u);
    ASSERT_EQ(drop.names.size(), 2u);
    EXPECT_EQ(drop.names[0], "/tmp/left file.txt");
    EXPECT_EQ(drop.names[1], "/tmp/\xef\xf0\xe0\xe2\xfb\xe9.txt");  // bytes as given
    EXPECT_EQ(drop.firstLength, 18u);
    EXPECT_EQ(drop.firstCut, "/tmp");
    EXPECT_EQ(drop.firstCutLength, 4u);
    EXPECT_EQ(drop.point.x, 50);  // client coordinates of the pane
    EXPECT_EQ(drop.point.y, 40);
    EXPECT_TRUE(drop.inClient);
    EXPECT_EQ(drop.countAfterFinish, 0u);  // DragFinish freed the record
}

TEST_F(DropTest, DropGoesToTheNearestAcceptingAncestorOrNowhere) {
    DropAt(30, 60, {"/tmp/a.txt"});
    ASSERT_EQ(g_drops.size(), 1u);
    EXPECT_EQ(g_drops[0].hwnd, top_);
    EXPECT_EQ(g_drops[0].point.x, 30);
    EXPECT_EQ(g_drops[0].point.y, 60);

    DragAcceptFiles(top_, FALSE);
    EXPECT_FALSE(GetWindowLong(top_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    DropAt(30, 60, {"/tmp/b.txt"});
    EXPECT_EQ(g_drops.size(), 1u);

    DropAt(210, 10, {"/tmp/c.txt"});
    ASSERT_EQ(g_drops.size(), 2u);
    EXPECT_EQ(g_drops[1].hwnd, right_);
}

TEST_F(DropTest, ADisabledWindowTakesNoDrop) {
    EnableWindow(top_, FALSE);
    DropAt(250, 40, {"/tmp/a.txt"});
    EXPECT_TRUE(g_drops.empty());
}

TEST_F(DropTest, TheMenuBarIsNotPartOfTheClientPoint) {
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 100, "&File");
    SetMenu(top_, menu);
    TestRunUntilIdle();
    RECT client;
    GetClientRect(top_, &client);
    ASSERT_GT(platform::MenuBarHeight(top_, client.right), 0);
    DropAt(250, 40, {"/tmp/a.txt"});
    ASSERT_EQ(g_drops.size(), 1u);
    EXPECT_EQ(g_drops[0].hwnd, right_);
    EXPECT_EQ(g_drops[0].point.y, 40);
}

}  // namespace
