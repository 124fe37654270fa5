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

// The sought text in each encoding a file may have. The text typed into the dialog is Windows-1251
// that holds what the code page lacks as UTF-8 sequences; a Windows-1251 file is searched for the
// text's Windows-1251 form (none when a character of it is not in the code page: such a text
// cannot occur there), a UTF-8 file for its UTF-8 form.
struct SoughtText {
    char utf8[SearchTextSize * 3];  // a Windows-1251 character takes up to three bytes in UTF-8
    char ansi[SearchTextSize * 3];
    int hasAnsi;
};

static int CountOf(const char* text, char c)
{
    int count = 0;
    for (; *text; text++)
        count += *text == c;
    return count;
}

static void PrepareSought(const char* text, SoughtText* sought)
{
    PlatformTextToUtf8(text, lstrlen(text), sought->utf8, sizeof(sought->utf8));
    Utf8ToAnsi(sought->utf8, sought->ansi, sizeof(sought->ansi));
    // Characters outside the code page come out as question marks.
    sought->hasAnsi = CountOf(sought->ansi, '?') == CountOf(sought->utf8, '?');
}

// A side of a row is examined when it holds a real line: a note (a move note, or the blanks of a
// side without a line) begins with a blank in its number column.
static int SideContains(const RowEntry& row, int side, const SoughtText& sought, BOOL matchCase)
{
    if (row.textLen[side] == 0 || row.textOffset[side] == 0)
        return 0;
    const char* stored = fileSides[side].textBase + row.textOffset[side];
    if (stored[0] == ' ')
        return 0;
    if (model.codePage[side] == CP_UTF8)
        return matchCase ? strstr(stored, sought.utf8) != nullptr
                         : PlatformFindTextIgnoringCase(stored, sought.utf8) != nullptr;
    if (!sought.hasAnsi)
        return 0;
    return matchCase ? strstr(stored, sought.ansi) != nullptr : ContainsIgnoringCase(stored, sought.ansi) != nullptr;
}

DWORD FindText(int from, const char* text, BOOL down, BOOL matchCase)
{
    SoughtText sought;
    PrepareSought(text, &sought);
    int step = down ? 1 : -1;
    int n = ItemCount();
    for (int d = from; d >= 0 && d < n; d += step) {
        const RowEntry& row = RowOfItem(d);
        WORD panes = 0;
        if (SideContains(row, 0, sought, matchCase))
            panes |= SearchHitLeft;
        if (SideContains(row, 1, sought, matchCase))
            panes |= SearchHitRight;
        if (panes)
            return MAKELONG(d, panes);
    }
    return MAKELONG(from, 0);
}
