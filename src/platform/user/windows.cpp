// windows.cpp: creating and destroying windows, their relations, their long and word values,
// extra bytes and properties.
//
// CreateWindow sends, in the order of Windows: WM_GETMINMAXINFO (top-level and sizable windows),
// WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, then WM_PARENTNOTIFY to the parent of a child, and
// shows the window when its style has WS_VISIBLE. DestroyWindow first destroys the windows it owns,
// then sends WM_DESTROY to the window and to its children (parents first) and WM_NCDESTROY as each
// record goes (children first). No record pointer is kept across a call into a window procedure:
// the procedure may destroy the window, so it is looked up again by handle.
#include <algorithm>
#include <cstring>

#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/gdi/icons.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"

namespace platform::user {
namespace {

// Window handles start at 0x0100, away from HWND_TOP and HWND_BOTTOM (0 and 1) and below the
// handles of device contexts and GDI objects, so that a mixed-up handle is found out.
constexpr uint16_t kFirstWindow = 0x0100;

// The range a window scroll bar has until the program sets one.
constexpr int kDefaultScrollMax = 100;

// Where a top-level window with CW_USEDEFAULT goes: cascaded from the top-left corner by this
// step, sized to this part of the screen, as Windows places the windows of new programs.
constexpr int kCascadeStep = 20;
constexpr int kCascadeCount = 8;
constexpr int kDefaultSizeNumerator = 3;
constexpr int kDefaultSizeDenominator = 4;

// Top-left corner for the next window with a default position. The counter lives as long as the
// program, so the offsets run 0, 20, 40 up to 140 and the ninth window starts again at 0.
POINT DefaultPosition() {
    static int next = 0;
    int step = (next++ % kCascadeCount) * kCascadeStep;
    return POINT{step, step};
}

// Replaces CW_USEDEFAULT in place. A default x or cx decides its whole pair: the y or cy passed
// with it is ignored. Children get 0 instead of the cascade and the screen share, and do not
// advance the cascade counter.
void FixDefaults(const Window& w, int& x, int& y, int& cx, int& cy) {
    if (IsChildStyle(w.style)) {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = cy = 0;
        return;
    }
    if (x == CW_USEDEFAULT) {
        POINT p = DefaultPosition();
        x = p.x;
        y = p.y;
    }
    if (cx == CW_USEDEFAULT) {
        // Multiplied before dividing, because 3 / 4 alone is 0 in integers. A screen 1024 wide
        // gives 1024 * 3 / 4 = 768.
        cx = GetSystemMetrics(SM_CXSCREEN) * kDefaultSizeNumerator / kDefaultSizeDenominator;
        cy = GetSystemMetrics(SM_CYSCREEN) * kDefaultSizeNumerator / kDefaultSizeDenominator;
    }
}

// Window text is kept in the program's code page; only the title handed to the desktop is
// converted.
std::string TitleUtf8(const std::string& text) { return TextToUtf8(text.data(), text.size()); }

void Link(Window& w) {
    if (Window* parent = Find(w.parent)) {
        parent->children.push_back(w.hwnd);  // new children go to the bottom of the z-order
    } else {
        // A top-level window goes to the front of the list, which is the top of the z-order, the
        // opposite end from a new child.
        TopLevels().insert(TopLevels().begin(), w.hwnd);
    }
}

// Takes the handle out of whichever list holds it. Dropping a handle that is not in a list changes
// nothing, so both are tried. The parent's list is found through w.parent, so this must run before
// that field changes and before the record goes.
void Unlink(const Window& w) {
    auto drop = [&](std::vector<HWND>& list) {
        list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
    };
    if (Window* parent = Find(w.parent)) drop(parent->children);
    drop(TopLevels());
}

// Gives a top-level window its surface and its desktop counterpart; w.top must be set. False means
// there is no backend or it refused, and CreateWindowOf then gives the window up.
bool MakeBackendWindow(Window& w) {
    const backend::Backend* b = backend::Current();
    if (!b) return false;
    RECT d = DesktopInsets(w);
    POINT o = FrameOrigin(w);
    // The backend's frame leaves out the insets, so the surface is smaller than the window's rect:
    // a rect 640 wide with insets of 4 on the left and right gives a surface 632 wide.
    RECT fb{o.x, o.y, o.x + Width(w.rect) - d.left - d.right, o.y + Height(w.rect) - d.top - d.bottom};
    w.top->surface.Resize(Width(fb), Height(fb), SysPixel(COLOR_WINDOW));
    backend::WindowDesc desc;
    desc.frame = fb;
    desc.inset = POINT{d.left, d.top};
    desc.popup = !HasDesktopFrame(w);
    desc.resizable = (w.style & WS_THICKFRAME) != 0;
    // A dialog to the backend is an owned WS_POPUP window that still has a desktop frame; without
    // the frame it counts as a popup.
    desc.dialog = !desc.popup && w.owner && (w.style & WS_POPUP);
    desc.owner = w.owner;
    desc.title = TitleUtf8(w.text);
    w.top->backendCreated = b->createWindow(w.hwnd, desc);
    const Surface* icon = w.cls->info.hIcon ? GdiIconImage(w.cls->info.hIcon) : nullptr;
    if (w.top->backendCreated && icon) b->setIcon(w.hwnd, *icon);
    return w.top->backendCreated;
}

// Tells the direct parent only. lParam carries the child's handle in the low word and its id in
// the high word: child 0x0102 with id 5 gives 0x00050102. Top-level windows have no parent and
// return early.
void SendParentNotify(HWND hwnd, UINT event) {
    Window* w = Find(hwnd);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    SendMessage(w->parent, WM_PARENTNOTIFY, event, MAKELPARAM(hwnd, w->id));
}

// Everything a window's going takes from the rest of the system, before WM_DESTROY.
void Detach(HWND hwnd) {
    WindowGoingAway(hwnd);
    KillWindowTimers(hwnd);
    CaretWindowGone(hwnd);
}

// Sends WM_DESTROY down the tree while every record still exists; FreeWindow removes the records
// in a second pass. The caller has already marked hwnd itself as destroying.
void SendDestroy(HWND hwnd) {
    Detach(hwnd);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    Window* w = Find(hwnd);
    if (!w) return;
    // A copy, because a window procedure may create or destroy children while the loop runs. Each
    // handle is looked up again before use.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        if (Window* c = Find(child)) {
            // Marked before its messages go out, so a DestroyWindow call on this child from a
            // window procedure returns at once instead of starting a second destruction inside
            // this one.
            c->destroying = true;
            SendDestroy(child);
        }
}

// Removes the records of a window and its descendants, children first, so a child can still find
// its parent to be unlinked from. CreateWindowOf also calls it directly when WM_NCCREATE is
// refused.
void FreeWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    // Each nested call erases its child from w->children through Unlink, so the loop needs a copy.
    std::vector<HWND> children = w->children;
    for (HWND child : children) FreeWindow(child);
    // Sent while the extra bytes still exist: RecordWndProc reads its record pointer from them
    // during this message and then deletes the record.
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    if (w->top && w->top->backendCreated && backend::Current())
        backend::Current()->destroyWindow(hwnd);
    // Read now because Remove ends the record's life. The menu itself is destroyed last, when no
    // window record refers to it through this handle any more.
    HMENU menu = w->top ? w->menu : 0;
    Unlink(*w);
    ForgetWindowInQueue(hwnd);
    Windows().Remove(hwnd);
    if (menu) DestroyMenu(menu);  // a window's menu goes with it, as in Windows
}

