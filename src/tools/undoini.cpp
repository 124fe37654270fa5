// undoini.cpp: the preview of dialog 20 in INI mode. The panes show sorted work files, not the
// compared files, so the rows cannot be written out as they stand: instead the selected changes are
// applied key by key to a temporary copy of the newer file through the profile writer, and the
// rewritten copy is read back into the INI block, whose lines the list's entries point at.
#include "tools/tools.h"

// A row text holds at most this much (the row model's own limit), so a key or value of it fits.
static const int RowPartSize = 1024;
// Section names are kept in 128 bytes; a longer name is cut, as a profile reader would read it.
static const int SectionSize = 128;
// OpenFile's modes: read, deny others write access.
static const UINT ReadDenyWrite = OF_READ | OF_SHARE_DENY_WRITE;

// Splits text at its first "=" into key and value. 0, or -1 without "=".
static int SplitKey(const char* text, char* key, char* value)
{
    const char* equals = text;
    while (*equals && *equals != '=')
        equals++;
    if (!*equals)
        return -1;
    int keyLength = (int)(equals - text);
    lstrcpyn(key, text, (keyLength < RowPartSize ? keyLength : RowPartSize - 1) + 1);
    lstrcpyn(value, equals + 1, RowPartSize);
    return 0;
}

// A header candidate "[name]...]" names the section up to its last "]": 1 and section set, or 0
// (no "]": not a header, the section stays).
static int TakeSectionName(const char* candidate, char* section)
{
    const char* close = nullptr;
    for (const char* c = candidate; *c; c++)
        if (*c == ']')
            close = c;
    if (!close)
        return 0;
    int length = (int)(close - candidate - 1);
    lstrcpyn(section, candidate + 1, (length < SectionSize ? length : SectionSize - 1) + 1);
    return 1;
}

// Applies row r to the work file when it is selected in the newer pane. Every row is walked, shown
// or not, so that the section in force is the row's own: while only differences are shown a
// changed key's header is often not among the rows shown, and the key must not be written into
// whichever section was shown last.
static void ApplyRow(int16_t r, int newer, int older, char* section, const char* work)
{
    const char* mine = UndoContentOf(r, newer);
    const char* theirs = UndoContentOf(r, older);
    int header = 0;
    if (mine[0] == '[')
        header = TakeSectionName(mine, section);
    else if (!mine[0] && theirs[0] == '[')
        header = TakeSectionName(theirs, section);
    int16_t item = UndoPanePosition(r);
    if (item < 0 || SendMessage(fileSides[newer].paneWindow, LB_GETSEL, (WPARAM)item, 0) <= 0)
        return;
    char key[RowPartSize];
    char value[RowPartSize];
    if (header)
        WritePrivateProfileString(section, nullptr, nullptr, work);
    else if (theirs[0] && theirs[0] != ' ') {
        if (SplitKey(theirs, key, value) == 0)
            WritePrivateProfileString(section, key, value, work);
    } else if (SplitKey(mine, key, value) == 0)
        WritePrivateProfileString(section, key, nullptr, work);
}

static void ApplySelectedRows(const char* work)
{
    int newer = NewerSide();
    char section[SectionSize] = "";
    BuildUndoPositions();
    for (int r = 0; r < model.rowCount; r++)
        ApplyRow((int16_t)r, newer, 1 - newer, section, work);
    FreeUndoPositions();
    WritePrivateProfileString(nullptr, nullptr, nullptr, work);
}

// Reads the rewritten copy into the INI block. 0, or -1.
static int ReadWorkFile(const char* work, int32_t* size, char** text)
{
    OFSTRUCT record;
    int file = KrnOpenFile(work, &record, ReadDenyWrite);
    if (file < 0)
        return -1;
    *size = KrnFileSize(file);
    tools.undo.iniBlock = GlobalAlloc(GHND, (DWORD)*size + 1);
    char* bytes = tools.undo.iniBlock ? (char*)GlobalLock(tools.undo.iniBlock) : nullptr;
    if (bytes)
        _hread((HFILE)file, bytes, *size);  // a short read leaves zeros, which end the text
    else if (tools.undo.iniBlock) {
        GlobalFree(tools.undo.iniBlock);
        tools.undo.iniBlock = 0;
    }
    _lclose((HFILE)file);
    *text = bytes;
    return bytes ? 0 : -1;
}

// Cuts the INI block into lines in place and lists them. 0, or -2 when the list is full.
static int ListBlockLines(HWND list, char* bytes, int32_t size)
{
    UndoLineMeasure measure;
    BeginUndoMeasure(&measure);
    int result = 0;
    int32_t at = 0;
    while (at < size + 1 && bytes[at] && result == 0) {
        char* line = bytes + at;
        while (bytes[at] && bytes[at] != '\r' && bytes[at] != '\n')
            at++;
        MeasureUndoLine(&measure, line, (int)(bytes + at - line));
        if (bytes[at] == '\r')
            bytes[at++] = 0;
        if (bytes[at] == '\n')
            bytes[at++] = 0;
        if (SendMessage(list, LB_ADDSTRING, 0, (LPARAM)line) < 0)
            result = -2;
    }
    EndUndoMeasure(&measure, list);
    return result;
}

int FillUndoListIni(HWND list)
{
    char work[NameSize];
    // A pipe cannot be read again: its text is in its work copy.
    if (MakeFilledWorkFile(work, CopyFileIntoWork, (void*)UndoSourcePath(NewerSide())) != 0)
        return -1;
    int result = 0;
    int32_t size = 0;
    char* text = nullptr;
    if (result == 0) {
        ApplySelectedRows(work);
        result = ReadWorkFile(work, &size, &text);
    }
    KrnDeleteFile(work);
    if (result == 0)
        result = ListBlockLines(list, text, size);
    return result;
}
