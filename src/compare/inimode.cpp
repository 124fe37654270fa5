// inimode.cpp: INI mode, which compares sorted copies of two INI files in place of the files. Two
// INI files that hold the same settings in another order compare badly line by line; switching INI
// mode on writes, for each side, a work file with the sections in order of their header lines and
// the key lines of each section in order, and the sides compare the work files in place of their
// files until INI mode is switched off, which deletes them and gives the sides their files back.
//
// The sort reads the lines from the row model on screen. The section headers are sorted once by
// index and each section's key lines when it is written (n log n: a scan of all rows for every
// section took seconds on files of a few thousand sections), with one mark byte per row saying
// what is written, and the lines go out from the text heaps through one buffer. A line of ASCII
// characters alone, as most lines of most INI files are, is compared by its sort key, its
// characters' lstrcmpi weights taken once, as plain bytes; lstrcmpi compares the others. Of two equal lines
// (lstrcmpi 0) the later is written first: CompareRows does that. All of it lives in one IniSort
// record, made by the switch-on (or by WriteSortedCopy for a copy asked for on its own) and handed
// to every step.
#include <cstdlib>
#include <cstring>

#include "compare/compare.h"

// Bits of ClassifyIniLine (rows.cpp) that make a line worth writing: a header or a key line.
static const int WrittenLineBits = 4 | 8;

// Marks of IniSort.marks.
#define MarkUnwritten 0
#define MarkKeyLine 1
#define MarkHeader 2

// Work file names are "~qv" and a counter, at most eight characters together as a DOS name was:
// counters of up to five digits. The first name of the process carries 2; after 99999 the counter
// starts again from 0, the bare prefix (the first counter, FirstSortCounter, is in compare.h).
static const int32_t SortCounterLimit = 100000;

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

// Copies the file source over target, which is opened for writing as it is (so that a work file
// keeps the owner-only access it was created with, and a file written in place its owner and
// links) and cut to the copied length; with flush, the copy is on the disk before the return.
int CopyFileOver(const char* source, const char* target, int flush)
{
    OFSTRUCT record;
    int in = KrnOpenFile(source, &record, OF_READ | OF_SHARE_DENY_WRITE);
    if (in < 0)
        return WorkFillRefused;
    int32_t size = KrnFileSize(in);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (DWORD)size + 1);
    char* bytes = block ? (char*)GlobalLock(block) : nullptr;
    int result = WorkFillRefused;
    if (bytes && _hread((HFILE)in, bytes, size) == size) {
        result = WorkFolderFull;
        HFILE out = _lopen(target, OF_WRITE);
        if (out != HFILE_ERROR) {
            if (_hwrite(out, bytes, size) == size && _lwrite(out, "", 0) == 0 && (!flush || PlatformFlushFile(out)))
                result = WorkFileFilled;
            if (_lclose(out) == HFILE_ERROR)
                result = WorkFolderFull;
        }
    }
    if (bytes)
        GlobalUnlock(block);
    if (block)
        GlobalFree(block);
    _lclose((HFILE)in);
    return result;
}

// Copies source into the work file made for it. A source that cannot be read refuses the copy; a
// write that fails passes the turn to the next work folder.
int CopyFileIntoWork(const char* work, void* source)
{
    return CopyFileOver((const char*)source, work, 0);
}

// ===== Marks =======================================================================================

static void FreeSortOrder(IniSort* sort);

// The sort order (below) lives no longer than the marks.
static void FreeSortMarks(IniSort* sort)
{
    FreeSortOrder(sort);
    if (sort->marksHandle) {
        GlobalUnlock(sort->marksHandle);
        GlobalFree(sort->marksHandle);
    }
    sort->marksHandle = 0;
    sort->marks = nullptr;
}

static int AllocSortMarks(IniSort* sort)
{
    sort->marksHandle = GlobalAlloc(GHND, (DWORD)(model.rowCount > 0 ? model.rowCount : 1));
    sort->marks = sort->marksHandle ? (uint8_t*)GlobalLock(sort->marksHandle) : nullptr;
    sort->marksRows = model.rowCount;
    if (sort->marks)
        return 1;
    FreeSortMarks(sort);
    return 0;
}

