// Menus and accelerators. This folder owns the menu records behind HMENU handles and the calls
// that build and change them (here), the menu bar that the window system reserves at the top of a
// top-level window (menu_bar.cpp), the drop-down popups (menu_popup.cpp), the menu loop that runs
// while a menu is open, from the mouse or the keyboard (menu_loop.cpp), and accelerator tables
// (accelerators.cpp). Start reading here, then menu_loop.cpp.
//
// A menu is a list of items; an item is a command, a separator or a popup that opens another menu.
// Menus from resources arrive as a flat list in which MF_POPUP opens a nested list and MF_END ends
// one, as in a compiled menu resource.
#include <cstring>
#include <unordered_map>

#include "platform/internal/handles.h"
#include "platform/user/dialogs/texts.h"
#include "platform/user/menus/menu_internal.h"

namespace platform {
namespace {

// Menu handles start apart from other handle kinds so that mixing them up shows.
constexpr uint16_t kFirstMenuHandle = 0x5000;

// The flags an item keeps; the others (MF_BYPOSITION, MF_END...) only say how a call is meant.
constexpr UINT kItemFlags = MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED |
                            MF_HELP | MF_MENUBREAK | MF_MENUBARBREAK;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED;

// The system menu of a window, with the Windows 3.1 items.
struct SystemItem {
    UINT flags;
    UINT id;
    const char* text;
};
constexpr SystemItem kSystemMenu[] = {
    {MF_STRING, SC_RESTORE, "&Restore"},
    {MF_STRING, SC_MOVE, "&Move"},
    {MF_STRING, SC_SIZE, "&Size"},
    {MF_STRING, SC_MINIMIZE, "Mi&nimize"},
    {MF_STRING, SC_MAXIMIZE, "Ma&ximize"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc"},
};

HandleTable<Menu>& Menus() {
    static HandleTable<Menu> menus(kFirstMenuHandle);
    return menus;
}

std::unordered_map<HWND, HMENU>& SystemMenus() {
    static std::unordered_map<HWND, HMENU> menus;
    return menus;
}

// Builds one list of a resource menu starting at items[*at]; nested lists are built on the way.
HMENU BuildMenu(const ResMenuItem* items, int count, int* at, bool popup) {
    HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    while (*at < count) {
        const ResMenuItem& res = items[(*at)++];
        UINT flags = res.flags & ~MF_END;
        std::string text = AnsiText(res.text);
        if (flags & MF_POPUP)
            AppendMenu(menu, flags, BuildMenu(items, count, at, true), text.c_str());
        else
            AppendMenu(menu, flags, res.id, text.c_str());
        if (res.flags & MF_END) break;
    }
    return menu;
}

bool FindByCommand(HMENU handle, UINT id, ItemRef* ref) {
    Menu* menu = MenuOf(handle);
    if (!menu) return false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == id) {
            *ref = ItemRef{menu, handle, static_cast<int>(i)};
            return true;
        }
        if ((item.flags & MF_POPUP) && FindByCommand(item.popup, id, ref)) return true;
    }
    return false;
}

// Sets the bits of `mask` in an item's flags to those of `flags`; gives the old bits, or -1.
UINT ChangeItemState(HMENU menu, UINT id, UINT flags, UINT mask) {
    ItemRef ref;
    if (!FindMenuItem(menu, id, flags, &ref)) return static_cast<UINT>(-1);
    MenuItem* item = ref.item();
    UINT old = item->flags & mask;
    item->flags = (item->flags & ~mask) | (flags & mask);
    return old;
}

}  // namespace

Menu* MenuOf(HMENU menu) {
    return Menus().Get(menu);
}

bool FindMenuItem(HMENU handle, UINT idOrPosition, UINT flags, ItemRef* ref) {
    Menu* menu = MenuOf(handle);
    if (!menu) return false;
    if (!(flags & MF_BYPOSITION)) return FindByCommand(handle, idOrPosition, ref);
    if (idOrPosition >= menu->items.size()) return false;
    *ref = ItemRef{menu, handle, static_cast<int>(idOrPosition)};
    return true;
}

bool IsSelectable(const MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}

bool IsChoosable(const MenuItem& item) {
    return IsSelectable(item) && !(item.flags & kStateFlags);
}

}  // namespace platform

using namespace platform;

HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name) {
    const ResMenu* res = FindResMenu(instance, name);
    if (!res) return 0;
    int at = 0;
    return BuildMenu(res->items, res->count, &at, false);
}

HMENU WINAPI CreateMenu(void) {
    return Menus().Add(std::make_unique<Menu>());
}

HMENU WINAPI CreatePopupMenu(void) {
    return Menus().Add(std::make_unique<Menu>());
}

