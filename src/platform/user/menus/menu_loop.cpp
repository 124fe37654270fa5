// menu_loop.cpp: the menu loop. While a menu is open the platform runs a message loop of its own,
// as Windows does: it captures the mouse, reads mouse and keyboard messages itself and hands every
// other message on, so that windows keep painting and timers keep running. The loop starts from a
// click on the bar (TrackMenuBarMouse), from Alt, F10 or Alt+letter (TrackMenuBarKey) or from
// TrackPopupMenu. The owner hears WM_INITMENU once, WM_INITMENUPOPUP before each popup opens,
// WM_MENUSELECT as the selection moves, WM_ENTERIDLE while the queue is empty, and after the menu
// has closed the chosen command as a posted WM_COMMAND.
#include "platform/user/input.h"
#include "platform/internal/hooks.h"
#include "platform/user/dialogs/texts.h"
#include "platform/user/menus/menu_internal.h"

namespace platform {
namespace {

// TrackPopupMenu's alignment flags (documented values).
constexpr UINT kTpmCenterAlign = 0x0004;
constexpr UINT kTpmRightAlign = 0x0008;
// WM_MENUSELECT's flags when the menu closes.
constexpr WORD kMenuClosed = 0xFFFF;
// WM_MENUCHAR answers in the high word of the result.
constexpr WORD kMenuCharClose = 1;
constexpr WORD kMenuCharSelect = 2;

MenuTracker* g_tracker = nullptr;  // the loop in progress, for the painters

struct Hit {
    enum Kind { Outside, Title, Popup } kind = Outside;
    int depth = -1;  // the popup level, with Popup
    int index = -1;  // the title or item; -1 on a popup's frame or separator
};

const MenuItem* BarItem(const MenuTracker& t, int index) {
    Menu* bar = MenuOf(t.bar);
    if (!bar || index < 0 || index >= static_cast<int>(bar->items.size())) return nullptr;
    return &bar->items[index];
}

const MenuItem* LevelItem(const PopupLevel& level, int index) {
    Menu* menu = MenuOf(level.menu);
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size())) return nullptr;
    return &menu->items[index];
}

void SendMenuSelect(const MenuTracker& t, const MenuItem& item, HMENU holder, bool mouse) {
    WPARAM what = (item.flags & MF_POPUP) ? item.popup : item.id;
    WORD flags =
        static_cast<WORD>((item.flags & ~MF_HELP) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0));
    SendMessage(t.owner, WM_MENUSELECT, what, MAKELPARAM(flags, holder));
}

void RepaintLevel(const PopupLevel& level) {
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
}

void CloseLevelsFrom(MenuTracker& t, size_t depth) {
    while (t.levels.size() > depth) {
        HWND window = t.levels.back().window;
        t.levels.pop_back();
        if (IsWindow(window)) DestroyWindow(window);
    }
}

void SelectItem(MenuTracker& t, size_t depth, int index, bool mouse) {
    PopupLevel& level = t.levels[depth];
    if (level.selection == index) return;
    level.selection = index;
    RepaintLevel(level);
    if (const MenuItem* item = LevelItem(level, index)) SendMenuSelect(t, *item, level.menu, mouse);
}

int FirstSelectable(HMENU handle) {
    Menu* menu = MenuOf(handle);
    if (!menu) return -1;
    for (size_t i = 0; i < menu->items.size(); ++i)
        if (IsSelectable(menu->items[i])) return static_cast<int>(i);
    return -1;
}

// The next selectable item after `from` in `step`'s direction, going round.
int NextSelectable(HMENU handle, int from, int step) {
    Menu* menu = MenuOf(handle);
    if (!menu || menu->items.empty()) return -1;
    int n = static_cast<int>(menu->items.size());
    int at = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int k = 0; k < n; ++k) {
        at = ((at + step) % n + n) % n;
        if (IsSelectable(menu->items[at])) return at;
    }
    return -1;
}

