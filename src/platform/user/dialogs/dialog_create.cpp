// dialog_create.cpp: making dialogs. A template from the program's resources becomes a
// DialogLayout (texts turned into Windows-1251); the layout becomes a dialog window, its font and its
// controls, laid out in dialog units of that font; WM_INITDIALOG then sets the dialog up. A modal
// dialog runs its own message loop with the owner disabled until EndDialog.
#include <cstring>

#include "platform/internal/hooks.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/dialogs/texts.h"

namespace platform {
namespace {

// Windows 3.1 made the font a template names bold, whatever the template says; that weight is
// what gives dialogs of that system their look, and their dialog units.
constexpr int kDialogFontWeight = FW_BOLD;
// Points to pixels when the device does not say: LOGPIXELSY of the screen is 96.
constexpr int kDefaultLogPixelsY = 96;
constexpr int kPointsPerInch = 72;
// The horizontal base unit is the average width of these 52 letters, as Windows measures it.
constexpr char kBaseUnitSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBaseUnitSampleLength = sizeof(kBaseUnitSample) - 1;

// A template rectangle (origin, width and height in dialog units) in pixels.
RECT ToPixels(const RECT& units, bool pixels, int baseX, int baseY) {
    if (pixels) return units;
    return RECT{MulDiv(units.left, baseX, 4), MulDiv(units.top, baseY, 8),
                MulDiv(units.right, baseX, 4), MulDiv(units.bottom, baseY, 8)};
}

// The screen position of a top-level dialog's client area: the template position relative to the
// owner's client area (to the screen with DS_ABSALIGN or without an owner), or the middle of the
// screen for a centred dialog.
POINT ClientPosition(const DialogLayout& layout, HWND owner, const RECT& px) {
    POINT at{px.left, px.top};
    if (layout.centered)
        at = POINT{(GetSystemMetrics(SM_CXSCREEN) - px.right) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - px.bottom) / 2};
    else if (owner && !(layout.style & DS_ABSALIGN))
        ClientToScreen(owner, &at);
    return at;
}

// Sizes the window so that its client area is exactly the template's size, whatever frame the
// window system counts around it; a top-level dialog then moves so that its client area stands at
// `client` (screen), as little off that as keeps the whole window on screen.
void FitDialog(HWND dialog, int width, int height, const POINT* client) {
    RECT outer, inner;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &inner);
    int outerWidth = outer.right - outer.left + width - (inner.right - inner.left);
    int outerHeight = outer.bottom - outer.top + height - (inner.bottom - inner.top);
    if (!client) {
        SetWindowPos(dialog, 0, 0, 0, outerWidth, outerHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    int x = client->x - (origin.x - outer.left);
    int y = client->y - (origin.y - outer.top);
    x = max(0, min(x, GetSystemMetrics(SM_CXSCREEN) - outerWidth));
    y = max(0, min(y, GetSystemMetrics(SM_CYSCREEN) - outerHeight));
    SetWindowPos(dialog, 0, x, y, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Controls are always visible children, as a resource compiler makes them; the template gives
// everything else (tab stops, groups, the control's own style).
bool CreateControls(HWND dialog, const DialogLayout& layout, HINSTANCE instance, DialogState* state) {
    for (const DialogItemLayout& item : layout.items) {
        RECT px = ToPixels(item.rect, layout.pixels, state->baseX, state->baseY);
        HWND control =
            CreateWindowEx(0, item.className.c_str(), item.text.c_str(),
                           item.style | WS_CHILD | WS_VISIBLE, px.left, px.top, px.right, px.bottom,
                           dialog, static_cast<HMENU>(item.id), instance, nullptr);
        if (!control) return false;
        if (state->font) SendMessage(control, WM_SETFONT, state->font, FALSE);
        if (!state->defId && (ControlDlgCode(control, nullptr) & DLGC_DEFPUSHBUTTON))
            state->defId = item.id;
    }
    return true;
}

// WM_INITDIALOG gets the first tab stop; when the dialog procedure returns TRUE that control gets
// the focus, otherwise the procedure has placed the focus itself.
void InitDialog(HWND dialog, LPARAM init) {
    HWND first = FirstTabItem(dialog);
    if (DialogState* state = FindDialogState(dialog)) state->focusSaved = first;
    LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, first, init);
    if (!IsWindow(dialog)) return;
    DialogState* state = FindDialogState(dialog);
    HWND focus = GetFocus();
    if (setFocus && first && IsWindow(first)) {
        SetDialogFocus(dialog, first);
    } else if (state && focus && IsChild(dialog, focus)) {
        state->focusSaved = focus;
    }
}

void ShowDialog(HWND dialog) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    HWND focus = GetFocus();
    DialogState* state = FindDialogState(dialog);
    if (state && state->focusSaved && (!focus || !IsChild(dialog, focus)) &&
        IsWindow(state->focusSaved))
        SetDialogFocus(dialog, state->focusSaved);
    UpdateWindow(dialog);
}

}  // namespace

HWND TopLevelOwner(HWND window) {
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
    return window;
}

HFONT CreateDialogFont(const std::string& face, int pointSize) {
    HDC dc = CreateCompatibleDC(0);
    int logPixelsY = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) DeleteDC(dc);
    if (logPixelsY <= 0) logPixelsY = kDefaultLogPixelsY;
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(-MulDiv(pointSize, logPixelsY, kPointsPerInch));
    lf.lfWeight = kDialogFontWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpyn(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    return CreateFontIndirect(&lf);
}

void FontBaseUnits(HFONT font, int* baseX, int* baseY) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint(dc, kBaseUnitSample, kBaseUnitSampleLength, &size);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    *baseX = (size.cx / (kBaseUnitSampleLength / 2) + 1) / 2;
    *baseY = tm.tmHeight;
}