// ===== The sort ====================================================================================

// The side's line in a row (its row text after the number column), or null without a text.
static const char* LineOfRow(int side, int16_t row)
{
    const char* text = RowText(row, side);
    return text ? text + model.lineNumberWidth : nullptr;
}

static int IsHeaderRow(int side, int16_t row)
{
    return model.RowTable[row].textOffset[side] && (model.RowTable[row].flags[side] & RowSectionHeader);
}

// The sort works on rows by index (IniSort.order, .sectionRows): both orders put the lower line
// (lstrcmpi) first and, of two equal lines, the later row first, which is the order the scans of
// one row after another used to find.
static void FreeLockedBlock(HGLOBAL* handle)
{
    if (*handle) {
        GlobalUnlock(*handle);
        GlobalFree(*handle);
    }
    *handle = 0;
}

static void FreeSortOrder(IniSort* sort)
{
    FreeLockedBlock(&sort->orderHandle);
    sort->order = sort->sectionEnd = sort->sectionRows = sort->runs = sort->scratch = nullptr;
    FreeLockedBlock(&sort->keysHandle);
    sort->keyAt = nullptr;
    sort->keyText = nullptr;
    sort->orderSide = -1;
}

// The length of the side's line in a row, from its stored length.
static int32_t LineLengthOfRow(int side, int16_t row)
{
    return model.RowTable[row].textOffset[side] ? model.RowTable[row].textLen[side] - model.lineNumberWidth : 0;
}

// Makes the sort keys of the side's lines: the weight of each character, zero-terminated, for the
// lines of ASCII characters alone (keyAt 0 for the others). 0 without memory.
static int MakeSortKeys(IniSort* sort, int side)
{
    int32_t rows = model.rowCount > 0 ? model.rowCount : 1;
    int32_t textBytes = 1;
    for (int16_t i = 0; i < model.rowCount; i++)
        textBytes += LineLengthOfRow(side, i) + 1;
    sort->keysHandle = GlobalAlloc(GMEM_MOVEABLE, (DWORD)(rows * (int32_t)sizeof(int32_t) + textBytes));
    sort->keyAt = sort->keysHandle ? (int32_t*)GlobalLock(sort->keysHandle) : nullptr;
    if (!sort->keyAt)
        return 0;
    sort->keyText = (char*)(sort->keyAt + rows);
    BYTE weights[128];
    PlatformCaselessWeights(weights);
    int32_t at = 1;
    for (int16_t i = 0; i < model.rowCount; i++) {
        sort->keyAt[i] = 0;
        const BYTE* line = (const BYTE*)LineOfRow(side, i);
        if (!line)
            continue;
        int32_t length = LineLengthOfRow(side, i);
        BYTE* key = (BYTE*)sort->keyText + at;
        int32_t k = 0;
        while (k < length && line[k] < 0x80) {
            key[k] = weights[line[k]];
            k++;
        }
        if (k < length)
            continue;
        key[k] = 0;
        sort->keyAt[i] = at;
        at += length + 1;
    }
    return 1;
}

// The order of two rows of side: the lower line first, the later of equal lines first. < 0 when
// first goes before second.
static int CompareRows(const IniSort* sort, int side, int16_t first, int16_t second)
{
    int32_t firstKey = sort->keyAt[first], secondKey = sort->keyAt[second];
    int order = firstKey && secondKey ? strcmp(sort->keyText + firstKey, sort->keyText + secondKey)
                                      : lstrcmpi(LineOfRow(side, first), LineOfRow(side, second));
    return order != 0 ? order : second - first;
}