// Opens `popup` with its top left at `at` (screen), kept on screen; `parentIndex` is the position
// of the item that opens it, as WM_INITMENUPOPUP reports it.
void OpenPopup(MenuTracker& t, HMENU popup, POINT at, int parentIndex, bool selectFirst) {
    SendMessage(t.owner, WM_INITMENUPOPUP, popup, MAKELPARAM(parentIndex, FALSE));
    if (!MenuOf(popup) || t.done) return;
    PopupLevel level;
    level.menu = popup;
    level.layout = LayoutPopup(popup);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (at.x + level.layout.width > screenWidth) at.x = screenWidth - level.layout.width;
    if (at.y + level.layout.height > screenHeight) at.y = screenHeight - level.layout.height;
    level.origin = POINT{max(0, at.x), max(0, at.y)};
    level.window =
        CreateWindowEx(0, PopupWindowClass(), "", WS_POPUP, level.origin.x, level.origin.y,
                       level.layout.width, level.layout.height, t.owner, 0, 0, nullptr);
    if (!level.window) return;
    t.levels.push_back(level);
    ShowWindow(level.window, SW_SHOWNOACTIVATE);
    UpdateWindow(level.window);
    if (selectFirst) SelectItem(t, t.levels.size() - 1, FirstSelectable(popup), false);
}

// Highlights a bar title; with `open`, its popup drops down below it.
void SelectTitle(MenuTracker& t, int index, bool open, bool selectFirst, bool mouse) {
    const MenuItem* item = BarItem(t, index);
    if (!item) return;
    bool changed = index != t.barSelection;
    if (changed || !open) CloseLevelsFrom(t, 0);
    t.barSelection = index;
    if (changed) {
        RedrawMenuBar(t.owner);
        SendMenuSelect(t, *item, t.bar, mouse);
    }
    if (open && t.levels.empty() && (item->flags & MF_POPUP) && IsChoosable(*item)) {
        const RECT& title = t.barLayout.titles[index];
        OpenPopup(t, item->popup, POINT{t.barOrigin.x + title.left, t.barOrigin.y + title.bottom},
                  index, selectFirst);
    }
}

void Choose(MenuTracker& t, UINT command) {
    t.chosen = true;
    t.command = command;
    t.done = true;
}

// Enter, a click or a mnemonic on an item: a command ends the loop, a popup opens to the right,
// a greyed item does nothing.
void ActivateItem(MenuTracker& t, size_t depth, int index, bool keyboard) {
    const MenuItem* item = LevelItem(t.levels[depth], index);
    if (!item || !IsChoosable(*item)) return;
    if (!(item->flags & MF_POPUP)) {
        Choose(t, item->id);
        return;
    }
    if (t.levels.size() > depth + 1 && t.levels[depth + 1].menu == item->popup) return;
    CloseLevelsFrom(t, depth + 1);
    const PopupLevel& level = t.levels[depth];
    POINT at{level.origin.x + level.layout.width, level.origin.y + level.layout.items[index].top};
    OpenPopup(t, item->popup, at, index, keyboard);
}

void ActivateTitle(MenuTracker& t, int index) {
    const MenuItem* item = BarItem(t, index);
    if (!item) return;
    if (item->flags & MF_POPUP)
        SelectTitle(t, index, true, true, false);
    else if (IsChoosable(*item))
        Choose(t, item->id);
}

Hit HitTest(const MenuTracker& t, POINT screen) {
    for (int d = static_cast<int>(t.levels.size()) - 1; d >= 0; --d) {
        const PopupLevel& level = t.levels[d];
        POINT p{screen.x - level.origin.x, screen.y - level.origin.y};
        RECT all{0, 0, level.layout.width, level.layout.height};
        if (!PtInRect(&all, p)) continue;
        Hit hit{Hit::Popup, d, -1};
        for (size_t i = 0; i < level.layout.items.size(); ++i) {
            const MenuItem* item = LevelItem(level, static_cast<int>(i));
            if (item && IsSelectable(*item) && PtInRect(&level.layout.items[i], p))
                hit.index = static_cast<int>(i);
        }
        return hit;
    }
    POINT p{screen.x - t.barOrigin.x, screen.y - t.barOrigin.y};
    for (size_t i = 0; i < t.barLayout.titles.size(); ++i)
        if (PtInRect(&t.barLayout.titles[i], p)) return Hit{Hit::Title, -1, static_cast<int>(i)};
    return Hit{};
}

