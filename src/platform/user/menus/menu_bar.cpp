// menu_bar.cpp: the menu bar of a top-level window. The window system reserves MenuBarHeight
// pixels at the top of the window's framebuffer and calls PaintMenuBar to fill them; the titles
// stand in lines from the left (an MF_HELP title and those after it at the right), white with black
// text in the Windows 3.1 colours, a thin line under the bar, and the title of an open menu
// inverted in the highlight colour. window.h first: it brings the standard headers it needs before
// the Windows min and max macros.
#include "platform/user/window.h"

#include "platform/internal/hooks.h"
#include "platform/user/menus/menu_internal.h"

namespace platform {
namespace {

// The line between the bar and the client area, one pixel of the window-frame colour.
constexpr int kBarLineHeight = 1;
// Popup items are the text's height plus a pixel above and below, which keeps the highlight of
// one item off the letters of the next.
constexpr int kItemExtraHeight = 2;
// Spacing in average character widths of the menu font, so the proportions of the Windows 3.1
// menus hold whatever size the font has: one width on each side of a title, a check-mark column
// of two, three between an item's text and its shortcut, two after the widest text.
constexpr int kTitlePaddingChars = 1;
constexpr int kCheckColumnChars = 2;
constexpr int kShortcutGapChars = 3;
constexpr int kRightMarginChars = 2;

// Draws a title's text centred in its rectangle; the "&" letter comes out underlined.
void PaintTitle(HDC dc, const MenuItem& item, RECT rect, bool selected) {
    if (selected) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    COLORREF color = (item.flags & (MF_GRAYED | MF_DISABLED))
                         ? GetSysColor(COLOR_GRAYTEXT)
                         : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, color);
    std::string label = ItemLabel(item.text);
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &rect,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

const MenuMetrics& GetMenuMetrics() {
    static MenuMetrics m;
    if (m.font) return m;
    m.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, m.font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    m.charWidth = max(1, tm.tmAveCharWidth);
    m.textHeight = tm.tmHeight;
    m.barRowHeight = max(GetSystemMetrics(SM_CYMENU), tm.tmHeight + kItemExtraHeight);
    m.titlePadding = m.charWidth * kTitlePaddingChars;
    m.itemHeight = tm.tmHeight + kItemExtraHeight;
    m.separatorHeight = m.itemHeight / 2;  // a separator takes half an item, its line in the middle
    m.checkWidth = m.charWidth * kCheckColumnChars;
    m.shortcutGap = m.charWidth * kShortcutGapChars;
    m.rightMargin = m.charWidth * kRightMarginChars;
    return m;
}

std::string ItemLabel(const std::string& text) {
    return text.substr(0, text.find('\t'));
}

std::string ItemShortcut(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int LabelWidth(HDC dc, const std::string& label) {
    std::string shown;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        shown += label[i];
    }
    SIZE size{};
    GetTextExtentPoint(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return size.cx;
}

// Titles flow from the left and wrap to a new line when the next one does not fit; a title with
// MF_HELP starts the part of its line that is pushed to the right edge.
BarLayout LayoutMenuBar(HMENU bar, int width) {
    BarLayout layout;
    Menu* menu = MenuOf(bar);
    if (!menu) return layout;
    const MenuMetrics& m = GetMenuMetrics();
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, m.font);
    int x = 0, row = 0;
    size_t helpAt = menu->items.size();
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        int w = LabelWidth(dc, ItemLabel(item.text)) + 2 * m.titlePadding;
        if ((x > 0 && x + w > width) || (item.flags & MF_MENUBARBREAK)) {
            x = 0;
            ++row;
        }
        if ((item.flags & MF_HELP) && helpAt == menu->items.size()) helpAt = i;
        layout.titles.push_back(RECT{x, row * m.barRowHeight, x + w, (row + 1) * m.barRowHeight});
        x += w;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    if (helpAt < layout.titles.size()) {
        int shift = width - layout.titles.back().right;
        for (size_t i = helpAt; i < layout.titles.size(); ++i)
            if (layout.titles[i].top == layout.titles.back().top && shift > 0)
                OffsetRect(&layout.titles[i], shift, 0);
    }
    layout.height = (row + 1) * m.barRowHeight + kBarLineHeight;
    return layout;
}

int MenuBarHeight(HWND hwnd, int width) {
    HMENU bar = GetMenu(hwnd);
    if (!MenuOf(bar)) return 0;
    return LayoutMenuBar(bar, width).height;
}

void PaintMenuBar(HWND hwnd, HDC dc, const RECT& bar) {
    HMENU handle = GetMenu(hwnd);
    Menu* menu = MenuOf(handle);
    if (!menu) return;
    const MenuMetrics& m = GetMenuMetrics();
    BarLayout layout = LayoutMenuBar(handle, bar.right - bar.left);
    RECT fill = bar;
    fill.bottom = bar.top + layout.height - kBarLineHeight;
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &fill, background);
    DeleteObject(background);
    RECT line{bar.left, fill.bottom, bar.right, fill.bottom + kBarLineHeight};
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FillRect(dc, &line, frame);
    DeleteObject(frame);
    const MenuTracker* tracker = ActiveMenuTracker();
    int selected =
        (tracker && tracker->owner == hwnd && tracker->bar == handle) ? tracker->barSelection : -1;
    HGDIOBJ oldFont = SelectObject(dc, m.font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < layout.titles.size(); ++i) {
        RECT rect = layout.titles[i];
        OffsetRect(&rect, bar.left, bar.top);
        PaintTitle(dc, menu->items[i], rect, static_cast<int>(i) == selected);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// The bar's place comes from the window system's layout of the window: below the caption the
// desktop draws, above the client area, across the framebuffer.
bool MenuBarScreenRect(HWND hwnd, RECT* screen) {
    user::Window* w = user::Find(hwnd);
    if (!w || !w->top) return false;
    RECT bar = user::LayoutOf(*w).menu;
    if (user::Empty(bar)) return false;
    *screen = user::Offset(bar, w->rect.left, w->rect.top);
    return true;
}

void RedrawMenuBar(HWND hwnd) {
    user::Window* w = user::Find(hwnd);
    if (!w || !w->top || !user::IsDrawable(*w)) return;
    RECT bar = user::LayoutOf(*w).menu;
    if (user::Empty(bar)) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    PaintMenuBar(hwnd, dc, bar);
    ReleaseDC(hwnd, dc);
}

}  // namespace platform

using namespace platform;

namespace {

// What makes the window system recompute a window's frame (the bar's height with it) and repaint
// it, leaving everything else as it is.
constexpr UINT kFrameChanged =
    SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

// The menu bar handle lives in the window system's record of a top-level window (CreateWindow's
// menu, or the class menu); child windows have none.
HMENU WINAPI GetMenu(HWND hwnd) {
    user::Window* w = user::Find(hwnd);
    return w && w->top ? w->menu : 0;
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    user::Window* w = user::Find(hwnd);
    if (!w || !w->top || (menu && !MenuOf(menu))) return FALSE;
    w->menu = menu;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, kFrameChanged);
    return TRUE;
}

// The bar is drawn again at once; when its titles need another number of lines, the window
// system lays the window out anew instead.
void WINAPI DrawMenuBar(HWND hwnd) {
    user::Window* w = user::Find(hwnd);
    if (!w || !w->top) return;
    RECT bar = user::LayoutOf(*w).menu;
    int width = w->menu ? user::Width(bar) : 0;
    if (!width || MenuBarHeight(hwnd, width) != w->top->menuHeight)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, kFrameChanged);
    else
        RedrawMenuBar(hwnd);
}
