// comparerun.cpp: the compare run and the lists that drive the panes. CompareRun hands the two file
// names to the engine, lets the row function build the row model (rows.cpp), decides which file is
// the newer one, fetches the statistics and fills the panes; when a comparison fails it finds out
// which file is at fault and shows the other one alone. FillPanes puts one empty item per displayed
// row into each pane: item i shows row DiffList[i] when only differences are shown, row i
// otherwise. Each side's SectionRows lists the displayed rows that are section headers.
#include "compare/compare.h"
#include "support/scan/scan.h"

// Bytes read from a file's start to find its first line end: the longest line the engine takes, in
// UTF-8 at four bytes a character, with its CR LF.
static const UINT FirstLineHead = SCAN_MAXLINE * 4 + 2;

static void HidePanes(void)
{
    for (FileSide& side : fileSides) {
        SendMessage(side.paneWindow, LB_RESETCONTENT, 0, 0);
        side.widestExtent = 0;
        ShowWindow(side.paneWindow, SW_HIDE);
    }
    SendMessage(app.mainWindow, WM_COMMANDSTATES, StateAtCompareStart, 0);
}

static void ShowPanes(void)
{
    SendMessage(app.mainWindow, WM_COMMANDSTATES, StateAtPanesShown, 0);
    for (int s = 0; s < 2; s++) {
        SendMessage(fileSides[s].paneWindow, LB_SETTOPINDEX, 0, 0);
        ShowWindow(fileSides[s].paneWindow, SW_SHOW);
        UpdateHorizontalExtent(s);
    }
}

// The left file is the newer one unless its last write is earlier, to the file system's full
// resolution: two files written within the same two seconds, which their shown times cannot tell
// apart, are still told apart. The command line's --newer=left or --newer=right decides instead
// where dates say nothing sure: a version control tool's copy of an old version is newer on disk
// than the working file.
static void DecideNewerFile(void)
{
    const PLATFORMFILEFACTS& left = fileSides[0].facts;
    const PLATFORMFILEFACTS& right = fileSides[1].facts;
    char newer[8];
    if (KrnLongSwitch("newer", newer, sizeof(newer))) {
        model.leftIsNewer = lstrcmpi(newer, "right") != 0;
        return;
    }
    model.leftIsNewer = 1;
    if (left.writeSeconds < right.writeSeconds ||
        (left.writeSeconds == right.writeSeconds && left.writeNanoseconds < right.writeNanoseconds))
        model.leftIsNewer = 0;
}

// Each run starts from the files as they are now: a save, or another program, may have changed
// them since they were chosen.
static void RereadFileFacts(void)
{
    for (int side = 0; side < 2; side++)
        if (SideHasFile(side))
            ReadFileFacts(side);
}

// The comparison options are handed to the engine as they stand in the Flags setting.
static_assert(CompareIgnoreBlanks == SCAN_IGNOREBLANKS && CompareCollapseBlanks == SCAN_COLLAPSEBLANKS &&
                  CompareIgnoreCase == SCAN_IGNORECASE,
              "the program's comparison options are the engine's bits");

static int16_t Compare(const char* first, const char* second)
{
    int16_t result = ScanCompareFiles(first, second, (uint16_t)settings.Flags, COMPARECALLBACK,
                                      (uint32_t)fileSides[0].paneWindow, (uint32_t)fileSides[1].paneWindow);
    EndRowMeasuring();
    return result;
}

// After a comparison that failed, the tables hold only the rows stored before the stop: nothing may
// walk more rows than they hold.
static void ForgetRows(void)
{
    model.rowCount = 0;
    model.diffCount = 0;
}

// What follows a failed comparison of both files: each file is compared with itself, the left
// first, as a run that shows it alone does (panes emptied, the other side's path forgotten), so
// that the rows of the file that can be shown are made once. Returns SCAN_OK when they are in the model (the other
// side has no path); otherwise the failure is reported and neither side has a path.
static int16_t IsolateFailedFile(int16_t failure)
{
    char right[NameSize];
    lstrcpy(right, ComparedPath(1));
    ForgetComparedPath(1);
    HidePanes();
    int16_t leftAlone = Compare(ComparedPath(0), ComparedPath(0));
    if (leftAlone == SCAN_OK)
        return SCAN_OK;
    ForgetRows();
    ForgetComparedPath(0);
    if (leftAlone != failure) {
        ReportError((UINT)leftAlone, nullptr);
        return leftAlone;
    }
    TakeComparedPath(1, right);
    HidePanes();
    int16_t rightAlone = Compare(ComparedPath(1), ComparedPath(1));
    if (rightAlone == SCAN_OK)
        return SCAN_OK;
    ForgetRows();
    ReportError((UINT)rightAlone, nullptr);
    ForgetComparedPath(1);
    return rightAlone;
}

