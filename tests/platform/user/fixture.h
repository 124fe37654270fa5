// fixture.h: what the window system tests share: a window class whose procedure records the
// messages it gets, and a fixture that starts the platform afresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/testing.h"

#undef min
#undef max

namespace user_test {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the logging windows got, in order; and an optional hook each message passes
// through first (returning true when it handled the message, with *result set).
struct MessageLog {
    std::vector<Seen> seen;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;
    // Only the messages of `hwnd` (0: all), and only those in `wanted` (empty: all).
    std::vector<UINT> Messages(HWND hwnd = 0, std::vector<UINT> wanted = {}) const;
    int Count(HWND hwnd, UINT message) const;
};
MessageLog& Log();

inline constexpr const char* kLogClass = "LogWindow";

class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level window with a caption (client area `cx` x `cy` is not promised: the size is
    // the window's), and a child of `parent` at (x, y).
    HWND Top(int x, int y, int cx, int cy, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND owner = 0);
    HWND Child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_CHILD | WS_VISIBLE);
};

}  // namespace user_test
