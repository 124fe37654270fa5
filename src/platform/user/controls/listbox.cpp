// listbox.cpp: the "LISTBOX" window procedure and the LB_ messages that keep its items and
// selection. Changes made by messages draw at once what they change on the screen (ODA_SELECT
// for a new selection, so that an owner who links items sees every change) but never notify
// the owner; only the user's keyboard and mouse (listbox_input.cpp) send LBN_SELCHANGE.
#include <algorithm>
#include <cstring>

#include "platform/user/controls/listbox.h"
#include "platform/user/wheel.h"
#include "platform/kernel/kernel.h"

namespace platform::controls {

// ---- Selection primitives -----------------------------------------------------------------

bool IsItemSelected(const ListBox& lb, int index) {
    if (!lb.ValidIndex(index)) return false;
    // The box kind decides which store holds the answer. A single-selection box never fills
    // `selected`, so reading that vector there would run past its end.
    return lb.Multiple() ? lb.selected[index] != 0 : index == lb.curSel;
}

// For multiple-selection boxes only: InsertItem grows `selected` in no other kind, so an index
// valid for `data` would miss the vector in a single-selection box. Leaving early when the state
// is already right keeps lb.changed a record of real changes.
void SetItemSelected(ListBox& lb, int index, bool on) {
    if (!lb.ValidIndex(index) || (lb.selected[index] != 0) == on) return;
    lb.selected[index] = on ? 1 : 0;
    lb.changed = true;
}

// The ends may come in either order and may lie outside the list. With 5 items, (7, 3) is swapped
// to 3..7 and clipped to 3..4; in an empty box `last` becomes -1 and the loop does not run.
void SetRangeSelected(ListBox& lb, int first, int last, bool on) {
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, lb.Count() - 1);
    for (int i = first; i <= last; ++i) SetItemSelected(lb, i, on);
}

void ClearSelection(ListBox& lb) {
    if (lb.Multiple()) {
        SetRangeSelected(lb, 0, lb.Count() - 1, false);
    } else {
        SetSingleSelection(lb, -1);
    }
}

// Takes `index` unchecked, so the caller must pass -1 or a valid item. It neither draws nor moves
// the caret; OnSetCurSel does both around it.
void SetSingleSelection(ListBox& lb, int index) {
    if (index == lb.curSel) return;
    lb.curSel = index;
    lb.changed = true;
}

void NotifyOwner(ListBox& lb, WORD code) { Notify(lb.owner, lb.hwnd, code); }

