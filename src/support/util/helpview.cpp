// helpview.cpp: the topic view of the help window. A topic is set anew whenever it is shown or the
// view changes its width: its title in bold, then its paragraphs broken into lines at blanks (a
// word and the links and punctuation glued to it stay on one line), list items after a bullet,
// terms with their descriptions in a column as wide as the topic's widest term. What is set is a
// list of pieces, each drawn with one TextOut; a piece of a link is green and underlined. The keys
// are those of help windows of this family: Tab and Shift+Tab go from link to link, Enter opens
// the link reached, a click opens the link under the mouse, Backspace goes back, the arrows and
// page keys scroll, Esc closes the help window, and Alt with a button's letter presses the button.
#include <algorithm>
#include <cstring>
#include <string>

#include "support/util/helpint.h"

namespace {

const char ViewClass[] = "OBHelpView:3";
const int Margin = 10;
const int BodyFontHeight = -13;   // 10 points at 96 pixels per inch
const int TitleFontHeight = -16;  // 12 points
const int TermGap = 12;           // between a term and its description
const COLORREF LinkColor = RGB(0, 128, 0);
const char Bullet[] = "\x95";     // the bullet of Windows-1251

// One piece of set text: drawn at x and y (pixels from the topic's top-left corner).
struct Piece {
    int x, y;
    int width;   // of the text without its trailing blanks: what is underlined and framed
    std::string text;
    int link;    // index into links, -1 for plain text
    bool title;  // drawn in the title's font
};

struct ViewState {
    const HelpTopic* topic;
    std::string missing;  // the text shown when there is no topic
    std::vector<Piece> pieces;
    std::vector<uint32_t> links;  // the contexts of the topic's links, in the order of the text
    int height;                   // of the set topic, pixels
    int top;                      // the first line shown (scroll position), in lines
    int focus;                    // the link Tab has reached, -1 for none
    HFONT body, title;
    int lineHeight, ascent;       // of the body font
};
ViewState view;

// A word of a paragraph: consecutive fragments with no blank between them, the last one ending in
// the blanks that follow the word.
struct Fragment {
    std::string text;
    int link;
};
typedef std::vector<Fragment> Word;

bool EndsInBlank(const std::string& text)
{
    return !text.empty() && text.back() == ' ';
}

std::vector<Word> WordsOf(const std::vector<HelpRun>& runs, std::vector<uint32_t>& links)
{
    std::vector<Word> words;
    for (const HelpRun& run : runs) {
        int link = -1;
        if (run.link) {
            links.push_back(run.link);
            link = (int)links.size() - 1;
        }
        size_t start = 0;
        while (start < run.text.size()) {
            size_t blank = run.text.find(' ', start);
            size_t end = blank == std::string::npos ? run.text.size() : run.text.find_first_not_of(' ', blank);
            if (end == std::string::npos)
                end = run.text.size();
            if (words.empty() || EndsInBlank(words.back().back().text))
                words.emplace_back();
            words.back().push_back(Fragment {run.text.substr(start, end - start), link});
            start = end;
        }
    }
    return words;
}

int Extent(HDC dc, const std::string& text)
{
    return LOWORD(GetTextExtent(dc, text.c_str(), (int)text.size()));
}

int TrimmedExtent(HDC dc, const std::string& text)
{
    size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? 0 : Extent(dc, text.substr(0, last + 1));
}

// Sets runs between left and right from y on; returns the y under the last line.
int SetRuns(HDC dc, const std::vector<HelpRun>& runs, int left, int right, int y, bool title)
{
    int lineHeight = view.lineHeight;
    if (title) {
        TEXTMETRIC metrics;
        GetTextMetrics(dc, &metrics);
        lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    }
    int x = left;
    for (const Word& word : WordsOf(runs, view.links)) {
        int width = 0;
        for (const Fragment& fragment : word)
            width += &fragment == &word.back() ? TrimmedExtent(dc, fragment.text) : Extent(dc, fragment.text);
        if (x > left && x + width > right) {
            x = left;
            y += lineHeight;
        }
        for (const Fragment& fragment : word) {
            if (x == left && fragment.text.find_first_not_of(' ') == std::string::npos)
                continue;
            Piece* last = view.pieces.empty() ? nullptr : &view.pieces.back();
            if (last && last->y == y && last->link == fragment.link && last->title == title && fragment.link >= 0)
                last->text += fragment.text;
            else
                view.pieces.push_back(Piece {x, y, 0, fragment.text, fragment.link, title});
            x += Extent(dc, fragment.text);
        }
    }
    return y + lineHeight;
}

int TermColumn(HDC dc, const HelpTopic& topic, int width)
{
    int column = 0;
    for (const HelpParagraph& paragraph : topic.paragraphs) {
        int term = 0;
        for (const HelpRun& run : paragraph.term)
            term += Extent(dc, run.text);
        column = (std::max)(column, term);
    }
    return (std::min)(column + TermGap, width / 2);
}

void SetTopic(HWND window)
{
    view.pieces.clear();
    view.links.clear();
    RECT client;
    GetClientRect(window, &client);
    int right = (std::max)((int)client.right - Margin, 2 * Margin);
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, view.body);
    int y = Margin;
    if (!view.topic) {
        y = SetRuns(dc, {HelpRun {view.missing, 0}}, Margin, right, y, false);
    } else {
        SelectObject(dc, view.title);
        y = SetRuns(dc, {HelpRun {view.topic->title, 0}}, Margin, right, y, true) + view.lineHeight / 2;
        SelectObject(dc, view.body);
        int bullet = Extent(dc, Bullet) + Extent(dc, "  ");
        int column = TermColumn(dc, *view.topic, right - Margin);
        for (const HelpParagraph& paragraph : view.topic->paragraphs) {
            switch (paragraph.kind) {
            case HelpPlain: y = SetRuns(dc, paragraph.runs, Margin, right, y, false); break;
            case HelpBullet:
                view.pieces.push_back(Piece {Margin, y, 0, Bullet, -1, false});
                y = SetRuns(dc, paragraph.runs, Margin + bullet, right, y, false);
                break;
            case HelpTerm: {
                int termEnd = SetRuns(dc, paragraph.term, Margin, Margin + column - TermGap, y, false);
                y = (std::max)(termEnd, SetRuns(dc, paragraph.runs, Margin + column, right, y, false));
                break;
            }
            }
            y += view.lineHeight / 3;
        }
    }
    for (Piece& piece : view.pieces) {
        SelectObject(dc, piece.title ? view.title : view.body);
        piece.width = TrimmedExtent(dc, piece.text);
    }
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    view.height = y + Margin;
}

