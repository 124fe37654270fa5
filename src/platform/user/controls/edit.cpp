// edit.cpp: the "EDIT" class: a line of text with a caret and a selection, edited with the
// keyboard and the mouse, scrolled sideways to keep the caret in view (ES_AUTOHSCROLL), shown as
// asterisks with ES_PASSWORD, folded to one case with ES_UPPERCASE or ES_LOWERCASE. With
// ES_MULTILINE the text is shown as word-wrapped lines (edit_lines.cpp) from the top, scrolled
// by lines with the vertical scroll bar, the wheel and the caret keys (a help text, a note).
//
// The selection runs from `anchor` to `caret` (either may be the larger). Every change the user
// makes goes through ReplaceSelection, which keeps the text limit of EM_LIMITTEXT and tells the
// parent: EN_UPDATE before the new text shows, EN_CHANGE after. Cut, copy and paste use the
// clipboard (Shift+Del, Ctrl+Ins, Shift+Ins, and Ctrl+X, Ctrl+C, Ctrl+V), which is the desktop's.
//
// The text is read as all text output reads it: a valid UTF-8 multi-byte sequence is one
// character (a character Windows-1251 lacks, typed as the bytes of its sequence), every other byte
// is one Windows-1251 character. The caret, the selection, Delete and Backspace move over whole
// characters, and what the user puts in is kept readable that way (KeepApart).
#include <algorithm>
#include <cstring>

#include "platform/user/controls/controls.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/user/controls/edit_lines.h"
#include "platform/user/wheel.h"

namespace platform::controls {

namespace {

// What the user may type before EM_LIMITTEXT says otherwise, and what EM_LIMITTEXT 0 means, as
// Windows 3.1 documents them.
constexpr int kDefaultTextLimit = 30000;
constexpr int kLargestTextLimit = 65535;
// Text starts this many pixels inside the client area.
constexpr int kTextMargin = 2;
// When the caret runs off one side, the text scrolls by a third of the visible width, so that
// typing on does not scroll at every character.
constexpr int kScrollFraction = 3;
constexpr char kPasswordChar = '*';
// Control characters that WM_CHAR brings for the clipboard keys and for Backspace.
constexpr UINT kCharBackspace = 8;
constexpr UINT kCharCopy = 3;    // Ctrl+C
constexpr UINT kCharPaste = 22;  // Ctrl+V
constexpr UINT kCharCut = 24;    // Ctrl+X

struct Edit {
    HWND hwnd = 0;
    std::string text;
    int anchor = 0;
    int caret = 0;
    int scroll = 0;  // pixels of the text hidden on the left
    int top = 0;     // multi-line: the first line shown
    bool vscroll = false;  // made with WS_VSCROLL: the bar shows whenever the lines overflow
    int limit = kDefaultTextLimit;
    HFONT font = 0;
    bool focused = false;
    bool tracking = false;
    std::string typing;  // the bytes of a UTF-8 sequence typed so far (CHAR_UTF8_BYTE)

