// caret.cpp: the one caret of the system. It is drawn by inverting its rectangle in the window,
// so drawing it twice takes it away; it blinks on a system timer while shown, and keeps out of
// the way of painting: BeginPaint takes it off its window and EndPaint puts it back.

#include "platform/user/window.h"

namespace platform::user {
namespace {

// The blink time of Windows 3.1's default desktop settings.
constexpr UINT kBlinkTime = 530;

struct Caret {
    HWND hwnd = 0;
    int width = 0, height = 0;
    POINT pos{0, 0};
    int hidden = 1;   // ShowCaret calls still owed before it shows
    bool on = false;  // drawn now
    bool paused = false;
    UINT timer = 0;
};
Caret caret;

void Invert() {
    HDC dc = GetDC(caret.hwnd);
    RECT r{caret.pos.x, caret.pos.y, caret.pos.x + caret.width, caret.pos.y + caret.height};
    InvertRect(dc, &r);
    ReleaseDC(caret.hwnd, dc);
}

void Off() {
    if (caret.on && IsWindow(caret.hwnd)) Invert();
    caret.on = false;
}

void On() {
    if (!caret.on && caret.hidden == 0 && !caret.paused && IsWindow(caret.hwnd)) {
        Invert();
        caret.on = true;
    }
}

void Blink(void*) {
    if (caret.on) Off();
    else On();
}

void StopBlinking() {
    if (caret.timer) StopSystemTimer(caret.timer);
    caret.timer = 0;
}

void StartBlinking() {
    StopBlinking();
    caret.timer = StartSystemTimer(kBlinkTime, Blink, nullptr);
}

}  // namespace

void CaretBeforePaint(HWND hwnd) {
    if (caret.hwnd != hwnd || !hwnd) return;
    Off();
    caret.paused = true;
}

void CaretAfterPaint(HWND hwnd) {
    if (caret.hwnd != hwnd || !caret.paused) return;
    caret.paused = false;
    On();
}

void CaretWindowGone(HWND hwnd) {
    if (caret.hwnd != hwnd || !hwnd) return;
    StopBlinking();
    caret = Caret{};
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!IsWindow(hwnd)) return FALSE;
    DestroyCaret();
    caret.hwnd = hwnd;
    caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    return TRUE;
}

void WINAPI DestroyCaret(void) {
    Off();
    StopBlinking();
    caret = Caret{};
}

void WINAPI ShowCaret(HWND hwnd) {
    if (!caret.hwnd || (hwnd && hwnd != caret.hwnd) || caret.hidden == 0) return;
    if (--caret.hidden == 0) {
        On();
        StartBlinking();
    }
}

void WINAPI HideCaret(HWND hwnd) {
    if (!caret.hwnd || (hwnd && hwnd != caret.hwnd)) return;
    ++caret.hidden;
    Off();
    StopBlinking();
}

void WINAPI SetCaretPos(int x, int y) {
    if (!caret.hwnd) return;
    Off();
    caret.pos = POINT{x, y};
    On();
    if (caret.hidden == 0) StartBlinking();
}