void OnMouseMove(MenuTracker& t, const Hit& hit) {
    if (hit.kind == Hit::Title) {
        if (hit.index != t.barSelection)
            SelectTitle(t, hit.index, !t.levels.empty() || t.mouseDown, false, true);
        return;
    }
    if (hit.kind == Hit::Popup) {
        size_t depth = static_cast<size_t>(hit.depth);
        if (hit.index < 0) return;
        const MenuItem* item = LevelItem(t.levels[depth], hit.index);
        bool opensNext = t.levels.size() > depth + 1 && item && (item->flags & MF_POPUP) &&
                         t.levels[depth + 1].menu == item->popup;
        if (!opensNext) CloseLevelsFrom(t, depth + 1);
        SelectItem(t, depth, hit.index, true);
        if (item && (item->flags & MF_POPUP) && IsChoosable(*item))
            ActivateItem(t, depth, hit.index, false);
        return;
    }
    if (t.mouseDown && !t.levels.empty() && t.levels.back().selection >= 0) {
        t.levels.back().selection = -1;
        RepaintLevel(t.levels.back());
    }
}

void OnButtonDown(MenuTracker& t, const Hit& hit) {
    t.mouseDown = true;
    switch (hit.kind) {
        case Hit::Title:
            if (hit.index == t.barSelection && !t.levels.empty())
                t.done = true;  // a click on the open title closes its menu
            else
                SelectTitle(t, hit.index, true, false, true);
            break;
        case Hit::Popup:
            if (hit.index >= 0) {
                CloseLevelsFrom(t, hit.depth + 1);
                SelectItem(t, hit.depth, hit.index, true);
            }
            break;
        case Hit::Outside: t.done = true; break;
    }
}

void OnButtonUp(MenuTracker& t, const Hit& hit) {
    if (!t.mouseDown) return;
    t.mouseDown = false;
    if (hit.kind == Hit::Popup && hit.index >= 0)
        ActivateItem(t, hit.depth, hit.index, false);
    else if (hit.kind == Hit::Title && !t.levels.empty())
        return;  // pressed and released on the title: the popup stays open for clicking
    else if (hit.kind == Hit::Title)
        ActivateTitle(t, hit.index);
    else if (hit.kind == Hit::Outside)
        t.done = true;
}

// The screen position of a mouse message: client coordinates of its window, or screen
// coordinates for the non-client messages.
POINT ScreenPointOf(const MSG& msg) {
    POINT p{static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam))};
    if (msg.message < WM_NCMOUSEMOVE || msg.message > WM_NCLBUTTONDBLCLK)
        ClientToScreen(msg.hwnd, &p);
    return p;
}

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONDBLCLK);
}

void OnMouse(MenuTracker& t, const MSG& msg) {
    Hit hit = HitTest(t, ScreenPointOf(msg));
    switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: OnMouseMove(t, hit); break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: OnButtonDown(t, hit); break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONUP: OnButtonUp(t, hit); break;
        default: break;
    }
}

