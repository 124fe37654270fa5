// buttonbar.cpp: the button bar control "OBButtonBar:3": a strip of push buttons, each with a
// picture, a caption or both, that tells its parent of a click with WM_COMMAND (the button's
// command, and BBN_CLICKED with the bar in lParam, as a control notifies in this system). The owner
// adds buttons one by one (BBM_ADDBUTTON), sets their size, enables and disables them and changes
// their pictures; the messages are listed in gui.h. The bar never takes the focus from the mouse,
// so a click leaves the focus where the user works; with the focus given to it, the arrow keys move
// among the buttons and Space or Enter presses one. Painting is in barpaint.cpp.
#include "support/gui/bar.h"

BarState* BarOf(HWND bar)
{
    return (BarState*)GetWindowLongPtr(bar, 0);
}

static BOOL OnCreate(HWND bar, const CREATESTRUCT* create)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BarState));
    BarState* state = block ? (BarState*)GlobalLock(block) : nullptr;
    if (!state)
        return FALSE;
    state->block = block;
    state->styleWord = LOWORD(create->style);
    state->buttonWidth = BarDefaultWidth;
    state->buttonHeight = BarDefaultHeight;
    state->pressed = -1;
    SetWindowLongPtr(bar, 0, (LPARAM)state);
    return TRUE;
}

static void OnDestroy(HWND bar)
{
    BarState* state = BarOf(bar);
    if (GetCapture() == bar)
        ReleaseCapture();
    SetWindowLongPtr(bar, 0, 0);
    if (!state)
        return;
    HGLOBAL block = state->block;
    GlobalUnlock(block);
    GlobalFree(block);
}

static void InvalidateButton(HWND bar, const BarState* state, int index)
{
    RECT rect;
    BarButtonRect(bar, state, index, &rect);
    InvalidateRect(bar, &rect, FALSE);
}

static void OnPaint(HWND bar)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    BarPaint(bar, dc, BarOf(bar), &paint.rcPaint);
    EndPaint(bar, &paint);
}

// The button under a point of the client area, or -1.
static int ButtonAt(HWND bar, const BarState* state, int x, int y)
{
    POINT point = {x, y};
    for (int i = 0; i < state->count; i++) {
        RECT rect;
        BarButtonRect(bar, state, i, &rect);
        if (PtInRect(&rect, point))
            return i;
    }
    return -1;
}

// A click: the two-state button turns to its other picture, the parent hears of it. The parent may
// destroy the bar while it handles the command, so nothing of the bar is touched after telling it.
static void Click(HWND bar, BarState* state, int index)
{
    BarButton* button = &state->buttons[index];
    if (button->style & BB_BUTTON_TWOSTATE) {
        HBITMAP other = button->alternate;
        button->alternate = button->picture;
        button->picture = other;
    }
    InvalidateButton(bar, state, index);
    UpdateWindow(bar);
    SendMessage(GetParent(bar), WM_COMMAND, button->command, MAKELPARAM(bar, BBN_CLICKED));
}

static void OnButtonDown(HWND bar, int x, int y)
{
    BarState* state = BarOf(bar);
    int index = ButtonAt(bar, state, x, y);
    if (index < 0 || !state->buttons[index].enabled || !IsWindowEnabled(bar))
        return;
    state->pressed = (int16_t)index;
    state->pressedInside = 1;
    state->focus = (int16_t)index;
    SetCapture(bar);
    InvalidateButton(bar, state, index);
}

static void OnMouseMove(HWND bar, int x, int y)
{
    BarState* state = BarOf(bar);
    if (state->pressed < 0)
        return;
    int16_t inside = ButtonAt(bar, state, x, y) == state->pressed;
    if (inside == state->pressedInside)
        return;
    state->pressedInside = inside;
    InvalidateButton(bar, state, state->pressed);
}

static void OnButtonUp(HWND bar, int x, int y)
{
    BarState* state = BarOf(bar);
    if (state->pressed < 0)
        return;
    int index = state->pressed;
    int inside = ButtonAt(bar, state, x, y) == index;
    state->pressed = -1;
    state->pressedInside = 0;
    if (GetCapture() == bar)
        ReleaseCapture();
    InvalidateButton(bar, state, index);
    if (inside && state->buttons[index].enabled)
        Click(bar, state, index);
}