namespace {

// ---- Items --------------------------------------------------------------------------------

LPCSTR TextOf(LPARAM lParam) {
    // A null pointer counts as an empty string, so the std::string built from it and the
    // comparisons always have real text to read.
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    return text ? text : "";
}

// Where LB_ADDSTRING puts a string in a sorted box: after every item that does not sort after it.
int SortedPosition(const ListBox& lb, LPCSTR text) {
    // Finds the first text that sorts after the new one, so equal texts keep the order in which
    // they were added: "b" among "a", "B", "c" gets position 2, behind "B". The binary search
    // needs texts already in lstrcmpi order, which OnInsertString does not maintain.
    auto at = std::upper_bound(lb.texts.begin(), lb.texts.end(), text,
                               [](LPCSTR a, const std::string& b) { return lstrcmpi(a, b.c_str()) < 0; });
    return static_cast<int>(at - lb.texts.begin());
}

// An item at the insertion point itself also moves down by one, hence >= and not >.
void ShiftIndexForInsert(int& index, int at) {
    if (index >= at) ++index;
}

// Expects `at` in 0..Count(), which both callers ensure. `data`, `texts` and `selected` must grow
// at the same position, or every later index would name different items in each of them.
LRESULT InsertItem(ListBox& lb, int at, LPARAM value) {
    if (lb.Count() >= kListBoxMaxItems) {
        // The one place among these message handlers that notifies the owner. The list is still
        // untouched at this point, so a refused item leaves nothing to undo.
        NotifyOwner(lb, static_cast<WORD>(LBN_ERRSPACE));
        return LB_ERRSPACE;
    }
    // Must be worked out before the insertion below, because Count() grows with `data`.
    bool appended = at == lb.Count();
    // In a box with strings `value` is a text pointer, so the item's own value starts at 0 and the
    // text is copied into `texts`. Otherwise `value` is the item itself.
    lb.data.insert(lb.data.begin() + at, lb.HasStrings() ? 0 : value);
    if (lb.HasStrings()) lb.texts.insert(lb.texts.begin() + at, std::string(TextOf(value)));
    if (lb.Multiple()) lb.selected.insert(lb.selected.begin() + at, 0);
    if (lb.curSel >= 0) ShiftIndexForInsert(lb.curSel, at);
    // Count() already includes the new item. In a box that was empty, caret and anchor rest on 0
    // and must stay there to name the first item; shifting them would point both at 1, past the
    // end.
    if (lb.Count() > 1) {
        ShiftIndexForInsert(lb.caret, at);
        ShiftIndexForInsert(lb.anchor, at);
    }
    EndListTracking(lb);
    // An appended item moves no other row, so only its own rectangle needs painting, and none at
    // all when it starts below the client area. This keeps filling a long list cheap. An insertion
    // further up moves every row from `at` down.
    if (appended) {
        RECT item = ItemRect(lb, at);
        if (CanDraw(lb) && item.top < ClientHeight(lb)) InvalidateRect(lb.hwnd, &item, FALSE);
    } else {
        InvalidateFrom(lb, at);
    }
    UpdateScrollBars(lb);
    return at;
}

LRESULT OnAddString(ListBox& lb, LPARAM lParam) {
    int at = lb.Count();
    // LBS_SORT counts only where there are texts to compare; a box without strings appends.
    if (lb.HasStrings() && (lb.style & LBS_SORT)) at = SortedPosition(lb, TextOf(lParam));
    return InsertItem(lb, at, lParam);
}

LRESULT OnInsertString(ListBox& lb, WPARAM wParam, LPARAM lParam) {
    // Only the low 16 bits count, read as signed: 0xFFFF means -1 and appends, while 40000 becomes
    // -25536 and is refused. The other handlers that take an index in wParam read it the same way.
    // The position given is used even in a sorted box.
    int at = static_cast<int16_t>(wParam);
    if (at == -1) at = lb.Count();
    if (at < 0 || at > lb.Count()) return LB_ERR;
    return InsertItem(lb, at, lParam);
}

// Keeps the index on its item, or on the item that takes the deleted one's place. Deleting item 2
// of 5 turns 4 into 3 and leaves 2 at 2; deleting item 4 of 5 pulls an index of 4 back to 3. An
// emptied box gives 0, not -1.
void ShiftIndexForDelete(int& index, int at, int countAfter) {
    if (index > at) --index;
    index = std::clamp(index, 0, std::max(countAfter - 1, 0));
}

LRESULT OnDeleteString(ListBox& lb, WPARAM wParam) {
    int at = static_cast<int16_t>(wParam);
    if (!lb.ValidIndex(at)) return LB_ERR;
    EndListTracking(lb);
    lb.data.erase(lb.data.begin() + at);
    if (lb.HasStrings()) lb.texts.erase(lb.texts.begin() + at);
    if (lb.Multiple()) lb.selected.erase(lb.selected.begin() + at);
    // Unlike the caret, the selection does not pass to a neighbour: deleting the selected item
    // leaves nothing selected.
    if (lb.curSel == at) {
        lb.curSel = -1;
    } else if (lb.curSel > at) {
        --lb.curSel;
    }
    // Count() is already the number of items left, as ShiftIndexForDelete expects, so these calls
    // must stay after the erase.
    ShiftIndexForDelete(lb.caret, at, lb.Count());
    ShiftIndexForDelete(lb.anchor, at, lb.Count());
    // The shorter list may no longer allow the old scroll position.
    lb.top = std::min(lb.top, MaxTop(lb));
    InvalidateFrom(lb, at);
    UpdateScrollBars(lb);
    return lb.Count();
}

// Empties the items and everything that refers to them by index. Style, font, item height and
// horizontal extent stay for the next filling.
void OnResetContent(ListBox& lb) {
    EndListTracking(lb);
    lb.data.clear();
    lb.texts.clear();
    lb.selected.clear();
    lb.curSel = -1;
    lb.caret = lb.anchor = lb.top = 0;
    lb.xOffset = 0;
    InvalidateAll(lb);
    UpdateScrollBars(lb);
}

// ---- Selection messages -------------------------------------------------------------------

LRESULT OnSetSel(ListBox& lb, WPARAM wParam, LPARAM lParam) {
    if (!lb.Multiple()) return LB_ERR;
    // Here the index comes in lParam and the new state in wParam, the reverse of what the other
    // index messages suggest. An index of -1 means all items.
    int index = static_cast<int16_t>(LOWORD(lParam));
    if (index != -1 && !lb.ValidIndex(index)) return LB_ERR;
    // The pass has to be made before the selection changes: it remembers the visible items as they
    // are now, and DrawChanges compares against that.
    SelectionPass pass(lb);
    if (index == -1) {
        SetRangeSelected(lb, 0, lb.Count() - 1, wParam != 0);
    } else {
        SetItemSelected(lb, index, wParam != 0);
    }
    pass.DrawChanges();
    return LB_OKAY;
}

LRESULT OnSelItemRange(ListBox& lb, WPARAM wParam, LPARAM lParam) {
    if (!lb.Multiple()) return LB_ERR;
    // Both ends are read as unsigned words, so neither can be negative. With 10 items, 8..20
    // selects 8 and 9 because SetRangeSelected clips the end, while 12..20 is refused as it starts
    // past the list.
    int first = LOWORD(lParam);
    int last = HIWORD(lParam);
    if (first > last) std::swap(first, last);
    if (first >= lb.Count()) return LB_ERR;
    SelectionPass pass(lb);
    SetRangeSelected(lb, first, last, wParam != 0);
    pass.DrawChanges();
    return LB_OKAY;
}

LRESULT OnSetCurSel(ListBox& lb, WPARAM wParam) {
    if (lb.Multiple()) return LB_ERR;
    int index = static_cast<int16_t>(wParam);
    if (index != -1 && !lb.ValidIndex(index)) return LB_ERR;
    // The focus rectangle belongs to the caret's item, so it comes off before the caret moves and
    // returns only after scrolling and selection drawing are done.
    HideFocus(lb);
    // Clearing the selection with -1 leaves the caret and the scroll position where they were.
    if (index >= 0) {
        lb.caret = index;
        EnsureVisible(lb, index);
    }
    // Made after EnsureVisible, since the pass covers the visible items and scrolling changes
    // which ones those are.
    SelectionPass pass(lb);
    SetSingleSelection(lb, index);
    pass.DrawChanges();
    ShowFocus(lb);
    // Windows answers LB_ERR for -1 although nothing went wrong.
    return index >= 0 ? index : LB_ERR;
}

// A multiple-selection box answers with the caret, the item a single selection would have.
LRESULT OnGetCurSel(const ListBox& lb) {
    // In an empty box this is 0, not LB_ERR, because the caret rests on 0 there.
    if (lb.Multiple()) return lb.caret;
    return lb.curSel >= 0 ? lb.curSel : LB_ERR;
}

LRESULT OnGetSel(const ListBox& lb, WPARAM wParam) {
    int index = static_cast<int16_t>(wParam);
    if (!lb.ValidIndex(index)) return LB_ERR;
    return IsItemSelected(lb, index) ? 1 : 0;
}

LRESULT OnGetSelCount(const ListBox& lb) {
    if (!lb.Multiple()) return LB_ERR;
    // Counts the value 1 exactly, so `selected` must hold nothing but 0 and 1.
    return std::count(lb.selected.begin(), lb.selected.end(), 1);
}

LRESULT OnGetSelItems(const ListBox& lb, WPARAM wParam, LPARAM lParam) {
    if (!lb.Multiple()) return LB_ERR;
    int* out = reinterpret_cast<int*>(lParam);
    int room = static_cast<int>(wParam);
    int written = 0;
    // Writes indexes in ascending order and stops when the caller's array is full; the answer is
    // the number written, which can be less than the number selected.
    for (int i = 0; i < lb.Count() && written < room; ++i) {
        if (lb.selected[i]) out[written++] = i;
    }
    return written;
}

LRESULT OnSetCaretIndex(ListBox& lb, WPARAM wParam) {
    int index = static_cast<int16_t>(wParam);
    if (!lb.ValidIndex(index)) return LB_ERR;
    HideFocus(lb);
    // Selection and anchor stay as they are; only the focus rectangle and perhaps the scroll
    // position move.
    lb.caret = index;
    EnsureVisible(lb, index);
    ShowFocus(lb);
    return LB_OKAY;
}

// ---- Texts and item data ------------------------------------------------------------------

LRESULT OnGetText(const ListBox& lb, WPARAM wParam, LPARAM lParam) {
    int index = static_cast<int16_t>(wParam);
    if (!lb.ValidIndex(index) || !lParam) return LB_ERR;
    char* out = reinterpret_cast<char*>(lParam);
    if (!lb.HasStrings()) {
        // A box without strings gives the item's value, as Windows does.
        std::memcpy(out, &lb.data[index], sizeof(LPARAM));
        return sizeof(LPARAM);
    }
    const std::string& text = lb.texts[index];
    // Copies the terminating zero too, so the caller's buffer needs one byte more than
    // LB_GETTEXTLEN answers: a text of 5 bytes writes 6 and returns 5.
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT OnGetTextLen(const ListBox& lb, WPARAM wParam) {
    int index = static_cast<int16_t>(wParam);
    if (!lb.ValidIndex(index)) return LB_ERR;
    return lb.HasStrings() ? static_cast<LRESULT>(lb.texts[index].size()) : sizeof(LPARAM);
}

LRESULT OnGetItemData(const ListBox& lb, WPARAM wParam) {
    int index = static_cast<int16_t>(wParam);
    return lb.ValidIndex(index) ? lb.data[index] : LB_ERR;
}

LRESULT OnSetItemData(ListBox& lb, WPARAM wParam, LPARAM lParam) {
    int index = static_cast<int16_t>(wParam);
    if (index == -1) {
        std::fill(lb.data.begin(), lb.data.end(), lParam);
        return LB_OKAY;
    }
    if (!lb.ValidIndex(index)) return LB_ERR;
    lb.data[index] = lParam;
    RECT item = ItemRect(lb, index);
    // Without strings the value is all the box keeps of an item, so a new value calls for a new
    // picture.
    if (!lb.HasStrings() && CanDraw(lb)) InvalidateRect(lb.hwnd, &item, FALSE);
    return LB_OKAY;
}

// LB_FINDSTRING and LB_FINDSTRINGEXACT: from the item after `start` round to `start` itself.
LRESULT FindItem(const ListBox& lb, WPARAM wParam, LPARAM lParam, bool exact) {
    int count = lb.Count();
    if (count == 0) return LB_ERR;
    int start = static_cast<int16_t>(wParam);
    // A start outside the list is not refused but begins the search at the top. With 5 items,
    // start 3 tries 4, 0, 1, 2, 3, and start -1 tries 0 to 4, so each item is tested once.
    if (start < -1 || start >= count) start = -1;
    for (int step = 1; step <= count; ++step) {
        int i = (start + step) % count;
        bool match;
        if (!lb.HasStrings()) {
            // Without strings there is no text to search: lParam is compared as a value, and
            // `exact` makes no difference.
            match = lb.data[i] == lParam;
        } else if (exact) {
            match = SameTextIgnoringCase(lb.texts[i], TextOf(lParam));
        } else {
            match = SamePrefixIgnoringCase(lb.texts[i], TextOf(lParam));
        }
        if (match) return i;
    }
    return LB_ERR;
}

LRESULT OnSelectString(ListBox& lb, WPARAM wParam, LPARAM lParam) {
    if (lb.Multiple()) return LB_ERR;
    LRESULT found = FindItem(lb, wParam, lParam, false);
    if (found == LB_ERR) return LB_ERR;
    // Going through OnSetCurSel also moves the caret, scrolls the item into view and draws the
    // change.
    return OnSetCurSel(lb, static_cast<WPARAM>(found));
}

// ---- Geometry messages ---------------------------------------------------------------------

LRESULT OnSetTopIndex(ListBox& lb, WPARAM wParam) {
    int index = static_cast<int16_t>(wParam);
    // Index 0 is accepted even in an empty box; any other index must name an item.
    if (index < 0 || (index >= lb.Count() && index > 0)) return LB_ERR;
    SetTop(lb, index);
    return LB_OKAY;
}

LRESULT OnGetItemRect(const ListBox& lb, WPARAM wParam, LPARAM lParam) {
    int index = static_cast<int16_t>(wParam);
    if (!lb.ValidIndex(index) || !lParam) return LB_ERR;
    RECT* out = reinterpret_cast<RECT*>(lParam);
    *out = ItemRect(lb, index);
    // The answer says whether any of the item shows in the client area.
    RECT client = {0, 0, ClientWidth(lb), ClientHeight(lb)};
    RECT shown;
    return IntersectRect(&shown, out, &client) ? 1 : 0;
}

// One height serves all rows, so the item index in wParam is not passed on. The accepted range is
// 1 to 255.
LRESULT OnSetItemHeight(ListBox& lb, LPARAM lParam) {
    int height = LOWORD(lParam);
    if (height <= 0 || height > kMaxItemHeight) return LB_ERR;
    if (height == lb.itemHeight) return LB_OKAY;
    lb.itemHeight = height;
    lb.top = std::min(lb.top, MaxTop(lb));
    InvalidateAll(lb);
    UpdateScrollBars(lb);
    return LB_OKAY;
}

LRESULT OnSetHorizontalExtent(ListBox& lb, WPARAM wParam) {
    lb.extent = static_cast<int>(wParam);
    // Applies the current offset again, as the new extent may no longer allow it.
    SetXOffset(lb, lb.xOffset);
    UpdateScrollBars(lb);
    return 0;
}

void OnSetRedraw(ListBox& lb, bool on) {
    if (on == lb.redraw) return;
    // Set before the calls below, so that they run with drawing already on.
    lb.redraw = on;
    if (!on) return;
    // Whatever changed while drawing was off shows now, all at once.
    UpdateScrollBars(lb);
    InvalidateAll(lb);
}

// ---- Life of the window -------------------------------------------------------------------

std::unique_ptr<ListBox> NewList(HWND hwnd, const CREATESTRUCT* create, bool comboList) {
    auto lb = NewRecord<ListBox>(hwnd, create);
    lb->style = static_cast<DWORD>(create->style);
    lb->comboList = comboList;
    // A combo box names itself as its list's owner in the creation parameter.
    lb->owner = comboList ? static_cast<HWND>(reinterpret_cast<uintptr_t>(create->lpCreateParams))
                          : create->hwndParent;
    lb->redraw = !(lb->style & LBS_NOREDRAW);
    return lb;
}

void OnCreate(ListBox& lb) {
    // Each step builds on the one before: the font affects the item height, whole rows need the
    // item height, and the scroll bars need the final window size.
    SetListFont(lb, 0, false);
    MeasureItems(lb);
    ApplyIntegralHeight(lb);
    UpdateScrollBars(lb);
}

void OnSize(ListBox& lb) {
    // May resize the window and so bring WM_SIZE back in here; lb.resizing guards against that. It
    // comes first so that the scroll limits below use the final height.
    ApplyIntegralHeight(lb);
    lb.top = std::min(lb.top, MaxTop(lb));
    SetXOffset(lb, lb.xOffset);
    UpdateScrollBars(lb);
    InvalidateAll(lb);
}

LRESULT HandleListMessage(ListBox& lb, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = lb.hwnd;
    switch (message) {
    case WM_CREATE: OnCreate(lb); return 0;
    case WM_SIZE: OnSize(lb); return 0;
    case WM_NCDESTROY: EndListTracking(lb); return 0;
    case WM_PAINT: PaintListBox(lb); return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the whole client area itself
    case WM_SETREDRAW: OnSetRedraw(lb, wParam != 0); return 0;
    case WM_SETFONT: SetListFont(lb, static_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return lb.font;
    case WM_ENABLE: InvalidateAll(lb); return 0;
    // Makes a dialog leave arrow keys and characters to the list instead of using them to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: OnListSetFocus(lb); return 0;
    case WM_KILLFOCUS: OnListKillFocus(lb); return 0;
    case WM_KEYDOWN: OnListKeyDown(lb, static_cast<UINT>(wParam)); return 0;
    case WM_CHAR:
        // Characters marked CHAR_UTF8_BYTE are swallowed: they reach neither OnListChar nor
        // DefWindowProc.
        if (!(lParam & CHAR_UTF8_BYTE)) OnListChar(lb, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN: OnListButtonDown(lb, MAKEPOINT(lParam), static_cast<UINT>(wParam), false); return 0;
    case WM_LBUTTONDBLCLK: OnListButtonDown(lb, MAKEPOINT(lParam), static_cast<UINT>(wParam), true); return 0;
    case WM_MOUSEMOVE: OnListMouseMove(lb, MAKEPOINT(lParam)); return 0;
    case WM_LBUTTONUP: OnListButtonUp(lb, MAKEPOINT(lParam)); return 0;
    case WM_TIMER: OnListTimer(lb); return 0;
    case WM_VSCROLL: OnListVScroll(lb, static_cast<int>(wParam), (int16_t)LOWORD(lParam)); return 0;
    case WM_HSCROLL: OnListHScroll(lb, static_cast<int>(wParam), (int16_t)LOWORD(lParam)); return 0;
    case kComboListTrack: OnComboListTrack(lb, wParam != 0); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // A list scrolls its items by the wheel, with a scroll bar or without; sideways it needs one.
        if (ScrollByWheel(hwnd, message, wParam, true, (StyleOf(hwnd) & WS_HSCROLL) != 0)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);

    case LB_ADDSTRING: return OnAddString(lb, lParam);
    case LB_INSERTSTRING: return OnInsertString(lb, wParam, lParam);
    case LB_DELETESTRING: return OnDeleteString(lb, wParam);
    case LB_RESETCONTENT: OnResetContent(lb); return LB_OKAY;
    case LB_GETCOUNT: return lb.Count();
    case LB_SETSEL: return OnSetSel(lb, wParam, lParam);
    case LB_SELITEMRANGE: return OnSelItemRange(lb, wParam, lParam);
    case LB_SETCURSEL: return OnSetCurSel(lb, wParam);
    case LB_GETCURSEL: return OnGetCurSel(lb);
    case LB_GETSEL: return OnGetSel(lb, wParam);
    case LB_GETSELCOUNT: return OnGetSelCount(lb);
    case LB_GETSELITEMS: return OnGetSelItems(lb, wParam, lParam);
    case LB_SETCARETINDEX: return OnSetCaretIndex(lb, wParam);
    case LB_GETCARETINDEX: return lb.caret;
    case LB_GETTEXT: return OnGetText(lb, wParam, lParam);
    case LB_GETTEXTLEN: return OnGetTextLen(lb, wParam);
    case LB_GETITEMDATA: return OnGetItemData(lb, wParam);
    case LB_SETITEMDATA: return OnSetItemData(lb, wParam, lParam);
    case LB_FINDSTRING: return FindItem(lb, wParam, lParam, false);
    case LB_FINDSTRINGEXACT: return FindItem(lb, wParam, lParam, true);
    case LB_SELECTSTRING: return OnSelectString(lb, wParam, lParam);
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETTOPINDEX: return OnSetTopIndex(lb, wParam);
    case LB_GETITEMHEIGHT: return lb.itemHeight;
    case LB_SETITEMHEIGHT: return OnSetItemHeight(lb, lParam);
    case LB_GETITEMRECT: return OnGetItemRect(lb, wParam, lParam);
    case LB_SETHORIZONTALEXTENT: return OnSetHorizontalExtent(lb, wParam);
    case LB_GETHORIZONTALEXTENT: return lb.extent;
    case LB_DIR: return LB_ERR;  // file listings are the file dialogs' own business
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Both window classes share HandleListMessage; `comboList` matters only when NewList makes the
// record, which then keeps it.
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool comboList) {
    return RecordWndProc<ListBox>(hwnd, message, wParam, lParam, HandleListMessage,
                                  [comboList](HWND window, const CREATESTRUCT* create) {
                                      return NewList(window, create, comboList);
                                  });
}

}  // namespace

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ListProc(hwnd, message, wParam, lParam, false);
}

// A window of this class must be created with the combo box's handle as its creation parameter,
// because NewList takes the owner from there and not from the parent.
LRESULT CALLBACK ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ListProc(hwnd, message, wParam, lParam, true);
}

}  // namespace platform::controls