// Merges the sorted runs rows[from, middle) and rows[middle, to) of side through scratch.
static void MergeRuns(const IniSort* sort, int side, int16_t* rows, int32_t from, int32_t middle, int32_t to)
{
    int16_t* scratch = sort->scratch;
    int32_t i = from, j = middle, k = from;
    while (i < middle && j < to)
        scratch[k++] = CompareRows(sort, side, rows[j], rows[i]) < 0 ? rows[j++] : rows[i++];
    while (i < middle)
        scratch[k++] = rows[i++];
    while (j < to)
        scratch[k++] = rows[j++];
    for (k = from; k < to; k++)
        rows[k] = scratch[k];
}

// Sorts rows in the order of CompareRows by merging the runs they already stand in (a run in
// reverse order is turned first): the sections of a file already in order cost one comparison
// each, which matters because comparing lines, not moving rows, takes the time. The sort's runs
// and scratch have room for count + 1 and count entries.
static void SortRows(const IniSort* sort, int side, int16_t* rows, int16_t count)
{
    int16_t* runs = sort->runs;
    int32_t runCount = 0;
    for (int32_t start = 0; start < count;) {
        int32_t end = start + 1;
        if (end < count && CompareRows(sort, side, rows[end], rows[start]) < 0) {
            while (end + 1 < count && CompareRows(sort, side, rows[end + 1], rows[end]) < 0)
                end++;
            end++;
            for (int32_t a = start, b = end - 1; a < b; a++, b--) {
                int16_t kept = rows[a];
                rows[a] = rows[b];
                rows[b] = kept;
            }
        } else {
            while (end < count && CompareRows(sort, side, rows[end], rows[end - 1]) > 0)
                end++;
        }
        runs[runCount++] = (int16_t)start;
        start = end;
    }
    runs[runCount] = count;
    while (runCount > 1) {
        int32_t merged = 0;
        for (int32_t r = 0; r < runCount; r += 2) {
            if (r + 1 < runCount)
                MergeRuns(sort, side, rows, runs[r], runs[r + 1], runs[r + 2]);
            runs[merged++] = runs[r];
        }
        runs[merged] = count;
        runCount = merged;
    }
}

// Lists the side's header rows with the end of each section and sorts them; 0 without memory.
static int MakeSortOrder(IniSort* sort, int side)
{
    FreeSortOrder(sort);
    int32_t rows = model.rowCount > 0 ? model.rowCount : 1;
    // Every list is written before it is read: no need to fill the block.
    sort->orderHandle = GlobalAlloc(GMEM_MOVEABLE, (DWORD)((5 * rows + 1) * (int32_t)sizeof(int16_t)));
    sort->order = sort->orderHandle ? (int16_t*)GlobalLock(sort->orderHandle) : nullptr;
    if (!sort->order || !MakeSortKeys(sort, side)) {
        FreeSortOrder(sort);
        return 0;
    }
    sort->sectionEnd = sort->order + rows;
    sort->sectionRows = sort->sectionEnd + rows;
    sort->scratch = sort->sectionRows + rows;
    sort->runs = sort->scratch + rows;
    sort->headerCount = 0;
    for (int16_t i = 0; i < model.rowCount; i++)
        if (IsHeaderRow(side, i))
            sort->order[sort->headerCount++] = i;
    // A section runs to the row before the next header row of the side, or to the last row; the
    // ends are kept per header row (indexed by row) before the headers are sorted.
    for (int16_t k = 0; k < sort->headerCount; k++)
        sort->sectionEnd[sort->order[k]] = k + 1 < sort->headerCount ? sort->order[k + 1] : model.rowCount;
    SortRows(sort, side, sort->order, sort->headerCount);
    sort->headerNext = 0;
    sort->orderSide = side;
    return 1;
}

int NextSortSection(IniSort* sort, int side, int16_t* first, int16_t* last)
{
    *first = *last = -1;
    if (sort->orderSide != side && !MakeSortOrder(sort, side))
        return -1;
    while (sort->headerNext < sort->headerCount && sort->marks[sort->order[sort->headerNext]] != MarkUnwritten)
        sort->headerNext++;
    if (sort->headerNext == sort->headerCount)
        return -1;
    *first = sort->order[sort->headerNext];
    *last = (int16_t)(sort->sectionEnd[*first] - 1);
    return 0;
}