// Only text items, separators and popups exist here; bitmaps and owner-drawn items are refused.
BOOL WINAPI AppendMenu(HMENU handle, UINT flags, UINT idOrPopup, LPCSTR text) {
    Menu* menu = MenuOf(handle);
    if (!menu || (flags & (MF_BITMAP | MF_OWNERDRAW))) return FALSE;
    MenuItem item;
    item.flags = flags & kItemFlags;
    if (flags & MF_POPUP) {
        item.popup = static_cast<HMENU>(idOrPopup);
        if (!MenuOf(item.popup)) return FALSE;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = idOrPopup;
    }
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    menu->items.push_back(std::move(item));
    return TRUE;
}

// Destroys the menu and every popup it holds.
BOOL WINAPI DestroyMenu(HMENU handle) {
    std::unique_ptr<Menu> menu = Menus().Remove(handle);
    if (!menu) return FALSE;
    for (const MenuItem& item : menu->items)
        if (item.flags & MF_POPUP) DestroyMenu(item.popup);
    return TRUE;
}

HMENU WINAPI GetSubMenu(HMENU handle, int position) {
    Menu* menu = MenuOf(handle);
    if (!menu || position < 0 || position >= static_cast<int>(menu->items.size())) return 0;
    const MenuItem& item = menu->items[position];
    return (item.flags & MF_POPUP) ? item.popup : 0;
}

int WINAPI GetMenuItemCount(HMENU handle) {
    Menu* menu = MenuOf(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

// A popup item gives -1, a separator 0.
UINT WINAPI GetMenuItemID(HMENU handle, int position) {
    Menu* menu = MenuOf(handle);
    if (!menu || position < 0 || position >= static_cast<int>(menu->items.size()))
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[position];
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : item.id;
}

// The item's flags; for a popup the high byte holds the number of items in it. -1 when absent.
UINT WINAPI GetMenuState(HMENU handle, UINT id, UINT flags) {
    ItemRef ref;
    if (!FindMenuItem(handle, id, flags, &ref)) return static_cast<UINT>(-1);
    const MenuItem* item = ref.item();
    if (!(item->flags & MF_POPUP)) return item->flags;
    return (static_cast<UINT>(GetMenuItemCount(item->popup)) << 8) | (item->flags & 0xFF);
}

int WINAPI GetMenuString(HMENU handle, UINT id, LPSTR buffer, int size, UINT flags) {
    ItemRef ref;
    if (!FindMenuItem(handle, id, flags, &ref)) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    const std::string& text = ref.item()->text;
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    lstrcpyn(buffer, text.c_str(), size);
    return lstrlen(buffer);
}

// MF_ENABLED, MF_GRAYED or MF_DISABLED; gives the item's previous state, or -1 when absent.
BOOL WINAPI EnableMenuItem(HMENU handle, UINT id, UINT flags) {
    return static_cast<BOOL>(ChangeItemState(handle, id, flags, kStateFlags));
}

BOOL WINAPI CheckMenuItem(HMENU handle, UINT id, UINT flags) {
    return static_cast<BOOL>(ChangeItemState(handle, id, flags, MF_CHECKED));
}

// Replaces an item whole; a popup it opened is destroyed unless the new item opens the same one.
BOOL WINAPI ModifyMenu(HMENU handle, UINT position, UINT flags, UINT idNew, LPCSTR text) {
    ItemRef ref;
    if (!FindMenuItem(handle, position, flags, &ref) || (flags & (MF_BITMAP | MF_OWNERDRAW)))
        return FALSE;
    if ((flags & MF_POPUP) && !MenuOf(static_cast<HMENU>(idNew))) return FALSE;
    MenuItem* item = ref.item();
    if ((item->flags & MF_POPUP) && !((flags & MF_POPUP) && idNew == item->popup))
        DestroyMenu(item->popup);
    MenuItem fresh;
    fresh.flags = flags & kItemFlags;
    if (flags & MF_POPUP)
        fresh.popup = static_cast<HMENU>(idNew);
    else if (!(flags & MF_SEPARATOR))
        fresh.id = idNew;
    if (!(flags & MF_SEPARATOR) && text) fresh.text = text;
    *item = std::move(fresh);
    return TRUE;
}

// Each window gets its own copy of the system menu on first request; `revert` throws the copy
// away.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
    auto it = SystemMenus().find(hwnd);
    if (it != SystemMenus().end() && !MenuOf(it->second)) {
        SystemMenus().erase(it);
        it = SystemMenus().end();
    }
    if (revert) {
        if (it != SystemMenus().end()) {
            DestroyMenu(it->second);
            SystemMenus().erase(it);
        }
        return 0;
    }
    if (it != SystemMenus().end()) return it->second;
    if (!IsWindow(hwnd)) return 0;
    HMENU menu = CreatePopupMenu();
    for (const SystemItem& item : kSystemMenu) AppendMenu(menu, item.flags, item.id, item.text);
    SystemMenus()[hwnd] = menu;
    return menu;
}
