// msgbox_internal.h: the message box's own drawing, shared by its files, and the points where a
// test stands in for its user (set only by the test-support library, platform/testing/msgbox.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace platform {

// The icon of MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or MB_ICONASTERISK, drawn with
// its top left at x, y.
int MessageBoxIconSize();
void DrawMessageBoxIcon(HDC dc, int x, int y, int kind);

// The answer function sees the box's text, caption and type and gives the button's identifier
// (IDOK, IDCANCEL...), which MessageBox then returns without showing anything.
using MessageBoxAnswer = std::function<int(const char* text, const char* caption, UINT type)>;

// One box asked for; `result` is 0 while the box is open.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    int result = 0;
};

struct MessageBoxSeams {
    MessageBoxAnswer answer;                       // null: the box shows itself
    std::vector<MessageBoxRecord>* log = nullptr;  // null: nothing is recorded
};
MessageBoxSeams& MessageBoxSeamPoints();

// The window of the innermost message box being shown, or 0.
HWND FrontMessageBox();

}  // namespace platform