// The structure is passed by address and belongs to CreateWindowOf's frame, so a window procedure
// may use the pointer only while it handles the message.
LRESULT SendCreate(HWND hwnd, UINT message, CREATESTRUCT& cs) {
    return SendMessage(hwnd, message, 0, reinterpret_cast<LPARAM>(&cs));
}

// Builds the record and puts it in the handle table without sending anything. Position, size and
// the links to other windows are left to CreateWindowOf. Returns 0 when the table gives no handle.
HWND CreateWindowRecord(DWORD exStyle, WindowClass* cls, DWORD style, HWND parent, HMENU menuOrId,
                        HINSTANCE instance) {
    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.cls = cls;
    w.proc = cls->info.lpfnWndProc;
    // An overlapped window always has a caption, and clips its siblings, in Windows.
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    w.style = style;
    w.exStyle = exStyle;
    w.instance = instance;
    // The bytes start at zero, and RecordWndProc depends on it: WM_GETMINMAXINFO arrives before
    // WM_NCCREATE, and a null record pointer sends it to DefWindowProc. A negative cbWndExtra
    // counts as none. The parentheses around std::max keep the max macro of wintypes.h from
    // expanding.
    w.extra.assign(static_cast<size_t>((std::max)(cls->info.cbWndExtra, 0)), 0);
    // Window scroll bars start with the range Windows gives them.
    w.hscroll.maxPos = w.vscroll.maxPos = kDefaultScrollMax;
    // The last handle argument has two meanings: a control id for a child, a menu for a top-level
    // window. Only top-level windows get a TopLevel, so w->top being null is how the rest of the
    // code recognizes a child.
    if (IsChildStyle(style)) {
        w.parent = parent;
        w.id = menuOrId;
    } else {
        // An owner is a top-level window: when a child is passed as the parent, the window above
        // it that has no parent becomes the owner.
        w.owner = parent ? TopLevelOf(parent) : 0;
        w.menu = menuOrId;
        w.top = std::make_unique<TopLevel>();
    }
    HWND hwnd = Windows().Add(std::move(record));
    // The handle exists only once the table has taken the record, so the record learns it here.
    if (hwnd) Windows().Get(hwnd)->hwnd = hwnd;
    return hwnd;
}