    DWORD Style() const { return StyleOf(hwnd); }
    int Length() const { return static_cast<int>(text.size()); }
    int SelStart() const { return std::min(anchor, caret); }
    int SelEnd() const { return std::max(anchor, caret); }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
};

// ---- Characters ---------------------------------------------------------------------------

// The position after the character at `at` (which is before the end).
int NextChar(const std::string& text, int at) {
    return at + static_cast<int>(TextCharLength(text.data() + at, text.size() - static_cast<size_t>(at)));
}

// The position of the character that ends at `at` (which is after the start). An ASCII byte is
// always a character of its own, so reading starts after the last one before `at`.
int PreviousChar(const std::string& text, int at) {
    int from = at;
    while (from > 0 && static_cast<unsigned char>(text[from - 1]) >= 0x80) --from;
    if (from == at) return at - 1;
    for (;;) {
        int next = NextChar(text, from);
        if (next >= at) return from;
        from = next;
    }
}

// The positions between characters, from 0 to the end of the text.
std::vector<int> CharStarts(const std::string& text) {
    std::vector<int> starts;
    for (int at = 0; at < static_cast<int>(text.size()); at = NextChar(text, at)) starts.push_back(at);
    starts.push_back(static_cast<int>(text.size()));
    return starts;
}

// Text put in beside other text must not make a UTF-8 sequence with it: where the byte before
// `at` could lead one and the byte at `at` continue it, the latter (a Windows-1251 character of
// its own, such as the "ё" of "Пётр") is written as UTF-8.
void KeepApart(std::string& text, size_t at) {
    if (at == 0 || at >= text.size()) return;
    if (!CouldJoinAsUtf8(static_cast<unsigned char>(text[at - 1]), static_cast<unsigned char>(text[at]))) return;
    std::string utf8;
    AppendUtf8(utf8, AnsiToUnicode(static_cast<unsigned char>(text[at])));
    text.replace(at, 1, utf8);
}

// The length of the UTF-8 sequence a lead byte begins (0 for a byte that leads none).
size_t SequenceLength(unsigned char lead) {
    return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// ---- Geometry -----------------------------------------------------------------------------

// What the control shows: the text, or as many asterisks.
std::string Shown(const Edit& e) {
    return (e.Style() & ES_PASSWORD) ? std::string(e.text.size(), kPasswordChar) : e.text;
}

RECT TextArea(const Edit& e) {
    RECT area;
    GetClientRect(e.hwnd, &area);
    area.left += kTextMargin;
    area.right = std::max(area.left, area.right - kTextMargin);
    return area;
}

// Measures on a device context with the control's font selected.
class Measure {
public:
    explicit Measure(const Edit& e) : dc_(e.hwnd), shown_(Shown(e)) {
        if (dc_.get()) {
            saved_ = SaveDC(dc_.get());
            SelectObject(dc_.get(), FontOrSystem(e.font));
            GetTextMetrics(dc_.get(), &metrics_);
        }
    }
    ~Measure() {
        if (dc_.get()) RestoreDC(dc_.get(), saved_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // The x offset of character position `i` from the start of the text.
    int X(int i) const {
        if (!dc_.get() || i <= 0) return 0;
        SIZE size = {};
        GetTextExtentPoint(dc_.get(), shown_.c_str(), std::min(i, static_cast<int>(shown_.size())), &size);
        return size.cx;
    }
    // The character position nearest to offset x.
    int PositionAt(int x) const {
        const std::vector<int>& starts = Starts();
        int low = 0;
        int high = static_cast<int>(starts.size()) - 1;
        while (low < high) {  // the first position at or right of x
            int mid = (low + high) / 2;
            if (X(starts[mid]) < x) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        if (low > 0 && x - X(starts[low - 1]) < X(starts[low]) - x) return starts[low - 1];
        return starts[low];
    }
    int Height() const { return metrics_.tmHeight; }
    // The width of characters [from, to).
    int Span(int from, int to) const {
        if (!dc_.get() || to <= from) return 0;
        SIZE size = {};
        GetTextExtentPoint(dc_.get(), shown_.c_str() + from, to - from, &size);
        return size.cx;
    }
    // The character position of line `line` nearest to offset x from the line's start.
    int PositionInLine(const EditLine& line, int x) const {
        const std::vector<int>& starts = Starts();
        int low = static_cast<int>(std::lower_bound(starts.begin(), starts.end(), line.start) - starts.begin());
        int high = static_cast<int>(std::lower_bound(starts.begin(), starts.end(), line.end) - starts.begin());
        int first = low;
        while (low < high) {
            int mid = (low + high) / 2;
            if (Span(line.start, starts[mid]) < x) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        if (low > first && x - Span(line.start, starts[low - 1]) < Span(line.start, starts[low]) - x)
            return starts[low - 1];
        return starts[low];
    }
    const std::string& Text() const { return shown_; }

private:
    const std::vector<int>& Starts() const {
        if (starts_.empty()) starts_ = CharStarts(shown_);
        return starts_;
    }

    WindowDC dc_;
    std::string shown_;
    mutable std::vector<int> starts_;
    TEXTMETRIC metrics_ = {};
    int saved_ = 0;
};

// ---- Multi-line geometry --------------------------------------------------------------------

std::vector<EditLine> Lines(const Edit& e, const Measure& m) {
    RECT area = TextArea(e);
    return WrapEditText(m.Text(), area.right - area.left, [&m](int from, int to) { return m.Span(from, to); });
}

int VisibleLines(const Edit& e, const Measure& m) {
    RECT area = TextArea(e);
    return std::max(1, static_cast<int>(area.bottom - area.top) / std::max(1, m.Height()));
}

int LastTop(const Edit& e, const Measure& m, const std::vector<EditLine>& lines) {
    return std::max(0, static_cast<int>(lines.size()) - VisibleLines(e, m));
}

void UpdateScrollBar(const Edit& e, const Measure& m, const std::vector<EditLine>& lines) {
    if (!e.vscroll) return;
    SetScrollRange(e.hwnd, SB_VERT, 0, LastTop(e, m, lines), FALSE);
    SetScrollPos(e.hwnd, SB_VERT, e.top, TRUE);
}

// Scrolls the lines to `top` (kept in range); returns whether they moved.
bool ScrollLinesTo(Edit& e, int top) {
    Measure m(e);
    std::vector<EditLine> lines = Lines(e, m);
    top = std::clamp(top, 0, LastTop(e, m, lines));
    bool moved = top != e.top;
    e.top = top;
    UpdateScrollBar(e, m, lines);
    return moved;
}

// Keeps the caret's line in view; returns whether the lines moved.
bool ScrollLinesToCaret(Edit& e) {
    Measure m(e);
    std::vector<EditLine> lines = Lines(e, m);
    int line = LineOfPosition(lines, e.caret);
    int top = e.top;
    if (line < top) top = line;
    if (line >= top + VisibleLines(e, m)) top = line - VisibleLines(e, m) + 1;
    return ScrollLinesTo(e, top);
}

int TextTop(const Edit& e, int textHeight) {
    RECT area = TextArea(e);
    return area.top + std::max(0, (area.bottom - area.top - textHeight) / 2);
}

void PlaceCaret(const Edit& e) {
    if (!e.focused) return;
    Measure m(e);
    RECT area = TextArea(e);
    if (e.Multi()) {
        std::vector<EditLine> lines = Lines(e, m);
        int line = LineOfPosition(lines, e.caret);
        int x = area.left + m.Span(lines[line].start, e.caret);
        int y = area.top + (line - e.top) * m.Height();
        if (line < e.top || line >= e.top + VisibleLines(e, m)) y = -m.Height();  // out of view
        SetCaretPos(x, y);
        return;
    }
    SetCaretPos(area.left + m.X(e.caret) - e.scroll, TextTop(e, m.Height()));
}

// Scrolls so that the caret shows; returns whether the text moved.
bool ScrollToCaret(Edit& e) {
    if (e.Multi()) return ScrollLinesToCaret(e);
    if (!(e.Style() & ES_AUTOHSCROLL)) return false;
    Measure m(e);
    RECT area = TextArea(e);
    int width = area.right - area.left;
    int x = m.X(e.caret);
    int scroll = e.scroll;
    if (x < scroll) scroll = std::max(0, x - width / kScrollFraction);
    if (x > scroll + width - 1) scroll = x - width + width / kScrollFraction;
    scroll = std::clamp(scroll, 0, std::max(0, m.X(e.Length()) - width / 2));
    if (x < scroll) scroll = x;
    if (scroll == e.scroll) return false;
    e.scroll = scroll;
    return true;
}

// ---- Drawing ------------------------------------------------------------------------------

void DrawRun(HDC dc, int x, int y, const std::string& shown, int from, int to, const Measure& m) {
    if (to <= from) return;
    TextOut(dc, x + m.X(from), y, shown.c_str() + from, to - from);
}

// One shown line at `y` with the part of [selStart, selEnd) on it highlighted.
void DrawLine(HDC dc, int x, int y, const EditLine& line, int selStart, int selEnd, const Measure& m) {
    const std::string& shown = m.Text();
    int from = std::clamp(selStart, line.start, line.end);
    int to = std::clamp(selEnd, line.start, line.end);
    COLORREF text = GetTextColor(dc);
    if (from > line.start) TextOut(dc, x, y, shown.c_str() + line.start, from - line.start);
    if (line.end > to) TextOut(dc, x + m.Span(line.start, to), y, shown.c_str() + to, line.end - to);
    if (from < to) {
        RECT selected = {x + m.Span(line.start, from), y, x + m.Span(line.start, to), y + m.Height()};
        FillColor(dc, selected, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(dc, selected.left, y, shown.c_str() + from, to - from);
        SetTextColor(dc, text);
    }
}

void DrawLines(const Edit& e, HDC dc, const Measure& m, int selStart, int selEnd) {
    RECT area = TextArea(e);
    std::vector<EditLine> lines = Lines(e, m);
    int last = std::min(static_cast<int>(lines.size()), e.top + VisibleLines(e, m) + 1);
    for (int i = e.top; i < last; ++i)
        DrawLine(dc, area.left, area.top + (i - e.top) * m.Height(), lines[i], selStart, selEnd, m);
}

void DrawEdit(const Edit& e, HDC dc) {
    SavedDC saved(dc);
    SelectObject(dc, FontOrSystem(e.font));
    RECT client;
    GetClientRect(e.hwnd, &client);
    HBRUSH background = ControlColors(GetParent(e.hwnd), e.hwnd, dc, CTLCOLOR_EDIT);
    FillRect(dc, &client, background);
    RECT area = TextArea(e);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    if (!IsWindowEnabled(e.hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    Measure m(e);
    std::string shown = Shown(e);
    int y = TextTop(e, m.Height());
    int start = e.SelStart();
    int end = e.SelEnd();
    bool showSelection = start < end && (e.focused || (e.Style() & ES_NOHIDESEL));
    if (!showSelection) start = end = e.Length();
    if (e.Multi()) {
        DrawLines(e, dc, m, start, end);
        return;
    }
    int x = area.left - e.scroll;
    DrawRun(dc, x, y, shown, 0, start, m);
    DrawRun(dc, x, y, shown, end, e.Length(), m);
    if (start < end) {
        RECT selected = {x + m.X(start), y, x + m.X(end), y + m.Height()};
        FillColor(dc, selected, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawRun(dc, x, y, shown, start, end, m);
    }
}

void Redraw(Edit& e) {
    ScrollToCaret(e);
    if (IsWindowVisible(e.hwnd)) {
        if (e.focused) HideCaret(e.hwnd);
        {
            WindowDC dc(e.hwnd);
            if (dc.get()) DrawEdit(e, dc.get());
        }
        if (e.focused) ShowCaret(e.hwnd);
    }
    PlaceCaret(e);
}

void OnPaint(const Edit& e) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(e.hwnd, &paint);
    if (dc) DrawEdit(e, dc);
    EndPaint(e.hwnd, &paint);
}

// ---- Changing the text --------------------------------------------------------------------

// Folds the letters of the code page, character by character (a UTF-8 sequence keeps its bytes).
void FoldCase(const Edit& e, std::string& text) {
    bool upper = (e.Style() & ES_UPPERCASE) != 0;
    if (text.empty() || !(upper || (e.Style() & ES_LOWERCASE))) return;
    std::u32string chars = DecodeText(text.data(), text.size());
    for (char32_t& c : chars) {
        int ansi = UnicodeToAnsi(c);
        if (ansi >= 0) c = AnsiToUnicode(upper ? AnsiUpperChar(static_cast<unsigned char>(ansi))
                                               : AnsiLowerChar(static_cast<unsigned char>(ansi)));
    }
    text = TextFromUnicode(chars);
}

// Whether the whole text would still fit the visible width (a box without ES_AUTOHSCROLL takes
// no more than it can show).
bool Fits(const Edit& e, const std::string& text) {
    if ((e.Style() & ES_AUTOHSCROLL) || e.Multi()) return true;
    Edit probe = e;
    probe.text = text;
    RECT area = TextArea(e);
    return Measure(probe).X(probe.Length()) <= area.right - area.left;
}

void TextChanged(Edit& e) {
    HWND hwnd = e.hwnd;
    NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd)) return;
    Redraw(e);
    NotifyParent(hwnd, EN_CHANGE);
}

// The user's text as it goes in beside the text before `at`: kept apart from it, then shortened
// by whole characters to `room` bytes.
std::string Prepared(const Edit& e, std::string insert, int at, int room, bool* cut) {
    FoldCase(e, insert);
    std::string joined = e.text.substr(0, static_cast<size_t>(at)) + insert;
    KeepApart(joined, static_cast<size_t>(at));
    insert = joined.substr(static_cast<size_t>(at));
    while (static_cast<int>(insert.size()) > room) {
        insert.resize(static_cast<size_t>(PreviousChar(insert, static_cast<int>(insert.size()))));
        *cut = true;
    }
    return insert;
}

// Puts `insert` in place of the selection; `byUser` applies the text limit, the case style and
// the visible width, and keeps the characters apart where the new text meets the old. Returns
// false when nothing at all could go in.
bool ReplaceSelection(Edit& e, std::string insert, bool byUser) {
    int start = e.SelStart();
    int end = e.SelEnd();
    bool cut = false;
    if (byUser) {
        int room = std::max(0, e.limit - (e.Length() - (end - start)));
        insert = Prepared(e, insert, start, room, &cut);
        std::string after = e.text.substr(0, start) + insert + e.text.substr(end);
        while (!insert.empty() && !Fits(e, after)) {
            insert.resize(static_cast<size_t>(PreviousChar(insert, static_cast<int>(insert.size()))));
            after = e.text.substr(0, start) + insert + e.text.substr(end);
            cut = true;
        }
    }
    if (cut) NotifyParent(e.hwnd, EN_MAXTEXT);
    if (insert.empty() && start == end) {
        if (cut) MessageBeep(0);
        return false;
    }
    e.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
    e.anchor = e.caret = start + static_cast<int>(insert.size());
    if (byUser) KeepApart(e.text, static_cast<size_t>(e.caret));
    TextChanged(e);
    return true;
}

void DeleteSelection(Edit& e) {
    if (e.SelStart() < e.SelEnd()) ReplaceSelection(e, std::string(), true);
}

// ---- Clipboard ----------------------------------------------------------------------------

void Copy(const Edit& e) {
    // A password is never given away.
    if (e.SelStart() >= e.SelEnd() || (e.Style() & ES_PASSWORD)) return;
    std::string text = e.text.substr(e.SelStart(), e.SelEnd() - e.SelStart());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    char* data = static_cast<char*>(GlobalLock(block));
    if (!data) {
        if (block) GlobalFree(block);
        return;
    }
    std::memcpy(data, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(e.hwnd)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

// The clipboard's text, "" when it holds none.
std::string ClipboardText(HWND hwnd) {
    std::string text;
    if (!OpenClipboard(hwnd)) return text;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
        text = data;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

void Cut(Edit& e) {
    if (e.ReadOnly()) return;
    Copy(e);
    DeleteSelection(e);
}

void Paste(Edit& e) {
    if (e.ReadOnly()) return;
    // A single line takes a pasted text up to its first line break. What is pasted is read as
    // text is read, and put in as typed characters are.
    std::string pasted = ClipboardText(e.hwnd);
    std::string text = TextFromUnicode(DecodeText(pasted.data(), pasted.size()));
    size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos && !e.Multi()) text.resize(lineEnd);
    ReplaceSelection(e, text, true);
}

// ---- Keyboard -----------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Ctrl+Left and Ctrl+Right go to the start of the previous or next word.
int WordLeft(const Edit& e, int from) {
    while (from > 0 && IsBlank(e.text[from - 1])) --from;
    while (from > 0 && !IsBlank(e.text[from - 1])) --from;
    return from;
}

int WordRight(const Edit& e, int from) {
    while (from < e.Length() && !IsBlank(e.text[from])) ++from;
    while (from < e.Length() && IsBlank(e.text[from])) ++from;
    return from;
}

void MoveCaret(Edit& e, int to, bool extend) {
    to = std::clamp(to, 0, e.Length());
    bool hadSelection = e.anchor != e.caret;
    e.caret = to;
    if (!extend) e.anchor = to;
    if (hadSelection || extend) {
        Redraw(e);
    } else if (ScrollToCaret(e)) {
        Redraw(e);
    } else {
        PlaceCaret(e);
    }
}

void OnDelete(Edit& e, bool shift) {
    if (shift) {
        Cut(e);
        return;
    }
    if (e.ReadOnly()) return;
    if (e.anchor == e.caret) {
        if (e.caret >= e.Length()) return;
        e.anchor = NextChar(e.text, e.caret);
    }
    DeleteSelection(e);
}

// The position in the line `delta` lines away from the caret's, at the caret's x.
int PositionLinesAway(const Edit& e, int delta) {
    Measure m(e);
    std::vector<EditLine> lines = Lines(e, m);
    int line = LineOfPosition(lines, e.caret);
    int x = m.Span(lines[line].start, e.caret);
    int target = std::clamp(line + delta, 0, static_cast<int>(lines.size()) - 1);
    return m.PositionInLine(lines[target], x);
}

// The start (or end) of the caret's shown line.
int LineEdge(const Edit& e, bool end) {
    Measure m(e);
    std::vector<EditLine> lines = Lines(e, m);
    const EditLine& line = lines[LineOfPosition(lines, e.caret)];
    return end ? line.end : line.start;
}

// Up, Down, Page Up, Page Down, Home and End of a multi-line control; false for other keys.
bool OnLineKey(Edit& e, UINT key, bool shift, bool ctrl) {
    int page = 0;
    {
        Measure m(e);
        page = VisibleLines(e, m);
    }
    switch (key) {
    case VK_UP: MoveCaret(e, PositionLinesAway(e, -1), shift); return true;
    case VK_DOWN: MoveCaret(e, PositionLinesAway(e, 1), shift); return true;
    case VK_PRIOR: MoveCaret(e, PositionLinesAway(e, -page), shift); return true;
    case VK_NEXT: MoveCaret(e, PositionLinesAway(e, page), shift); return true;
    case VK_HOME: MoveCaret(e, ctrl ? 0 : LineEdge(e, false), shift); return true;
    case VK_END: MoveCaret(e, ctrl ? e.Length() : LineEdge(e, true), shift); return true;
    default: return false;
    }
}

void OnKeyDown(Edit& e, UINT key) {
    bool shift = IsKeyDown(VK_SHIFT);
    bool ctrl = IsKeyDown(VK_CONTROL);
    if (e.Multi() && OnLineKey(e, key, shift, ctrl)) return;
    switch (key) {
    case VK_LEFT: MoveCaret(e, ctrl ? WordLeft(e, e.caret) : e.caret > 0 ? PreviousChar(e.text, e.caret) : 0, shift); break;
    case VK_RIGHT:
        MoveCaret(e, ctrl ? WordRight(e, e.caret) : e.caret < e.Length() ? NextChar(e.text, e.caret) : e.caret, shift);
        break;
    case VK_HOME: MoveCaret(e, 0, shift); break;
    case VK_END: MoveCaret(e, e.Length(), shift); break;
    case VK_DELETE: OnDelete(e, shift); break;
    case VK_INSERT:
        if (ctrl) Copy(e);
        if (shift) Paste(e);
        break;
    default: break;
    }
}

void OnBackspace(Edit& e) {
    if (e.ReadOnly()) return;
    if (e.anchor == e.caret) {
        if (e.caret == 0) return;
        e.anchor = PreviousChar(e.text, e.caret);
    }
    DeleteSelection(e);
}

// One byte of a typed character's UTF-8 sequence: the character goes in once its sequence is
// whole; a sequence that breaks off is dropped.
void OnSequenceByte(Edit& e, unsigned char byte) {
    if (SequenceLength(byte)) e.typing.clear();
    if (e.typing.empty() && !SequenceLength(byte)) return;
    e.typing += static_cast<char>(byte);
    if (e.typing.size() < SequenceLength(static_cast<unsigned char>(e.typing[0]))) return;
    std::string character;
    character.swap(e.typing);
    if (TextCharLength(character.data(), character.size()) != character.size() || e.ReadOnly()) return;
    ReplaceSelection(e, character, true);
}

void OnChar(Edit& e, UINT ch, LPARAM flags) {
    if (flags & CHAR_UTF8_BYTE) {
        OnSequenceByte(e, static_cast<unsigned char>(ch));
        return;
    }
    e.typing.clear();
    switch (ch) {
    case kCharBackspace: OnBackspace(e); return;
    case kCharCopy: Copy(e); return;
    case kCharPaste: Paste(e); return;
    case kCharCut: Cut(e); return;
    default: break;
    }
    if (ch == '\r' && e.Multi() && !e.ReadOnly()) {
        ReplaceSelection(e, "\r\n", true);
        return;
    }
    if (ch < ' ' || ch > 0xFF || e.ReadOnly()) return;  // Tab, Enter and Esc belong to the dialog
    ReplaceSelection(e, std::string(1, static_cast<char>(ch)), true);
}

// ---- Mouse --------------------------------------------------------------------------------

int PositionAtPoint(const Edit& e, LPARAM lParam) {
    int x = static_cast<int16_t>(LOWORD(lParam));
    RECT area = TextArea(e);
    if (e.Multi()) {
        Measure m(e);
        std::vector<EditLine> lines = Lines(e, m);
        int y = static_cast<int16_t>(HIWORD(lParam));
        int line = e.top + (y - static_cast<int>(area.top)) / std::max(1, m.Height());
        if (y < area.top) line = e.top - 1;
        line = std::clamp(line, 0, static_cast<int>(lines.size()) - 1);
        return m.PositionInLine(lines[line], x - area.left);
    }
    return Measure(e).PositionAt(x - area.left + e.scroll);
}

void OnButtonDown(Edit& e, WPARAM keys, LPARAM lParam) {
    if (GetFocus() != e.hwnd) SetFocus(e.hwnd);
    e.tracking = true;
    SetCapture(e.hwnd);
    MoveCaret(e, PositionAtPoint(e, lParam), (keys & MK_SHIFT) != 0);  // Shift+click extends
}

void OnMouseMove(Edit& e, LPARAM lParam) {
    if (e.tracking) MoveCaret(e, PositionAtPoint(e, lParam), true);
}

void OnButtonUp(Edit& e) {
    if (!e.tracking) return;
    e.tracking = false;
    ReleaseCapture();
}

// A double click selects the word under the mouse.
void OnDoubleClick(Edit& e, LPARAM lParam) {
    int at = PositionAtPoint(e, lParam);
    int start = at;
    int end = at;
    while (start > 0 && !IsBlank(e.text[start - 1])) --start;
    while (end < e.Length() && !IsBlank(e.text[end])) ++end;
    e.anchor = start;
    e.caret = end;
    Redraw(e);
}

// ---- Focus --------------------------------------------------------------------------------

void OnSetFocus(Edit& e) {
    e.focused = true;
    Measure m(e);
    CreateCaret(e.hwnd, 0, 1, m.Height());
    Redraw(e);
    ShowCaret(e.hwnd);
    NotifyParent(e.hwnd, EN_SETFOCUS);
}

void OnKillFocus(Edit& e) {
    OnButtonUp(e);
    e.focused = false;
    DestroyCaret();
    Redraw(e);
    NotifyParent(e.hwnd, EN_KILLFOCUS);
}

// ---- Messages -----------------------------------------------------------------------------

void OnCreate(Edit& e, const CREATESTRUCT* create) {
    e.text = create->lpszName ? create->lpszName : "";
    e.anchor = e.caret = 0;
    e.vscroll = (create->style & WS_VSCROLL) != 0;
}

void OnReplaceSel(Edit& e, LPCSTR text) { ReplaceSelection(e, text ? text : "", false); }

void OnSetText(Edit& e, LPCSTR text) {
    e.text = text ? text : "";
    e.anchor = e.caret = 0;
    e.scroll = 0;
    e.top = 0;
    TextChanged(e);
}

LRESULT OnGetText(const Edit& e, WPARAM wParam, LPARAM lParam) {
    int room = static_cast<int>(wParam);
    char* out = reinterpret_cast<char*>(lParam);
    if (room <= 0 || !out) return 0;
    int count = std::min(room - 1, e.Length());
    std::memcpy(out, e.text.data(), static_cast<size_t>(count));
    out[count] = 0;
    return count;
}

// EM_GETLINE: the first WORD of the buffer says how many bytes it holds; the line is copied
// without a terminating zero and its length returned.
LRESULT OnGetLine(const Edit& e, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    if (!out) return 0;
    WORD room;
    std::memcpy(&room, out, sizeof(room));
    int count = std::min<int>(room, e.Length());
    std::memcpy(out, e.text.data(), static_cast<size_t>(count));
    return count;
}

// EM_SETSEL as Win16 sends it: the start in the low word of lParam, the end in the high word;
// an end of -1 (or past the text) is the end of the text; a start of -1 takes the selection away.
void OnSetSel(Edit& e, LPARAM lParam) {
    int start = static_cast<int16_t>(LOWORD(lParam));
    int end = static_cast<int16_t>(HIWORD(lParam));
    if (start == -1) {
        e.anchor = e.caret;
    } else {
        if (end < 0) end = e.Length();
        start = std::clamp(start, 0, e.Length());
        end = std::clamp(end, 0, e.Length());
        // The caret goes to the end of the selection, at the larger of the two.
        e.anchor = std::min(start, end);
        e.caret = std::max(start, end);
    }
    Redraw(e);
}

void OnLimitText(Edit& e, WPARAM wParam) {
    e.limit = wParam ? static_cast<int>(wParam) : kLargestTextLimit;
}

LRESULT OnGetRect(const Edit& e, LPARAM lParam) {
    if (lParam) *reinterpret_cast<RECT*>(lParam) = TextArea(e);
    return 0;
}

void OnSetReadOnly(Edit& e, WPARAM readOnly) {
    DWORD style = e.Style();
    style = readOnly ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
    SetWindowLong(e.hwnd, GWL_STYLE, static_cast<LONG>(style));
}

void OnSetFont(Edit& e, WPARAM font, LPARAM redraw) {
    e.font = static_cast<HFONT>(font);
    if (e.focused) {
        DestroyCaret();
        CreateCaret(e.hwnd, 0, 1, Measure(e).Height());
        ShowCaret(e.hwnd);
    }
    if (LOWORD(redraw)) Redraw(e);
}

// WM_VSCROLL of a multi-line control: the lines move, the caret stays where it is in the text.
void OnVScroll(Edit& e, WPARAM code, LPARAM lParam) {
    int page = 0, last = 0;
    {
        Measure m(e);
        std::vector<EditLine> lines = Lines(e, m);
        page = VisibleLines(e, m);
        last = LastTop(e, m, lines);
    }
    int top = e.top;
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<int16_t>(LOWORD(lParam)); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = last; break;
    default: return;
    }
    if (!ScrollLinesTo(e, top) || !IsWindowVisible(e.hwnd)) return;
    InvalidateRect(e.hwnd, nullptr, FALSE);
    PlaceCaret(e);
}

// A multi-line control keeps Enter (unless read-only, where Enter is the dialog's default button).
LRESULT DialogCode(const Edit& e) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (e.Multi() && !e.ReadOnly()) code |= DLGC_WANTALLKEYS;
    return code;
}

int LineCount(const Edit& e) {
    if (!e.Multi()) return 1;
    Measure m(e);
    return static_cast<int>(Lines(e, m).size());
}

LRESULT HandleEditMessage(Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = e.hwnd;
    switch (message) {
    case WM_CREATE: OnCreate(e, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_PAINT: OnPaint(e); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole control
    case WM_SIZE: Redraw(e); return 0;
    case WM_ENABLE: Redraw(e); return 0;
    case WM_SETFOCUS: OnSetFocus(e); return 0;
    case WM_KILLFOCUS: OnKillFocus(e); return 0;
    case WM_KEYDOWN: OnKeyDown(e, static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: OnChar(e, static_cast<UINT>(wParam), lParam); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(e, wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(e, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(e, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(e); return 0;
    case WM_SETFONT: OnSetFont(e, wParam, lParam); return 0;
    case WM_GETFONT: return e.font;
    case WM_SETTEXT: OnSetText(e, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case WM_GETTEXT: return OnGetText(e, wParam, lParam);
    case WM_GETTEXTLENGTH: return e.Length();
    case WM_GETDLGCODE: return DialogCode(e);
    case WM_VSCROLL: OnVScroll(e, wParam, lParam); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // A multi-line control scrolls its lines by the wheel; a single line leaves it to its parent.
        if (e.Multi() && ScrollByWheel(hwnd, message, wParam, true, false)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case EM_GETSEL: return MAKELRESULT(e.SelStart(), e.SelEnd());
    case EM_SETSEL: OnSetSel(e, lParam); return 0;
    case EM_REPLACESEL: OnReplaceSel(e, reinterpret_cast<LPCSTR>(lParam)); return 0;
    case EM_GETLINE: return OnGetLine(e, lParam);
    case EM_LINELENGTH: return e.Length();
    case EM_GETLINECOUNT: return LineCount(e);
    case EM_LIMITTEXT: OnLimitText(e, wParam); return 0;
    case EM_GETRECT: return OnGetRect(e, lParam);
    case EM_SETREADONLY: OnSetReadOnly(e, wParam); return TRUE;
    case EM_CANUNDO: return FALSE;  // no undo buffer is kept
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RecordWndProc<Edit>(hwnd, message, wParam, lParam, HandleEditMessage);
}

}  // namespace platform::controls
