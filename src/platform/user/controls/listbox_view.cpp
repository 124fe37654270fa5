// listbox_view.cpp: how a list box shows its items: the geometry of rows, the top item and the
// horizontal offset, the window scroll bars, and painting. Only visible rows are ever drawn; an
// owner-drawn row is one WM_DRAWITEM to the owner, clipped to the row.
#include <algorithm>

#include "platform/user/controls/listbox.h"

namespace platform::controls {

// Text of a string item starts this many pixels right of the item's left edge, as in Windows 3.1.
constexpr int kTextMargin = 2;

// ---- Geometry -----------------------------------------------------------------------------

int ClientWidth(const ListBox& lb) {
    RECT client;
    GetClientRect(lb.hwnd, &client);
    return client.right - client.left;
}

int ClientHeight(const ListBox& lb) {
    RECT client;
    GetClientRect(lb.hwnd, &client);
    return client.bottom - client.top;
}

int FullyVisibleItems(const ListBox& lb) { return std::max(1, ClientHeight(lb) / lb.itemHeight); }

int PartlyVisibleItems(const ListBox& lb) {
    return std::max(1, (ClientHeight(lb) + lb.itemHeight - 1) / lb.itemHeight);
}

RECT ItemRect(const ListBox& lb, int index) {
    // With a horizontal extent the row is as wide as the extent, shifted left by the scroll.
    int width = std::max(ClientWidth(lb), lb.extent);
    int y = (index - lb.top) * lb.itemHeight;
    return RECT{-lb.xOffset, y, width - lb.xOffset, y + lb.itemHeight};
}

int MaxTop(const ListBox& lb) { return std::max(0, lb.Count() - FullyVisibleItems(lb)); }

bool CanDraw(const ListBox& lb) { return lb.redraw && IsWindowVisible(lb.hwnd); }

// ---- Scrolling ----------------------------------------------------------------------------

void InvalidateAll(ListBox& lb) {
    if (CanDraw(lb)) InvalidateRect(lb.hwnd, nullptr, FALSE);
}

void InvalidateFrom(ListBox& lb, int index) {
    if (!CanDraw(lb)) return;
    RECT below = {0, std::max(0, (index - lb.top) * lb.itemHeight), ClientWidth(lb), ClientHeight(lb)};
    if (below.top < below.bottom) InvalidateRect(lb.hwnd, &below, FALSE);
}

void SetTop(ListBox& lb, int top) {
    top = std::clamp(top, 0, MaxTop(lb));
    if (top == lb.top) return;
    lb.top = top;
    InvalidateAll(lb);
    UpdateScrollBars(lb);
}

void EnsureVisible(ListBox& lb, int index) {
    if (index < lb.top) {
        SetTop(lb, index);
    } else if (index >= lb.top + FullyVisibleItems(lb)) {
        SetTop(lb, index - FullyVisibleItems(lb) + 1);
    }
}

void SetXOffset(ListBox& lb, int x) {
    x = std::clamp(x, 0, std::max(0, lb.extent - ClientWidth(lb)));
    if (x == lb.xOffset) return;
    lb.xOffset = x;
    InvalidateAll(lb);
    UpdateScrollBars(lb);
}

namespace {

// Hands one scroll bar its range and position. A bar that is not needed is hidden, or shown
// disabled with LBS_DISABLENOSCROLL. Returns whether anything was sent to the window.
bool ApplyBar(ListBox& lb, int bar, ListBox::BarState& state, int max, int pos) {
    bool needed = max > 0;
    bool shown = needed || (lb.style & LBS_DISABLENOSCROLL);
    if (!needed) max = pos = 0;
    if (state.known && state.max == max && state.pos == pos && state.shown == shown &&
        state.enabled == needed)
        return false;
    // The state is noted first: a bar that appears or goes away resizes the client area, and
    // the WM_SIZE that follows comes back here while these calls are still running.
    state = {max, pos, shown, needed, true};
    if (shown) {
        // A disabled bar keeps a range of its own: a window scroll bar with an empty range goes away.
        SetScrollRange(lb.hwnd, bar, 0, needed ? max : 1, FALSE);
        SetScrollPos(lb.hwnd, bar, pos, TRUE);
        EnableScrollBar(lb.hwnd, bar, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    } else {
        SetScrollRange(lb.hwnd, bar, 0, 0, TRUE);
    }
    return true;
}

// A bar that appears or goes away changes the client area and with it what the other bar
// needs, so the update runs until nothing changes; two rounds settle every case but a third
// is allowed for the bar that goes away again because the other one did.
constexpr int kScrollBarRounds = 3;

}  // namespace

void UpdateScrollBars(ListBox& lb) {
    if (!lb.redraw) return;  // everything is brought up to date when drawing is switched back on
    for (int round = 0; round < kScrollBarRounds; ++round) {
        bool sent = false;
        if (lb.style & WS_VSCROLL) sent |= ApplyBar(lb, SB_VERT, lb.vbar, MaxTop(lb), lb.top);
        if (lb.style & WS_HSCROLL) {
            int hmax = std::max(0, lb.extent - ClientWidth(lb));
            lb.xOffset = std::min(lb.xOffset, hmax);
            sent |= ApplyBar(lb, SB_HORZ, lb.hbar, hmax, lb.xOffset);
        }
        lb.top = std::min(lb.top, MaxTop(lb));
        if (!sent) break;
    }
}

void ApplyIntegralHeight(ListBox& lb) {
    if ((lb.style & LBS_NOINTEGRALHEIGHT) || lb.resizing) return;
    int extra = ClientHeight(lb) % lb.itemHeight;
    if (extra == 0 || ClientHeight(lb) < lb.itemHeight) return;
    RECT window;
    GetWindowRect(lb.hwnd, &window);
    lb.resizing = true;
    SetWindowPos(lb.hwnd, 0, 0, 0, window.right - window.left, window.bottom - window.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lb.resizing = false;
}

// ---- Fonts and item height ----------------------------------------------------------------

namespace {

int FontHeight(HWND hwnd, HFONT font) { return std::clamp(FontMetrics(hwnd, font).tmHeight, 1, kMaxItemHeight); }

}  // namespace

void SetListFont(ListBox& lb, HFONT font, bool redraw) {
    lb.font = font;
    // Rows of strings follow the font; an owner that draws its rows sets their height itself.
    if (!lb.OwnerDraw() || lb.itemHeight <= 1) lb.itemHeight = FontHeight(lb.hwnd, font);
    if (!lb.OwnerDraw()) {
        lb.top = std::min(lb.top, MaxTop(lb));
        UpdateScrollBars(lb);
    }
    if (redraw) InvalidateAll(lb);
}

void MeasureItems(ListBox& lb) {
    if (!lb.OwnerDraw()) return;
    // Rows of fixed height are measured once, at creation, by the owner.
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = lb.comboList ? ODT_COMBOBOX : ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(lb.hwnd));
    measure.itemID = 0;
    measure.itemWidth = static_cast<UINT>(ClientWidth(lb));
    measure.itemHeight = static_cast<UINT>(lb.itemHeight);
    SendMessage(lb.owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0) lb.itemHeight = std::min<int>(measure.itemHeight, kMaxItemHeight);
}

// ---- Painting -----------------------------------------------------------------------------

namespace {

UINT ItemState(const ListBox& lb, int index) {
    UINT state = 0;
    if (IsItemSelected(lb, index)) state |= ODS_SELECTED;
    if (lb.focused && !lb.focusHidden && index == lb.caret) state |= ODS_FOCUS;
    if (!IsWindowEnabled(lb.hwnd)) state |= ODS_DISABLED;
    return state;
}

void DrawOwnerItem(ListBox& lb, HDC dc, int index, UINT action) {
    RECT item = ItemRect(lb, index);
    SavedDC saved(dc);
    IntersectClipRect(dc, std::max(item.left, 0), item.top, item.right, item.bottom);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = lb.comboList ? ODT_COMBOBOX : ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(lb.hwnd));
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = action;
    draw.itemState = ItemState(lb, index);
    draw.hwndItem = lb.hwnd;
    draw.hDC = dc;
    draw.rcItem = item;
    draw.itemData = static_cast<uintptr_t>(lb.data[index]);
    SendMessage(lb.owner, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

void DrawStringItem(ListBox& lb, HDC dc, HBRUSH background, int index) {
    RECT item = ItemRect(lb, index);
    UINT state = ItemState(lb, index);
    SavedDC saved(dc);
    if (state & ODS_SELECTED) {
        FillColor(dc, item, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &item, background);
    }
    if (state & ODS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT text = item;
    text.left += kTextMargin;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
    if (lb.style & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
    const std::string& s = lb.texts[index];
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &text, format);
    if (state & ODS_FOCUS) {
        // The focus rectangle spans the visible width of the row.
        RECT focus = {0, item.top, ClientWidth(lb), item.bottom};
        DrawFocusRect(dc, &focus);
    }
}

void DrawItem(ListBox& lb, HDC dc, HBRUSH background, int index, UINT action) {
    if (lb.OwnerDraw()) {
        DrawOwnerItem(lb, dc, index, action);
    } else {
        DrawStringItem(lb, dc, background, index);
    }
}

HBRUSH PrepareDC(ListBox& lb, HDC dc) {
    SelectObject(dc, FontOrSystem(lb.font));
    return ControlColors(lb.owner, lb.hwnd, dc, CTLCOLOR_LISTBOX);
}

}  // namespace

void PaintListBox(ListBox& lb) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(lb.hwnd, &paint);
    if (dc && lb.redraw) {
        SavedDC saved(dc);
        HBRUSH background = PrepareDC(lb, dc);
        FillRect(dc, &paint.rcPaint, background);
        int first = lb.top + std::max(0, paint.rcPaint.top) / lb.itemHeight;
        int last = lb.top + std::max(0, paint.rcPaint.bottom - 1) / lb.itemHeight;
        last = std::min(last, lb.Count() - 1);
        for (int i = first; i <= last; ++i) DrawItem(lb, dc, background, i, ODA_DRAWENTIRE);
    }
    EndPaint(lb.hwnd, &paint);
}

void DrawItemNow(ListBox& lb, int index, UINT action) {
    if (!CanDraw(lb) || !lb.ValidIndex(index)) return;
    RECT item = ItemRect(lb, index);
    if (item.bottom <= 0 || item.top >= ClientHeight(lb)) return;
    WindowDC dc(lb.hwnd);
    if (!dc.get()) return;
    SavedDC saved(dc.get());
    HBRUSH background = PrepareDC(lb, dc.get());
    DrawItem(lb, dc.get(), background, index, action);
}

void HideFocus(ListBox& lb) {
    if (!lb.focused || lb.focusHidden) return;
    lb.focusHidden = true;
    DrawItemNow(lb, lb.caret, ODA_FOCUS);
}

void ShowFocus(ListBox& lb) {
    if (!lb.focusHidden) return;
    lb.focusHidden = false;
    if (lb.focused) DrawItemNow(lb, lb.caret, ODA_FOCUS);
}

SelectionPass::SelectionPass(ListBox& lb) : lb_(lb), first_(lb.top) {
    int last = std::min(lb.top + PartlyVisibleItems(lb), lb.Count());
    for (int i = first_; i < last; ++i) before_.push_back(IsItemSelected(lb, i) ? 1 : 0);
}

// Drawing an item calls its owner, who may change the selection of other items with messages; those
// draw the items they change at once. Such an item already shows its state when the pass reaches it,
// so the pass takes it as drawn instead of drawing it a second time (a second ODA_SELECT would tell
// the owner of a change that its own message made).
void SelectionPass::DrawChanges() {
    std::vector<uint8_t> now(before_.size());
    for (size_t k = 0; k < before_.size(); ++k) {
        int index = first_ + static_cast<int>(k);
        if (!lb_.ValidIndex(index)) break;
        if ((IsItemSelected(lb_, index) ? 1 : 0) == before_[k]) continue;
        for (size_t j = k + 1; j < before_.size(); ++j)
            now[j] = lb_.ValidIndex(first_ + static_cast<int>(j)) && IsItemSelected(lb_, first_ + static_cast<int>(j));
        DrawItemNow(lb_, index, ODA_SELECT);
        for (size_t j = k + 1; j < before_.size(); ++j) {
            int later = first_ + static_cast<int>(j);
            uint8_t state = lb_.ValidIndex(later) && IsItemSelected(lb_, later) ? 1 : 0;
            if (state != now[j]) before_[j] = state;
        }
    }
}

}  // namespace platform::controls
