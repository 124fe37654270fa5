// dialog_items.cpp: addressing a dialog's controls by identifier: finding them, sending them
// messages, reading and writing their texts and numbers, and the states of buttons.
#include <climits>
#include <cstdio>

#include "platform/user/dialogs/dialog_internal.h"

namespace {

// Enough for any 32-bit number in decimal, with sign, blanks around it and the terminating zero.
constexpr int kNumberTextSize = 64;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// Identifiers compare as 16-bit words, so -1 in a template and 0xFFFF name the same control.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (static_cast<WORD>(GetDlgCtrlID(c)) == static_cast<WORD>(id)) return c;
    return 0;
}

LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text ? text : "");
}

int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(control, buffer, size);
}

void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[kNumberTextSize];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    SetDlgItemText(dialog, id, text);
}

// The text must be a decimal number, with blanks allowed around it and a minus sign when signed,
// that fits the result type; otherwise the result is 0 and `translated` FALSE.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL FAR* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[kNumberTextSize];
    if (!GetDlgItemText(dialog, id, text, sizeof text)) return 0;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = isSigned && *p == '-';
    if (negative) ++p;
    if (*p < '0' || *p > '9') return 0;
    long long value = 0;
    long long limit = isSigned ? (negative ? -static_cast<long long>(INT_MIN) : INT_MAX) : UINT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) return 0;
    }
    while (IsBlank(*p)) ++p;
    if (*p) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(negative ? -value : value);
}

void WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// Checks `checkId` and clears every other button whose identifier lies in [firstId, lastId].
void WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId ? 1 : 0, 0);
}
