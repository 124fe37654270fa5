// drop.cpp: file drops. The backend hands one drop (all the files of one drag, and where they
// fell) to DeliverFileDrop, which finds the window under the point that accepts files - the
// deepest visible, enabled window there, or its nearest ancestor with WS_EX_ACCEPTFILES - and
// posts WM_DROPFILES to it with a handle to the drop's record. The program reads the record with
// DragQueryFile and DragQueryPoint and frees it with DragFinish.
#include <memory>
#include <string>
#include <vector>

#include "platform/internal/handles.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/textcopy.h"
#include "platform/shell/shellapi.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace platform {
namespace {

struct DropRecord {
    std::vector<std::string> files;
    POINT point{};        // client coordinates of the target window
    bool inClient = false;
};

// The value DragQueryFile takes for "how many files"; Win16 passes -1 as a 16-bit UINT.
constexpr UINT kCountIndex = 0xFFFF;
// Drop handles start at 0xD000, away from the handles of memory blocks that HDROP is in Windows.
constexpr uint16_t kFirstDrop = 0xD000;

HandleTable<DropRecord>& Drops() {
    static HandleTable<DropRecord> table(kFirstDrop);
    return table;
}

bool Contains(HWND hwnd, POINT screen) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return PtInRect(&rect, screen);
}

// The deepest visible and enabled window at the screen point, starting from `parent`; children
// are searched from the top of the z-order down, as WindowFromPoint does.
HWND DeepestAt(HWND parent, POINT screen) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && IsWindowEnabled(child) && Contains(child, screen))
            return DeepestAt(child, screen);
    }
    return parent;
}

bool AcceptsFiles(HWND hwnd) { return (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }

HWND AcceptingAncestor(HWND hwnd, HWND topLevel) {
    for (;;) {
        if (AcceptsFiles(hwnd)) return hwnd;
        if (hwnd == topLevel) return 0;
        hwnd = GetParent(hwnd);
        if (!hwnd) return 0;
    }
}

// The framebuffer of a top-level window holds its menu bar above the client area, so a
// framebuffer pixel is a client point moved up by the bar's height.
POINT FramebufferToScreen(HWND topLevel, POINT at) {
    RECT client;
    GetClientRect(topLevel, &client);
    POINT screen{at.x, at.y - MenuBarHeight(topLevel, client.right)};
    ClientToScreen(topLevel, &screen);
    return screen;
}

}  // namespace

void DeliverFileDrop(HWND topLevel, POINT at, const std::vector<std::string>& files) {
    if (files.empty() || !IsWindow(topLevel) || !IsWindowEnabled(topLevel)) return;
    POINT screen = FramebufferToScreen(topLevel, at);
    HWND target = AcceptingAncestor(DeepestAt(topLevel, screen), topLevel);
    if (!target) return;
    auto record = std::make_unique<DropRecord>();
    record->files = files;
    record->point = screen;
    ScreenToClient(target, &record->point);
    RECT client;
    GetClientRect(target, &client);
    record->inClient = PtInRect(&client, record->point);
    HDROP drop = Drops().Add(std::move(record));
    if (drop && !PostMessage(target, WM_DROPFILES, drop, 0)) Drops().Remove(drop);
}

}  // namespace platform

using platform::Drops;

void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept) {
    LONG style = GetWindowLong(hwnd, GWL_EXSTYLE);
    style = accept ? (style | WS_EX_ACCEPTFILES) : (style & ~WS_EX_ACCEPTFILES);
    SetWindowLong(hwnd, GWL_EXSTYLE, style);
}

UINT WINAPI DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    platform::DropRecord* record = Drops().Get(drop);
    if (!record) return 0;
    if (index == platform::kCountIndex || index == 0xFFFFFFFFu)
        return static_cast<UINT>(record->files.size());
    if (index >= record->files.size()) return 0;
    const std::string& name = record->files[index];
    if (!buffer) return static_cast<UINT>(name.size());
    return static_cast<UINT>(platform::CopyToBuffer(name, buffer, size));
}

BOOL WINAPI DragQueryPoint(HDROP drop, POINT FAR* point) {
    platform::DropRecord* record = Drops().Get(drop);
    if (!record || !point) return FALSE;
    *point = record->point;
    return record->inClient ? TRUE : FALSE;
}

void WINAPI DragFinish(HDROP drop) { Drops().Remove(drop); }