// WM_GETMINMAXINFO before WM_NCCREATE, as Windows sends it to windows that can be sized: the
// initial size is kept within the tracking limits.
void ApplyMinMax(HWND hwnd, CREATESTRUCT& cs) {
    Window* w = Find(hwnd);
    if (!w || (IsChildStyle(w->style) && !(w->style & WS_THICKFRAME))) return;
    MINMAXINFO mm = QueryMinMax(hwnd);
    cs.cx = (std::min)(cs.cx, mm.ptMaxTrackSize.x);
    cs.cy = (std::min)(cs.cy, mm.ptMaxTrackSize.y);
    if (w->top) w->top->minTrack = mm.ptMinTrackSize;
}

// Gives the class's menu to a top-level window that was created without one; a menu passed to
// CreateWindow takes precedence.
void LoadClassMenu(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->top || w->menu || !w->cls->info.lpszMenuName) return;
    HMENU menu = LoadMenu(w->instance, w->cls->info.lpszMenuName);
    if ((w = Find(hwnd))) w->menu = menu;
}

// The first show of a window created with WS_VISIBLE, minimized or maximized as its style says.
void ShowCreated(HWND hwnd, DWORD style) {
    Window* w = Find(hwnd);
    if (!w) return;
    // Cleared so that ShowWindow starts from a hidden window in its normal state and sets the bits
    // itself. The wanted state comes from the style argument, and WS_MINIMIZE wins when both it
    // and WS_MAXIMIZE are set.
    w->style &= ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    int command = (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                  : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                           : SW_SHOW;
    ShowWindow(hwnd, command);
}

}  // namespace

// Built on first use, so it does not depend on the order in which static objects are initialized.
HandleTable<Window>& Windows() {
    static HandleTable<Window> table(kFirstWindow);
    return table;
}

// Handles of the top-level windows in z-order, topmost first; GetWindow and FindWindow rely on
// that order.
std::vector<HWND>& TopLevels() {
    static std::vector<HWND> list;
    return list;
}

// WS_POPUP wins over WS_CHILD: with both bits set the masked value differs from WS_CHILD, and the
// window is treated as top-level.
bool IsChildStyle(DWORD style) { return (style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }

// Climbs parents, not owners, so an owned dialog is its own top-level window. Gives 0 for a handle
// without a window.
HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent) w = Find(w->parent);
    return w ? w->hwnd : 0;
}

