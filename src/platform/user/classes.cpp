// classes.cpp: window classes. A class is found by name without regard to case, or by the atom
// RegisterClass returned; a program's own class of a name comes before a global class
// (CS_GLOBALCLASS, as the standard controls register theirs) of the same name.
#include <cstring>
#include <list>

#include "platform/user/window.h"
#include "platform/kernel/kernel.h"


namespace platform::user {
namespace {

// Class atoms take the range Windows gives string atoms.
constexpr ATOM kFirstClassAtom = 0xC000;

std::list<WindowClass>& Classes() {
    static std::list<WindowClass> classes;
    return classes;
}

bool SameName(const std::string& a, LPCSTR b) {
    return a.size() == std::strlen(b) && lstrcmpi(a.c_str(), b) == 0;
}

bool Matches(const WindowClass& c, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return SameName(c.name, name);
}

bool IsGlobal(const WindowClass& c) { return (c.info.style & CS_GLOBALCLASS) != 0; }

ATOM NextAtom() {
    static ATOM next = kFirstClassAtom;
    return next++;
}

}  // namespace

WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    WindowClass* global = nullptr;
    for (WindowClass& c : Classes()) {
        if (!Matches(c, name)) continue;
        if (!IsGlobal(c) && (c.info.hInstance == instance || !instance)) return &c;
        if (IsGlobal(c)) global = &c;
        else if (!global) global = &c;  // the program has one instance: its classes serve all
    }
    return global;
}

// The brush of a class may be a system colour plus one instead of a handle, as in Windows.
HBRUSH ClassBrush(const WindowClass& c) {
    HBRUSH brush = c.info.hbrBackground;
    if (brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1) return SysBrush(brush - 1);
    return brush;
}

// Tests start afresh: the classes they registered go (the global classes of the system stay).
void ForgetProgramClasses() {
    Classes().remove_if([](const WindowClass& c) { return !IsGlobal(c); });
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

ATOM WINAPI RegisterClass(const WNDCLASS FAR* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName))
        return 0;
    for (const WindowClass& c : Classes()) {
        bool clash = (IsGlobal(c) && (wc->style & CS_GLOBALCLASS)) ||
                     (!IsGlobal(c) && !(wc->style & CS_GLOBALCLASS) &&
                      c.info.hInstance == wc->hInstance);
        if (clash && SameName(c.name, wc->lpszClassName)) return 0;
    }
    WindowClass& c = Classes().emplace_back();
    c.atom = NextAtom();
    c.info = *wc;
    c.name = wc->lpszClassName;
    c.info.lpszClassName = c.name.c_str();
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        c.menuName = wc->lpszMenuName;
        c.info.lpszMenuName = c.menuName.c_str();
    }
    c.extra.assign(static_cast<size_t>(wc->cbClsExtra > 0 ? wc->cbClsExtra : 0), 0);
    return c.atom;
}

BOOL WINAPI UnregisterClass(LPCSTR className, HINSTANCE instance) {
    WindowClass* c = FindClass(className, instance);
    if (!c) return FALSE;
    bool used = false;
    Windows().ForEach([&](HWND, const Window& w) { used = used || w.cls == c; });
    if (used) return FALSE;
    Classes().remove_if([&](const WindowClass& x) { return &x == c; });
    return TRUE;
}

BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS FAR* wc) {
    WindowClass* c = FindClass(className, instance);
    if (!c || !wc) return FALSE;
    *wc = c->info;
    return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int size) {
    Window* w = Find(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    lstrcpyn(buffer, w->cls->name.c_str(), size);
    return lstrlen(buffer);
}

namespace {

// Reads or writes `bytes` bytes of a class's or window's extra memory at `index`; false when the
// range lies outside it.
bool ExtraRange(const std::vector<uint8_t>& extra, int index, size_t bytes) {
    return index >= 0 && static_cast<size_t>(index) + bytes <= extra.size();
}

}  // namespace

WORD WINAPI GetClassWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    const WNDCLASS& info = w->cls->info;
    switch (index) {
        case GCW_HICON: return info.hIcon;
        case GCW_HCURSOR: return info.hCursor;
        case GCW_HBRBACKGROUND: return info.hbrBackground;
        case GCW_STYLE: return static_cast<WORD>(info.style);
    }
    WORD value = 0;
    if (ExtraRange(w->cls->extra, index, sizeof value))
        std::memcpy(&value, w->cls->extra.data() + index, sizeof value);
    return value;
}

WORD WINAPI SetClassWord(HWND hwnd, int index, WORD value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    WORD old = GetClassWord(hwnd, index);
    WNDCLASS& info = w->cls->info;
    switch (index) {
        case GCW_HICON: info.hIcon = value; return old;
        case GCW_HCURSOR: info.hCursor = value; return old;
        case GCW_HBRBACKGROUND: info.hbrBackground = value; return old;
        case GCW_STYLE: info.style = value; return old;
    }
    if (!ExtraRange(w->cls->extra, index, sizeof value)) return 0;
    std::memcpy(w->cls->extra.data() + index, &value, sizeof value);
    return old;
}

LONG WINAPI GetClassLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w || index < 0) return 0;  // GCL_WNDPROC is a pointer, which no LONG holds here
    LONG value = 0;
    if (ExtraRange(w->cls->extra, index, sizeof value))
        std::memcpy(&value, w->cls->extra.data() + index, sizeof value);
    return value;
}
