// listbox_input.cpp: the user's side of a list box: keyboard navigation, selection with the
// mouse (click, Shift+click, Ctrl+click, dragging with auto-scroll beyond the edges), the scroll
// bars, focus, and the mouse of a combo box's drop-down list.
//
// Selection modes: a single-selection box moves its one selected item; LBS_MULTIPLESEL toggles
// items with a click or the space bar while the arrows move only the caret; LBS_EXTENDEDSEL
// selects one item per click or key and extends from the anchor with Shift, toggles with Ctrl
// (Ctrl and the arrows move the caret alone). Every change the user makes is reported to the
// owner with LBN_SELCHANGE (LBS_NOTIFY).
#include <algorithm>

#include "platform/user/controls/listbox.h"

namespace platform::controls {

namespace {

// While the mouse is held above or below the box, it scrolls one row this often (milliseconds);
// about the pace of Windows 3.1, where a long list runs by quickly but can still be followed.
constexpr UINT kAutoScrollInterval = 50;
constexpr UINT kAutoScrollTimer = 1;

// ---- One user action ----------------------------------------------------------------------

// A user action on the selection: the focus rectangle is taken off, the caret moves (scrolling
// it into view), the selection changes with ODA_SELECT for the rows that changed, the focus
// rectangle comes back, and the owner hears of it.
template <typename Change>
void UserAction(ListBox& lb, int newCaret, Change change) {
    int oldCaret = lb.caret;
    lb.changed = false;
    HideFocus(lb);
    if (lb.ValidIndex(newCaret)) {
        lb.caret = newCaret;
        EnsureVisible(lb, newCaret);
    }
    SelectionPass pass(lb);
    change();
    pass.DrawChanges();
    ShowFocus(lb);
    if ((lb.changed || lb.caret != oldCaret) && lb.Notifies()) NotifyOwner(lb, LBN_SELCHANGE);
}

// Extended selection: the range from the anchor to `index` takes `state`; every other item
// keeps what `base` says (the selection as it was before the range was laid).
void LayRange(ListBox& lb, int index, bool state, const std::vector<uint8_t>* base) {
    int from = std::min(lb.anchor, index);
    int to = std::max(lb.anchor, index);
    if (base) {
        for (int i = 0; i < lb.Count(); ++i) {
            if (i < from || i > to) SetItemSelected(lb, i, (*base)[i] != 0);
        }
    }
    SetRangeSelected(lb, from, to, state);
}

// The keyboard's part of extended selection.
void ExtendedKeySelect(ListBox& lb, int index, bool shift, bool ctrl) {
    if (shift) {
        if (!ctrl) ClearSelection(lb);
        LayRange(lb, index, true, nullptr);
    } else if (!ctrl) {
        ClearSelection(lb);
        SetItemSelected(lb, index, true);
        lb.anchor = index;
    }
}

void MoveByKey(ListBox& lb, int target, bool shift, bool ctrl) {
    target = std::clamp(target, 0, lb.Count() - 1);
    UserAction(lb, target, [&] {
        if (lb.Extended()) {
            ExtendedKeySelect(lb, target, shift, ctrl);
        } else if (!lb.Multiple()) {
            SetSingleSelection(lb, target);
        }
    });
}

// The space bar or a click on an item, where the extended selection does not take it: a list of
// several selected items turns the item's selection over and anchors there, a list of one
// selected item selects it.
void PickItem(ListBox& lb, int index) {
    if (lb.Multiple()) {
        SetItemSelected(lb, index, !IsItemSelected(lb, index));
        lb.anchor = index;
    } else {
        SetSingleSelection(lb, index);
    }
}

void SpaceKey(ListBox& lb, bool shift, bool ctrl) {
    int index = lb.caret;
    UserAction(lb, index, [&] {
        if (lb.Extended() && !ctrl)
            ExtendedKeySelect(lb, index, shift, false);
        else
            PickItem(lb, index);
    });
}

int PageStep(const ListBox& lb) { return std::max(1, FullyVisibleItems(lb) - 1); }

}  // namespace

void OnListKeyDown(ListBox& lb, UINT key) {
    if (lb.Count() == 0) return;
    bool shift = IsKeyDown(VK_SHIFT);
    bool ctrl = IsKeyDown(VK_CONTROL);
    // A single column: Left and Right move like Up and Down, as in Windows.
    switch (key) {
    case VK_UP:
    case VK_LEFT: MoveByKey(lb, lb.caret - 1, shift, ctrl); break;
    case VK_DOWN:
    case VK_RIGHT: MoveByKey(lb, lb.caret + 1, shift, ctrl); break;
    case VK_PRIOR: MoveByKey(lb, lb.caret - PageStep(lb), shift, ctrl); break;
    case VK_NEXT: MoveByKey(lb, lb.caret + PageStep(lb), shift, ctrl); break;
    case VK_HOME: MoveByKey(lb, 0, shift, ctrl); break;
    case VK_END: MoveByKey(lb, lb.Count() - 1, shift, ctrl); break;
    case VK_SPACE: SpaceKey(lb, shift, ctrl); break;
    default: break;
    }
}

void OnListChar(ListBox& lb, UINT ch) {
    // Type-ahead: the next item whose text begins with the letter typed.
    if (!lb.HasStrings() || lb.Count() == 0 || ch < ' ') return;
    char prefix[2] = {static_cast<char>(ch), 0};
    for (int step = 1; step <= lb.Count(); ++step) {
        int i = (lb.caret + step) % lb.Count();
        if (SamePrefixIgnoringCase(lb.texts[i], prefix)) {
            MoveByKey(lb, i, false, false);
            return;
        }
    }
}

// ---- Mouse --------------------------------------------------------------------------------

namespace {

// The item under a point of the client area, the nearest one for points above or below it;
// -1 below the last item.
int ItemAtPoint(const ListBox& lb, POINT at, bool clampToItems) {
    if (lb.Count() == 0) return -1;
    int y = std::clamp(at.y, 0, std::max(0, ClientHeight(lb) - 1));
    int index = lb.top + y / lb.itemHeight;
    if (index >= lb.Count()) return clampToItems ? lb.Count() - 1 : -1;
    return index;
}

void StartTracking(ListBox& lb) {
    lb.tracking = true;
    SetCapture(lb.hwnd);
}

void StopAutoScroll(ListBox& lb) {
    if (!lb.autoScrolling) return;
    KillTimer(lb.hwnd, kAutoScrollTimer);
    lb.autoScrolling = false;
}

void ExtendedClick(ListBox& lb, int index, bool shift, bool ctrl) {
    if (shift) {
        if (!ctrl) ClearSelection(lb);
        lb.dragState = ctrl ? IsItemSelected(lb, lb.anchor) : true;
        lb.dragBase = lb.selected;
        LayRange(lb, index, lb.dragState, nullptr);
    } else if (ctrl) {
        SetItemSelected(lb, index, !IsItemSelected(lb, index));
        lb.anchor = index;
        lb.dragState = IsItemSelected(lb, index);
        lb.dragBase = lb.selected;
    } else {
        ClearSelection(lb);
        lb.dragBase = lb.selected;
        SetItemSelected(lb, index, true);
        lb.anchor = index;
        lb.dragState = true;
    }
}

// Dragging to `index` with the button held: extended boxes lay the range from the anchor,
// single-selection boxes move their selection, multiple-selection boxes do nothing.
void DragTo(ListBox& lb, int index) {
    bool multipleOnly = lb.Multiple() && !lb.Extended();
    if (index < 0 || index == lb.caret || multipleOnly) return;
    UserAction(lb, index, [&] {
        if (!lb.Extended()) {
            SetSingleSelection(lb, index);
        } else if (lb.dragBase.size() == lb.selected.size()) {
            LayRange(lb, index, lb.dragState, &lb.dragBase);
        }
    });
}

// ---- The drop-down list of a combo box ----------------------------------------------------

bool InsideClient(const ListBox& lb, POINT at) {
    return at.x >= 0 && at.y >= 0 && at.x < ClientWidth(lb) && at.y < ClientHeight(lb);
}

// A click outside the client area but on the list's own window is a click on its scroll bar:
// the window's scroll bar takes it as a click on the frame while the list lets go of the mouse.
bool PassToScrollBar(ListBox& lb, POINT at) {
    POINT screen = at;
    ClientToScreen(lb.hwnd, &screen);
    RECT window;
    GetWindowRect(lb.hwnd, &window);
    if (!PtInRect(&window, screen)) return false;
    LRESULT hit = SendMessage(lb.hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit != HTVSCROLL && hit != HTHSCROLL) return false;
    ReleaseCapture();
    SendMessage(lb.hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    if (IsWindowVisible(lb.hwnd)) SetCapture(lb.hwnd);
    return true;
}

void ComboSelectAt(ListBox& lb, POINT at) {
    int index = ItemAtPoint(lb, at, false);
    if (index >= 0 && index != lb.curSel) MoveByKey(lb, index, false, false);
}

void ComboButtonDown(ListBox& lb, POINT at) {
    if (InsideClient(lb, at)) {
        lb.comboButtonDown = true;
        ComboSelectAt(lb, at);
    } else if (!PassToScrollBar(lb, at)) {
        SendMessage(lb.owner, kComboListClose, FALSE, 0);
    }
}

void ComboButtonUp(ListBox& lb, POINT at) {
    bool wasDown = lb.comboButtonDown;
    lb.comboButtonDown = false;
    if (wasDown && InsideClient(lb, at) && ItemAtPoint(lb, at, false) >= 0)
        SendMessage(lb.owner, kComboListClose, TRUE, 0);
}

}  // namespace

void OnComboListTrack(ListBox& lb, bool buttonDown) {
    lb.comboButtonDown = buttonDown;
    lb.tracking = true;
    SetCapture(lb.hwnd);
}

void OnListButtonDown(ListBox& lb, POINT at, UINT keys, bool doubleClick) {
    if (lb.comboList) {
        ComboButtonDown(lb, at);
        return;
    }
    if (GetFocus() != lb.hwnd) SetFocus(lb.hwnd);
    int index = ItemAtPoint(lb, at, false);
    if (index < 0) return;
    bool shift = (keys & MK_SHIFT) != 0;
    bool ctrl = (keys & MK_CONTROL) != 0;
    lb.lastMouse = at;
    StartTracking(lb);
    UserAction(lb, index, [&] {
        if (lb.Extended())
            ExtendedClick(lb, index, shift, ctrl);
        else
            PickItem(lb, index);
    });
    if (doubleClick && lb.Notifies()) NotifyOwner(lb, LBN_DBLCLK);
}

void OnListMouseMove(ListBox& lb, POINT at) {
    if (lb.comboList) {
        if (lb.comboButtonDown && InsideClient(lb, at)) ComboSelectAt(lb, at);
        return;
    }
    if (!lb.tracking) return;
    lb.lastMouse = at;
    bool outside = at.y < 0 || at.y >= ClientHeight(lb);
    if (outside && !lb.autoScrolling) {
        lb.autoScrolling = SetTimer(lb.hwnd, kAutoScrollTimer, kAutoScrollInterval, nullptr) != 0;
    } else if (!outside) {
        StopAutoScroll(lb);
    }
    DragTo(lb, ItemAtPoint(lb, at, true));
}

void OnListTimer(ListBox& lb) {
    if (!lb.tracking) {
        StopAutoScroll(lb);
        return;
    }
    // One row further in the direction of the mouse, and the selection follows to the edge.
    if (lb.lastMouse.y < 0) {
        SetTop(lb, lb.top - 1);
        DragTo(lb, lb.top);
    } else if (lb.lastMouse.y >= ClientHeight(lb)) {
        SetTop(lb, lb.top + 1);
        DragTo(lb, std::min(lb.Count() - 1, lb.top + FullyVisibleItems(lb) - 1));
    }
}

void EndListTracking(ListBox& lb) {
    StopAutoScroll(lb);
    lb.comboButtonDown = false;
    if (!lb.tracking) return;
    lb.tracking = false;
    lb.dragBase.clear();
    if (GetCapture() == lb.hwnd) ReleaseCapture();
}

void OnListButtonUp(ListBox& lb, POINT at) {
    if (lb.comboList) {
        ComboButtonUp(lb, at);
        return;
    }
    EndListTracking(lb);
}

// ---- Scroll bars --------------------------------------------------------------------------

void OnListVScroll(ListBox& lb, int code, int pos) {
    switch (code) {
    case SB_LINEUP: SetTop(lb, lb.top - 1); break;
    case SB_LINEDOWN: SetTop(lb, lb.top + 1); break;
    case SB_PAGEUP: SetTop(lb, lb.top - PageStep(lb)); break;
    case SB_PAGEDOWN: SetTop(lb, lb.top + PageStep(lb)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(lb, pos); break;
    case SB_TOP: SetTop(lb, 0); break;
    case SB_BOTTOM: SetTop(lb, lb.Count()); break;
    default: break;
    }
}

void OnListHScroll(ListBox& lb, int code, int pos) {
    // A line sideways is one average character of the list's font.
    int line = std::max(1, FontMetrics(lb.hwnd, lb.font).tmAveCharWidth);
    int page = std::max(1, ClientWidth(lb));
    switch (code) {
    case SB_LINELEFT: SetXOffset(lb, lb.xOffset - line); break;
    case SB_LINERIGHT: SetXOffset(lb, lb.xOffset + line); break;
    case SB_PAGELEFT: SetXOffset(lb, lb.xOffset - page); break;
    case SB_PAGERIGHT: SetXOffset(lb, lb.xOffset + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetXOffset(lb, pos); break;
    case SB_LEFT: SetXOffset(lb, 0); break;
    case SB_RIGHT: SetXOffset(lb, lb.extent); break;
    default: break;
    }
}

// ---- Focus --------------------------------------------------------------------------------

void OnListSetFocus(ListBox& lb) {
    lb.focused = true;
    lb.focusHidden = false;
    DrawItemNow(lb, lb.caret, ODA_FOCUS);
    NotifyOwner(lb, LBN_SETFOCUS);
}

void OnListKillFocus(ListBox& lb) {
    EndListTracking(lb);
    lb.focused = false;
    DrawItemNow(lb, lb.caret, ODA_FOCUS);
    NotifyOwner(lb, LBN_KILLFOCUS);
}

}  // namespace platform::controls
