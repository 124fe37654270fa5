// inimode.cpp: INI mode, which compares sorted copies of two INI files in place of the files. Two
// INI files that hold the same settings in another order compare badly line by line; switching INI
// mode on writes, for each side, a work file with the sections in order of their header lines and
// the key lines of each section in order, and the sides' fileNames name the work files until INI
// mode is switched off, which deletes them and brings the chosen names back from savedName.
//
// The sort reads the lines from the row model on screen and needs no index: the next section is
// found by a scan of all rows and the next line by a scan of its section, with one mark byte per
// row (sortMarks) as the only extra memory, and lines are written straight from the text heaps.
// Of two equal lines (lstrcmpi 0) the later is written first: the ">= 0" comparisons below do that.
#include <cstdlib>

#include "compare/compare.h"

// Bits of ClassifyIniLine (rows.cpp) that make a line worth writing: a header or a key line.
static const int WrittenLineBits = 4 | 8;

// Marks of sortMarks.
#define MarkUnwritten 0
#define MarkKeyLine 1
#define MarkHeader 2

// Work file names are "~qv" and a counter, at most eight characters together as a DOS name was:
// counters of up to five digits. The first name of the process carries 2; after 99999 the counter
// starts again from 0, the bare prefix (the first counter, FirstSortCounter, is in compare.h).
static const int32_t SortCounterLimit = 100000;

static HGLOBAL sortMarksHandle;                 // sortMarks, one byte per row, while switching on
static uint8_t* sortMarks;
static int16_t sortMarksRows;                   // the rows sortMarks was made for

// ===== Work file names =============================================================================

// Tries names in directory until one is made. Returns 1 with the name in buffer, 0 when every
// counter value is taken or the directory refuses new files.
static int MakeNameIn(const char* directory, char* buffer)
{
    for (int32_t tried = 0; tried < SortCounterLimit; tried++) {
        int32_t counter = model.sortCounter;
        model.sortCounter = (model.sortCounter + 1) % SortCounterLimit;
        char name[16];
        if (counter)
            wsprintf(name, "%s%ld.", (LPCSTR)SortFilePrefix, (long)counter);
        else
            wsprintf(name, "%s.", (LPCSTR)SortFilePrefix);
        char path[KRN_PATHSIZE];
        lstrcpy(path, directory);
        KrnAppendPath(path, name);
        int made = PlatformCreateNewFile(path);
        if (made < 0)
            return 0;
        if (made) {
            lstrcpy(buffer, path);
            return 1;
        }
    }
    return 0;
}

// A directory of the list is taken when it exists and leaves room for a name after it.
static int IsUsableDirectory(const char* directory)
{
    return directory && directory[0] && lstrlen(directory) < KRN_PATHSIZE - 16 &&
           (KrnFileAttributes(directory) & KRN_ATTR_FOLDER);
}

// The folders work files go to, in order: $TMP, $TMPDIR, the home directory of the support
// libraries, the root, the current directory. home: KRN_PATHSIZE bytes, filled here.
static const int WorkFolderCount = 5;
static void WorkFolders(const char* folders[WorkFolderCount], char* home)
{
    if (KrnHomeDir(home) != 0)
        home[0] = 0;
    folders[0] = std::getenv("TMP");
    folders[1] = std::getenv("TMPDIR");
    folders[2] = home;
    folders[3] = "/";
    folders[4] = ".";
}

int MakeSortFileName(char* buffer)
{
    return MakeFilledWorkFile(buffer, nullptr, nullptr) == 0 ? 0 : -1;
}

// A folder that exists but takes no new file (read-only), or takes it but not its text (full),
// passes the turn to the next, so that an unusable TMP does not make INI mode impossible while
// another folder has room.
int MakeFilledWorkFile(char* buffer, WORKFILLPROC fill, void* data)
{
    char home[KRN_PATHSIZE];
    const char* folders[WorkFolderCount];
    WorkFolders(folders, home);
    int made = 0;
    for (const char* folder : folders) {
        buffer[0] = 0;
        if (!IsUsableDirectory(folder) || !MakeNameIn(folder, buffer))
            continue;
        made = 1;
        int filled = fill ? fill(buffer, data) : WorkFileFilled;
        if (filled == WorkFileFilled)
            return 0;
        KrnDeleteFile(buffer);
        buffer[0] = 0;
        if (filled != WorkFolderFull)
            return WorkFillRefused;
    }
    return made ? WorkFoldersFull : WorkNoName;
}

