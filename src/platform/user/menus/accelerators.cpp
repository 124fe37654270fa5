// accelerators.cpp: accelerator tables. An entry is a virtual key with the exact set of Shift,
// Ctrl and Alt that must be down (FVIRTKEY), or a character: with FALT the letter typed while Alt
// is held (WM_SYSCHAR, either case), without it the character itself (WM_CHAR). A match becomes
// WM_COMMAND with 1 in the high word of lParam, sent to the window; when the command is an item of
// the window's menu, the window first hears WM_INITMENU as if the menu were opening, and a greyed
// item sends nothing. A character that neither an entry nor a title of the window's menu bar takes
// is tried once more as the character its key types in the other installed layout, so that
// Alt+L works while a Cyrillic layout is active.
#include <unordered_map>
#include <vector>

#include "platform/user/input.h"
#include "platform/internal/handles.h"
#include "platform/user/dialogs/texts.h"
#include "platform/user/menus/menu_internal.h"

namespace platform {
namespace {

constexpr uint16_t kFirstAccelHandle = 0x5800;
// The high word of a WM_COMMAND's lParam that marks a command from an accelerator.
constexpr WORD kFromAccelerator = 1;
constexpr LPARAM kAltContextBit = 1L << 29;

struct AccelTable {
    std::vector<ResAccel> entries;
};

HandleTable<AccelTable>& Tables() {
    static HandleTable<AccelTable> tables(kFirstAccelHandle);
    return tables;
}

// A resource is loaded once: later loads of the same table give the same handle.
std::unordered_map<const ResAccelTable*, HACCEL>& Loaded() {
    static std::unordered_map<const ResAccelTable*, HACCEL> loaded;
    return loaded;
}

bool IsDown(int key) {
    return GetKeyState(key) < 0;
}

// FVIRTKEY entries match key-down messages with exactly the modifiers they name.
bool MatchesKey(const ResAccel& entry, const MSG& msg) {
    if (!(entry.flags & FVIRTKEY) || entry.key != msg.wParam) return false;
    // A system key-down carries Alt in bit 29 of lParam (its context code); F10 comes without it.
    bool alt = IsDown(VK_MENU) || (msg.message == WM_SYSKEYDOWN && (msg.lParam & kAltContextBit));
    return IsDown(VK_SHIFT) == ((entry.flags & FSHIFT) != 0) &&
           IsDown(VK_CONTROL) == ((entry.flags & FCONTROL) != 0) &&
           alt == ((entry.flags & FALT) != 0);
}

bool MatchesChar(const ResAccel& entry, const MSG& msg) {
    if ((entry.flags & FVIRTKEY) || (msg.lParam & CHAR_UTF8_BYTE)) return false;
    char typed = static_cast<char>(msg.wParam);
    char key = static_cast<char>(entry.key);
    if (entry.flags & FALT) return msg.message == WM_SYSCHAR && SameLetter(typed, key);
    return msg.message == WM_CHAR && typed == key;
}

const ResAccel* FindEntry(const AccelTable& table, const MSG& msg) {
    bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!keyDown && !character) return nullptr;
    for (const ResAccel& entry : table.entries)
        if (keyDown ? MatchesKey(entry, msg) : MatchesChar(entry, msg)) return &entry;
    return nullptr;
}

// Whether a title of the window's menu bar has the letter as its mnemonic (Alt+letter opens it).
bool BarTakes(HWND hwnd, char letter) {
    const Menu* bar = MenuOf(GetMenu(hwnd));
    if (!bar) return false;
    for (const MenuItem& item : bar->items)
        if (SameLetter(MnemonicOf(item.text.c_str()), letter)) return true;
    return false;
}

// The entry for a message, or for its character typed in the other layout (see above).
const ResAccel* FindEntryInEitherLayout(const AccelTable& table, HWND hwnd, const MSG& msg) {
    if (const ResAccel* entry = FindEntry(table, msg)) return entry;
    bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!character || (msg.lParam & CHAR_UTF8_BYTE)) return nullptr;
    char typed = static_cast<char>(msg.wParam);
    if (msg.message == WM_SYSCHAR && BarTakes(hwnd, typed)) return nullptr;
    int other = user::OtherLayoutCharacter(static_cast<BYTE>(typed));
    if (!other) return nullptr;
    MSG retyped = msg;
    retyped.wParam = static_cast<WPARAM>(other);
    return FindEntry(table, retyped);
}

// The command of an entry goes to the window unless its menu item is greyed; the menu is told
// it is about to be used first, so that its items are up to date.
void SendAcceleratorCommand(HWND hwnd, WORD command) {
    HMENU menu = GetMenu(hwnd);
    ItemRef ref;
    if (MenuOf(menu) && FindMenuItem(menu, command, MF_BYCOMMAND, &ref)) {
        SendMessage(hwnd, WM_INITMENU, menu, 0);
        if (!FindMenuItem(menu, command, MF_BYCOMMAND, &ref) || !IsChoosable(*ref.item())) return;
    }
    SendMessage(hwnd, WM_COMMAND, command, MAKELPARAM(0, kFromAccelerator));
}

}  // namespace
}  // namespace platform

using namespace platform;

HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    const ResAccelTable* res = FindResAccelTable(instance, name);
    if (!res) return 0;
    HACCEL& handle = Loaded()[res];
    if (Tables().Get(handle)) return handle;
    auto table = std::make_unique<AccelTable>();
    table->entries.assign(res->entries, res->entries + res->count);
    handle = Tables().Add(std::move(table));
    return handle;
}

// Returns 1 when the message was an accelerator of the table (also when its command is greyed):
// the caller then neither translates nor dispatches it.
int WINAPI TranslateAccelerator(HWND hwnd, HACCEL accel, MSG FAR* msg) {
    const AccelTable* table = Tables().Get(accel);
    if (!table || !msg || !IsWindow(hwnd)) return 0;
    const ResAccel* entry = FindEntryInEitherLayout(*table, hwnd, *msg);
    if (!entry) return 0;
    SendAcceleratorCommand(hwnd, entry->cmd);
    return 1;
}