// A row that holds an unwritten line of the file: a text that is no note (a note begins with a
// blank).
static int IsUnwrittenLine(const IniSort* sort, int side, int16_t row)
{
    if (sort->marks[row] != MarkUnwritten || !model.RowTable[row].textLen[side])
        return 0;
    const char* text = RowText(row, side);
    return text && text[0] != ' ';
}

// A row of the section that may be written next: an unwritten line that is a header or a key line.
static int IsSortCandidate(const IniSort* sort, int side, int16_t row)
{
    return IsUnwrittenLine(sort, side, row) && (ClassifyIniLine(LineOfRow(side, row)) & WrittenLineBits);
}

// Lines go out through one buffer, written when it is full and when the copy is complete
// (WriteSortedFile), so that a copy takes a few large writes instead of two small ones a line.
static int FlushSortBuffer(IniSort* sort)
{
    UINT length = sort->buffered;
    sort->buffered = 0;
    return length == 0 || _lwrite(sort->bufferFile, sort->buffer, length) == length ? 0 : -1;
}

static int PutSortText(IniSort* sort, HFILE file, const char* text, UINT length)
{
    if (file != sort->bufferFile) {     // text of another file first goes to that file
        int flushed = FlushSortBuffer(sort);
        sort->bufferFile = file;
        if (flushed != 0)
            return -1;
    }
    if (sort->buffered + length >= sizeof sort->buffer && FlushSortBuffer(sort) != 0)
        return -1;
    memcpy(sort->buffer + sort->buffered, text, length);
    sort->buffered += length;
    return 0;
}

// Writes the side's line of row and a line end; the row knows the line's length.
static int WriteLine(IniSort* sort, HFILE file, int side, int16_t row)
{
    return PutSortText(sort, file, LineOfRow(side, row), (UINT)LineLengthOfRow(side, row)) == 0 &&
                   PutSortText(sort, file, "\r\n", 2) == 0
               ? 0
               : -1;
}

// The header row is taken first and alone; then the key lines in ascending order. A header row that
// is no line of the file (a note) leaves the section empty. The text may wait in the buffer until
// the copy is complete.
int WriteSortedSection(IniSort* sort, HFILE file, int side, int16_t first, int16_t last)
{
    if (sort->orderSide != side && !MakeSortOrder(sort, side))
        return -1;
    if (PutSortText(sort, file, "\r\n", 2) != 0)
        return -1;
    // A header row's flag says what ClassifyIniLine would of its line.
    if (IsUnwrittenLine(sort, side, first) && (IsHeaderRow(side, first) || IsSortCandidate(sort, side, first))) {
        if (WriteLine(sort, file, side, first) != 0)
            return -1;
        sort->marks[first] = MarkHeader;
        int16_t* rows = sort->sectionRows;
        int16_t count = 0;
        for (int16_t i = (int16_t)(first + 1); i <= last; i++)
            if (IsSortCandidate(sort, side, i))
                rows[count++] = i;
        SortRows(sort, side, rows, count);
        for (int16_t k = 0; k < count; k++) {
            if (WriteLine(sort, file, side, rows[k]) != 0)
                return -1;
            sort->marks[rows[k]] = MarkKeyLine;
        }
    }
    return 0;
}

