// The message box. This folder owns MessageBox (here), its icons (msgbox_icons.cpp) and the test
// points where a test reads and answers boxes (msgbox_internal.h). A message box is a
// modal dialog built by code on the dialog manager (../dialogs/): the system font, an icon at the
// left, the text wrapped to at most a share of the screen's width, a centred row of push buttons,
// the whole box sized to fit and placed in the middle of the screen, its owner disabled meanwhile.
// Enter presses the default button, Esc the Cancel button (or OK when OK is the only one).
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/dialogs/texts.h"
#include "platform/user/msgbox/msgbox_internal.h"

namespace platform {
namespace {

// Sizes in dialog units of the system font, as a template would give them.
constexpr int kMarginUnits = 8;        // around the contents, and between them and the buttons
constexpr int kIconGapUnits = 8;       // between the icon and the text
constexpr int kButtonWidthUnits = 40;  // the narrowest button
constexpr int kButtonHeightUnits = 14;
constexpr int kButtonGapUnits = 6;
// Text wider than five eighths of the screen wraps, which keeps boxes of long messages readable.
constexpr int kMaxTextWidthNumerator = 5;
constexpr int kMaxTextWidthDenominator = 8;
constexpr WORD kTextId = 0xFFFF;  // the text is a static without an identifier of its own
// MB_DEFBUTTON1, 2 and 3 number the default button from 0 in these bits.
constexpr UINT kDefButtonMask = 0x0F00;
constexpr int kDefButtonShift = 8;

// Button captions and the caption of a box without one, as the Russian edition of Windows 3.1
// shows them (UTF-8, turned into Windows-1251 when used).
constexpr char kErrorCaption[] = "Ошибка";
struct ButtonDef {
    int id;
    const char* text;
};
constexpr ButtonDef kOk{IDOK, "OK"};
constexpr ButtonDef kCancel{IDCANCEL, "Отмена"};
constexpr ButtonDef kAbort{IDABORT, "&Прервать"};
constexpr ButtonDef kRetry{IDRETRY, "&Повтор"};
constexpr ButtonDef kIgnore{IDIGNORE, "Про&пустить"};
constexpr ButtonDef kYes{IDYES, "&Да"};
constexpr ButtonDef kNo{IDNO, "&Нет"};

std::vector<ButtonDef> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {kOk, kCancel};
        case MB_ABORTRETRYIGNORE: return {kAbort, kRetry, kIgnore};
        case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
        case MB_YESNO: return {kYes, kNo};
        case MB_RETRYCANCEL: return {kRetry, kCancel};
        default: return {kOk};
    }
}

int IconKind(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
        case MB_ICONQUESTION:
        case MB_ICONEXCLAMATION:
        case MB_ICONASTERISK: return static_cast<int>(type & MB_ICONMASK);
        default: return 0;
    }
}

// One box being shown.
struct Box {
    std::string text;
    UINT type = 0;
    std::vector<ButtonDef> buttons;
    int icon = 0;
    POINT iconAt{};
    HWND window = 0;
};

std::vector<Box*>& OpenBoxes() {
    static std::vector<Box*> boxes;
    return boxes;
}

