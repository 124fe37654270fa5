// menu_internal.h: what the files of the menus part share: the menu records behind HMENU
// handles, the metrics and layouts of the bar and of drop-down popups, and the state of the menu
// loop that the painters consult.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace platform {

struct MenuItem {
    // Kind and state: MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HELP.
    UINT flags = 0;
    UINT id = 0;       // the command; 0 for separators and popups
    HMENU popup = 0;   // the menu this item opens, with MF_POPUP
    std::string text;  // Windows-1251, "&" before the mnemonic, "\t" before the shortcut's text
};

struct Menu {
    std::vector<MenuItem> items;
};

Menu* MenuOf(HMENU menu);

// An item found in a menu: the menu that holds it (a popup, when searched by command) and where.
struct ItemRef {
    Menu* menu = nullptr;
    HMENU handle = 0;
    int index = -1;
    MenuItem* item() const { return &menu->items[index]; }
};
// Finds the item at position `idOrPosition` (MF_BYPOSITION in `flags`) or with that command,
// searching the popups as well.
bool FindMenuItem(HMENU menu, UINT idOrPosition, UINT flags, ItemRef* ref);

bool IsSelectable(const MenuItem& item);  // not a separator
bool IsChoosable(const MenuItem& item);   // neither greyed nor disabled

// Sizes shared by the bar and the popups, all in pixels, from the menu font (the system font).
struct MenuMetrics {
    HFONT font = 0;
    int charWidth = 0;  // average character width of the font
    int textHeight = 0;
    int barRowHeight = 0;  // one line of the menu bar
    int titlePadding = 0;  // room on each side of a title in the bar
    int itemHeight = 0;    // one item of a popup
    int separatorHeight = 0;
    int checkWidth = 0;   // the column of check marks at a popup's left
    int shortcutGap = 0;  // between an item's text and its shortcut's text
    int rightMargin = 0;  // after the widest text, room for a cascade's arrow
};
const MenuMetrics& GetMenuMetrics();

// The titles of a menu bar laid out in lines for a window `width` pixels wide; rectangles are in
// bar coordinates (0, 0 at the bar's top left). `height` includes the line under the bar.
struct BarLayout {
    std::vector<RECT> titles;
    int height = 0;
};
BarLayout LayoutMenuBar(HMENU bar, int width);

// A popup's items stacked inside its frame; rectangles in the popup window's coordinates.
struct PopupLayout {
    std::vector<RECT> items;
    int textX = 0;
    int shortcutRight = 0;
    int width = 0;
    int height = 0;
};
PopupLayout LayoutPopup(HMENU popup);
void PaintPopup(HDC dc, HMENU popup, const PopupLayout& layout, int selection);

// The texts of an item: what stands before the tab (with its "&") and the shortcut after it.
std::string ItemLabel(const std::string& text);
std::string ItemShortcut(const std::string& text);
int LabelWidth(HDC dc, const std::string& label);  // without the "&" marks

// The menu loop in progress, if any: its owner, the bar title it highlights, and its open popups.
struct PopupLevel {
    HMENU menu = 0;
    HWND window = 0;
    PopupLayout layout;
    POINT origin{};  // screen position of the popup window
    int selection = -1;
};
struct MenuTracker {
    HWND owner = 0;
    HMENU bar = 0;  // 0 for a popup tracked on its own
    BarLayout barLayout;
    POINT barOrigin{};  // screen position of the bar's top left
    int barSelection = -1;
    std::vector<PopupLevel> levels;
    bool mouseDown = false;
    bool altDown = false;  // Alt went down inside the loop: its release ends the loop
    bool done = false;
    bool chosen = false;
    UINT command = 0;
};
const MenuTracker* ActiveMenuTracker();

// The class of popup windows, registered on first use.
const char* PopupWindowClass();

// Draws the bar of `hwnd` now, with the loop's highlight.
void RedrawMenuBar(HWND hwnd);
// The screen rectangle of the bar of `hwnd`; false when it has none.
bool MenuBarScreenRect(HWND hwnd, RECT* screen);

}  // namespace platform