// ===== Marks =======================================================================================

static void FreeSortMarks(void)
{
    if (sortMarksHandle) {
        GlobalUnlock(sortMarksHandle);
        GlobalFree(sortMarksHandle);
    }
    sortMarksHandle = 0;
    sortMarks = nullptr;
}

static int AllocSortMarks(void)
{
    sortMarksHandle = GlobalAlloc(GHND, (DWORD)(model.rowCount > 0 ? model.rowCount : 1));
    sortMarks = sortMarksHandle ? (uint8_t*)GlobalLock(sortMarksHandle) : nullptr;
    sortMarksRows = model.rowCount;
    if (sortMarks)
        return 1;
    FreeSortMarks();
    return 0;
}

// ===== The sort ====================================================================================

// The side's line in a row (its row text after the number column), or null without a text.
static const char* LineOfRow(int side, int16_t row)
{
    const char* text = RowText(row, side);
    return text ? text + model.lineNumberWidth : nullptr;
}

int NextSortSection(int side, int16_t* first, int16_t* last)
{
    *first = *last = -1;
    const char* best = nullptr;
    for (int16_t i = 0; i < model.rowCount; i++) {
        if (sortMarks[i] == MarkKeyLine)
            continue;
        if (sortMarks[i] == MarkHeader) {
            if (*first != -1 && *last == -1)
                *last = (int16_t)(i - 1);
            continue;
        }
        if (!model.RowTable[i].textOffset[side] || !(model.RowTable[i].flags[side] & RowSectionHeader))
            continue;
        const char* line = LineOfRow(side, i);
        if (!best || lstrcmpi(best, line) >= 0) {
            best = line;
            *first = i;
            *last = -1;
        } else if (*last == -1) {
            *last = (int16_t)(i - 1);
        }
    }
    if (*first == -1)
        return -1;
    if (*last == -1)
        *last = (int16_t)(model.rowCount - 1);
    return 0;
}

// A row of the section that may be written next: unwritten, with a text that is a line of the file
// (a note begins with a blank) and is a header or a key line.
static int IsSortCandidate(int side, int16_t row)
{
    if (sortMarks[row] != MarkUnwritten || !model.RowTable[row].textLen[side])
        return 0;
    const char* text = RowText(row, side);
    return text && text[0] != ' ' && (ClassifyIniLine(text + model.lineNumberWidth) & WrittenLineBits);
}

static int WriteLine(HFILE file, const char* line)
{
    UINT length = (UINT)lstrlen(line);
    return _lwrite(file, line, length) == length && _lwrite(file, "\r\n", 2) == 2 ? 0 : -1;
}

// The header row is taken first and alone (the scan stops at it while it is unwritten); then the
// key lines in ascending order.
int WriteSortedSection(HFILE file, int side, int16_t first, int16_t last)
{
    if (_lwrite(file, "\r\n", 2) != 2)
        return -1;
    for (;;) {
        int16_t best = -1;
        int atHeader = 0;
        for (int16_t i = first; i <= last; i++) {
            if (sortMarks[i] != MarkUnwritten)
                continue;
            if (IsSortCandidate(side, i) && (best == -1 || lstrcmpi(LineOfRow(side, best), LineOfRow(side, i)) >= 0))
                best = i;
            if (i == first) {
                atHeader = 1;
                break;
            }
        }
        if (best == -1)
            return 0;
        if (WriteLine(file, LineOfRow(side, best)) != 0)
            return -1;
        sortMarks[best] = atHeader ? MarkHeader : MarkKeyLine;
    }
}