int VisibleLines(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return (std::max)(1, (int)client.bottom / view.lineHeight);
}

int LastTop(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    int hidden = view.height - client.bottom;
    return hidden > 0 ? (hidden + view.lineHeight - 1) / view.lineHeight : 0;
}

void ScrollTo(HWND window, int top)
{
    view.top = (std::max)(0, (std::min)(top, LastTop(window)));
    SetScrollRange(window, SB_VERT, 0, LastTop(window), FALSE);
    SetScrollPos(window, SB_VERT, view.top, TRUE);
    InvalidateRect(window, nullptr, TRUE);
}

// Scrolls so that the focused link's first piece is in sight.
void ShowFocus(HWND window)
{
    for (const Piece& piece : view.pieces) {
        if (piece.link != view.focus)
            continue;
        int line = piece.y / view.lineHeight;
        if (line < view.top)
            ScrollTo(window, line);
        else if (piece.y + view.lineHeight > (view.top + VisibleLines(window)) * view.lineHeight)
            ScrollTo(window, (piece.y + view.lineHeight) / view.lineHeight - VisibleLines(window) + 1);
        return;
    }
}

void OpenLink(HWND window, int link)
{
    if (link >= 0 && link < (int)view.links.size())
        SendMessage(GetParent(window), HelpMsgOpen, 0, (LPARAM)view.links[link]);
}

void MoveFocus(HWND window, bool backward)
{
    int count = (int)view.links.size();
    if (!count)
        return;
    if (view.focus < 0)
        view.focus = backward ? count - 1 : 0;
    else
        view.focus = (view.focus + (backward ? count - 1 : 1)) % count;
    ShowFocus(window);
    InvalidateRect(window, nullptr, TRUE);
}

// Alt and a letter: the button of the help window whose text marks that letter with "&".
bool PressButton(HWND window, WPARAM character)
{
    char wanted[2] = {(char)character, 0};
    AnsiLower(wanted);
    for (HWND button = GetWindow(GetParent(window), GW_CHILD); button; button = GetWindow(button, GW_HWNDNEXT)) {
        char text[64];
        GetWindowText(button, text, sizeof(text));
        char* mark = strchr(text, '&');
        if (!mark || button == window)
            continue;
        char letter[2] = {mark[1], 0};
        AnsiLower(letter);
        if (letter[0] == wanted[0] && IsWindowEnabled(button)) {
            SendMessage(GetParent(window), WM_COMMAND, (WPARAM)GetDlgCtrlID(button), 0);
            return true;
        }
    }
    return false;
}

// --- Messages -----------------------------------------------------------------------------------