// Writes the sorted copy into the work file at path: WorkFileFilled, WorkFolderFull when a write
// fails (the folder may have no room; another may), or WorkFillRefused when the copy would hold no
// section. A copy that could not be written whole would be compared as if it were the file.
static int WriteSortedFile(IniSort* sort, int side, const char* path)
{
    // Marks come with a switch-on; a copy asked for on its own makes them for the rows on screen.
    if (!sort->marks || sort->marksRows != model.rowCount) {
        FreeSortMarks(sort);
        if (!AllocSortMarks(sort))
            return WorkFolderFull;
    }
    HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return WorkFolderFull;
    for (int16_t i = 0; i < model.rowCount; i++)
        sort->marks[i] = MarkUnwritten;
    if (!MakeSortOrder(sort, side)) {
        _lclose(file);
        return WorkFolderFull;
    }
    int written = 0;
    int failed = 0;
    int16_t first, last;
    while (!failed && NextSortSection(sort, side, &first, &last) == 0) {
        failed = WriteSortedSection(sort, file, side, first, last) != 0;
        // The header row is always written first; marking it here as well keeps a section that
        // wrote nothing from being found again.
        sort->marks[first] = MarkHeader;
        written = 1;
    }
    FreeSortOrder(sort);
    if (PutSortText(sort, file, "", 0) != 0 || FlushSortBuffer(sort) != 0)
        failed = 1;
    sort->bufferFile = HFILE_ERROR;
    if (_lclose(file) != 0)
        failed = 1;
    if (failed)
        return WorkFolderFull;
    return written ? WorkFileFilled : WorkFillRefused;
}

int WriteSortedCopy(int side, const char* path)
{
    IniSort sort;
    int result = WriteSortedFile(&sort, side, path);
    FreeSortMarks(&sort);
    if (result == WorkFileFilled)
        return 0;
    KrnDeleteFile(path);
    ReportError(result == WorkFolderFull ? StrNoTempFile : StrNoSections, nullptr);
    return -1;
}

// What FillSortedCopy writes: one side's copy, with the switch-on's sort.
struct SortJob {
    IniSort* sort;
    int side;
};

static int FillSortedCopy(const char* path, void* data)
{
    SortJob* job = (SortJob*)data;
    return WriteSortedFile(job->sort, job->side, path);
}

// ===== Switching ===================================================================================

// The main window shows the state on the INI button and the menu item.
static void ShowIniState(void)
{
    SendMessage(app.mainWindow, WM_COMMANDSTATES, StateAtIniSwitch, 0);
}

// Makes and writes the work file of one side and lets the side compare it. No name at all:
// the switch-on fails quietly; names but no folder that takes the copy: string 335; no section:
// string 334.
static int SortSide(IniSort* sort, int side)
{
    char name[NameSize];
    SortJob job = {sort, side};
    int result = MakeFilledWorkFile(name, FillSortedCopy, &job);
    if (result == WorkFoldersFull)
        ReportError(StrNoTempFile, nullptr);
    if (result == WorkFillRefused)
        ReportError(StrNoSections, nullptr);
    if (result != 0)
        return -1;
    lstrcpy(model.workFiles[side], name);
    CompareInstead(side, name);
    return 0;
}

// Returns 0, -1 (left copy failed) or -2 (right copy failed). The names are saved before anything
// can fail, so that switching off after a failure restores them. The sort's state lives as long
// as the switch-on.
static int SwitchOn(void)
{
    app.iniModeActive = 1;
    ShowIniState();
    for (int s = 0; s < 2; s++)
        HoldFileBehindCopy(s);
    IniSort sort;
    int result = AllocSortMarks(&sort) ? 0 : -1;
    for (int s = 0; s < 2 && result == 0; s++)
        if (SideHasFile(s) && SortSide(&sort, s) != 0)
            result = -1 - s;
    FreeSortMarks(&sort);
    return result;
}

// Only the files this program made are deleted, never a file of the user's that happens to carry
// the prefix in its name.
static void SwitchOff(void)
{
    app.iniModeActive = 0;
    ShowIniState();
    for (int s = 0; s < 2; s++) {
        if (model.workFiles[s][0])
            KrnDeleteFile(model.workFiles[s]);
        model.workFiles[s][0] = 0;
        ReturnHeldFile(s);
    }
}

// Switching off does not ask whether both files have sections: the work files and the chosen names
// must come back whatever the comparison on screen has become. The compare run calls this while it
// holds the capture itself; the capture is then left to it.
int ToggleIniMode(int keepQuiet, int postRefresh)
{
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