// Left and Right walk the bar (or leave a cascade); Up and Down walk a popup or open the
// highlighted title's; Enter chooses; Esc closes one level; Alt and F10 leave the menu.
bool OnKeyDown(MenuTracker& t, UINT key) {
    size_t depth = t.levels.size();
    int titles = static_cast<int>(t.barLayout.titles.size());
    switch (key) {
        case VK_MENU: t.altDown = true; return true;
        case VK_F10: t.done = true; return true;
        case VK_ESCAPE:
            if (depth == 0 || (!t.bar && depth == 1))
                t.done = true;
            else
                CloseLevelsFrom(t, depth - 1);
            return true;
        case VK_LEFT:
        case VK_RIGHT: {
            if (key == VK_LEFT && depth >= 2) {
                CloseLevelsFrom(t, depth - 1);
                return true;
            }
            if (key == VK_RIGHT && depth >= 1) {
                const PopupLevel& top = t.levels.back();
                const MenuItem* item = LevelItem(top, top.selection);
                if (item && (item->flags & MF_POPUP) && IsChoosable(*item)) {
                    ActivateItem(t, depth - 1, top.selection, true);
                    return true;
                }
            }
            if (!t.bar || titles == 0) return true;
            int step = key == VK_LEFT ? -1 : 1;
            int next =
                ((t.barSelection < 0 ? 0 : t.barSelection + step) % titles + titles) % titles;
            SelectTitle(t, next, depth > 0, true, false);
            return true;
        }
        case VK_UP:
        case VK_DOWN:
            if (depth == 0) {
                const MenuItem* title = BarItem(t, t.barSelection);
                if (title && (title->flags & MF_POPUP)) ActivateTitle(t, t.barSelection);
                return true;
            }
            SelectItem(t, depth - 1,
                       NextSelectable(t.levels.back().menu, t.levels.back().selection,
                                      key == VK_UP ? -1 : 1),
                       false);
            return true;
        case VK_RETURN:
            if (depth == 0)
                ActivateTitle(t, t.barSelection);
            else
                ActivateItem(t, depth - 1, t.levels.back().selection, true);
            return true;
        default: return false;
    }
}

// The first item after `current` (going round) whose "&" is the letter, and how many have it.
int FindMnemonicItem(const Menu& menu, int current, char letter, int* matches) {
    int n = static_cast<int>(menu.items.size());
    int found = -1;
    *matches = 0;
    for (int k = 1; k <= n; ++k) {
        int i = ((current < 0 ? n - 1 : current) + k) % n;
        if (!SameLetter(MnemonicOf(menu.items[i].text.c_str()), letter)) continue;
        if (found < 0) found = i;
        ++*matches;
    }
    return found;
}

// A letter chooses the item whose "&" it is; when several items share it, the selection moves to
// the next of them instead. A letter no item has is tried as the letter its key types in the other
// installed layout (Alt+F opens "&Файл" while a Latin layout is active). Without a match the owner
// is asked (WM_MENUCHAR).
void OnChar(MenuTracker& t, char letter) {
    size_t depth = t.levels.size();
    HMENU handle = depth == 0 ? t.bar : t.levels.back().menu;
    Menu* menu = MenuOf(handle);
    if (!menu) return;
    int current = depth == 0 ? t.barSelection : t.levels.back().selection;
    int n = static_cast<int>(menu->items.size());
    int matches = 0;
    int found = FindMnemonicItem(*menu, current, letter, &matches);
    int other = found < 0 ? user::OtherLayoutCharacter(static_cast<BYTE>(letter)) : 0;
    if (other) found = FindMnemonicItem(*menu, current, static_cast<char>(other), &matches);
    if (found < 0) {
        LRESULT answer = SendMessage(t.owner, WM_MENUCHAR, static_cast<BYTE>(letter),
                                     MAKELPARAM(depth == 0 ? 0 : MF_POPUP, handle));
        if (HIWORD(answer) == kMenuCharClose) {
            t.done = true;
        } else if (HIWORD(answer) == kMenuCharSelect && LOWORD(answer) < n) {
            found = LOWORD(answer);
            matches = 1;
        } else {
            MessageBeep(0);
            return;
        }
        if (t.done) return;
    }
    if (depth == 0) {
        if (matches == 1)
            ActivateTitle(t, found);
        else
            SelectTitle(t, found, false, false, false);
        return;
    }
    SelectItem(t, depth - 1, found, false);
    if (matches == 1) ActivateItem(t, depth - 1, found, true);
}

