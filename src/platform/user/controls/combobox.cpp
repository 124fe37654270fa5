// combobox.cpp: the "COMBOBOX" class as a drop-down list (CBS_DROPDOWNLIST): a closed box that
// shows the chosen item beside an arrow button, and a list that drops below it. The list is a
// "ComboLBox" window: a list box in a borderless top-level popup window at screen coordinates,
// created hidden with the combo box and reporting to it (listbox_input.cpp holds its mouse).
//
// Opening: a click on the box, F4 or Alt+Down (CBN_DROPDOWN). While it is open the list has the
// mouse: moving over it with the button down or clicking an item changes the selection
// (CBN_SELCHANGE) and letting go on an item closes it (CBN_CLOSEUP); a click anywhere else closes
// it too. The keyboard stays with the combo box: the arrows move the selection in the list,
// whether it is open or closed; Enter closes it, Esc closes it and takes back the selection it
// had when it opened.
//
// The combo box's window has the height of the closed box; the height it was created with is the
// height of the box and its open list together, as in a dialog template.
#include <algorithm>

#include "platform/user/controls/listbox.h"

namespace platform::controls {

namespace {

// The closed box is this many pixels taller than its font: a frame and a margin above and below.
constexpr int kClosedPadding = 6;
// The chosen item's text starts this far inside the field.
constexpr int kFieldMargin = 2;

// Styles of the combo box's window that belong to its list: the box draws its own frame and
// never shows a scroll bar.
constexpr DWORD kListStyles = WS_VSCROLL | WS_HSCROLL;
constexpr DWORD kFrameStyles = WS_BORDER | kListStyles;

struct ComboBox {
    HWND hwnd = 0;
    HWND list = 0;
    DWORD listStyles = 0;  // what of kListStyles the combo box was created with
    HFONT font = 0;
    bool focused = false;
    bool dropped = false;
    bool resizing = false;
    int closedHeight = 0;
    int totalHeight = 0;  // the box and its open list
    int selectionWhenOpened = -1;
};

// ---- Geometry -----------------------------------------------------------------------------

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT ClientRect(const ComboBox& c) {
    RECT client;
    GetClientRect(c.hwnd, &client);
    return client;
}

RECT ButtonRect(const ComboBox& c) {
    RECT client = ClientRect(c);
    return RECT{std::max(client.left, client.right - ButtonWidth()), client.top, client.right, client.bottom};
}

RECT FieldRect(const ComboBox& c) {
    RECT client = ClientRect(c);
    RECT button = ButtonRect(c);
    return RECT{client.left + 1, client.top + 1, button.left, client.bottom - 1};
}

void FitClosedHeight(ComboBox& c) {
    c.closedHeight = FontMetrics(c.hwnd, c.font).tmHeight + kClosedPadding;
    RECT window;
    GetWindowRect(c.hwnd, &window);
    if (window.bottom - window.top == c.closedHeight) return;
    c.resizing = true;
    SetWindowPos(c.hwnd, 0, 0, 0, window.right - window.left, c.closedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    c.resizing = false;
}

// ---- Drawing ------------------------------------------------------------------------------

std::string SelectedText(const ComboBox& c) {
    LRESULT index = SendMessage(c.list, LB_GETCURSEL, 0, 0);
    if (index < 0) return std::string();
    LRESULT length = SendMessage(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(c.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void DrawField(const ComboBox& c, HDC dc, HBRUSH background) {
    RECT field = FieldRect(c);
    FillRect(dc, &field, background);
    std::string text = SelectedText(c);
    RECT mark = field;
    InflateRect(&mark, -1, -1);
    bool enabled = IsWindowEnabled(c.hwnd);
    if (c.focused && enabled) {
        // The focused box shows its item highlighted inside a focus rectangle.
        FillColor(dc, mark, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = field;
    textRect.left += kFieldMargin;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (c.focused && enabled) DrawFocusRect(dc, &mark);
}

void DrawCombo(const ComboBox& c, HDC dc) {
    SavedDC saved(dc);
    SelectObject(dc, FontOrSystem(c.font));
    HBRUSH background = ControlColors(GetParent(c.hwnd), c.hwnd, dc, CTLCOLOR_EDIT);
    RECT client = ClientRect(c);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    FrameColor(dc, client, frame);
    DrawField(c, dc, background);
    RECT button = ButtonRect(c);
    VerticalLine(dc, button.left, client.top, client.bottom, frame);
    RECT face = {button.left + 1, button.top + 1, button.right - 1, button.bottom - 1};
    DrawButtonFace(dc, face, false);
    int arrow = IsWindowEnabled(c.hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    DrawDropArrow(dc, face, GetSysColor(arrow));
}

void RedrawNow(const ComboBox& c) {
    if (!IsWindowVisible(c.hwnd)) return;
    WindowDC dc(c.hwnd);
    if (dc.get()) DrawCombo(c, dc.get());
}

void OnPaint(const ComboBox& c) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(c.hwnd, &paint);
    if (dc) DrawCombo(c, dc);
    EndPaint(c.hwnd, &paint);
}

// ---- Opening and closing ------------------------------------------------------------------

int ListHeight(const ComboBox& c) {
    int item = static_cast<int>(SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0));
    // Room for one item at the least, and a frame above and below.
    return std::max(c.totalHeight - c.closedHeight, item + 2);
}

void Open(ComboBox& c) {
    if (c.dropped || !IsWindowEnabled(c.hwnd)) return;
    NotifyParent(c.hwnd, CBN_DROPDOWN);
    c.selectionWhenOpened = static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0));
    RECT box;
    GetWindowRect(c.hwnd, &box);
    int height = ListHeight(c);
    int y = box.bottom;
    // A list that would run off the bottom of the screen opens above the box instead; so does one
    // that would run past the window where the desktop draws popups within their window, which
    // would otherwise move it up over the box, under the mouse that opened it.
    RECT area;
    PlatformPopupArea(c.hwnd, &area);
    if (y + height > area.bottom && box.top - height >= area.top) y = box.top - height;
    SetWindowPos(c.list, HWND_TOP, box.left, y, box.right - box.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (c.selectionWhenOpened >= 0) SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(c.selectionWhenOpened), 0);
    c.dropped = true;
    RedrawNow(c);
}

void Close(ComboBox& c) {
    if (!c.dropped) return;
    c.dropped = false;
    if (GetCapture() == c.list) ReleaseCapture();
    ShowWindow(c.list, SW_HIDE);
    RedrawNow(c);
    NotifyParent(c.hwnd, CBN_CLOSEUP);
}

void SelectItem(ComboBox& c, int index, bool notify) {
    LRESULT before = SendMessage(c.list, LB_GETCURSEL, 0, 0);
    SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    RedrawNow(c);
    if (notify && before != index) NotifyParent(c.hwnd, CBN_SELCHANGE);
}

// Esc: the list closes and the selection goes back to what it was when the list opened.
void Cancel(ComboBox& c) {
    if (SendMessage(c.list, LB_GETCURSEL, 0, 0) != c.selectionWhenOpened)
        SelectItem(c, c.selectionWhenOpened, true);
    Close(c);
}

void Toggle(ComboBox& c) {
    if (c.dropped) {
        Close(c);
    } else {
        Open(c);
    }
}

// ---- Input --------------------------------------------------------------------------------

void OnButtonDown(ComboBox& c) {
    if (GetFocus() != c.hwnd) SetFocus(c.hwnd);
    if (c.dropped) {
        Close(c);
        return;
    }
    Open(c);
    if (c.dropped) SendMessage(c.list, kComboListTrack, TRUE, 0);
}

bool IsNavigationKey(UINT key) {
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: return true;
    default: return false;
    }
}

void OnKeyDown(ComboBox& c, UINT key) {
    if (key == VK_F4) {
        Toggle(c);
    } else if (c.dropped && key == VK_RETURN) {
        Close(c);
    } else if (c.dropped && key == VK_ESCAPE) {
        Cancel(c);
    } else if (IsNavigationKey(key)) {
        if (SendMessage(c.list, LB_GETCURSEL, 0, 0) < 0 && SendMessage(c.list, LB_GETCOUNT, 0, 0) > 0) {
            SelectItem(c, 0, true);  // with nothing chosen yet, any arrow chooses the first item
        } else {
            SendMessage(c.list, WM_KEYDOWN, key, 0);  // the list tells us of a change
        }
    }
}

// Alt+Down and Alt+Up open and close the list. Bit 29 of lParam says Alt is held.
constexpr LPARAM kAltHeld = 0x20000000;

LRESULT OnSysKeyDown(ComboBox& c, WPARAM key, LPARAM lParam) {
    if ((key == VK_DOWN || key == VK_UP) && (lParam & kAltHeld)) {
        Toggle(c);
        return 0;
    }
    return DefWindowProc(c.hwnd, WM_SYSKEYDOWN, key, lParam);
}

void OnSetFocus(ComboBox& c) {
    c.focused = true;
    RedrawNow(c);
    NotifyParent(c.hwnd, CBN_SETFOCUS);
}

void OnKillFocus(ComboBox& c) {
    Close(c);
    c.focused = false;
    RedrawNow(c);
    NotifyParent(c.hwnd, CBN_KILLFOCUS);
}

// WM_COMMAND from the list: its changes of selection are the combo box's.
void OnListCommand(ComboBox& c, LPARAM lParam) {
    if (static_cast<HWND>(LOWORD(lParam)) != c.list) return;
    WORD code = HIWORD(lParam);
    if (code == LBN_SELCHANGE) {
        RedrawNow(c);
        NotifyParent(c.hwnd, CBN_SELCHANGE);
    } else if (code == static_cast<WORD>(LBN_ERRSPACE)) {
        NotifyParent(c.hwnd, static_cast<WORD>(CBN_ERRSPACE));
    }
}

// ---- Messages -----------------------------------------------------------------------------

void OnCreate(ComboBox& c, const CREATESTRUCT* create) {
    c.totalHeight = create->cy;
    DWORD listStyle = WS_POPUP | WS_BORDER | c.listStyles | LBS_NOTIFY;
    if (create->style & CBS_SORT) listStyle |= LBS_SORT;
    c.list = CreateWindow(kComboListClass, "", listStyle, 0, 0, create->cx, c.totalHeight,
                          TopLevelOf(c.hwnd), 0, create->hInstance,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(c.hwnd)));
    FitClosedHeight(c);
}

void OnSize(ComboBox& c) {
    if (c.resizing) return;
    // A new height is the height of the box with its open list, as at creation.
    RECT window;
    GetWindowRect(c.hwnd, &window);
    if (window.bottom - window.top != c.closedHeight) {
        c.totalHeight = window.bottom - window.top;
        FitClosedHeight(c);
    }
    InvalidateRect(c.hwnd, nullptr, FALSE);
}

void OnSetFont(ComboBox& c, WPARAM font, LPARAM redraw) {
    c.font = static_cast<HFONT>(font);
    SendMessage(c.list, WM_SETFONT, font, FALSE);
    FitClosedHeight(c);
    if (LOWORD(redraw)) InvalidateRect(c.hwnd, nullptr, FALSE);
}

LRESULT OnGetText(const ComboBox& c, WPARAM wParam, LPARAM lParam) {
    std::string text = SelectedText(c);
    int room = static_cast<int>(wParam);
    char* out = reinterpret_cast<char*>(lParam);
    if (room <= 0 || !out) return 0;
    int count = std::min(room - 1, static_cast<int>(text.size()));
    std::copy(text.begin(), text.begin() + count, out);
    out[count] = 0;
    return count;
}

// A drop-down list shows only its items: a new text chooses the item that has it.
LRESULT OnSetText(ComboBox& c, LPARAM lParam) {
    LRESULT found = SendMessage(c.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
    if (found < 0) return CB_ERR;
    SelectItem(c, static_cast<int>(found), false);
    return TRUE;
}

// The list is a top-level window of its own, so it goes with the combo box explicitly.
void OnDestroy(ComboBox& c) {
    if (c.list) DestroyWindow(c.list);
    c.list = 0;
}

void OnShowDropDown(ComboBox& c, bool show) {
    if (show) {
        Open(c);
    } else {
        Close(c);
    }
}

LRESULT ForwardAndRedraw(ComboBox& c, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = SendMessage(c.list, message, wParam, lParam);
    RedrawNow(c);
    return result;
}

// The record of a combo box being made: its list styles are kept for its list, and they and the
// border are taken off the box, which draws its own frame.
std::unique_ptr<ComboBox> NewCombo(HWND hwnd, const CREATESTRUCT* create) {
    auto c = NewRecord<ComboBox>(hwnd, create);
    DWORD style = StyleOf(hwnd);
    c->listStyles = style & kListStyles;
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style & ~kFrameStyles));
    return c;
}

LRESULT HandleComboMessage(ComboBox& c, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = c.hwnd;
    switch (message) {
    case WM_CREATE: OnCreate(c, reinterpret_cast<const CREATESTRUCT*>(lParam)); return c.list ? 0 : -1;
    case WM_DESTROY: OnDestroy(c); return 0;
    case WM_SIZE: OnSize(c); return 0;
    case WM_PAINT: OnPaint(c); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole box
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFONT: OnSetFont(c, wParam, lParam); return 0;
    case WM_GETFONT: return c.font;
    case WM_SETFOCUS: OnSetFocus(c); return 0;
    case WM_KILLFOCUS: OnKillFocus(c); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(c); return 0;
    case WM_KEYDOWN: OnKeyDown(c, static_cast<UINT>(wParam)); return 0;
    case WM_SYSKEYDOWN: return OnSysKeyDown(c, wParam, lParam);
    case WM_CHAR: SendMessage(c.list, WM_CHAR, wParam, lParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_COMMAND: OnListCommand(c, lParam); return 0;
    case WM_CTLCOLOR: return SendMessage(GetParent(hwnd), WM_CTLCOLOR, wParam, lParam);
    case WM_GETTEXT: return OnGetText(c, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(SelectedText(c).size());
    case WM_SETTEXT: return OnSetText(c, lParam);
    case kComboListClose: Close(c); return 0;

    case CB_ADDSTRING: return SendMessage(c.list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessage(c.list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return ForwardAndRedraw(c, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT: return ForwardAndRedraw(c, LB_RESETCONTENT, wParam, lParam);
    case CB_GETCOUNT: return SendMessage(c.list, LB_GETCOUNT, 0, 0);
    case CB_SETCURSEL: return ForwardAndRedraw(c, LB_SETCURSEL, wParam, 0);
    case CB_GETCURSEL: return SendMessage(c.list, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return SendMessage(c.list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(c.list, LB_GETTEXTLEN, wParam, 0);
    case CB_SETITEMDATA: return SendMessage(c.list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMDATA: return SendMessage(c.list, LB_GETITEMDATA, wParam, 0);
    case CB_FINDSTRING: return SendMessage(c.list, LB_FINDSTRING, wParam, lParam);
    case CB_SELECTSTRING: return ForwardAndRedraw(c, LB_SELECTSTRING, wParam, lParam);
    case CB_SHOWDROPDOWN: OnShowDropDown(c, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<ComboBox>(hwnd, message, wParam, lParam, HandleComboMessage, NewCombo);
}

}  // namespace platform::controls
