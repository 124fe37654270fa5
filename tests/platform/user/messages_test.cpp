// Messages: what CreateWindow and DestroyWindow send and in which order, the order in which the
// queue gives posted messages, input and WM_PAINT, subclassing, and the text messages.
#include "fixture.h"

#include <unistd.h>

#include "platform/internal/hooks.h"

namespace user_test {
namespace {

using Messages = std::vector<UINT>;

TEST_F(UserTest, CreateSendsTheWindowsSequence) {
    HWND top = Top(10, 10, 300, 200, WS_OVERLAPPEDWINDOW);
    // A top-level window hears more than this while it is created, so the log is narrowed to the
    // messages whose order matters. The child below is checked without a filter, so its list has
    // to match in full.
    EXPECT_EQ(Log().Messages(top, {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
              (Messages{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    Log().seen.clear();
    HWND child = Child(top, 7, 5, 5, 50, 20);
    EXPECT_EQ(Log().Messages(child), (Messages{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    // The parent is told about the new child exactly once.
    EXPECT_EQ(Log().Messages(top, {WM_PARENTNOTIFY}), Messages{WM_PARENTNOTIFY});
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), top);
}

TEST_F(UserTest, RefusedCreationLeavesNoWindow) {
    // A hook that returns true has answered the message with *result. One that returns false
    // leaves it to the usual handling. Answering WM_CREATE with -1 refuses the window.
    Log().hook = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_CREATE) return false;
        *result = -1;
        return true;
    };
    EXPECT_EQ(CreateWindow(kLogClass, "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, PROGRAM_INSTANCE, nullptr), 0);
    // CreateWindow returned 0, so the handle of the window that was begun can only be had from the
    // log.
    HWND made = Log().seen.front().hwnd;
    EXPECT_FALSE(IsWindow(made));
    // Even a refused window gets its WM_NCDESTROY, once, so a procedure that frees its data there
    // does so here too.
    EXPECT_EQ(Log().Count(made, WM_NCDESTROY), 1);
}

TEST_F(UserTest, DestroyGoesParentFirstForDestroyAndChildFirstForNcDestroy) {
    HWND top = Top(0, 0, 300, 200);
    HWND child = Child(top, 1, 0, 0, 50, 50);
    HWND grandchild = Child(child, 2, 0, 0, 10, 10);
    HWND owned = Top(50, 50, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE, top);
    Log().seen.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    // The owned window goes first and completely. Then WM_DESTROY runs down from top to child to
    // grandchild, and WM_NCDESTROY comes back up from grandchild to child to top.
    for (const Seen& s : Log().seen)
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) order.emplace_back(s.hwnd, s.message);
    std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY}, {child, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(UserTest, PostedBeforeInputBeforePaintBeforeTimer) {
    HWND top = Top(0, 0, 300, 200);
    SetFocus(top);
    ASSERT_TRUE(TestRunUntilIdle());
    Log().seen.clear();
    // The four kinds are set up in the reverse of the order expected, timer, paint, key, posted,
    // so the result can't come from the order of arrival.
    SetTimer(top, 5, 1, nullptr);
    InvalidateRect(top, nullptr, FALSE);
    TestKeyDown('A');
    PostMessage(top, WM_USER + 1, 0, 0);
    PostMessage(top, WM_USER + 2, 0, 0);
    // A message sent meanwhile is handled at once, ahead of all of them.
    SendMessage(top, WM_USER + 3, 0, 0);
    // Five milliseconds are enough for the 1 ms timer to fall due, so it is ready and still has to
    // wait its turn.
    usleep(5000);
    MSG msg;
    std::vector<UINT> order;
    // The limit of five ends the loop, because a timer this short would go on giving messages.
    for (int i = 0; i < 5 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
        // WM_PAINT has to be dispatched so that the window can validate its area. Otherwise it
        // would come again and keep WM_TIMER back.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (Messages{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    // The sent message went straight to the procedure, so it is first in the log and isn't among
    // those taken from the queue.
    EXPECT_EQ(Log().seen.front().message, static_cast<UINT>(WM_USER + 3));
    KillTimer(top, 5);
}

TEST_F(UserTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    HWND top = Top(0, 0, 100, 100);
    ASSERT_TRUE(TestRunUntilIdle());
    // The quit is asked for before the other message is posted, and still comes after it.
    PostQuitMessage(3);
    PostMessage(top, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // GetMessage returns 0 for WM_QUIT, which ends a normal message loop. The exit code given to
    // PostQuitMessage, 3, arrives in wParam.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(UserTest, PeekFiltersAndNoRemoveLeavesTheMessage) {
    HWND a = Top(0, 0, 100, 100);
    HWND b = Top(0, 0, 100, 100);
    ASSERT_TRUE(TestRunUntilIdle());
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    MSG msg;
    // The window filter passes over the older message for a. PM_NOREMOVE leaves this one queued,
    // so the next call, filtering by number, finds it again.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // Both messages have been removed by now, so nothing in the range is left.
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER + 10, PM_REMOVE));
}

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Kept outside the function because a window procedure is given no argument that could carry it.
// It must be set before Subclass passes a message on.
WNDPROC original = nullptr;
int subclassCalls = 0;

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        ++subclassCalls;
        // Adding to the chained result shows that both procedures ran: the hook answers 1, and 41
        // + 1 gives the 42 expected below.
        return 41 + CallWindowProc(original, hwnd, message, wParam, lParam);
    }
    return CallWindowProc(original, hwnd, message, wParam, lParam);
}

TEST_F(UserTest, SubclassingChainsToTheOriginalProcedure) {
    HWND top = Top(0, 0, 100, 100);
    subclassCalls = 0;
    Log().hook = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_USER) return false;
        *result = 1;
        return true;
    };
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(top, GWL_WNDPROC, reinterpret_cast<LPARAM>(Subclass)));
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(top, GWL_WNDPROC)), Subclass);
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 42);
    EXPECT_EQ(subclassCalls, 1);
    // The original procedure saw the message once, by way of the subclass.
    EXPECT_EQ(Log().Count(top, WM_USER), 1);
    // Posted messages reach the subclass too; putting the original back ends it.
    PostMessage(top, WM_USER, 0, 0);
    ASSERT_TRUE(TestRunUntilIdle());
    EXPECT_EQ(subclassCalls, 2);
    SetWindowLongPtr(top, GWL_WNDPROC, reinterpret_cast<LPARAM>(original));
    // The answer is the hook's plain 1 again and the counter stays at 2, so Subclass is out of the
    // chain.
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 1);
    EXPECT_EQ(subclassCalls, 2);
}