// The next enabled button from `from` in the direction `step`, or `from` when there is none.
static int NextEnabled(const BarState* state, int from, int step)
{
    for (int i = from + step; i >= 0 && i < state->count; i += step)
        if (state->buttons[i].enabled)
            return i;
    return from;
}

static void MoveFocus(HWND bar, BarState* state, int index)
{
    if (index == state->focus)
        return;
    InvalidateButton(bar, state, state->focus);
    state->focus = (int16_t)index;
    InvalidateButton(bar, state, index);
}

static LRESULT OnKeyDown(HWND bar, WPARAM key)
{
    BarState* state = BarOf(bar);
    if (state->count == 0)
        return 0;
    switch (key) {
    case VK_LEFT: case VK_UP: MoveFocus(bar, state, NextEnabled(state, state->focus, -1)); break;
    case VK_RIGHT: case VK_DOWN: MoveFocus(bar, state, NextEnabled(state, state->focus, 1)); break;
    case VK_HOME: MoveFocus(bar, state, NextEnabled(state, -1, 1)); break;
    case VK_END: MoveFocus(bar, state, NextEnabled(state, state->count, -1)); break;
    case VK_SPACE: case VK_RETURN:
        if (state->focus < state->count && state->buttons[state->focus].enabled)
            Click(bar, state, state->focus);
        break;
    default: break;
    }
    return 0;
}

// The bar stands in windows that are no dialogs, where no dialog manager moves the focus on Tab:
// Tab goes on to the parent's next tab stop, Shift+Tab to its previous one.
static LRESULT OnChar(HWND bar, WPARAM ch)
{
    if (ch != '\t')
        return 0;
    HWND next = GetNextDlgTabItem(GetParent(bar), bar, GetKeyState(VK_SHIFT) < 0);
    if (next && next != bar)
        SetFocus(next);
    return 0;
}

static void OnFocusChange(HWND bar)
{
    BarState* state = BarOf(bar);
    if (state->focus < state->count)
        InvalidateButton(bar, state, state->focus);
}

// --- The owner's messages -----------------------------------------------------------------------

static LRESULT OnAddButton(HWND bar, const GuiButtonRecord* record)
{
    BarState* state = BarOf(bar);
    if (!record || state->count >= BarMaxButtons)
        return -1;
    BarButton* button = &state->buttons[state->count];
    *button = BarButton {};
    button->command = record->command;
    button->style = record->style;
    button->picture = record->picture;
    button->alternate = record->alternatePicture;
    button->silhouette = record->silhouette;
    button->enabled = !(record->style & BB_BUTTON_DISABLED);
    if (record->caption)
        lstrcpyn(button->caption, record->caption, BarCaptionSize);
    InvalidateButton(bar, state, state->count);
    return state->count++;
}

// lParam: width in the low word, height in the high word; wParam 1 repaints at once.
static LRESULT OnSetButtonSize(HWND bar, WPARAM repaint, LPARAM size)
{
    BarState* state = BarOf(bar);
    state->buttonWidth = (int16_t)LOWORD(size);
    state->buttonHeight = (int16_t)HIWORD(size);
    InvalidateRect(bar, nullptr, TRUE);
    if (repaint)
        UpdateWindow(bar);
    return 0;
}

static LRESULT OnGetButtonSize(HWND bar)
{
    BarState* state = BarOf(bar);
    return MAKELRESULT(state->buttonWidth, state->buttonHeight);
}

static LRESULT OnUpdate(HWND bar, WPARAM what)
{
    if (what & (BBU_LAYOUT | BBU_REPAINT))
        InvalidateRect(bar, nullptr, TRUE);
    if (what & BBU_REPAINT)
        UpdateWindow(bar);
    return 0;
}

// wParam 1 enables, 0 disables; lParam is the button.
static LRESULT OnEnableButton(HWND bar, WPARAM enable, LPARAM index)
{
    BarState* state = BarOf(bar);
    if (index < 0 || index >= state->count)
        return 0;
    state->buttons[index].enabled = enable != 0;
    if (!enable && state->pressed == index) {
        state->pressed = -1;
        if (GetCapture() == bar)
            ReleaseCapture();
    }
    InvalidateButton(bar, state, (int)index);
    return 0;
}

