// clipboard.cpp: the clipboard is the desktop's (its CLIPBOARD selection, which the backend keeps),
// so that text goes to other programs and comes from them. Only text is kept (CF_TEXT). Inside,
// text is program text (Windows-1251 holding UTF-8 sequences) with CR LF between lines, as Windows
// programs write it; outside it is UTF-8 with LF. A window opens the clipboard, empties it to own
// it, sets its text, and closes it; the data handle it sets is the clipboard's from then on, and a
// handle GetClipboardData gives is good until the clipboard is closed.
#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"

namespace platform::user {
namespace {

struct Clipboard {
    bool open = false;
    HWND openedBy = 0;
    HGLOBAL set = 0;    // the text set last, kept until it is replaced
    HGLOBAL given = 0;  // the text handed out by GetClipboardData, freed when the clipboard closes
};

Clipboard& State() {
    static Clipboard clipboard;
    return clipboard;
}

void Release(HGLOBAL& handle) {
    if (handle) GlobalFree(handle);
    handle = 0;
}

// The text of a global block up to its zero (or its end).
std::string BlockText(HGLOBAL handle) {
    const char* data = static_cast<const char*>(GlobalLock(handle));
    if (!data) return "";
    DWORD size = GlobalSize(handle);
    DWORD length = 0;
    while (length < size && data[length]) ++length;
    std::string text(data, length);
    GlobalUnlock(handle);
    return text;
}

std::string ToDesktop(const std::string& text) {
    std::string lf;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
    return TextToUtf8(lf.data(), lf.size());
}

std::string FromDesktop(const std::string& utf8) {
    std::string text = TextFromUnicode(DecodeText(utf8.data(), utf8.size()));
    std::string crlf;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
        crlf += text[i];
    }
    return crlf;
}

// A backend without a clipboard of the desktop's (none started yet, or one that has no way to it)
// holds no text and takes none.
bool DesktopText(std::string* utf8) {
    const backend::Backend* b = backend::Current();
    return b && b->getClipboard && b->getClipboard(utf8);
}

void SetDesktopText(const std::string& utf8) {
    const backend::Backend* b = backend::Current();
    if (b && b->setClipboard) b->setClipboard(utf8);
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

BOOL WINAPI OpenClipboard(HWND hwnd) {
    Clipboard& c = State();
    if (c.open) return FALSE;
    c.open = true;
    c.openedBy = hwnd;
    return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
    Clipboard& c = State();
    if (!c.open) return FALSE;
    Release(c.given);
    c.open = false;
    c.openedBy = 0;
    return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
    Clipboard& c = State();
    if (!c.open) return FALSE;
    Release(c.set);
    Release(c.given);
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = State();
    if (!c.open || format != CF_TEXT || !data) return 0;
    SetDesktopText(ToDesktop(BlockText(static_cast<HGLOBAL>(data))));
    if (c.set != static_cast<HGLOBAL>(data)) Release(c.set);
    c.set = static_cast<HGLOBAL>(data);
    return data;
}

HANDLE WINAPI GetClipboardData(UINT format) {
    Clipboard& c = State();
    std::string utf8;
    if (!c.open || format != CF_TEXT || !DesktopText(&utf8)) return 0;
    std::string text = FromDesktop(utf8);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    char* data = static_cast<char*>(GlobalLock(block));
    if (!data) {
        if (block) GlobalFree(block);
        return 0;
    }
    std::memcpy(data, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    Release(c.given);
    c.given = block;
    return block;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    std::string utf8;
    return format == CF_TEXT && DesktopText(&utf8);
}