TEST_F(UserTest, ExtraBytesAndWindowWords) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // The twelve bytes are shared out by offset: a word at 0 and a pointer from 4, which with
    // eight bytes ends exactly at 12. A long at 10 would end at 14, so it is refused.
    wc.cbWndExtra = 12;
    wc.hInstance = PROGRAM_INSTANCE;
    wc.lpszClassName = "Extra";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The class was registered as "Extra": names are matched without regard to case.
    HWND top = CreateWindow("extra", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, PROGRAM_INSTANCE, nullptr);
    ASSERT_NE(top, 0);
    int value = 0;
    SetWindowLongPtr(top, 4, reinterpret_cast<LPARAM>(&value));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(top, 4)), &value);
    EXPECT_EQ(SetWindowWord(top, 0, 0x1234), 0);
    EXPECT_EQ(GetWindowWord(top, 0), 0x1234);
    EXPECT_EQ(SetWindowLong(top, 10, 5), 0) << "past the extra bytes";
    // WS_OVERLAPPED was asked for without a caption, and a top-level window of that kind is given
    // one.
    EXPECT_EQ(GetWindowLong(top, GWL_STYLE) & WS_CAPTION, static_cast<LONG>(WS_CAPTION));
    EXPECT_EQ(GetClassWord(top, GCW_HBRBACKGROUND), 0);
}