void CompareRun(void)
{
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    SetCapture(app.mainWindow);
    TakePipeTexts();
    RereadFileFacts();
    for (;;) {
        HidePanes();
        if (!SideHasFile(0) && !SideHasFile(1)) {
            ShowPanes();
            break;
        }
        DecideNewerFile();
        int16_t result = Compare(ComparedPath(SideHasFile(0) ? 0 : 1), ComparedPath(SideHasFile(1) ? 1 : 0));
        if (result != SCAN_OK) {
            ForgetRows();
            ReportError((UINT)result, nullptr);
            if (!SideHasFile(0) || !SideHasFile(1)) {
                ForgetComparedPath(0);
                ForgetComparedPath(1);
                break;
            }
            if (IsolateFailedFile(result) != SCAN_OK)
                break;
        }
        ScanGetStatistics(&model.unusedCount, model.leftIsNewer ? &model.addedCount : &model.deletedCount,
                          model.leftIsNewer ? &model.deletedCount : &model.addedCount, &model.movedCount);
        model.rowCount = model.nextRow;
        model.diffCount = model.diffFill;
        if (settings.IniMode && !app.iniModeActive) {
            ToggleIniMode(0, 0);
            if (app.iniModeActive)
                continue;
        }
        FillPanes();
        SendMessage(app.mainWindow, WM_COMMANDSTATES, StateAtCompareShown, 0);
        ShowPanes();
        break;
    }
    SetCursor(previous);
    ReleaseCapture();
}

