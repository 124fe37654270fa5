// button.cpp: the "BUTTON" class: push buttons (the default one with a thicker frame), check
// boxes, radio buttons, group boxes and owner-drawn buttons, in the Windows 3.1 look.
//
// A button is pushed while the mouse is held on it or the space bar is down; letting go over it
// clicks it: an automatic check box toggles, an automatic radio button checks itself and
// unchecks the other radio buttons of its group (from the WS_GROUP control before it to the next
// one), and the parent gets BN_CLICKED. Clicking is the last thing a handler does, because the
// parent may destroy the button in answer.
#include <algorithm>

#include "platform/user/controls/controls.h"

namespace platform::controls {

namespace {

// The style bits that name the kind of button.
constexpr DWORD kTypeMask = 0x0F;
// BM_GETSTATE: the button is pushed (highlighted), and it has the focus.
constexpr UINT kStatePushed = 0x0004;
constexpr UINT kStateFocus = 0x0008;

// Check boxes are 13 pixels square and radio buttons 12 across, as the bitmaps of Windows 3.1 at
// 96 dots per inch; their text starts this far right of the box.
constexpr int kBoxSize = 13;
constexpr int kRadioSize = 12;
constexpr int kBoxTextGap = 4;
// A group box's caption starts this far in from its left edge.
constexpr int kGroupTextIndent = 8;

struct Button {
    HWND hwnd = 0;
    UINT check = BST_UNCHECKED;  // 0, 1, or 2 (indeterminate) for three-state boxes
    bool pushed = false;
    bool focused = false;
    bool tracking = false;   // the mouse button went down on it
    bool spaceDown = false;  // the space bar went down while it had the focus
    bool clickingFocus = false;  // the focus comes from a click, not from the keyboard
    HFONT font = 0;
};

DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & kTypeMask; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheckBox(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// ---- Drawing ------------------------------------------------------------------------------

void DrawCaption(HDC dc, HWND hwnd, RECT rect, UINT format, bool focus, const RECT& bounds) {
    std::string text = WindowText(hwnd);
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    if (!focus || text.empty()) return;
    // The dotted focus rectangle goes round the text, a little out from it, inside the button.
    RECT extent = rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &extent, format | DT_CALCRECT);
    int width = extent.right - extent.left;
    int height = extent.bottom - extent.top;
    RECT focusRect = rect;
    if (format & DT_CENTER) {
        focusRect.left = rect.left + (rect.right - rect.left - width) / 2;
    }
    focusRect.right = focusRect.left + width;
    focusRect.top = rect.top + (rect.bottom - rect.top - height) / 2;
    focusRect.bottom = focusRect.top + height;
    InflateRect(&focusRect, 2, 1);
    IntersectRect(&focusRect, &focusRect, &bounds);
    DrawFocusRect(dc, &focusRect);
}

void DrawPushButton(const Button& b, HDC dc, HBRUSH background, const RECT& client) {
    FillRect(dc, &client, background);  // shows in the rounded-off corners
    DrawRoundedFrame(dc, client);
    RECT face = client;
    InflateRect(&face, -1, -1);
    if (TypeOf(b.hwnd) == BS_DEFPUSHBUTTON) {
        // The default button has a second black frame inside the first.
        FrameColor(dc, face, GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    DrawButtonFace(dc, face, b.pushed);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text = face;
    if (b.pushed) OffsetRect(&text, 2, 2);  // the face sinks in with the text on it
    DrawCaption(dc, b.hwnd, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, b.focused, face);
}

void DrawCheckMark(HDC dc, int x, int y, const Button& b) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    RECT box = {x, y, x + kBoxSize, y + kBoxSize};
    FillColor(dc, box, GetSysColor(COLOR_WINDOW));
    FrameColor(dc, box, frame);
    if (b.pushed) {  // held down: the frame doubles
        RECT inner = box;
        InflateRect(&inner, -1, -1);
        FrameColor(dc, inner, frame);
    }
    COLORREF mark = b.check == 2 ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    if (b.check == BST_UNCHECKED) return;
    // Windows 3.1 marks a checked box with a cross from corner to corner.
    for (int i = 1; i < kBoxSize - 1; ++i) {
        SetPixel(dc, x + i, y + i, mark);
        SetPixel(dc, x + kBoxSize - 1 - i, y + i, mark);
    }
}

void DrawRadioMark(HDC dc, int x, int y, const Button& b) {
    // 'o' is the ring, '-' its white inside, '*' the dot of a checked button; 'O' doubles the ring
    // while the button is held down.
    static const char* const kRows[] = {
        "....oooo....",
        "..ooOOOOoo..",
        ".oOO----OOo.",
        ".oO--**--Oo.",
        "oO--****--Oo",
        "oO-******-Oo",
        "oO-******-Oo",
        "oO--****--Oo",
        ".oO--**--Oo.",
        ".oOO----OOo.",
        "..ooOOOOoo..",
        "....oooo....",
    };
    static const Glyph kRadio = {kRadioSize, kRadioSize, kRows};
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF inside = GetSysColor(COLOR_WINDOW);
    GlyphColor palette[] = {
        {'o', frame},
        {'O', b.pushed ? frame : inside},
        {'-', inside},
        {'*', b.check ? GetSysColor(COLOR_WINDOWTEXT) : inside},
    };
    DrawGlyph(dc, x, y, kRadio, palette, 4);
}

void DrawCheckOrRadio(const Button& b, HDC dc, HBRUSH background, const RECT& client) {
    FillRect(dc, &client, background);
    DWORD style = StyleOf(b.hwnd);
    bool radio = IsRadio(style & kTypeMask);
    int size = radio ? kRadioSize : kBoxSize;
    bool textLeft = (style & BS_LEFTTEXT) != 0;
    int boxX = textLeft ? client.right - size : client.left;
    int boxY = client.top + (client.bottom - client.top - size) / 2;
    if (radio) {
        DrawRadioMark(dc, boxX, boxY, b);
    } else {
        DrawCheckMark(dc, boxX, boxY, b);
    }
    RECT text = client;
    if (textLeft) {
        text.right = boxX - kBoxTextGap;
    } else {
        text.left = boxX + size + kBoxTextGap;
    }
    DrawCaption(dc, b.hwnd, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, b.focused, client);
}

void DrawGroupBox(const Button& b, HDC dc, HBRUSH background, const RECT& client) {
    // Only the frame and the caption: the controls inside the group show through.
    std::string text = WindowText(b.hwnd);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    int lineY = client.top + metrics.tmHeight / 2;
    RECT frame = {client.left, lineY, client.right, client.bottom};
    FrameColor(dc, frame, GetSysColor(COLOR_WINDOWFRAME));
    if (text.empty()) return;
    RECT caption = {client.left + kGroupTextIndent, client.top, client.right - kGroupTextIndent,
                    client.top + metrics.tmHeight};
    RECT extent = caption;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
    caption.right = std::min(caption.right, extent.right + 2);
    caption.left -= 2;
    FillRect(dc, &caption, background);
    caption.left += 2;
    DrawCaption(dc, b.hwnd, caption, DT_LEFT | DT_SINGLELINE, false, client);
}

void DrawOwnerButton(const Button& b, HDC dc, const RECT& client, UINT action) {
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(b.hwnd));
    draw.itemAction = action;
    if (b.pushed) draw.itemState |= ODS_SELECTED;
    if (b.focused) draw.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(b.hwnd)) draw.itemState |= ODS_DISABLED;
    draw.hwndItem = b.hwnd;
    draw.hDC = dc;
    draw.rcItem = client;
    SendMessage(GetParent(b.hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

void DrawButton(const Button& b, HDC dc, UINT action) {
    SavedDC saved(dc);
    RECT client;
    GetClientRect(b.hwnd, &client);
    SelectObject(dc, FontOrSystem(b.font));
    HBRUSH background = ControlColors(GetParent(b.hwnd), b.hwnd, dc, CTLCOLOR_BTN);
    DWORD type = TypeOf(b.hwnd);
    if (type == BS_OWNERDRAW) {
        DrawOwnerButton(b, dc, client, action);
    } else if (type == BS_GROUPBOX) {
        DrawGroupBox(b, dc, background, client);
    } else if (IsCheckBox(type) || IsRadio(type)) {
        DrawCheckOrRadio(b, dc, background, client);
    } else {
        DrawPushButton(b, dc, background, client);
    }
}

void RedrawNow(const Button& b, UINT action) {
    if (!IsWindowVisible(b.hwnd)) return;
    WindowDC dc(b.hwnd);
    if (dc.get()) DrawButton(b, dc.get(), action);
}

void OnPaint(const Button& b) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(b.hwnd, &paint);
    if (dc) DrawButton(b, dc, ODA_DRAWENTIRE);
    EndPaint(b.hwnd, &paint);
}

// ---- State --------------------------------------------------------------------------------

void SetPushed(Button& b, bool pushed) {
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    RedrawNow(b, ODA_SELECT);
}

void SetCheck(Button& b, UINT check) {
    DWORD type = TypeOf(b.hwnd);
    if (!IsCheckBox(type) && !IsRadio(type)) return;
    UINT most = (type == BS_3STATE || type == BS_AUTO3STATE) ? 2 : 1;
    check = std::min(check, most);
    if (check == b.check) return;
    b.check = check;
    RedrawNow(b, ODA_DRAWENTIRE);
}

bool IsRadioWindow(HWND hwnd) {
    return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// The first control of the group `hwnd` belongs to: the nearest one at or before it with WS_GROUP.
HWND FirstOfGroup(HWND hwnd) {
    HWND first = hwnd;
    while (!(StyleOf(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous) break;
        first = previous;
    }
    return first;
}

bool SameGroup(HWND a, HWND b) {
    return a && b && GetParent(a) == GetParent(b) && FirstOfGroup(a) == FirstOfGroup(b);
}

void UncheckOthersInGroup(HWND hwnd) {
    HWND first = FirstOfGroup(hwnd);
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (StyleOf(w) & WS_GROUP)) break;
        if (w != hwnd && IsRadioWindow(w)) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Click(Button& b) {
    HWND hwnd = b.hwnd;
    switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX: SetCheck(b, b.check ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: SetCheck(b, (b.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        SetCheck(b, BST_CHECKED);
        UncheckOthersInGroup(hwnd);
        break;
    default: break;
    }
    NotifyParent(hwnd, BN_CLICKED);  // last: the parent may destroy the button
}

// ---- Input --------------------------------------------------------------------------------

bool InsideClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT at = MAKEPOINT(lParam);
    return PtInRect(&client, at);
}

void OnButtonDown(Button& b) {
    if (TypeOf(b.hwnd) == BS_GROUPBOX) return;
    if (GetFocus() != b.hwnd) {
        b.clickingFocus = true;
        SetFocus(b.hwnd);
        b.clickingFocus = false;
    }
    b.tracking = true;
    SetCapture(b.hwnd);
    SetPushed(b, true);
}

void OnMouseMove(Button& b, LPARAM lParam) {
    if (b.tracking) SetPushed(b, InsideClient(b.hwnd, lParam));
}

void OnButtonUp(Button& b, LPARAM lParam) {
    if (!b.tracking) return;
    b.tracking = false;
    ReleaseCapture();
    bool inside = InsideClient(b.hwnd, lParam);
    SetPushed(b, false);
    if (inside) Click(b);
}

void OnKeyDown(Button& b, WPARAM key) {
    if (key != VK_SPACE || b.tracking || b.spaceDown || TypeOf(b.hwnd) == BS_GROUPBOX) return;
    b.spaceDown = true;
    SetPushed(b, true);
}

void OnKeyUp(Button& b, WPARAM key) {
    if (key != VK_SPACE || !b.spaceDown) return;
    b.spaceDown = false;
    SetPushed(b, false);
    Click(b);
}

void OnSetFocus(Button& b, HWND previous) {
    b.focused = true;
    RedrawNow(b, ODA_FOCUS);
    // Moving through a group of automatic radio buttons with the arrow keys checks each one the
    // focus comes to; a click or Tab does not.
    if (TypeOf(b.hwnd) == BS_AUTORADIOBUTTON && !b.clickingFocus && !b.check && IsRadioWindow(previous) &&
        SameGroup(previous, b.hwnd))
        Click(b);
}

void OnKillFocus(Button& b) {
    b.focused = false;
    if (b.tracking || b.spaceDown) {
        b.tracking = b.spaceDown = false;
        if (GetCapture() == b.hwnd) ReleaseCapture();
        b.pushed = false;
    }
    RedrawNow(b, ODA_FOCUS);
}

LRESULT DialogCode(HWND hwnd) {
    switch (TypeOf(hwnd)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

UINT GetState(const Button& b) {
    return b.check | (b.pushed ? kStatePushed : 0) | (b.focused ? kStateFocus : 0);
}

void OnSetStyle(Button& b, WPARAM style, LPARAM redraw) {
    DWORD kept = StyleOf(b.hwnd) & ~static_cast<DWORD>(0xFFFF);
    SetWindowLong(b.hwnd, GWL_STYLE, static_cast<LONG>(kept | LOWORD(style)));
    if (LOWORD(redraw)) RedrawNow(b, ODA_DRAWENTIRE);
}

void Invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void OnSetFont(Button& b, WPARAM font, LPARAM redraw) {
    b.font = static_cast<HFONT>(font);
    if (LOWORD(redraw)) Invalidate(b.hwnd);
}

LRESULT OnSetText(Button& b, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProc(b.hwnd, WM_SETTEXT, wParam, lParam);
    Invalidate(b.hwnd);
    return result;
}

// A group box only frames the controls inside it: clicks go through it to them.
LRESULT OnNcHitTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TypeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT HandleButtonMessage(Button& b, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = b.hwnd;
    switch (message) {
    case WM_PAINT: OnPaint(b); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole button
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(b); return 0;
    case WM_MOUSEMOVE: OnMouseMove(b, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(b, lParam); return 0;
    case WM_KEYDOWN: OnKeyDown(b, wParam); return 0;
    case WM_KEYUP: OnKeyUp(b, wParam); return 0;
    case WM_SETFOCUS: OnSetFocus(b, static_cast<HWND>(wParam)); return 0;
    case WM_KILLFOCUS: OnKillFocus(b); return 0;
    case WM_ENABLE: Invalidate(hwnd); return 0;
    case WM_SETFONT: OnSetFont(b, wParam, lParam); return 0;
    case WM_GETFONT: return b.font;
    case WM_SETTEXT: return OnSetText(b, wParam, lParam);
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_NCHITTEST: return OnNcHitTest(hwnd, message, wParam, lParam);
    case BM_GETCHECK: return b.check;
    case BM_SETCHECK: SetCheck(b, static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE: return GetState(b);
    case BM_SETSTATE: SetPushed(b, wParam != 0); return 0;
    case BM_SETSTYLE: OnSetStyle(b, wParam, lParam); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<Button>(hwnd, message, wParam, lParam, HandleButtonMessage);
}

}  // namespace platform::controls