// Common path of CreateWindow and CreateWindowEx. After each step that may run program code the
// handle is looked up again, and 0 is returned if the window has gone. Keep that pattern when
// adding a step.
HWND CreateWindowOf(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    WindowClass* cls = FindClass(className, instance);
    if (!cls) return 0;
    if (IsChildStyle(style) && !Find(parent)) return 0;
    // No parent is fine for a top-level window, but a handle that names no window is refused. The
    // line above also refuses a child with parent 0.
    if (parent && !Find(parent)) return 0;
    HWND hwnd = CreateWindowRecord(exStyle, cls, style, parent, menuOrId, instance);
    if (!hwnd) return 0;
    Window* w = Find(hwnd);
    FixDefaults(*w, x, y, cx, cy);
    // The fields run in CREATESTRUCT's order, with cy, cx, y, x reversed from the parameters. The
    // style is the caller's own, still with WS_VISIBLE and without the bits CreateWindowRecord
    // added.
    CREATESTRUCT cs{param, instance, menuOrId, parent, cy, cx, y, x, static_cast<LONG>(style),
                    name, cls->name.c_str(), exStyle};
    Link(*w);
    ApplyMinMax(hwnd, cs);
    if (!(w = Find(hwnd))) return 0;
    // Built from cs, so it includes the limits ApplyMinMax applied. A negative size becomes 0: x =
    // 20 with cx = -5 gives left and right both 20.
    w->rect = RECT{cs.x, cs.y, cs.x + (std::max)(cs.cx, 0), cs.y + (std::max)(cs.cy, 0)};
    // The window counts as hidden while the creation messages run; the caller's wish is kept in
    // the style parameter and carried out by ShowCreated at the end.
    w->style &= ~WS_VISIBLE;
    if (w->top) w->top->normalRect = w->rect;
    // A zero answer refuses the window. It is freed directly, so the procedure gets WM_NCDESTROY
    // but no WM_DESTROY, and no desktop window exists yet.
    if (!SendCreate(hwnd, WM_NCCREATE, cs)) {
        if (Find(hwnd)) FreeWindow(hwnd);
        return 0;
    }
    LoadClassMenu(hwnd);
    if (!(w = Find(hwnd))) return 0;
    // The desktop window is made between WM_NCCREATE and WM_CREATE, so a WM_CREATE handler already
    // has a surface and a backend window to work with.
    if (w->top) {
        UpdateMenuHeight(hwnd);
        if (!(w = Find(hwnd)) || !MakeBackendWindow(*w)) {
            if (Find(hwnd)) DestroyWindow(hwnd);
            return 0;
        }
    }
    // Here only -1 refuses, and the window goes through the whole of DestroyWindow, WM_DESTROY
    // included.
    if (SendCreate(hwnd, WM_CREATE, cs) == -1) {
        if (Find(hwnd)) DestroyWindow(hwnd);
        return 0;
    }
    if (!Find(hwnd)) return 0;
    SendSizeAndMove(hwnd);
    SendParentNotify(hwnd, WM_CREATE);
    if (!Find(hwnd)) return 0;
    if (style & WS_VISIBLE) ShowCreated(hwnd, style);
    // Showing the window runs its procedure too, which may have destroyed it.
    return Find(hwnd) ? hwnd : 0;
}

// Does the work of DestroyWindow, which must have set the destroying flag first. The steps that
// can run program code are followed by a fresh lookup, and the rest is skipped if the window has
// gone.
void DestroyWindowTree(HWND hwnd) {
    // Collected first, since destroying a window edits TopLevels() during the walk. Destroying one
    // owned window may take others with it, hence the check before each call.
    std::vector<HWND> owned;
    for (HWND top : TopLevels())
        if (Window* o = Find(top); o && o->owner == hwnd) owned.push_back(top);
    for (HWND o : owned)
        if (Find(o)) DestroyWindow(o);
    Window* w = Find(hwnd);
    if (!w) return;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Find(hwnd)) return;
    // Sent once, for the window being destroyed and not for its descendants, while its handle and
    // id can still be read.
    SendParentNotify(hwnd, WM_DESTROY);
    if (!Find(hwnd)) return;
    SendDestroy(hwnd);
    FreeWindow(hwnd);
}

}  // namespace platform::user

// Does nothing for a child, an unknown handle or a window without a desktop counterpart.
void platform::MarkModal(HWND hwnd) {
    user::Window* w = user::Find(hwnd);
    if (w && w->top && w->top->backendCreated && backend::Current()) backend::Current()->setModal(hwnd);
}

using namespace platform;
using namespace platform::user;