Box* BoxOf(HWND window) {
    for (Box* box : OpenBoxes())
        if (box->window == window) return box;
    return nullptr;
}

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Lays the box out in pixels: icon and text side by side, the buttons centred below.
DialogLayout LayoutBox(Box& box, const std::string& caption) {
    HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    int bx, by;
    FontBaseUnits(font, &bx, &by);
    int marginX = MulDiv(kMarginUnits, bx, 4), marginY = MulDiv(kMarginUnits, by, 8);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    int maxText = GetSystemMetrics(SM_CXSCREEN) * kMaxTextWidthNumerator / kMaxTextWidthDenominator;
    RECT text{0, 0, maxText, 0};
    DrawText(dc, box.text.c_str(), static_cast<int>(box.text.size()), &text,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int buttonWidth = MulDiv(kButtonWidthUnits, bx, 4);
    std::vector<std::string> labels;
    for (const ButtonDef& button : box.buttons) {
        labels.push_back(AnsiText(button.text));
        buttonWidth = max(buttonWidth, TextWidth(dc, labels.back()) + 2 * bx);
    }
    int captionWidth = TextWidth(dc, caption);
    SelectObject(dc, old);
    DeleteDC(dc);

    int iconSize = box.icon ? MessageBoxIconSize() : 0;
    int textX = marginX + (box.icon ? iconSize + MulDiv(kIconGapUnits, bx, 4) : 0);
    int textWidth = text.right - text.left, textHeight = text.bottom - text.top;
    int contentHeight = max(iconSize, textHeight);
    int buttonHeight = MulDiv(kButtonHeightUnits, by, 8);
    int gap = MulDiv(kButtonGapUnits, bx, 4);
    int n = static_cast<int>(box.buttons.size());
    int rowWidth = n * buttonWidth + (n - 1) * gap;
    int width =
        max(max(textX + textWidth + marginX, rowWidth + 2 * marginX), captionWidth + 2 * marginX);
    int buttonsY = marginY + contentHeight + marginY;

    DialogLayout layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    layout.caption = caption;
    layout.pixels = true;
    layout.centered = true;
    layout.rect = RECT{0, 0, width, buttonsY + buttonHeight + marginY};
    box.iconAt = POINT{marginX, marginY};
    int textY = marginY + (contentHeight - textHeight) / 2;
    if (box.icon)
        layout.items.push_back(DialogItemLayout{kTextId, "STATIC", box.text, SS_LEFT | SS_NOPREFIX,
                                            RECT{textX, textY, textWidth, textHeight}});
    else
        layout.items.push_back(DialogItemLayout{kTextId, "STATIC", box.text, SS_CENTER | SS_NOPREFIX,
                                            RECT{marginX, textY, width - 2 * marginX, textHeight}});
    int defaultIndex = min(static_cast<int>((box.type & kDefButtonMask) >> kDefButtonShift), n - 1);
    int x = (width - rowWidth) / 2;
    for (int i = 0; i < n; ++i) {
        DWORD style = (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP |
                      (i == 0 ? WS_GROUP : 0);
        layout.items.push_back(DialogItemLayout{static_cast<WORD>(box.buttons[i].id), "BUTTON",
                                            labels[i], style,
                                            RECT{x, buttonsY, buttonWidth, buttonHeight}});
        x += buttonWidth + gap;
    }
    return layout;
}

BOOL OnInitDialog(HWND window, Box* box) {
    box->window = window;
    HGDIOBJ font = GetStockObject(SYSTEM_FONT);
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SendMessage(c, WM_SETFONT, font, FALSE);
    LRESULT def = SendMessage(window, DM_GETDEFID, 0, 0);
    if (HWND button = GetDlgItem(window, LOWORD(def))) SetDialogFocus(window, button);
    return FALSE;
}

BOOL OnPaint(HWND window) {
    Box* box = BoxOf(window);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (box && box->icon) DrawMessageBoxIcon(dc, box->iconAt.x, box->iconAt.y, box->icon);
    EndPaint(window, &ps);
    return TRUE;
}

// A button ends the box with its identifier. Cancel without a Cancel button (Esc, the system
// menu's Close) means OK in a box that has only OK, and nothing otherwise.
BOOL OnCommand(HWND window, int id) {
    Box* box = BoxOf(window);
    if (!box) return FALSE;
    for (const ButtonDef& button : box->buttons)
        if (button.id == id) {
            EndDialog(window, id);
            return TRUE;
        }
    if (id == IDCANCEL && (box->type & MB_TYPEMASK) == MB_OK) EndDialog(window, IDOK);
    return TRUE;
}

BOOL CALLBACK MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(window, reinterpret_cast<Box*>(lParam));
        case WM_PAINT: return OnPaint(window);
        case WM_COMMAND: return OnCommand(window, LOWORD(wParam));
        default: return FALSE;
    }
}

int ShowMessageBox(HWND owner, const char* text, const std::string& caption, UINT type) {
    Box box;
    box.text = text;
    box.type = type;
    box.buttons = ButtonsOf(type);
    box.icon = IconKind(type);
    DialogLayout layout = LayoutBox(box, caption);
    OpenBoxes().push_back(&box);
    MessageBeep(type & MB_ICONMASK);
    HWND window =
        CreateDialogFromLayout(layout, 0, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&box), true);
    int result = window ? RunModalDialog(window) : 0;
    OpenBoxes().pop_back();
    return result;
}

}  // namespace

MessageBoxSeams& MessageBoxSeamPoints() {
    static MessageBoxSeams seams;
    return seams;
}

HWND FrontMessageBox() {
    return OpenBoxes().empty() ? 0 : OpenBoxes().back()->window;
}

}  // namespace platform

// Returns the identifier of the button pressed, or 0 when the box could not be made.
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace platform;
    std::string shownCaption = caption ? caption : AnsiText(kErrorCaption);
    const char* shownText = text ? text : "";
    MessageBoxSeams& seams = MessageBoxSeamPoints();
    std::vector<MessageBoxRecord>* log = seams.log;
    if (log) log->push_back(MessageBoxRecord{shownText, shownCaption, type, 0});
    size_t entry = log ? log->size() - 1 : 0;
    int result = seams.answer ? seams.answer(shownText, shownCaption.c_str(), type)
                              : ShowMessageBox(owner, shownText, shownCaption, type);
    if (log && entry < log->size()) (*log)[entry].result = result;
    return result;
}