bool LoadDialogLayout(HINSTANCE instance, LPCSTR templateName, DialogLayout* layout) {
    const ResDialog* res = FindResDialog(instance, templateName);
    if (!res) return false;
    layout->style = res->style;
    layout->caption = AnsiText(res->caption);
    layout->fontName = res->fontName ? res->fontName : "";
    layout->fontSize = res->fontSize;
    layout->rect = RECT{res->x, res->y, res->cx, res->cy};
    layout->items.clear();
    for (int i = 0; i < res->count; ++i) {
        const ResDialogItem& item = res->items[i];
        layout->items.push_back(DialogItemLayout{item.id, item.className ? item.className : "",
                                             AnsiText(item.text), item.style,
                                             RECT{item.x, item.y, item.cx, item.cy}});
    }
    return true;
}

HWND CreateDialogFromLayout(const DialogLayout& layout, HINSTANCE instance, HWND owner, DLGPROC proc,
                          LPARAM init, bool modal) {
    bool child = (layout.style & WS_CHILD) != 0;
    HWND parent = child ? owner : TopLevelOwner(owner);
    HFONT font = layout.fontName.empty() ? 0 : CreateDialogFont(layout.fontName, layout.fontSize);
    int baseX = 0, baseY = 0;
    FontBaseUnits(font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &baseX, &baseY);
    RECT px = ToPixels(layout.rect, layout.pixels, baseX, baseY);
    POINT at = child ? POINT{px.left, px.top} : ClientPosition(layout, parent, px);
    DWORD exStyle = (layout.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    HWND dialog =
        CreateWindowEx(exStyle, kDialogClassName, layout.caption.c_str(), layout.style & ~WS_VISIBLE,
                       at.x, at.y, px.right, px.bottom, parent, 0, instance, nullptr);
    if (!dialog) {
        if (font) DeleteObject(font);
        return 0;
    }
    DialogState* state = AddDialogState(dialog);
    state->proc = proc;
    state->font = font;
    state->baseX = baseX;
    state->baseY = baseY;
    state->modal = modal;
    if (modal && !child) MarkModal(dialog);
    FitDialog(dialog, px.right, px.bottom, child ? nullptr : &at);
    if (font) SendMessage(dialog, WM_SETFONT, font, FALSE);
    if (!CreateControls(dialog, layout, instance, state)) {
        DestroyWindow(dialog);
        return 0;
    }
    InitDialog(dialog, init);
    if (!IsWindow(dialog)) return 0;
    state = FindDialogState(dialog);
    if (state && !state->ended && (modal || (layout.style & WS_VISIBLE))) ShowDialog(dialog);
    return dialog;
}

namespace {

// True while the dialog is there and EndDialog has not been called.
bool ModalLoopGoesOn(HWND dialog) {
    DialogState* state = FindDialogState(dialog);
    return state && !state->ended;
}

}  // namespace

// The loop of a modal dialog: keyboard messages go through IsDialogMessage; the owner hears
// WM_ENTERIDLE each time the queue runs dry. A WM_QUIT ends the dialog and is posted again for
// the loop outside.
//
// The dialog may be destroyed while its loop runs, by whatever a dispatched message or a watched
// descriptor does inside GetMessage: its owner destroyed (a DDE partner that hangs up closes the
// main window) takes the dialog with it. So nothing of the dialog's record is held across a call:
// it is looked up afresh each time, and the owner this loop disabled is enabled again whatever
// became of the dialog. A dialog destroyed before EndDialog gives 0, as if nothing was chosen.
int RunModalDialog(HWND dialog) {
    DialogState* state = FindDialogState(dialog);
    if (!state) return -1;
    HWND owner = GetWindow(dialog, GW_OWNER);
    bool ownerDisabled = false;
    if (!state->ended && owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        state->disabledOwner = owner;
        ownerDisabled = true;
    }
    bool idleMessages = !(GetWindowLong(dialog, GWL_STYLE) & DS_NOIDLEMSG);
    MSG msg;
    while (ModalLoopGoesOn(dialog)) {
        if (idleMessages && IsWindow(owner) && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, dialog);
            if (!ModalLoopGoesOn(dialog)) break;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    state = FindDialogState(dialog);
    int result = state ? state->result : 0;
    if (state && state->disabledOwner) {
        EnableWindow(state->disabledOwner, TRUE);
        state->disabledOwner = 0;
    } else if (!state && ownerDisabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (IsWindow(owner)) SetActiveWindow(owner);
    return result;
}

}  // namespace platform

using namespace platform;

int WINAPI DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                          LPARAM init) {
    DialogLayout layout;
    if (!LoadDialogLayout(instance, templateName, &layout)) return -1;
    HWND dialog = CreateDialogFromLayout(layout, instance, owner, proc, init, true);
    if (!dialog) return -1;
    return RunModalDialog(dialog);
}

HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                              LPARAM init) {
    DialogLayout layout;
    if (!LoadDialogLayout(instance, templateName, &layout)) return 0;
    return CreateDialogFromLayout(layout, instance, owner, proc, init, false);
}