TEST_F(UserTest, TextIsKeptAndGivenBackTruncated) {
    HWND top = Top(0, 0, 100, 100);
    SetWindowText(top, "\xcf\xf0\xe8\xe2\xe5\xf2 world");
    char buffer[5];
    // Five bytes hold four characters and the closing zero, and the count returned leaves the zero
    // out. The length asked for next is that of the whole text: 6 + 1 + 5 = 12.
    EXPECT_EQ(GetWindowText(top, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "\xcf\xf0\xe8\xe2");
    EXPECT_EQ(GetWindowTextLength(top), 12);
    // The title is found although its Latin part differs in case.
    EXPECT_EQ(FindWindow(kLogClass, "\xcf\xf0\xe8\xe2\xe5\xf2 WORLD"), top);
    EXPECT_EQ(FindWindow("NoSuchClass", nullptr), 0);
}

TEST_F(UserTest, ClassesAreFoundWithoutCaseAndCannotBeRegisteredTwice) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = PROGRAM_INSTANCE;
    wc.lpszClassName = "logwindow";
    EXPECT_EQ(RegisterClass(&wc), 0);
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(PROGRAM_INSTANCE, "LOGWINDOW", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    ASSERT_TRUE(GetClassInfo(PROGRAM_INSTANCE, "ScrollBar", &info)) << "a global class";
    HWND top = Top(0, 0, 100, 100);
    // The order matters: a class can't be removed while a window of it exists, so the same call
    // succeeds once the window is destroyed.
    EXPECT_FALSE(UnregisterClass(kLogClass, PROGRAM_INSTANCE)) << "a window still uses it";
    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClass(kLogClass, PROGRAM_INSTANCE));
}

TEST_F(UserTest, RegisteredMessagesAreOnePerName) {
    UINT a = RegisterWindowMessage("commdlg_help");
    // Registered messages have numbers from 0xC000 up, clear of WM_USER and those that follow it.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("COMMDLG_HELP"), a);
    EXPECT_NE(RegisterWindowMessage("other"), a);
}

TEST_F(UserTest, CloseDestroysThroughDefWindowProc) {
    HWND top = Top(0, 0, 100, 100);
    ASSERT_TRUE(TestRunUntilIdle());
    TestDesktopClose(top);
    ASSERT_TRUE(TestRunUntilIdle());
    // The desktop's request arrives as a system command, which DefWindowProc turns into WM_CLOSE,
    // and that into the destruction of the window.
    EXPECT_EQ(Log().Messages(top, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (Messages{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(UserTest, GetMessageWaitsOnWatchedDescriptors) {
    HWND top = Top(0, 0, 100, 100);
    ASSERT_TRUE(TestRunUntilIdle());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int calls = 0;
    platform::WatchDescriptor(fds[0], [&] {
        char byte;
        // The byte must be read here. While it stayed in the pipe the descriptor would remain
        // readable and the callback would be due again.
        ASSERT_EQ(read(fds[0], &byte, 1), 1);
        ++calls;
        // The byte becomes part of the message number, so WM_USER + 9 proves that the value went
        // through the pipe.
        PostMessage(top, WM_USER + byte, 0, 0);
    });
    // The byte arrives while GetMessage waits: the idle callback writes it.
    TestOnIdle([&] {
        char byte = 9;
        ASSERT_EQ(write(fds[1], &byte, 1), 1);
        // The callback removes itself, so only one byte is written however often the wait goes
        // idle.
        TestOnIdle(nullptr);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
    EXPECT_EQ(calls, 1);
    // The watch ends before the descriptor is closed, as its number can be given out again, and
    // before the locals that the callback refers to are gone.
    platform::UnwatchDescriptor(fds[0]);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace user_test
