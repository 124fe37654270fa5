// copyrows.cpp: Ctrl+C and Ctrl+Insert in a pane put the selected rows' lines of that pane on the
// clipboard, as the file holds them: without their number column, one line each, and no notes (a
// moved line's note at its old place, the blanks of a side without a line). The rows are those
// selected in the newer file's pane, which alone takes selections, so the older file's pane copies
// its own lines of the same rows. A Windows-1251 file's lines are made program text on the way,
// since the clipboard reads its text as all text is read.
#include <cstring>

#include "view/view.h"

// The line a pane item shows on its side, or null when it shows none of the file's lines.
static const char* LineOfItem(int side, int item)
{
    int16_t row = (int16_t)item;
    if (settings.ShowDiffs)
        row = item < model.diffCount ? (int16_t)model.DiffList[item] : (int16_t)-1;
    if (row < 0 || row >= model.rowCount)
        return nullptr;
    const char* text = RowText(row, side);
    if (!text || text[0] == ' ')
        return nullptr;
    return text + model.lineNumberWidth;
}

// Appends line to out (when out is not null) as program text; returns its length there.
static long PutLine(int side, const char* line, char* out)
{
    long length = lstrlen(line);
    if (model.codePage[side] == CP_UTF8) {
        if (out)
            memcpy(out, line, (size_t)length);
        return length;
    }
    long needed = PlatformAnsiToText(line, length, nullptr, 0);
    if (out)
        PlatformAnsiToText(line, length, out, needed + 1);
    return needed;
}

// The selected lines, CR LF between them (the clipboard gives them to the desktop with LF), into
// out when it is not null; returns the length.
static long JoinSelectedLines(int side, const int* items, int count, char* out)
{
    long length = 0;
    int lines = 0;
    for (int i = 0; i < count; i++) {
        const char* line = LineOfItem(side, items[i]);
        if (!line)
            continue;
        if (lines++) {
            if (out)
                memcpy(out + length, "\r\n", 2);
            length += 2;
        }
        length += PutLine(side, line, out ? out + length : nullptr);
    }
    return length;
}

void CopySelectedLines(int side)
{
    HWND pane = fileSides[model.leftIsNewer ? 0 : 1].paneWindow;
    int count = (int)SendMessage(pane, LB_GETSELCOUNT, 0, 0);
    if (!model.RowTable || count <= 0)
        return;
    HGLOBAL itemsBlock = GlobalAlloc(GMEM_MOVEABLE, (DWORD)count * sizeof(int));
    int* items = (int*)GlobalLock(itemsBlock);
    if (!items) {
        if (itemsBlock)
            GlobalFree(itemsBlock);
        return;
    }
    count = (int)SendMessage(pane, LB_GETSELITEMS, (WPARAM)count, (LPARAM)items);
    long length = JoinSelectedLines(side, items, count, nullptr);
    HGLOBAL textBlock = length > 0 ? GlobalAlloc(GMEM_MOVEABLE, (DWORD)length + 1) : 0;
    char* text = textBlock ? (char*)GlobalLock(textBlock) : nullptr;
    if (text) {
        JoinSelectedLines(side, items, count, text);
        text[length] = 0;
        GlobalUnlock(textBlock);
        if (OpenClipboard(fileSides[side].paneWindow)) {
            EmptyClipboard();
            if (SetClipboardData(CF_TEXT, textBlock))
                textBlock = 0;
            CloseClipboard();
        }
    }
    if (textBlock)
        GlobalFree(textBlock);
    GlobalUnlock(itemsBlock);
    GlobalFree(itemsBlock);
}
