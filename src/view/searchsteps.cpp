// searchsteps.cpp: the searching itself, on the item indices of the panes (item i shows row i, or
// row DiffList[i] while only differences are shown). MoveByBlock finds the next block of matching
// or differing rows, FindText the next row whose stored text contains a text.
#include <cstring>

#include "view/view.h"

static int ItemCount(void)
{
    return settings.ShowDiffs ? model.diffCount : model.rowCount;
}

static const RowEntry& RowOfItem(int item)
{
    return model.RowTable[settings.ShowDiffs ? model.DiffList[item] : item];
}

// The sought kind of row: isDiff 1 for a block of differing rows, 0 for matching ones.
static int IsSought(int item, int sought)
{
    return RowOfItem(item).isDiff == sought;
}

// Down, the rows of the sought kind right after the top item are passed over first, so that from
// the top of a block the search reaches the next block of that kind. Up, the result is the first
// item of the nearest sought block above the top item; from inside a block, that block's first item.
int MoveByBlock(int top, int kind, BOOL down)
{
    int sought = kind == SearchDiffering ? 1 : 0;
    int n = ItemCount();
    if (down) {
        int i = top + 1;
        while (i < n && IsSought(i, sought))
            i++;
        while (i < n && !IsSought(i, sought))
            i++;
        return i;
    }
    int i = top - 1;
    while (i >= 0 && !IsSought(i, sought))
        i--;
    if (i < 0)
        return top;
    while (i > 0 && IsSought(i, sought))
        i--;
    return IsSought(i, sought) ? i : i + 1;
}

const char* ContainsIgnoringCase(const char* line, const char* text)
{
    int length = lstrlen(text);
    if (length == 0)
        return nullptr;
    char upper = (char)KrnCharUpper(text[0]);
    char lower = (char)KrnCharLower(text[0]);
    for (const char* p = line; *p; p++)
        if ((*p == upper || *p == lower) && KrnStrNCmpI(p, text, (int16_t)length) == 0)
            return p;
    return nullptr;
}

// Room for a stored line in Windows-1251: the engine refuses lines over 542 characters, and the
// number column adds a few more.
static const int AnsiLineSize = 1024;

// A side of a row is examined when it holds a real line: a note (a move note, or the blanks of a
// side without a line) begins with a blank in its number column. The text typed into the dialog
// is Windows-1251, so a line of a UTF-8 file (as the engine read the file) is searched in its
// Windows-1251 form, where the case rules of the code page apply to its Cyrillic letters too.
static int SideContains(const RowEntry& row, int side, const char* text, BOOL matchCase)
{
    if (row.textLen[side] == 0 || row.textOffset[side] == 0)
        return 0;
    const char* stored = fileSides[side].textBase + row.textOffset[side];
    if (stored[0] == ' ')
        return 0;
    char ansi[AnsiLineSize];
    if (model.codePage[side] == CP_UTF8) {
        Utf8ToAnsi(stored, ansi, sizeof(ansi));
        stored = ansi;
    }
    return matchCase ? strstr(stored, text) != nullptr : ContainsIgnoringCase(stored, text) != nullptr;
}

DWORD FindText(int from, const char* text, BOOL down, BOOL matchCase)
{
    int step = down ? 1 : -1;
    int n = ItemCount();
    for (int d = from; d >= 0 && d < n; d += step) {
        const RowEntry& row = RowOfItem(d);
        WORD panes = 0;
        if (SideContains(row, 0, text, matchCase))
            panes |= SearchHitLeft;
        if (SideContains(row, 1, text, matchCase))
            panes |= SearchHitRight;
        if (panes)
            return MAKELONG(d, panes);
    }
    return MAKELONG(from, 0);
}