void FillPanes(void)
{
    int captured = GetCapture() == app.mainWindow;
    HCURSOR previous = 0;
    if (!captured) {
        previous = SetCursor(LoadCursor(0, IDC_WAIT));
        SetCapture(app.mainWindow);
    }
    if (settings.ShowDiffs && BothSectioned())
        AddSectionContext();
    for (FileSide& side : fileSides) {
        if (side.sectionRowsHandle) {
            GlobalUnlock(side.sectionRowsHandle);
            GlobalFree(side.sectionRowsHandle);
        }
        side.sectionRowsHandle = 0;
        side.sectionRows = nullptr;
        side.sectionRowCount = 0;
        SendMessage(side.paneWindow, WM_SETREDRAW, FALSE, 0);
        SendMessage(side.paneWindow, LB_RESETCONTENT, 0, 0);
    }

    int count = settings.ShowDiffs ? model.diffCount : model.rowCount;
    int failed = 0;
    for (int item = 0; item < count && !failed; item++) {
        uint16_t row = settings.ShowDiffs ? model.DiffList[item] : (uint16_t)item;
        for (int s = 0; s < 2 && !failed; s++) {
            if (SendMessage(fileSides[s].paneWindow, LB_ADDSTRING, 0, 0) < 0) {
                ReportError(StrPaneFull, nullptr);
                failed = 1;
            } else if (model.RowTable[row].flags[s] & RowSectionHeader) {
                AddSectionRow(s, row);
            }
        }
    }

    for (int s = 0; s < 2; s++) {
        FileSide& side = fileSides[s];
        SendMessage(side.paneWindow, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(side.paneWindow, nullptr, TRUE);
        if (side.sectionRowsHandle)
            AddSectionRow(s, (uint16_t)model.rowCount);
    }
    if (!captured) {
        SetCursor(previous);
        ReleaseCapture();
    }
}

void AddSectionRow(int s, uint16_t row)
{
    FileSide& side = fileSides[s];
    uint32_t capacity = (uint32_t)side.lineCount + 1;
    if (!side.sectionRowsHandle) {
        side.sectionRowCount = 0;
        side.sectionRowsHandle = GlobalAlloc(GHND, capacity * sizeof(uint16_t));
        side.sectionRows = side.sectionRowsHandle ? (uint16_t*)GlobalLock(side.sectionRowsHandle) : nullptr;
        if (!side.sectionRows) {
            if (side.sectionRowsHandle)
                GlobalFree(side.sectionRowsHandle);
            side.sectionRowsHandle = 0;
            return;
        }
    }
    if (side.sectionRowCount < capacity)
        side.sectionRows[side.sectionRowCount++] = row;
}

void AddSectionContext(void)
{
    int side = model.leftIsNewer ? 0 : 1;
    uint32_t capacity = 2 * (uint32_t)(model.diffCount > 0 ? model.diffCount : 1);
    HGLOBAL handle = GlobalAlloc(GHND, capacity * sizeof(uint16_t));
    uint16_t* list = handle ? (uint16_t*)GlobalLock(handle) : nullptr;
    if (!list) {
        if (handle)
            GlobalFree(handle);
        return;
    }
    int written = 0;
    int last = -1;
    for (int i = 0; i < model.diffCount; i++) {
        int16_t g = (int16_t)model.DiffList[i];
        const RowEntry& row = model.RowTable[g];
        if ((row.flags[side] & RowSectionHeader) && row.isDiff) {
            list[written++] = (uint16_t)g;
            last = g;
        } else if (last < g) {
            int16_t header = FindSectionHeader(side, g, -1, 0);
            if (header != -1 && header != g)
                list[written++] = (uint16_t)header;
            int16_t next = FindSectionHeader(side, g, +1, 1);
            last = next == -1 ? model.rowCount : next;
        }
        if (last != g)
            list[written++] = (uint16_t)g;
    }
    GlobalUnlock(handle);
    HGLOBAL shrunk = KrnHugeReAlloc(handle, (uint32_t)(written > 0 ? written : 1) * sizeof(uint16_t), GMEM_MOVEABLE);
    if (shrunk)
        handle = shrunk;
    GlobalUnlock(model.diffListHandle);
    GlobalFree(model.diffListHandle);
    model.diffListHandle = handle;
    model.DiffList = (uint16_t*)GlobalLock(handle);
    model.diffCount = (int16_t)written;
}

int IsSectioned(int s)
{
    FileSide& side = fileSides[s];
    if (side.iniClass == 0) {
        side.iniClass = 3;
        for (int row = 0; row < model.rowCount; row++) {
            if (model.RowTable[row].flags[s] & RowSectionHeader) {
                side.iniClass = 1;
                break;
            }
        }
    }
    return side.iniClass == 1;
}

int BothSectioned(void)
{
    return IsSectioned(0) && IsSectioned(1);
}

int16_t SectionOf(int s, int16_t row, int16_t* next)
{
    const FileSide& side = fileSides[s];
    if (!side.sectionRows || side.sectionRowCount == 0 || side.sectionRows[0] > (uint16_t)row)
        return -1;
    for (int i = 1; i < side.sectionRowCount; i++) {
        if (side.sectionRows[i] > (uint16_t)row) {
            if (next)
                *next = (int16_t)side.sectionRows[i];
            return (int16_t)side.sectionRows[i - 1];
        }
    }
    return (int16_t)side.sectionRows[side.sectionRowCount - 1];
}

// Whether the text read from a file's start ends its first line with CR LF. The engine refuses a
// line longer than SCAN_MAXLINE characters, so a file it compares has its first line end within
// the head read here; a file without a line end counts as LF.
static int FirstLineEndsInCrLf(const char* head, UINT length)
{
    for (UINT i = 0; i < length; i++)
        if (head[i] == '\n')
            return i > 0 && head[i - 1] == '\r';
    return 0;
}

int ReadFileFacts(int side)
{
    FileSide& s = fileSides[side];
    const char* name = FactsPath(side);
    // Opening a pipe to look at it would be taken for its reader: a writer could give its text to
    // this open and lose it at the close. Its facts are those of its copy, once read.
    if (PlatformFileKind(name) == PLATFORM_FILE_PIPE)
        return -1;
    OFSTRUCT record;
    int file = KrnOpenFile(name, &record, OF_READ);
    if (file == -1)
        return -1;
    KrnFileDateTime(file, &s.fileDate, &s.fileTime);
    s.fileSize = KrnFileSize(file);
    PlatformFileFacts(name, &s.facts);
    char head[FirstLineHead];
    UINT length = _lread((HFILE)file, head, sizeof(head));
    s.crlfLines = (uint8_t)(length != (UINT)HFILE_ERROR && FirstLineEndsInCrLf(head, length));
    _lclose((HFILE)file);
    return 0;
}

void UpdateHorizontalExtent(int side)
{
    HWND pane = fileSides[side].paneWindow;
    if (!pane)
        return;
    RECT client;
    GetClientRect(pane, &client);
    uint16_t widest = fileSides[side].widestExtent;
    SendMessage(pane, LB_SETHORIZONTALEXTENT, widest > client.right - client.left ? widest : 0, 0);
}