static LRESULT OnSetStyle(HWND bar, WPARAM styleWord)
{
    BarState* state = BarOf(bar);
    state->styleWord = (uint16_t)styleWord;
    LONG style = GetWindowLong(bar, GWL_STYLE);
    SetWindowLong(bar, GWL_STYLE, (LONG)(((DWORD)style & 0xFFFF0000u) | (uint16_t)styleWord));
    InvalidateRect(bar, nullptr, TRUE);
    return 0;
}

// wParam is the button, lParam the bitmap; `alternate` chooses which of its two pictures.
static LRESULT OnSetPicture(HWND bar, WPARAM index, LPARAM bitmap, int alternate)
{
    BarState* state = BarOf(bar);
    if (index >= (WPARAM)state->count)
        return 0;
    BarButton* button = &state->buttons[index];
    (alternate ? button->alternate : button->picture) = (HBITMAP)bitmap;
    InvalidateButton(bar, state, (int)index);
    return 0;
}

static LRESULT OnGetStyle(HWND bar)
{
    return BarOf(bar)->styleWord;
}

static LRESULT OnFitCaptions(HWND bar)
{
    BarState* state = BarOf(bar);
    BarFitSize(bar, state, &state->buttonWidth, &state->buttonHeight);
    InvalidateRect(bar, nullptr, TRUE);
    return 0;
}

LRESULT CALLBACK GuiButtonBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CREATE && !BarOf(bar))
        return DefWindowProc(bar, message, wParam, lParam);
    int x = (int16_t)LOWORD(lParam);
    int y = (int16_t)HIWORD(lParam);
    switch (message) {
    case WM_CREATE: return OnCreate(bar, (const CREATESTRUCT*)lParam) ? 0 : -1;
    case WM_DESTROY: OnDestroy(bar); return 0;
    case WM_PAINT: OnPaint(bar); return 0;
    case WM_ERASEBKGND: return 1;  // the painter fills the whole bar
    case WM_SIZE: InvalidateRect(bar, nullptr, FALSE); return 0;
    case WM_ENABLE: InvalidateRect(bar, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(bar, x, y); return 0;
    case WM_MOUSEMOVE: OnMouseMove(bar, x, y); return 0;
    case WM_LBUTTONUP: OnButtonUp(bar, x, y); return 0;
    case WM_KEYDOWN: return OnKeyDown(bar, wParam);
    case WM_CHAR: return OnChar(bar, wParam);
    case WM_SETFOCUS: OnFocusChange(bar); return 0;
    case WM_KILLFOCUS: OnFocusChange(bar); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case BBM_ADDBUTTON: return OnAddButton(bar, (const GuiButtonRecord*)lParam);
    case BBM_SETBUTTONSIZE: return OnSetButtonSize(bar, wParam, lParam);
    case BBM_GETBUTTONSIZE: return OnGetButtonSize(bar);
    case BBM_UPDATE: return OnUpdate(bar, wParam);
    case BBM_ENABLEBUTTON: return OnEnableButton(bar, wParam, lParam);
    case BBM_SETSTYLE: return OnSetStyle(bar, wParam);
    case BBM_SETPICTURE: return OnSetPicture(bar, wParam, lParam, 0);
    case BBM_SETALTERNATE: return OnSetPicture(bar, wParam, lParam, 1);
    case BBM_GETSTYLE: return OnGetStyle(bar);
    case BBM_FITCAPTIONS: return OnFitCaptions(bar);
    default: return DefWindowProc(bar, message, wParam, lParam);
    }
}

int16_t GuiRegisterButtonBar(HINSTANCE instance)
{
    WNDCLASS wc = {};
    if (GetClassInfo(instance, GUI_BUTTONBAR_CLASS, &wc))
        return 0;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = GuiButtonBarProc;
    wc.cbWndExtra = (int)sizeof(LPARAM);  // the address of the bar's state record
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = GUI_BUTTONBAR_CLASS;
    return RegisterClass(&wc) ? 0 : -1;
}
