// menu_popup.cpp: drop-down popups. A popup is a borderless top-level window of its own class,
// placed at screen coordinates above its owner, that the menu loop creates when a menu opens and
// destroys when it closes. It draws its items in the Windows 3.1 look: a black frame, white face,
// check marks in a column at the left, the "&" letter underlined, the shortcut's text aligned at
// the right, greyed items in grey, the selected item in the highlight colour.
#include "platform/user/menus/menu_internal.h"

namespace platform {
namespace {

constexpr char kPopupClassName[] = "#32768";  // the documented name of the menu class
constexpr int kFrameWidth = 1;
// The check mark, as text art ('#' a pixel in the text colour), the size of the one in
// Windows 3.1 menus.
constexpr const char* kCheckMark[] = {
    ".......##", "......##.", "##...##..", ".##.##...", "..###....", "...#.....",
};
constexpr int kCheckMarkWidth = 9;
constexpr int kCheckMarkHeight = 6;
// The arrow of an item that opens a cascade: a triangle this many pixels high.
constexpr int kArrowHeight = 7;

const PopupLevel* LevelOf(HWND window) {
    const MenuTracker* tracker = ActiveMenuTracker();
    if (!tracker) return nullptr;
    for (const PopupLevel& level : tracker->levels)
        if (level.window == window) return &level;
    return nullptr;
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (const PopupLevel* level = LevelOf(window))
        PaintPopup(dc, level->menu, level->layout, level->selection);
    EndPaint(window, &ps);
}

LRESULT CALLBACK PopupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(window); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void PaintCheckMark(HDC dc, const RECT& item, int columnWidth, COLORREF color) {
    int left = item.left + (columnWidth - kCheckMarkWidth) / 2;
    int top = (item.top + item.bottom - kCheckMarkHeight) / 2;
    for (int row = 0; row < kCheckMarkHeight; ++row)
        for (int col = 0; col < kCheckMarkWidth; ++col)
            if (kCheckMark[row][col] == '#') SetPixel(dc, left + col, top + row, color);
}

void PaintArrow(HDC dc, const RECT& item, COLORREF color) {
    int tipX = item.right - GetMenuMetrics().charWidth;
    int midY = (item.top + item.bottom) / 2;
    for (int k = 0; k <= kArrowHeight / 2; ++k) {
        RECT column{tipX - kArrowHeight / 2 + k, midY - (kArrowHeight / 2 - k),
                    tipX - kArrowHeight / 2 + k + 1, midY + (kArrowHeight / 2 - k) + 1};
        FillSolid(dc, column, color);
    }
}

void PaintItem(HDC dc, const MenuItem& item, const RECT& rect, const PopupLayout& layout,
               bool selected) {
    const MenuMetrics& m = GetMenuMetrics();
    if (item.flags & MF_SEPARATOR) {
        int y = (rect.top + rect.bottom) / 2;
        FillSolid(dc, RECT{rect.left, y, rect.right, y + 1}, GetSysColor(COLOR_MENUTEXT));
        return;
    }
    if (selected) FillSolid(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF color = (item.flags & (MF_GRAYED | MF_DISABLED))
                         ? GetSysColor(COLOR_GRAYTEXT)
                         : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, color);
    if (item.flags & MF_CHECKED) PaintCheckMark(dc, rect, m.checkWidth, color);
    std::string label = ItemLabel(item.text);
    RECT text{layout.textX, rect.top, layout.shortcutRight, rect.bottom};
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    std::string shortcut = ItemShortcut(item.text);
    if (!shortcut.empty())
        DrawText(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &text,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.flags & MF_POPUP) PaintArrow(dc, rect, color);
}

}  // namespace

const char* PopupWindowClass() {
    WNDCLASS wc{};
    if (GetClassInfo(0, kPopupClassName, &wc)) return kPopupClassName;
    wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = PopupWndProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kPopupClassName;
    RegisterClass(&wc);
    return kPopupClassName;
}

// Items stack from the top inside the frame; the width takes the widest text, the widest
// shortcut and the gap between them.
PopupLayout LayoutPopup(HMENU popup) {
    PopupLayout layout;
    Menu* menu = MenuOf(popup);
    if (!menu) return layout;
    const MenuMetrics& m = GetMenuMetrics();
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, m.font);
    int widestLabel = 0, widestShortcut = 0;
    for (const MenuItem& item : menu->items) {
        widestLabel = max(widestLabel, LabelWidth(dc, ItemLabel(item.text)));
        std::string shortcut = ItemShortcut(item.text);
        if (!shortcut.empty()) {
            SIZE size{};
            GetTextExtentPoint(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &size);
            widestShortcut = max(widestShortcut, static_cast<int>(size.cx));
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    layout.textX = kFrameWidth + m.checkWidth;
    layout.shortcutRight =
        layout.textX + widestLabel + (widestShortcut ? m.shortcutGap + widestShortcut : 0);
    layout.width = layout.shortcutRight + m.rightMargin + kFrameWidth;
    int y = kFrameWidth;
    for (const MenuItem& item : menu->items) {
        int h = (item.flags & MF_SEPARATOR) ? m.separatorHeight : m.itemHeight;
        layout.items.push_back(RECT{kFrameWidth, y, layout.width - kFrameWidth, y + h});
        y += h;
    }
    layout.height = y + kFrameWidth;
    return layout;
}

void PaintPopup(HDC dc, HMENU popup, const PopupLayout& layout, int selection) {
    Menu* menu = MenuOf(popup);
    if (!menu) return;
    RECT all{0, 0, layout.width, layout.height};
    FillSolid(dc, all, GetSysColor(COLOR_MENU));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &all, frame);
    DeleteObject(frame);
    HGDIOBJ oldFont = SelectObject(dc, GetMenuMetrics().font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < menu->items.size() && i < layout.items.size(); ++i)
        PaintItem(dc, menu->items[i], layout.items[i], layout, static_cast<int>(i) == selection);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

}  // namespace platform
