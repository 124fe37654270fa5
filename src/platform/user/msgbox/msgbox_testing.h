// msgbox_testing.h: what a test on the headless backend may do with message boxes: read what
// each box said and, instead of showing it, answer it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The answer function sees the box's text, caption and type and gives the button's identifier
// (IDOK, IDCANCEL...), which MessageBox then returns without showing anything. A null function
// (the default) lets the boxes show, to be driven by input.
using MessageBoxAnswer = std::function<int(const char* text, const char* caption, UINT type)>;
void TestMessageBoxAnswer(MessageBoxAnswer answer);

// Every box asked for since the log was last cleared, in order; `result` is 0 while a box is open.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    int result = 0;
};
const std::vector<MessageBoxRecord>& TestMessageBoxLog();
void TestClearMessageBoxLog();

// The window of the innermost message box being shown, or 0.
HWND TestMessageBoxWindow();

}  // namespace platform