// Ends a modal dialog: the owner is enabled again at once (so that it becomes the active window
// when the dialog hides) and the modal loop returns `result`. A posted WM_NULL wakes the loop when
// the call came from outside any message of the dialog.
void WINAPI EndDialog(HWND dialog, int result) {
    DialogState* state = FindDialogState(dialog);
    if (!state) return;
    state->ended = true;
    state->result = result;
    if (state->disabledOwner) {
        EnableWindow(state->disabledOwner, TRUE);
        state->disabledOwner = 0;
    }
    if (state->modal) {
        ShowWindow(dialog, SW_HIDE);
        PostMessage(dialog, WM_NULL, 0, 0);
    }
}

void WINAPI MapDialogRect(HWND dialog, RECT FAR* rect) {
    int baseX, baseY;
    if (DialogState* state = FindDialogState(dialog)) {
        baseX = state->baseX;
        baseY = state->baseY;
    } else {
        DWORD units = GetDialogBaseUnits();
        baseX = LOWORD(units);
        baseY = HIWORD(units);
    }
    rect->left = MulDiv(rect->left, baseX, 4);
    rect->right = MulDiv(rect->right, baseX, 4);
    rect->top = MulDiv(rect->top, baseY, 8);
    rect->bottom = MulDiv(rect->bottom, baseY, 8);
}

// The base units of the system font, for dialogs without a font of their own.
DWORD WINAPI GetDialogBaseUnits(void) {
    static int baseX = 0, baseY = 0;
    if (!baseX) FontBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &baseX, &baseY);
    return static_cast<DWORD>(MAKELONG(baseX, baseY));
}
