// fixture.h: what the control tests share: a top-level owner window that records the messages
// its controls send it (WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM), and input driven through the
// headless backend in client coordinates of a control.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

#undef min
#undef max

namespace controls_test {

struct DrawCall {
    UINT ctlType;
    UINT item;
    UINT action;
    UINT state;
    RECT rect;
};

struct Command {
    WORD id;
    HWND control;
    WORD code;
};

// What the owner window saw; one record for the whole test binary, cleared by each fixture.
struct OwnerLog {
    std::vector<DrawCall> draws;
    std::vector<Command> commands;
    int measures = 0;
    int measureHeight = 16;  // the row height the owner answers to WM_MEASUREITEM
    // When set, the owner paints owner-drawn list rows: each item's data is an index into this
    // table of zero-terminated Windows-1251 texts.
    const char* const* rows = nullptr;
    // Called for every WM_DRAWITEM after it was logged, as a program's owner draws its rows.
    std::function<void(const DRAWITEMSTRUCT&)> onDraw;
};
OwnerLog& Log();

// The owner window: a visible top-level window of `width` x `height` client pixels.
HWND CreateOwner(int width, int height);

// Runs the message loop until nothing is left to do (painting included).
void RunUntilIdle();
// Runs the message loop for about `ms` milliseconds of real time, for timers.
void RunFor(int ms);

// Mouse input at a point of `hwnd`'s client area, and keys; the keyboard goes to the focus.
void MouseDown(HWND hwnd, int x, int y);
void MouseUp(HWND hwnd, int x, int y);
void MouseMove(HWND hwnd, int x, int y);
void Click(HWND hwnd, int x, int y);
void DoubleClick(HWND hwnd, int x, int y);
void KeyDown(int vk);
void KeyUp(int vk);
void Key(int vk);                 // down and up
void KeyWith(int modifier, int vk);  // VK_SHIFT, VK_CONTROL or VK_MENU held around the key
void Type(const char* text);      // Windows-1251 characters

// Writes a top-level window as PNG into the test's build folder and returns the path.
std::string WritePng(HWND top, const char* name);
// The colour of a pixel of a window's client area, 0x00RRGGBB, read back from the framebuffer.
COLORREF PixelAt(HWND hwnd, int x, int y);

// Owner-window commands from `control` with `code` since the log was cleared.
int CountCommands(HWND control, WORD code);

// A test with a fresh owner window, destroyed afterwards.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND owner_ = 0;
};

}  // namespace controls_test
