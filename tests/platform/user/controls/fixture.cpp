// fixture.cpp: the owner window of the control tests and input through the test hooks.
#include "fixture.h"

#include "platform/testing/testing.h"

namespace controls_test {

namespace {

constexpr const char* kOwnerClass = "ControlsTestOwner";

// Modifier keys the test holds down, handed to mouse events as the desktop would.
UINT& HeldModifiers() {
    static UINT held = 0;
    return held;
}

UINT ModifierFlag(int vk) {
    switch (vk) {
    case VK_SHIFT: return MK_SHIFT;
    case VK_CONTROL: return MK_CONTROL;
    case VK_MENU: return TEST_ALT;
    default: return 0;
    }
}

// The owner paints owner-drawn rows from the table of Log().rows: an item's data is the index of
// its row there. The row is drawn as the program draws its panes.
void PaintRow(const DRAWITEMSTRUCT& d) {
    if (!(d.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        DrawFocusRect(d.hDC, &d.rcItem);
        return;
    }
    bool selected = d.itemState & ODS_SELECTED;
    COLORREF oldBk = SetBkColor(d.hDC, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(d.hDC));
    COLORREF oldText = SetTextColor(d.hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(d.hDC));
    ExtTextOut(d.hDC, 0, 0, ETO_OPAQUE, &d.rcItem, "", 0, nullptr);
    RECT text = d.rcItem;
    text.left += 2;
    const char* row = Log().rows ? Log().rows[d.itemData] : "";
    DrawText(d.hDC, row, -1, &text, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
    SetBkColor(d.hDC, oldBk);
    SetTextColor(d.hDC, oldText);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        Log().draws.push_back({d->CtlType, d->itemID, d->itemAction, d->itemState, d->rcItem});
        if (Log().rows && d->CtlType == ODT_LISTBOX) PaintRow(*d);
        if (Log().onDraw) Log().onDraw(*d);
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        ++Log().measures;
        m->itemHeight = static_cast<UINT>(Log().measureHeight);
        return TRUE;
    }
    case WM_COMMAND:
        Log().commands.push_back({static_cast<WORD>(wParam), static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam)});
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void Settle() { EXPECT_TRUE(TestRunUntilIdle()); }

}  // namespace

OwnerLog& Log() {
    static OwnerLog log;
    return log;
}

HWND CreateOwner(int width, int height) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kOwnerClass;
    RegisterClass(&wc);
    int cx = width + 2 * GetSystemMetrics(SM_CXFRAME);
    int cy = height + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    HWND owner = CreateWindow(kOwnerClass, "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, cx, cy, 0, 0, 0,
                              nullptr);
    Settle();
    return owner;
}

void RunUntilIdle() { Settle(); }
void RunFor(int ms) { TestRunFor(static_cast<DWORD>(ms)); }

void MouseDown(HWND hwnd, int x, int y) {
    TestMouseDown(hwnd, x, y, TEST_LEFT, HeldModifiers());
    Settle();
}

void MouseUp(HWND hwnd, int x, int y) {
    TestMouseUp(hwnd, x, y, TEST_LEFT, HeldModifiers());
    Settle();
}

void MouseMove(HWND hwnd, int x, int y) {
    TestMouseMove(hwnd, x, y, HeldModifiers());
    Settle();
}

void Click(HWND hwnd, int x, int y) {
    TestClick(hwnd, x, y, TEST_LEFT, HeldModifiers());
    Settle();
    // The next click is a click of its own, not the second half of a double click.
    TestAdvanceClock(static_cast<DWORD>(GetDoubleClickTime()) + 1);
}

void DoubleClick(HWND hwnd, int x, int y) {
    TestDoubleClick(hwnd, x, y, HeldModifiers());
    Settle();
    TestAdvanceClock(static_cast<DWORD>(GetDoubleClickTime()) + 1);
}

void KeyDown(int vk) {
    HeldModifiers() |= ModifierFlag(vk);
    TestKeyDown(vk, HeldModifiers());
    Settle();
}

void KeyUp(int vk) {
    HeldModifiers() &= ~ModifierFlag(vk);
    TestKeyUp(vk, HeldModifiers());
    Settle();
}

void Key(int vk) {
    TestKey(vk, HeldModifiers());
    Settle();
}

void KeyWith(int modifier, int vk) {
    TestKey(vk, HeldModifiers() | ModifierFlag(modifier));
    Settle();
}

void Type(const char* text) {
    TestTypeAnsi(text);
    Settle();
}

std::string WritePng(HWND top, const char* name) {
    std::string path = std::string(TWINLOOK_TEST_OUT) + "/" + name;
    EXPECT_TRUE(TestWriteWindowPng(top, path.c_str())) << path;
    return path;
}

COLORREF PixelAt(HWND hwnd, int x, int y) {
    uint32_t argb = TestClientPixel(hwnd, x, y);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

int CountCommands(HWND control, WORD code) {
    int n = 0;
    for (const Command& c : Log().commands)
        if (c.control == control && c.code == code) ++n;
    return n;
}

void ControlTest::SetUp() {
    TestPlatformInit();
    Log() = OwnerLog{};
    HeldModifiers() = 0;
    owner_ = CreateOwner(420, 300);
    SetFocus(owner_);
    Settle();
}

void ControlTest::TearDown() {
    if (IsWindow(owner_)) DestroyWindow(owner_);
    Log() = OwnerLog{};
}

}  // namespace controls_test
