// exclude.cpp: exclusions. Command 124 records the lines selected in the panes in the exclusion
// list, a profile file "watchr/exclude.ini" below the home directory, each entry with the value
// "1"; command 123 opens that list in the INI editor. The program never reads the list back: it is
// for the tools that watch the files. Lines of a sectioned file are recorded by section and key,
// lines of another eligible file by their first word:
//
//     sectioned        [win.ini windows]          Beep=1     (file name part, blank, header name)
//     other eligible   [/home/anna/autoexec.bat]  SET=1      (the whole chosen name)
//
// A line here is a row text after its number column. A row text that begins with a blank is a note
// (a moved line's partner, an empty side), not a line of the file, and is never recorded.
#include <filesystem>

#include "compare/compare.h"

// A row text is at most 549 characters; a section name adds a file name part and a blank.
static const int EntryTextSize = 1024;

// Room for the editor's command line with the list's path in it, perhaps more than once.
static const int ExclusionCommandSize = 1024;

// The value of every entry of the list.
static const char ExcludedValue[] = "1";

int ExclusionListPath(char* path)
{
    int16_t unknown = KrnHomeDir(path);
    KrnAppendPath(path, ExclusionListName);
    return unknown ? -1 : 0;
}

// A profile write into a missing folder fails, and the folder of the list is not there before the
// first exclusion. A failure here shows itself as writes that fail, which are not reported.
static void MakeExclusionFolder(void)
{
    char folder[KRN_PATHSIZE];
    if (KrnHomeDir(folder) != 0)
        return;
    KrnAppendPath(folder, ExclusionFolderName);
    std::error_code error;
    std::filesystem::create_directory(folder, error);
}

// The side's line in the row of a pane item, by the display list rule; null when the side has no
// text there or only a note.
static const char* LineOfItem(int side, int item, int16_t* row)
{
    int16_t r = (int16_t)(settings.ShowDiffs ? (item < model.diffCount ? model.DiffList[item] : -1) : item);
    if (r < 0 || r >= model.rowCount)
        return nullptr;
    *row = r;
    const char* text = RowText(r, side);
    return text && text[0] != ' ' ? text + model.lineNumberWidth : nullptr;
}

static int IsItemSelected(int side, int item)
{
    return SendMessage(fileSides[side].paneWindow, LB_GETSEL, (WPARAM)item, 0) > 0;
}

static int ItemCount(int side)
{
    return (int)SendMessage(fileSides[side].paneWindow, LB_GETCOUNT, 0, 0);
}

static int HasSelection(int side)
{
    return fileSides[side].paneWindow && SendMessage(fileSides[side].paneWindow, LB_GETSELCOUNT, 0, 0) > 0;
}

// Copies into buffer the characters of text before the first stop character. Returns 1, or 0 when
// there is no stop character or nothing before it.
static int TextBefore(const char* text, char stop, char* buffer)
{
    int i = 0;
    while (text[i] && text[i] != stop && i < EntryTextSize - 1) {
        buffer[i] = text[i];
        i++;
    }
    buffer[i] = 0;
    return text[i] == stop && i > 0;
}

// The list's section of a sectioned file's header line, built as the tools that read the list
// build it: "%s %s" of the file name part of the chosen name (its case kept) and the header's line
// from its second character, less the last character of the result. "[windows]" of win.ini gives
// "win.ini windows"; blanks before a header, the ";" of a commented header and a comment after one
// stay in the name, cut alike ("[x] ; old" gives "win.ini x] ; ol").
static void SectionNameOf(int side, const char* header, char* name)
{
    char fileName[KRN_PATHSIZE];
    KrnFileName(ChosenName(side), fileName);
    wsprintf(name, "%s %s", (LPCSTR)fileName, (LPCSTR)(header[0] ? header + 1 : header));
    int length = lstrlen(name);
    if (length > 0)
        name[length - 1] = 0;
}