// Writes the sorted copy into the work file at path: WorkFileFilled, WorkFolderFull when a write
// fails (the folder may have no room; another may), or WorkFillRefused when the copy would hold no
// section. A copy that could not be written whole would be compared as if it were the file.
static int WriteSortedFile(int side, const char* path)
{
    // Marks come with a switch-on; a copy asked for on its own makes them for the rows on screen.
    if (!sortMarks || sortMarksRows != model.rowCount) {
        FreeSortMarks();
        if (!AllocSortMarks())
            return WorkFolderFull;
    }
    HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return WorkFolderFull;
    for (int16_t i = 0; i < model.rowCount; i++)
        sortMarks[i] = MarkUnwritten;
    int written = 0;
    int failed = 0;
    int16_t first, last;
    while (!failed && NextSortSection(side, &first, &last) == 0) {
        failed = WriteSortedSection(file, side, first, last) != 0;
        // The header row is always written first; marking it here as well keeps a section that
        // wrote nothing from being found again.
        sortMarks[first] = MarkHeader;
        written = 1;
    }
    if (_lclose(file) != 0)
        failed = 1;
    if (failed)
        return WorkFolderFull;
    return written ? WorkFileFilled : WorkFillRefused;
}

int WriteSortedCopy(int side, const char* path)
{
    int result = WriteSortedFile(side, path);
    if (result == WorkFileFilled)
        return 0;
    KrnDeleteFile(path);
    ReportError(result == WorkFolderFull ? StrNoTempFile : StrNoSections, nullptr);
    return -1;
}

static int FillSortedCopy(const char* path, void* side)
{
    return WriteSortedFile(*(int*)side, path);
}

// ===== Switching ===================================================================================

// The main window shows the state on the INI button and the menu item.
static void ShowIniState(void)
{
    SendMessage(app.mainWindow, WM_COMMANDSTATES, StateAtIniSwitch, 0);
}

// Makes and writes the work file of one side and lets the side's fileName name it. No name at all:
// the switch-on fails quietly; names but no folder that takes the copy: string 335; no section:
// string 334.
static int SortSide(int side)
{
    char name[NameSize];
    int result = MakeFilledWorkFile(name, FillSortedCopy, &side);
    if (result == WorkFoldersFull)
        ReportError(StrNoTempFile, nullptr);
    if (result == WorkFillRefused)
        ReportError(StrNoSections, nullptr);
    if (result != 0)
        return -1;
    lstrcpy(model.workFiles[side], name);
    lstrcpy(fileSides[side].fileName, name);
    return 0;
}

// Returns 0, -1 (left copy failed) or -2 (right copy failed). The names are saved before anything
// can fail, so that switching off after a failure restores them.
static int SwitchOn(void)
{
    app.iniModeActive = 1;
    ShowIniState();
    for (FileSide& side : fileSides)
        lstrcpy(side.savedName, side.fileName);
    if (!AllocSortMarks())
        return -1;
    for (int s = 0; s < 2; s++)
        if (fileSides[s].fileName[0] && SortSide(s) != 0)
            return -1 - s;
    return 0;
}

// Only the files this program made are deleted, never a file of the user's that happens to carry
// the prefix in its name.
static void SwitchOff(void)
{
    app.iniModeActive = 0;
    ShowIniState();
    for (int s = 0; s < 2; s++) {
        FileSide& side = fileSides[s];
        if (model.workFiles[s][0])
            KrnDeleteFile(model.workFiles[s]);
        model.workFiles[s][0] = 0;
        lstrcpy(side.fileName, side.savedName);
        side.savedName[0] = 0;
    }
}

// Switching off does not ask whether both files have sections: the work files and the chosen names
// must come back whatever the comparison on screen has become. The compare run calls this while it
// holds the capture itself; the capture is then left to it.
int ToggleIniMode(int keepQuiet, int postRefresh)
{
    FreeSortMarks();
    if (!app.iniModeActive && !BothSectioned()) {
        app.iniModeActive = 0;
        return 0;
    }
    int captured = GetCapture() == app.mainWindow;
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    if (!captured)
        SetCapture(app.mainWindow);
    int result = 0;
    if (!app.iniModeActive) {
        result = SwitchOn();
        FreeSortMarks();
        if (result != 0)
            SwitchOff();
    } else {
        SwitchOff();
    }
    if (result == 0 && postRefresh && !keepQuiet)
        PostMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
    SetCursor(previous);
    if (!captured)
        ReleaseCapture();
    return result;
}