void OnKeyboard(MenuTracker& t, MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!OnKeyDown(t, static_cast<UINT>(msg.wParam))) TranslateMessage(&msg);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (msg.wParam == VK_MENU && t.altDown) t.done = true;
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            if (!(msg.lParam & CHAR_UTF8_BYTE)) OnChar(t, static_cast<char>(msg.wParam));
            break;
        default: break;
    }
}

bool IsKeyboardMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

HWND TopMenuWindow(const MenuTracker& t) {
    return t.levels.empty() ? t.owner : t.levels.back().window;
}

void RunLoop(MenuTracker& t) {
    MSG msg;
    while (!t.done) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU, TopMenuWindow(t));
            if (t.done) break;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsWindow(t.owner)) break;
        if (IsMouseMessage(msg.message))
            OnMouse(t, msg);
        else if (IsKeyboardMessage(msg.message))
            OnKeyboard(t, msg);
        else
            DispatchMessage(&msg);
    }
}

// Closes everything, tells the owner that the menu is gone, then hands it the chosen command.
void EndLoop(MenuTracker& t) {
    CloseLevelsFrom(t, 0);
    t.barSelection = -1;
    g_tracker = nullptr;
    if (GetCapture() == t.owner) ReleaseCapture();
    if (!IsWindow(t.owner)) return;
    if (t.bar) RedrawMenuBar(t.owner);
    SendMessage(t.owner, WM_MENUSELECT, 0, MAKELPARAM(kMenuClosed, 0));
    if (t.chosen) PostMessage(t.owner, WM_COMMAND, t.command, 0);
}

// Prepares the loop on the bar of `hwnd`; false when the window has no menu bar or a menu loop
// already runs.
bool BeginBarLoop(MenuTracker& t, HWND hwnd) {
    if (g_tracker || !IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return false;
    t.owner = hwnd;
    t.bar = GetMenu(hwnd);
    if (!MenuOf(t.bar)) return false;
    RECT bar;
    if (!MenuBarScreenRect(hwnd, &bar)) return false;
    t.barLayout = LayoutMenuBar(t.bar, bar.right - bar.left);
    t.barOrigin = POINT{bar.left, bar.top};
    g_tracker = &t;
    SetCapture(hwnd);
    SendMessage(hwnd, WM_INITMENU, t.bar, 0);
    return true;
}

}  // namespace

const MenuTracker* ActiveMenuTracker() {
    return g_tracker;
}

void TrackMenuBarMouse(HWND hwnd, POINT screen) {
    MenuTracker t;
    if (!BeginBarLoop(t, hwnd)) return;
    Hit hit = HitTest(t, screen);
    if (hit.kind == Hit::Title) {
        t.mouseDown = true;
        SelectTitle(t, hit.index, true, false, true);
        RunLoop(t);
    }
    EndLoop(t);
}

// ch 0: Alt or F10 alone, which highlights the first title; else the title whose "&" is ch opens,
// and without such a title the loop does not start.
void TrackMenuBarKey(HWND hwnd, UINT ch) {
    MenuTracker t;
    if (!BeginBarLoop(t, hwnd)) return;
    if (ch == 0) {
        SelectTitle(t, 0, false, false, false);
    } else {
        OnChar(t, static_cast<char>(ch));
        if (t.barSelection < 0) t.done = true;
    }
    if (!t.done) RunLoop(t);
    EndLoop(t);
}

}  // namespace platform

using namespace platform;

// A popup of its own (a context menu) at screen position x, y, aligned by `flags`.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT FAR*) {
    if (g_tracker || !MenuOf(menu) || !IsWindow(owner)) return FALSE;
    MenuTracker t;
    t.owner = owner;
    g_tracker = &t;
    SetCapture(owner);
    SendMessage(owner, WM_INITMENU, menu, 0);
    int width = LayoutPopup(menu).width;
    if (flags & kTpmRightAlign)
        x -= width;
    else if (flags & kTpmCenterAlign)
        x -= width / 2;
    t.mouseDown = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
    OpenPopup(t, menu, POINT{x, y}, 0, false);
    if (!t.levels.empty()) RunLoop(t);
    EndLoop(t);
    return TRUE;
}