LRESULT OnViewPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetBkMode(dc, TRANSPARENT);
    HBRUSH linkBrush = CreateSolidBrush(LinkColor);
    HGDIOBJ previous = SelectObject(dc, view.body);
    int offset = view.top * view.lineHeight;
    bool focused = GetFocus() == window;
    for (const Piece& piece : view.pieces) {
        int y = piece.y - offset;
        if (y + 2 * view.lineHeight < paint.rcPaint.top || y > paint.rcPaint.bottom)
            continue;
        SelectObject(dc, piece.title ? view.title : view.body);
        SetTextColor(dc, piece.link >= 0 ? LinkColor : GetSysColor(COLOR_WINDOWTEXT));
        TextOut(dc, piece.x, y, piece.text.c_str(), (int)piece.text.size());
        if (piece.link < 0)
            continue;
        RECT line = {piece.x, y + view.ascent + 1, piece.x + piece.width, y + view.ascent + 2};
        FillRect(dc, &line, linkBrush);
        RECT frame = {piece.x - 1, y, piece.x + piece.width + 1, y + view.lineHeight};
        if (focused && piece.link == view.focus)
            DrawFocusRect(dc, &frame);
    }
    SelectObject(dc, previous);
    DeleteObject(linkBrush);
    EndPaint(window, &paint);
    return 0;
}

// WM_LBUTTONDOWN: the mouse position in the client area in lParam.
LRESULT OnViewClick(HWND window, LPARAM position)
{
    SetFocus(window);
    int x = (int16_t)LOWORD(position);
    int y = (int16_t)HIWORD(position) + view.top * view.lineHeight;
    for (const Piece& piece : view.pieces) {
        if (piece.link >= 0 && x >= piece.x && x < piece.x + piece.width && y >= piece.y &&
            y < piece.y + view.lineHeight) {
            view.focus = piece.link;
            OpenLink(window, piece.link);
            return 0;
        }
    }
    return 0;
}

// WM_KEYDOWN: wParam is the virtual key.
LRESULT OnViewKey(HWND window, WPARAM key)
{
    switch (key) {
    case VK_TAB: MoveFocus(window, GetKeyState(VK_SHIFT) < 0); break;
    case VK_RETURN: OpenLink(window, view.focus); break;
    case VK_ESCAPE: PostMessage(GetParent(window), WM_CLOSE, 0, 0); break;
    case VK_BACK: SendMessage(GetParent(window), WM_COMMAND, HelpCmdBack, 0); break;
    case VK_UP: ScrollTo(window, view.top - 1); break;
    case VK_DOWN: ScrollTo(window, view.top + 1); break;
    case VK_PRIOR: ScrollTo(window, view.top - VisibleLines(window)); break;
    case VK_NEXT: ScrollTo(window, view.top + VisibleLines(window)); break;
    case VK_HOME: ScrollTo(window, 0); break;
    case VK_END: ScrollTo(window, LastTop(window)); break;
    }
    return 0;
}

// WM_VSCROLL: the scroll code in wParam, the thumb's position in the low word of lParam.
LRESULT OnViewScroll(HWND window, WPARAM code, LPARAM position)
{
    switch (code) {
    case SB_LINEUP: ScrollTo(window, view.top - 1); break;
    case SB_LINEDOWN: ScrollTo(window, view.top + 1); break;
    case SB_PAGEUP: ScrollTo(window, view.top - VisibleLines(window)); break;
    case SB_PAGEDOWN: ScrollTo(window, view.top + VisibleLines(window)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(window, (int16_t)LOWORD(position)); break;
    }
    return 0;
}

LRESULT OnViewDestroy(void)
{
    DeleteObject(view.body);
    DeleteObject(view.title);
    view = ViewState {};
    return 0;
}

LRESULT OnViewSize(HWND window)
{
    SetTopic(window);
    ScrollTo(window, view.top);
    return 0;
}

LRESULT CALLBACK HelpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return OnViewPaint(window);
    case WM_LBUTTONDOWN: return OnViewClick(window, lParam);
    case WM_KEYDOWN: return OnViewKey(window, wParam);
    case WM_SYSCHAR: return PressButton(window, wParam) ? 0 : DefWindowProc(window, message, wParam, lParam);
    case WM_VSCROLL: return OnViewScroll(window, wParam, lParam);
    case WM_SIZE: return OnViewSize(window);
    case WM_DESTROY: return OnViewDestroy();
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, TRUE); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

void HelpRegisterViewClass(HINSTANCE instance)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = HelpViewProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = ViewClass;
    RegisterClass(&wc);
}

HWND HelpCreateView(HWND parent, HINSTANCE instance)
{
    view = ViewState {};
    view.focus = -1;
    view.body = CreateFont(BodyFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Helv");
    view.title = CreateFont(TitleFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Helv");
    HDC dc = GetDC(0);
    HGDIOBJ previous = SelectObject(dc, view.body);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    view.lineHeight = (std::max)(1, (int)(metrics.tmHeight + metrics.tmExternalLeading));
    view.ascent = metrics.tmAscent;
    SelectObject(dc, previous);
    ReleaseDC(0, dc);
    return CreateWindow(ViewClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 0, 0, 0, 0, parent, 0,
                        instance, nullptr);
}

void HelpViewShow(HWND window, const HelpTopic* topic, const char* missing)
{
    view.topic = topic;
    view.missing = missing ? missing : "";
    view.focus = -1;
    view.top = 0;
    SetTopic(window);
    ScrollTo(window, 0);
}
