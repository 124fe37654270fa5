// input.cpp: events of the backend become messages. Mouse messages go to the capture or to the
// deepest visible, enabled window under the pointer, after WM_NCHITTEST and WM_SETCURSOR; a
// press in the client area of a window whose class has CS_DBLCLKS becomes a double click when
// it follows a press of the same button on the same window within the double-click time and
// rectangle (Windows' rule; the non-client area always gets them). Keys go to the focus (to the
// active window as WM_SYSKEYx when nothing has the focus); with Alt held, or for F10, they are
// system keys. Typed text becomes WM_CHAR in Windows-1251 (CHAR_UTF8_BYTE for what it lacks).
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "platform/user/window.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/codepage.h"
#include "platform/user/input.h"

namespace platform::user {
namespace {

// Non-client mouse messages beyond the ones winconst.h names.
constexpr UINT kWmNcRButtonDown = 0x00A4;
constexpr UINT kWmNcMButtonDown = 0x00A7;

// Bits of a key message's lParam.
constexpr LPARAM kKeyContextAlt = 1L << 29;
constexpr LPARAM kKeyPreviousDown = 1L << 30;
constexpr LPARAM kKeyTransitionUp = 1L << 31;

struct Entry {
    backend::Event event;
    LPARAM charFlags = 0;  // CHAR_UTF8_BYTE for a byte of a character Windows-1251 lacks
    bool bound = false;
    bool dropped = false;  // bound to nothing (a disabled window)
    bool held = false;     // a key found down as the focus moved: its state, not a press
    MSG msg{};
};

struct ClickMemory {
    HWND hwnd = 0;
    int button = 0;
    DWORD time = 0;
    POINT at{};
    bool armed = false;
};

struct InputState {
    std::deque<Entry> queue;
    ClickMemory click;
    UINT buttons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
    int lastKeyVk = 0;
    int lastKeyChar = 0;
    int lastKeyOther = 0;  // what the same key types in the other installed layout
    HWND focusLost = 0;  // the active window lost the desktop's focus in this batch of events
    bool focusMoved = false;  // the desktop's focus came or went in this batch, and no input since
};

InputState& Input() {
    static InputState state;
    return state;
}

UINT ButtonFlag(int button) {
    return button == 1 ? MK_LBUTTON : button == 2 ? MK_RBUTTON : button == 3 ? MK_MBUTTON : 0;
}

int ButtonVk(int button) {
    return button == 1 ? VK_LBUTTON : button == 2 ? VK_RBUTTON : button == 3 ? VK_MBUTTON : 0;
}

// The message of a client-area button event: WM_LBUTTONDOWN + 3 * (button - 1) + 0, 1 or 2.
UINT ClientButtonMessage(int button, int kind) {
    return static_cast<UINT>(WM_LBUTTONDOWN + 3 * (button - 1) + kind);
}

UINT NonClientButtonMessage(int button, int kind) {
    UINT base = button == 1 ? WM_NCLBUTTONDOWN : button == 2 ? kWmNcRButtonDown : kWmNcMButtonDown;
    return base + static_cast<UINT>(kind);
}

bool WholeChainEnabled(const Window& w) {
    for (const Window* a = &w; a; a = Find(a->parent))
        if (a->style & WS_DISABLED) return false;
    return true;
}

// The deepest visible, enabled window of `top` at framebuffer point `p`, passing over the
// windows in `skip` (those that answered HTTRANSPARENT) to what lies beneath them.
HWND WindowAt(HWND top, POINT p, const std::vector<HWND>& skip) {
    HWND found = top;
    for (;;) {
        Window* w = Find(found);
        HWND next = 0;
        for (HWND child : w->children) {
            Window* c = Find(child);
            if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
            if (std::find(skip.begin(), skip.end(), child) != skip.end()) continue;
            RECT r = VisibleWindowInFrame(*c);
            if (PtInRect(&r, p)) {
                next = child;
                break;
            }
        }
        if (!next) return found;
        found = next;
    }
}

POINT ScreenOf(const backend::Event& e) {
    Window* top = Find(e.window);
    POINT o = top ? FrameOrigin(*top) : POINT{0, 0};
    return POINT{e.x + o.x, e.y + o.y};
}

bool IsDoubleClick(HWND hwnd, int button, DWORD time, POINT at) {
    const ClickMemory& c = Input().click;
    int dx = std::abs(at.x - c.at.x), dy = std::abs(at.y - c.at.y);
    return c.armed && c.hwnd == hwnd && c.button == button &&
           time - c.time <= static_cast<DWORD>(GetDoubleClickTime()) &&
           dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 && dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// The wheel goes to the window under the pointer (or the capture) as WM_MOUSEWHEEL, or
// WM_MOUSEHWHEEL when it turns sideways.
void BindWheel(Entry& e, HWND target, POINT screen) {
    const backend::Event& ev = e.event;
    int notches = ev.sideways ? ev.sideways : ev.wheel;
    WORD keys = static_cast<WORD>(Input().buttons | (ev.modifiers & (MK_SHIFT | MK_CONTROL)));
    e.msg.hwnd = target;
    e.msg.message = ev.sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    e.msg.wParam = MAKELONG(keys, static_cast<WORD>(static_cast<int16_t>(notches * WHEEL_DELTA)));
    e.msg.lParam = MAKELPARAM(screen.x, screen.y);
    e.msg.time = ev.time;
    e.msg.pt = screen;
}

bool IsPopupMenuLike(const Window& top) {
    return (top.style & WS_POPUP) && (top.style & WS_CAPTION) != WS_CAPTION;
}

// Binds a mouse event; false when it goes to no window.
bool BindMouse(Entry& e) {
    const backend::Event& ev = e.event;
    POINT screen = ClampToClip(ScreenOf(ev));
    SetLastCursorPos(screen);
    Window* top = Find(ev.window);
    if (!top) return false;
    HWND capture = GetCapture();
    HWND target = capture;
    POINT frame{screen.x - FrameOrigin(*top).x, screen.y - FrameOrigin(*top).y};
    if (!target) target = WindowAt(ev.window, frame, {});
    Window* w = Find(target);
    if (!w) return false;
    if (!capture && !WholeChainEnabled(*w)) {
        if (ev.type == backend::Event::MouseDown) MessageBeep(0);
        return false;
    }
    if (ev.type == backend::Event::MouseWheel) {
        BindWheel(e, target, screen);
        return true;
    }
    int hit = HTCLIENT;
    UINT kindMessage = ev.type == backend::Event::MouseMove ? WM_MOUSEMOVE : ClientButtonMessage(ev.button, ev.type == backend::Event::MouseUp ? 1 : 0);
    if (!capture) {
        // A window that answers HTTRANSPARENT (a group box) lets the point through to the window
        // beneath it: a sibling below, or at last the parent.
        std::vector<HWND> transparent;
        for (;;) {
            hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
            if (hit != HTTRANSPARENT || target == ev.window || !Find(ev.window)) break;
            transparent.push_back(target);
            target = WindowAt(ev.window, frame, transparent);
        }
        if (!Find(target)) return false;
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(hit, kindMessage));
        if (!Find(target)) return false;
    }
    if (ev.type == backend::Event::MouseDown) {
        HWND topHwnd = TopLevelOf(target);
        Window* t = Find(topHwnd);
        if (t && topHwnd != GetActiveWindow() && !IsPopupMenuLike(*t)) ActivateWindow(topHwnd, WA_CLICKACTIVE);
        if (!Find(target)) return false;
    }
    UINT buttons = Input().buttons;
    if (ev.type == backend::Event::MouseDown) buttons |= ButtonFlag(ev.button);
    if (ev.type == backend::Event::MouseUp) buttons &= ~ButtonFlag(ev.button);
    WPARAM keys = buttons | (ev.modifiers & (MK_SHIFT | MK_CONTROL));
    bool client = hit == HTCLIENT;
    int kind = ev.type == backend::Event::MouseUp ? 1 : 0;
    if (ev.type == backend::Event::MouseDown) {
        bool dbl = IsDoubleClick(target, ev.button, ev.time, screen);
        bool wantsDbl = !client || (Find(target)->cls->info.style & CS_DBLCLKS);
        Input().click = dbl ? ClickMemory{} : ClickMemory{target, ev.button, ev.time, screen, true};
        if (dbl && wantsDbl) kind = 2;
    }
    e.msg.hwnd = target;
    e.msg.time = ev.time;
    e.msg.pt = screen;
    if (client) {
        POINT p = screen;
        ScreenToClient(target, &p);
        e.msg.lParam = MAKELPARAM(p.x, p.y);
        e.msg.wParam = keys;
        e.msg.message = ev.type == backend::Event::MouseMove ? WM_MOUSEMOVE : ClientButtonMessage(ev.button, kind);
    } else {
        e.msg.lParam = MAKELPARAM(screen.x, screen.y);
        e.msg.wParam = static_cast<WPARAM>(hit);
        e.msg.message = ev.type == backend::Event::MouseMove ? WM_NCMOUSEMOVE : NonClientButtonMessage(ev.button, kind);
    }
    return true;
}

bool IsSystemKey(const backend::Event& ev) {
    bool alt = (ev.modifiers & backend::kAltModifier) || ev.vk == VK_MENU;
    bool ctrl = (ev.modifiers & MK_CONTROL) != 0;
    return (alt && !ctrl) || ev.vk == VK_F10;
}

HWND KeyTarget(bool* system) {
    HWND focus = GetFocus();
    if (focus) return focus;
    *system = true;
    return GetActiveWindow();
}

bool BindKey(Entry& e) {
    const backend::Event& ev = e.event;
    bool system = IsSystemKey(ev);
    HWND target = KeyTarget(&system);
    Window* w = Find(target);
    if (!w || !WholeChainEnabled(*w)) return false;
    bool up = ev.type == backend::Event::KeyUp;
    LPARAM l = 1;
    if ((ev.modifiers & backend::kAltModifier) || ev.vk == VK_MENU) l |= kKeyContextAlt;
    if (up || ev.repeat) l |= kKeyPreviousDown;
    if (up) l |= kKeyTransitionUp;
    e.msg.hwnd = target;
    e.msg.message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    e.msg.wParam = static_cast<WPARAM>(ev.vk);
    e.msg.lParam = l;
    e.msg.time = ev.time;
    e.msg.pt = LastCursorPos();
    return true;
}

bool BindText(Entry& e) {
    const backend::Event& ev = e.event;
    HWND target = GetFocus();
    Window* w = Find(target);
    if (!w || !WholeChainEnabled(*w) || ev.character <= 0) return false;
    e.msg.hwnd = target;
    e.msg.message = WM_CHAR;
    e.msg.wParam = static_cast<WPARAM>(ev.character);
    e.msg.lParam = 1 | e.charFlags;
    e.msg.time = ev.time;
    e.msg.pt = LastCursorPos();
    return true;
}

void Bind(Entry& e) {
    if (e.bound) return;
    e.bound = true;
    if (e.held) {
        e.dropped = true;
        return;
    }
    bool ok = false;
    switch (e.event.type) {
        case backend::Event::MouseMove:
        case backend::Event::MouseDown:
        case backend::Event::MouseUp:
        case backend::Event::MouseWheel: ok = BindMouse(e); break;
        case backend::Event::KeyDown:
        case backend::Event::KeyUp: ok = BindKey(e); break;
        case backend::Event::Text: ok = BindText(e); break;
        default: break;
    }
    e.dropped = !ok;
}

// What taking an input message does to the key state, as Windows updates it when the message
// leaves the queue.
void Consumed(const Entry& e) {
    const backend::Event& ev = e.event;
    if (e.held) {
        NoteKeyHeld(ev.vk);
        return;
    }
    if (ev.type == backend::Event::KeyDown || ev.type == backend::Event::KeyUp ||
        ev.type == backend::Event::MouseDown || ev.type == backend::Event::MouseUp) {
        SetKeyDown(VK_SHIFT, (ev.modifiers & MK_SHIFT) != 0);
        SetKeyDown(VK_CONTROL, (ev.modifiers & MK_CONTROL) != 0);
        SetKeyDown(VK_MENU, (ev.modifiers & backend::kAltModifier) != 0);
    }
    switch (ev.type) {
        case backend::Event::KeyDown:
            SetKeyDown(ev.vk, true);
            Input().lastKeyVk = ev.vk;
            Input().lastKeyChar = ev.character;
            Input().lastKeyOther = ev.otherCharacter;
            break;
        case backend::Event::KeyUp:
            if (ev.taken) ForgetAloneKey();
            SetKeyDown(ev.vk, false);
            break;
        case backend::Event::MouseDown:
            Input().buttons |= ButtonFlag(ev.button);
            SetKeyDown(ButtonVk(ev.button), true);
            break;
        case backend::Event::MouseUp:
            Input().buttons &= ~ButtonFlag(ev.button);
            SetKeyDown(ButtonVk(ev.button), false);
            break;
        default: break;
    }
}

bool Matches(const MSG& msg, HWND hwnd, UINT first, UINT last) {
    if (hwnd && msg.hwnd != hwnd) return false;
    if (first == 0 && last == 0) return true;
    return msg.message >= first && msg.message <= last;
}

// The desktop sized the framebuffer. A desktop that let the window go below its minimum
// tracking size (one without a window manager enforces nothing) is overruled.
void OnResized(const backend::Event& ev) {
    UpdateMinTrack(ev.window);
    Window* w = Find(ev.window);
    if (!w || !w->top) return;
    RECT d = DesktopInsets(*w);
    RECT r = w->rect;
    int width = ev.x + d.left + d.right, height = ev.y + d.top + d.bottom;
    bool clamped = false;
    if (w->style & WS_THICKFRAME) {
        clamped = width < w->top->minTrack.x || height < w->top->minTrack.y;
        width = (std::max)(width, static_cast<int>(w->top->minTrack.x));
        height = (std::max)(height, static_cast<int>(w->top->minTrack.y));
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    PlaceWindow(ev.window, r, true, clamped);
}

void OnMoved(const backend::Event& ev) {
    Window* w = Find(ev.window);
    if (!w || !w->top) return;
    POINT o = FrameOrigin(*w);
    PlaceWindow(ev.window, Offset(w->rect, ev.x - o.x, ev.y - o.y), false, false);
    NoteDesktopFrame(ev.window);
}

void OnCloseRequested(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (!WholeChainEnabled(*w)) {
        MessageBeep(0);
        return;
    }
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void OnFocusGained(HWND hwnd) {
    Input().focusLost = 0;
    Input().focusMoved = true;
    Window* w = Find(hwnd);
    if (!w || IsPopupMenuLike(*w) || hwnd == GetActiveWindow()) return;
    ActivateWindow(hwnd, WA_ACTIVE);
}

// Focus leaving one of our windows for another of ours comes as a loss and a gain: the loss is
// acted on only when no other window of ours gained the focus in the same batch of events.
void OnFocusLost(HWND hwnd) {
    Input().focusMoved = true;
    if (hwnd == GetActiveWindow()) Input().focusLost = hwnd;
}

void OnDrop(const backend::Event& ev) {
    if (!Find(ev.window)) return;
    DeliverFileDrop(ev.window, POINT{ev.x, ev.y}, ev.files);
}

void Enqueue(const backend::Event& ev, LPARAM charFlags = 0, bool held = false) {
    auto& q = Input().queue;
    Entry e;
    e.event = ev;
    e.charFlags = charFlags;
    e.held = held;
    q.push_back(e);
}

bool IsModifierKey(int vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

// The desktop reports the modifier keys it finds down when the focus comes to one of our windows
// as presses, right after the focus moved and in the same batch of events (Alt still held after
// Alt and a letter closed a dialog, after Alt+Tab, or while a popup takes the focus for a moment
// and hands it back). Windows sends no key message for a key held as the focus moves; taken as a
// press, Alt would open the menu bar when let go, or close the menu whose popup it opened.
void EnqueueKey(const backend::Event& ev) {
    bool held = ev.type == backend::Event::KeyDown && !ev.repeat && Input().focusMoved &&
                IsModifierKey(ev.vk);
    if (!held) Input().focusMoved = false;
    Enqueue(ev, 0, held);
}

// One message per character: the text arrives as UTF-8 and goes out in Windows-1251; a character
// the code page lacks goes out as the bytes of its UTF-8 sequence, each marked CHAR_UTF8_BYTE.
void EnqueueText(const backend::Event& ev) {
    const std::string& t = ev.text;
    size_t at = 0;
    while (at < t.size()) {
        char32_t ch = 0;
        size_t n = DecodeUtf8(t.data() + at, t.size() - at, &ch);
        if (n == 0) {
            ch = AnsiToUnicode(static_cast<unsigned char>(t[at]));
            n = 1;
        }
        backend::Event one = ev;
        int ansi = UnicodeToAnsi(ch);
        if (ansi > 0) {
            one.character = ansi;
            Enqueue(one);
        } else if (ansi < 0) {
            for (size_t k = 0; k < n; ++k) {
                one.character = static_cast<unsigned char>(t[at + k]);
                Enqueue(one, CHAR_UTF8_BYTE);
            }
        }
        at += n;
    }
}

}  // namespace

void OnBackendEvent(const backend::Event& ev) {
    using E = backend::Event;
    switch (ev.type) {
        case E::MouseMove:
        case E::MouseDown:
        case E::MouseUp:
        case E::MouseWheel:
            Input().focusMoved = false;
            Enqueue(ev);
            break;
        case E::KeyDown:
        case E::KeyUp: EnqueueKey(ev); break;
        case E::Text:
            Input().focusMoved = false;
            EnqueueText(ev);
            break;
        case E::Moved: OnMoved(ev); break;
        case E::Resized: OnResized(ev); break;
        case E::Minimized: DesktopChangedState(ev.window, ShowState::Minimized); break;
        case E::Maximized: DesktopChangedState(ev.window, ShowState::Maximized); break;
        case E::Restored: DesktopChangedState(ev.window, ShowState::Normal); break;
        case E::CloseRequested: OnCloseRequested(ev.window); break;
        case E::FocusGained: OnFocusGained(ev.window); break;
        case E::FocusLost: OnFocusLost(ev.window); break;
        case E::Exposed: PresentWhole(ev.window); break;
        case E::SessionEnd: EndSession(); break;
        case E::FileDrop: OnDrop(ev); break;
    }
}

void AfterBackendEvents() {
    HWND lost = Input().focusLost;
    Input().focusLost = 0;
    Input().focusMoved = false;
    if (lost && lost == GetActiveWindow()) DeactivateApp();
}

bool TakeInput(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    auto& q = Input().queue;
    for (size_t i = 0; i < q.size(); ++i) {
        Bind(q[i]);
        if (q[i].dropped) {
            Consumed(q[i]);
            q.erase(q.begin() + static_cast<long>(i));
            --i;
            continue;
        }
        if (!Matches(q[i].msg, hwnd, first, last)) continue;
        *out = q[i].msg;
        if (remove) {
            Consumed(q[i]);
            q.erase(q.begin() + static_cast<long>(i));
        }
        return true;
    }
    return false;
}

void ForgetWindowInput(HWND hwnd) {
    auto& q = Input().queue;
    for (Entry& e : q)
        if (e.bound && e.msg.hwnd == hwnd) e.dropped = true;
    if (Input().click.hwnd == hwnd) Input().click = ClickMemory{};
}

void ClearInput() {
    Input() = InputState{};
}

int LastKeyCharacter(int vk) { return Input().lastKeyVk == vk ? Input().lastKeyChar : 0; }

int OtherLayoutCharacter(int ch) {
    const InputState& in = Input();
    int typed = in.lastKeyChar;
    if (!typed && in.lastKeyVk >= 'A' && in.lastKeyVk <= 'Z') typed = in.lastKeyVk;
    auto lower = [](int c) { return AnsiLowerChar(static_cast<unsigned char>(c)); };
    return typed && lower(typed) == lower(ch) ? in.lastKeyOther : 0;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace {

// Keys that type a control character, which the desktop's text input does not report.
int ControlCharacter(int vk) {
    switch (vk) {
        case VK_RETURN: return '\r';
        case VK_BACK: return 0x08;
        case VK_TAB: return '\t';
        case VK_ESCAPE: return 0x1B;
    }
    bool ctrlOnly = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (ctrlOnly && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    return 0;
}

// The character Alt+key stands for: what the key types (the backend knows the keyboard layout),
// else the letter or digit of the key itself.
int SystemCharacter(int vk) {
    if (int ch = LastKeyCharacter(vk)) return ch;
    if (vk >= 'A' && vk <= 'Z') return GetKeyState(VK_SHIFT) < 0 ? vk : vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    return 0;
}

}  // namespace

// Typed characters arrive from the backend as text; TranslateMessage adds the characters the text
// input leaves out: Enter, Backspace, Tab, Esc, Ctrl+letter, and Alt+key as WM_SYSCHAR.
BOOL WINAPI TranslateMessage(const MSG FAR* msg) {
    if (!msg) return FALSE;
    int vk = static_cast<int>(msg->wParam);
    if (msg->message == WM_KEYDOWN) {
        int ch = ControlCharacter(vk);
        if (!ch) return FALSE;
        PostMessage(msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
        return TRUE;
    }
    if (msg->message == WM_SYSKEYDOWN && (msg->lParam & kKeyContextAlt)) {
        int ch = SystemCharacter(vk);
        if (!ch) return FALSE;
        PostMessage(msg->hwnd, WM_SYSCHAR, static_cast<WPARAM>(ch), msg->lParam);
        return TRUE;
    }
    return FALSE;
}
