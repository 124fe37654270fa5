// listbox.h: the record of a "LISTBOX" window and the operations its three files share:
//   listbox.cpp        the window procedure and the LB_ messages (items, selection, queries)
//   listbox_view.cpp   geometry, scrolling, scroll bars and painting (WM_DRAWITEM to the owner)
//   listbox_input.cpp  keyboard and mouse selection, auto-scroll while dragging, focus
// A combo box's drop-down list ("ComboLBox") is the same list box reporting to the combo box.
//
// The panes of the program hold up to 32,767 owner-drawn items without strings, so an item is
// only its 32-bit value and one selection byte in flat vectors: adding one costs no allocation of
// its own, and painting and selection touch only the visible items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/controls/controls.h"

namespace platform::controls {

// The most items a list box holds. Item indexes are signed 16-bit numbers in the Windows 3.1
// API (LB_GETCOUNT, LB_SETTOPINDEX, LB_GETSEL...), so 32,767 items is the most they can name;
// LB_ADDSTRING and LB_INSERTSTRING answer LB_ERRSPACE beyond. (Windows 3.1 itself ran out of its
// 64 KB list segment earlier, at 8,160 owner-drawn items; the program needs the full range.)
inline constexpr int kListBoxMaxItems = 32767;

// LB_SETITEMHEIGHT refuses heights above this, as Windows 3.1 documents.
inline constexpr int kMaxItemHeight = 255;

// Private messages between a combo box and its drop-down list.
// kComboListTrack (to the list): the list takes the mouse; wParam TRUE while the button that
// opened it is still down.
inline constexpr UINT kComboListTrack = WM_USER + 0x3F0;
// kComboListClose (to the combo box): close the list; wParam TRUE when an item was chosen.
inline constexpr UINT kComboListClose = WM_USER + 0x3F1;

struct ListBox {
    HWND hwnd = 0;
    HWND owner = 0;  // gets WM_COMMAND, WM_CTLCOLOR, WM_MEASUREITEM and WM_DRAWITEM
    DWORD style = 0;
    bool comboList = false;

    // The items: `data` holds one value per item; `texts` runs alongside it in boxes that keep
    // strings, `selected` (0 or 1) in boxes with multiple selection.
    std::vector<LPARAM> data;
    std::vector<std::string> texts;
    std::vector<uint8_t> selected;
    int curSel = -1;  // the selected item of a single-selection box, -1 for none

    int caret = 0;   // the item with the focus rectangle
    int anchor = 0;  // where Shift extends an extended selection from
    int top = 0;     // the first visible item
    int itemHeight = 1;
    int extent = 0;   // LB_SETHORIZONTALEXTENT, pixels
    int xOffset = 0;  // horizontal scroll, pixels
    HFONT font = 0;   // 0: the system font
    bool redraw = true;     // WM_SETREDRAW
    bool focused = false;   // between WM_SETFOCUS and WM_KILLFOCUS
    bool focusHidden = false;  // the focus rectangle is off while the caret moves
    bool resizing = false;     // guards the integral-height adjustment against itself

    // The scroll bar state last handed to the window, so that unchanged values are not sent again.
    struct BarState {
        int max = -1;
        int pos = -1;
        bool shown = false;
        bool enabled = false;
        bool known = false;
    };
    BarState vbar, hbar;

    // A selection made with the mouse button held down.
    bool tracking = false;
    bool autoScrolling = false;
    POINT lastMouse = {0, 0};
    bool dragState = true;           // what the range from the anchor becomes while dragging
    std::vector<uint8_t> dragBase;   // the selection outside that range, as the click left it
    bool changed = false;            // set by every change of selection made since it was cleared

    // The drop-down list of a combo box: the mouse button is down inside or over the combo box.
    bool comboButtonDown = false;

    int Count() const { return static_cast<int>(data.size()); }
    bool OwnerDraw() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool HasStrings() const { return !OwnerDraw() || (style & LBS_HASSTRINGS); }
    bool Multiple() const { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Extended() const { return (style & LBS_EXTENDEDSEL) != 0; }
    bool Notifies() const { return (style & LBS_NOTIFY) != 0; }
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
};

// ---- listbox.cpp: selection primitives ----------------------------------------------------
bool IsItemSelected(const ListBox& lb, int index);
// Sets one item's selection (multiple-selection boxes) and notes a change in lb.changed.
void SetItemSelected(ListBox& lb, int index, bool on);
void SetRangeSelected(ListBox& lb, int first, int last, bool on);
void ClearSelection(ListBox& lb);
// Selects `index` alone in a single-selection box (-1: nothing).
void SetSingleSelection(ListBox& lb, int index);
void NotifyOwner(ListBox& lb, WORD code);

// ---- listbox_view.cpp ---------------------------------------------------------------------
int ClientWidth(const ListBox& lb);
int ClientHeight(const ListBox& lb);
int FullyVisibleItems(const ListBox& lb);   // at least 1
int PartlyVisibleItems(const ListBox& lb);  // including a cut-off last row
RECT ItemRect(const ListBox& lb, int index);
int MaxTop(const ListBox& lb);
bool CanDraw(const ListBox& lb);
void SetTop(ListBox& lb, int top);
void EnsureVisible(ListBox& lb, int index);
void SetXOffset(ListBox& lb, int x);
void UpdateScrollBars(ListBox& lb);
void InvalidateFrom(ListBox& lb, int index);  // that item and every one below it
void InvalidateAll(ListBox& lb);
void ApplyIntegralHeight(ListBox& lb);
void SetListFont(ListBox& lb, HFONT font, bool redraw);
void MeasureItems(ListBox& lb);
void PaintListBox(ListBox& lb);
// Draws one item at once through GetDC (ODA_SELECT, ODA_FOCUS), when it is visible.
void DrawItemNow(ListBox& lb, int index, UINT action);
void HideFocus(ListBox& lb);
void ShowFocus(ListBox& lb);

// Remembers the selection of the visible items, then draws with ODA_SELECT those that changed.
class SelectionPass {
public:
    explicit SelectionPass(ListBox& lb);
    void DrawChanges();

private:
    ListBox& lb_;
    int first_;
    std::vector<uint8_t> before_;
};

// ---- listbox_input.cpp --------------------------------------------------------------------
void OnListKeyDown(ListBox& lb, UINT key);
void OnListChar(ListBox& lb, UINT ch);
// `keys` are the MK_ flags of the mouse message: Shift and Ctrl as they were at the click.
void OnListButtonDown(ListBox& lb, POINT at, UINT keys, bool doubleClick);
void OnListMouseMove(ListBox& lb, POINT at);
void OnListButtonUp(ListBox& lb, POINT at);
void OnListTimer(ListBox& lb);
void OnListVScroll(ListBox& lb, int code, int pos);
void OnListHScroll(ListBox& lb, int code, int pos);
void OnListSetFocus(ListBox& lb);
void OnListKillFocus(ListBox& lb);
void EndListTracking(ListBox& lb);
void OnComboListTrack(ListBox& lb, bool buttonDown);

}  // namespace platform::controls