HWND WINAPI CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                         void FAR* param) {
    return CreateWindowOf(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                          instance, param);
}

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                           int y, int width, int height, HWND parent, HMENU menuOrId,
                           HINSTANCE instance, void FAR* param) {
    return CreateWindowOf(exStyle, className, windowName, style, x, y, width, height, parent,
                          menuOrId, instance, param);
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    // Returns TRUE when destruction is already under way, so a call made from inside WM_DESTROY
    // does no harm, and FALSE for a handle without a window.
    if (!w || w->destroying) return w != nullptr;
    w->destroying = true;
    DestroyWindowTree(hwnd);
    return TRUE;
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// ---- Long and word values --------------------------------------------------------------------

namespace {

// Copies a value out of the extra bytes when it fits whole: with 6 bytes, a LONG at index 2 ends
// at 6 and is read, at index 3 it would end at 7 and is refused. Negative indexes are refused
// before the cast to size_t. On failure *value is untouched, so callers set it to 0 first. memcpy
// allows any index, aligned or not.
template <typename T>
bool ReadExtra(HWND hwnd, int index, T* value) {
    Window* w = Find(hwnd);
    if (!w || index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size()) return false;
    std::memcpy(value, w->extra.data() + index, sizeof(T));
    return true;
}

// Reading the old value doubles as the range check. Out of range nothing is written and 0 comes
// back, which a caller cannot tell from an old value of 0.
template <typename T>
T WriteExtra(HWND hwnd, int index, T value) {
    T old{};
    if (!ReadExtra(hwnd, index, &old)) return T{};
    std::memcpy(Find(hwnd)->extra.data() + index, &value, sizeof(T));
    return old;
}

}  // namespace

LPARAM WINAPI GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index == GWL_WNDPROC) return reinterpret_cast<LPARAM>(w->proc);
    LPARAM value = 0;
    // A pointer-sized value is tried first, then a LONG. With 8 extra bytes and an 8-byte LPARAM,
    // index 0 is read whole, while index 4 would end at 12 and falls back to the 4 bytes
    // GetWindowLong reads. Negative indexes fall through as well.
    if (ReadExtra(hwnd, index, &value)) return value;
    return GetWindowLong(hwnd, index);
}

LPARAM WINAPI SetWindowLongPtr(HWND hwnd, int index, LPARAM value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index == GWL_WNDPROC) {
        LPARAM old = reinterpret_cast<LPARAM>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    LPARAM inExtra = 0;
    // Same choice of width as in GetWindowLongPtr, so a value is read back at the width it was
    // written. The fallback keeps only the low 32 bits.
    if (ReadExtra(hwnd, index, &inExtra)) return WriteExtra(hwnd, index, value);
    return SetWindowLong(hwnd, index, static_cast<LONG>(value));
}

LONG WINAPI GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        case GWL_WNDPROC: return 0;  // a pointer: GetWindowLongPtr gives it
    }
    // The remaining negative indexes name word values. The WORD is unsigned, so it widens without
    // a sign.
    if (index < 0) return static_cast<LONG>(GetWindowWord(hwnd, index));
    LONG value = 0;
    ReadExtra(hwnd, index, &value);
    return value;
}

LONG WINAPI SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
        // Only the record changes: no message is sent, and neither the backend nor the screen is
        // told.
        case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
        case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
        case GWL_WNDPROC: return 0;
    }
    if (index < 0) return static_cast<LONG>(SetWindowWord(hwnd, index, static_cast<WORD>(value)));
    return WriteExtra(hwnd, index, value);
}

WORD WINAPI GetWindowWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWW_ID: return w->id;
        case GWW_HINSTANCE: return w->instance;
        case GWW_HWNDPARENT: return w->parent ? w->parent : w->owner;
    }
    WORD value = 0;
    ReadExtra(hwnd, index, &value);
    return value;
}

WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
        case GWW_ID: w->id = value; return old;
        case GWW_HINSTANCE: w->instance = value; return old;
        case GWW_HWNDPARENT:
            // A child's parent is changed with SetParent, which also moves it between the child
            // lists; here only the owner of a top-level window can be set.
            if (w->parent) return 0;
            w->owner = TopLevelOf(value);
            return old;
    }
    return WriteExtra(hwnd, index, value);
}

// ---- Properties ------------------------------------------------------------------------------

namespace {

// Names compare without regard to case, so "Icon" and "ICON" are one property. The name must not
// be null, and the iterator holds only until props changes.
std::vector<std::pair<std::string, HANDLE>>::iterator FindProp(Window& w, LPCSTR name) {
    return std::find_if(w.props.begin(), w.props.end(), [&](const auto& p) {
        return lstrcmpi(p.first.c_str(), name) == 0;
    });
}

}  // namespace

BOOL WINAPI SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = Find(hwnd);
    if (!w || !name) return FALSE;
    auto it = FindProp(*w, name);
    if (it != w->props.end()) it->second = data;
    else w->props.emplace_back(name, data);
    return TRUE;
}

HANDLE WINAPI GetProp(HWND hwnd, LPCSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name) return 0;
    auto it = FindProp(*w, name);
    return it != w->props.end() ? it->second : 0;
}