void ExcludeIniKey(int side, int16_t row, const char* listPath)
{
    const char* text = RowText(row, side);
    if (!text || text[0] == ' ')
        return;
    int16_t header = FindSectionHeader(side, row, -1, 1);
    if (header == -1)
        return;
    char key[EntryTextSize];
    if (!TextBefore(text + model.lineNumberWidth, '=', key))
        return;
    char section[EntryTextSize];
    SectionNameOf(side, RowText(header, side) + model.lineNumberWidth, section);
    WritePrivateProfileString(section, key, ExcludedValue, listPath);
}

// A selected header stands for its whole section: every line from the row after it up to the next
// header row of the side, or to the last row of the comparison, whatever the panes display.
void ExcludeIniLines(int side, const char* listPath)
{
    int count = ItemCount(side);
    for (int item = 0; item < count; item++) {
        int16_t row;
        const char* line = IsItemSelected(side, item) ? LineOfItem(side, item, &row) : nullptr;
        if (!line)
            continue;
        if (line[0] != '[') {
            ExcludeIniKey(side, row, listPath);
            continue;
        }
        int16_t next = FindSectionHeader(side, (int16_t)(row + 1), +1, 1);
        int16_t end = next == -1 ? model.rowCount : next;
        for (int16_t r = (int16_t)(row + 1); r < end; r++)
            ExcludeIniKey(side, r, listPath);
    }
}

void ExcludeFirstWords(int side, const char* listPath)
{
    int count = ItemCount(side);
    for (int item = 0; item < count; item++) {
        int16_t row;
        const char* line = IsItemSelected(side, item) ? LineOfItem(side, item, &row) : nullptr;
        char word[EntryTextSize];
        if (line && TextBefore(line, ' ', word))
            WritePrivateProfileString(ChosenName(side), word, ExcludedValue, listPath);
    }
}

// IsSectioned is always asked first, so a sectioned file keeps iniClass 1 and never comes here.
int IsWordExcludable(int side)
{
    FileSide& s = fileSides[side];
    if (s.iniClass == 0 || s.iniClass == 3)
        s.iniClass = (KrnFileAttributes(ChosenName(side)) & KRN_ATTR_FILE) ? 2 : 3;
    return s.iniClass == 2;
}

static int CanExcludeSide(int side)
{
    return HasSelection(side) && (IsSectioned(side) || IsWordExcludable(side));
}

int CanExclude(void)
{
    return CanExcludeSide(0) || CanExcludeSide(1);
}

void ExcludeSelected(void)
{
    if (UtlNoteBox(app.instance, app.mainWindow, StrExcludeNote, StrNoteCaption, MB_OKCANCEL | MB_ICONINFORMATION, 0, 0) != 1)
        return;
    // Without a home directory the list has no place: it is not written into the root instead.
    char path[KRN_PATHSIZE];
    if (ExclusionListPath(path) != 0)
        return;
    MakeExclusionFolder();
    for (int side = 0; side < 2; side++) {
        if (!HasSelection(side))
            continue;
        if (IsSectioned(side))
            ExcludeIniLines(side, path);
        else if (IsWordExcludable(side))
            ExcludeFirstWords(side, path);
    }
}

// The INI editor when it is installed; otherwise the list opens as command 105 opens a file:
// in the user's own editor (TWINLOOK_EDITOR) at its first line, else with the desktop's
// application for it (the system editor, which the platform replaces by the desktop's opener).
void EditExclusions(void)
{
    char path[KRN_PATHSIZE];
    ExclusionListPath(path);
    char command[ExclusionCommandSize];
    char editor[EditorCommandSize];
    OFSTRUCT record;
    int failed;
    if (OpenFile(IniEditorCommand, &record, OF_EXIST) != HFILE_ERROR) {
        lstrcpy(command, IniEditorCommand);
        failed = AppendFileArgument(command, sizeof(command), path);
    } else if (ReadUserEditor(editor, sizeof(editor))) {
        failed = ExpandUserEditor(command, sizeof(command), editor, path, 1);
    } else {
        lstrcpy(command, DesktopEditorName);
        failed = AppendFileArgument(command, sizeof(command), path);
    }
    if (failed)
        ReportWholeError(StrCannotStart, path);
    else
        StartEditorCommand(command);
}
