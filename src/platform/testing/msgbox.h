// msgbox.h: what a test on the headless backend may do with message boxes: read what each box
// said and, instead of showing it, answer it.
#pragma once

#include <vector>

#include "platform/user/msgbox/msgbox_internal.h"

namespace platform {

// The answer function (MessageBoxAnswer) gives the button MessageBox then returns without
// showing anything. A null function (the default) lets the boxes show, to be driven by input.
void TestMessageBoxAnswer(MessageBoxAnswer answer);

// Every box asked for since the log was last cleared, in order (a test's whole run is recorded).
const std::vector<MessageBoxRecord>& TestMessageBoxLog();
void TestClearMessageBoxLog();

// The window of the innermost message box being shown, or 0.
HWND TestMessageBoxWindow();

}  // namespace platform
