#include "fixture.h"

#include <algorithm>

namespace user_test {

MessageLog& Log() {
    static MessageLog log;
    return log;
}

std::vector<UINT> MessageLog::Messages(HWND hwnd, std::vector<UINT> wanted) const {
    std::vector<UINT> out;
    for (const Seen& s : seen) {
        if (hwnd && s.hwnd != hwnd) continue;
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), s.message) == wanted.end()) continue;
        out.push_back(s.message);
    }
    return out;
}

int MessageLog::Count(HWND hwnd, UINT message) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const Seen& s) {
        return (!hwnd || s.hwnd == hwnd) && s.message == message;
    }));
}

namespace {

LRESULT CALLBACK LogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().seen.push_back(Seen{hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (Log().hook && Log().hook(hwnd, message, wParam, lParam, &result)) return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void UserTest::SetUp() {
    TestPlatformInit();
    Log().seen.clear();
    Log().hook = nullptr;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LogProc;
    wc.hInstance = PROGRAM_INSTANCE;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = kLogClass;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void UserTest::TearDown() {
    Log().hook = nullptr;
    TestOnIdle(nullptr);
}

HWND UserTest::Top(int x, int y, int cx, int cy, DWORD style, HWND owner) {
    HWND hwnd = CreateWindow(kLogClass, "Top", style, x, y, cx, cy, owner, 0, PROGRAM_INSTANCE, nullptr);
    EXPECT_NE(hwnd, 0);
    return hwnd;
}

HWND UserTest::Child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style) {
    HWND hwnd = CreateWindow(kLogClass, "Child", style, x, y, cx, cy, parent, static_cast<HMENU>(id),
                             PROGRAM_INSTANCE, nullptr);
    EXPECT_NE(hwnd, 0);
    return hwnd;
}

}  // namespace user_test