// Gives the stored handle back without freeing what it refers to; that stays with the caller. 0
// means either no such property or a stored 0.
HANDLE WINAPI RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name) return 0;
    auto it = FindProp(*w, name);
    if (it == w->props.end()) return 0;
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

// ---- Relations -------------------------------------------------------------------------------

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    return w->parent ? w->parent : w->owner;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
    Window* w = Find(child);
    Window* p = Find(newParent);
    // Only a window that already has a parent can be moved, and only under an existing window.
    // Moving it under itself or one of its own descendants would make a loop that the parent walks
    // in this file could not leave.
    if (!w || !p || !w->parent || IsChild(child, newParent) || child == newParent) return 0;
    HWND old = w->parent;
    RECT area = VisibleWindowInFrame(*w);
    // The area the child covered is invalidated while it still hangs under the old parent, since
    // afterwards its place in the frame is a different one.
    InvalidateFrameArea(TopLevelOf(child), area);
    Unlink(*w);
    w->parent = newParent;
    // Unlike a newly created child, a moved one goes to the top of the z-order.
    p->children.insert(p->children.begin(), child);
    InvalidateRect(child, nullptr, TRUE);
    return old;
}

HWND WINAPI GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    Window* parent = Find(w->parent);
    // Siblings are the parent's children, or all top-level windows when there is no parent. Both
    // lists run from top to bottom, so GW_HWNDNEXT is the window just below and GW_HWNDPREV the
    // one just above.
    const std::vector<HWND>& siblings = parent ? parent->children : TopLevels();
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    if (at == siblings.end()) return 0;
    switch (relation) {
        case GW_HWNDFIRST: return siblings.front();
        case GW_HWNDLAST: return siblings.back();
        case GW_HWNDNEXT: return at + 1 != siblings.end() ? *(at + 1) : 0;
        case GW_HWNDPREV: return at != siblings.begin() ? *(at - 1) : 0;
    }
    return 0;
}

// The desktop is not a window of this platform: 0 stands for it, as for the screen in GetDC.
HWND WINAPI GetDesktopWindow(void) { return 0; }

// True at any depth, but not for the window itself. Owners are not followed, so an owned window is
// not a child of its owner.
BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    // A window is visible only if all its ancestors are. The walk ends at the top-level window or
    // at once for an unknown handle, and the last line tells these two apart.
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return Find(hwnd) != nullptr;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    // Looks at the window's own style only; a disabled parent does not count.
    return w && !(w->style & WS_DISABLED);
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->parent ? w->id : 0;
}

namespace {

// Visits the descendants of `parent` depth first; false when `proc` asked to stop.
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* p = Find(parent);
    if (!p) return true;
    // A copy, because proc may create or destroy windows. Children that have gone are skipped, and
    // ones added meanwhile are not visited.
    std::vector<HWND> children = p->children;
    for (HWND child : children) {
        if (!Find(child)) continue;
        if (!proc(child, lParam) || !EnumDescendants(child, proc, lParam)) return false;
    }
    return true;
}

}  // namespace

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!Find(parent) || !proc) return FALSE;
    return EnumDescendants(parent, proc, lParam) ? TRUE : FALSE;
}

// A null argument matches anything, while a class name that is not registered finds nothing. The
// first match from the top of the z-order wins, and titles compare without regard to case.
HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName) {
    WindowClass* cls = className ? FindClass(className, 0) : nullptr;
    if (className && !cls) return 0;
    for (HWND hwnd : TopLevels()) {
        Window* w = Find(hwnd);
        if (cls && w->cls != cls) continue;
        if (windowName && lstrcmpi(w->text.c_str(), windowName) != 0) continue;
        return hwnd;
    }
    return 0;
}

// ---- Text ------------------------------------------------------------------------------------

void WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string in the buffer even if the window's procedure writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace platform::user {

// DefWindowProc's share of the text messages: the text itself and the desktop's title.
void StoreWindowText(HWND hwnd, LPCSTR text) {
    Window* w = Find(hwnd);
    if (!w) return;
    w->text = text ? text : "";
    // Text stored before the desktop window exists is not lost: MakeBackendWindow takes its title
    // from w.text.
    if (w->top && w->top->backendCreated && backend::Current())
        backend::Current()->setTitle(hwnd, TitleUtf8(w->text));
}

}  // namespace platform::user
