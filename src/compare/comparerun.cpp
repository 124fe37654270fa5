// comparerun.cpp: the compare run and the lists that drive the panes. CompareRun hands the two file
// names to the engine, lets the row function build the row model (rows.cpp), decides which file is
// the newer one, fetches the statistics and fills the panes; when a comparison fails it finds out
// which file is at fault and shows the other one alone. FillPanes puts one empty item per displayed
// row into each pane: item i shows row DiffList[i] when only differences are shown, row i
// otherwise. Each side's SectionRows lists the displayed rows that are section headers.
#include "app/twinlook.h"
#include "support/scan/scan.h"

static void HidePanes(void)
{
    for (FileSide& side : fileSides) {
        SendMessage(side.paneWindow, LB_RESETCONTENT, 0, 0);
        side.widestExtent = 0;
        ShowWindow(side.paneWindow, SW_HIDE);
    }
    EnableMenuItem(app.menu, CmdExclude, MF_BYCOMMAND | MF_GRAYED);
}

static void ShowPanes(void)
{
    int left = fileSides[0].fileName[0] != 0;
    int right = fileSides[1].fileName[0] != 0;
    if (left)
        EnableMenuItem(app.menu, CmdPrintLeft, MF_BYCOMMAND | MF_ENABLED);
    if (right)
        EnableMenuItem(app.menu, CmdPrintRight, MF_BYCOMMAND | MF_ENABLED);
    if (left && right)
        EnableMenuItem(app.menu, CmdPrintCompare, MF_BYCOMMAND | MF_ENABLED);
    for (int s = 0; s < 2; s++) {
        SendMessage(fileSides[s].paneWindow, LB_SETTOPINDEX, 0, 0);
        ShowWindow(fileSides[s].paneWindow, SW_SHOW);
        UpdateHorizontalExtent(s);
    }
}

// The left file is the newer one unless its date, or with equal dates its time, is earlier.
static void DecideNewerFile(void)
{
    const FileSide& left = fileSides[0];
    const FileSide& right = fileSides[1];
    leftIsNewer = 1;
    if (left.fileDate < right.fileDate || (left.fileDate == right.fileDate && left.fileTime < right.fileTime))
        leftIsNewer = 0;
}

static int16_t Compare(const char* first, const char* second)
{
    return ScanCompareFiles(first, second, (uint16_t)settings.Flags, COMPARECALLBACK,
                            (uint32_t)fileSides[0].paneWindow, (uint32_t)fileSides[1].paneWindow);
}

// After a comparison that failed, the tables hold only the rows stored before the stop: nothing may
// walk more rows than they hold.
static void ForgetRows(void)
{
    rowCount = 0;
    diffCount = 0;
}

// The search and INI buttons start disabled; a successful comparison enables search, and INI mode
// when both files have sections.
static void EnableComparisonTools(void)
{
    int sectioned = BothSectioned();
    if (app.buttonBar) {
        SendMessage(app.buttonBar, BarEnableButton, 1, ButtonIndexOf(CmdSearch));
        SendMessage(app.buttonBar, BarEnableButton, sectioned, ButtonIndexOf(CmdIniMode));
    }
    for (int i = 0; i < ButtonCount; i++)
        if (ButtonDefs[i].command == CmdSearch || ButtonDefs[i].command == CmdIniMode)
            buttonRecords[i].style &= (uint16_t)~ButtonStyleDisabled;
    EnableMenuItem(app.menu, CmdSearch, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(app.menu, CmdIniMode, MF_BYCOMMAND | (sectioned ? MF_ENABLED : MF_GRAYED));
}

static void EmptyName(int side)
{
    fileSides[side].fileName[0] = 0;
}

// What follows a failed comparison of both files. Returns 1 when one file is to be shown alone (the
// run starts over), 0 when nothing can be shown.
static int IsolateFailedFile(int16_t failure)
{
    int16_t leftAlone = Compare(fileSides[0].fileName, fileSides[0].fileName);
    if (leftAlone == SCAN_OK) {
        EmptyName(1);
        return 1;
    }
    ForgetRows();
    if (leftAlone != failure) {
        ReportError((UINT)leftAlone, nullptr);
        EmptyName(0);
        EmptyName(1);
        return 0;
    }
    EmptyName(0);
    int16_t rightAlone = Compare(fileSides[1].fileName, fileSides[1].fileName);
    if (rightAlone == SCAN_OK)
        return 1;
    ForgetRows();
    ReportError((UINT)rightAlone, nullptr);
    EmptyName(1);
    return 0;
}

void CompareRun(void)
{
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    SetCapture(app.mainWindow);
    for (;;) {
        HidePanes();
        FileSide& left = fileSides[0];
        FileSide& right = fileSides[1];
        if (!left.fileName[0] && !right.fileName[0]) {
            ShowPanes();
            break;
        }
        DecideNewerFile();
        int16_t result = Compare(left.fileName[0] ? left.fileName : right.fileName,
                                 right.fileName[0] ? right.fileName : left.fileName);
        if (result == SCAN_OK) {
            ScanGetStatistics(&unusedCount, leftIsNewer ? &addedCount : &deletedCount,
                              leftIsNewer ? &deletedCount : &addedCount, &movedCount);
            rowCount = nextRow;
            diffCount = diffFill;
            if (settings.IniMode && !app.iniModeActive) {
                ToggleIniMode(0, 0);
                if (app.iniModeActive)
                    continue;
            }
            FillPanes();
            EnableComparisonTools();
            ShowPanes();
            break;
        }
        ForgetRows();
        ReportError((UINT)result, nullptr);
        if (!left.fileName[0] || !right.fileName[0]) {
            EmptyName(0);
            EmptyName(1);
            break;
        }
        if (!IsolateFailedFile(result))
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

    int count = settings.ShowDiffs ? diffCount : rowCount;
    int failed = 0;
    for (int item = 0; item < count && !failed; item++) {
        uint16_t row = settings.ShowDiffs ? DiffList[item] : (uint16_t)item;
        for (int s = 0; s < 2 && !failed; s++) {
            if (SendMessage(fileSides[s].paneWindow, LB_ADDSTRING, 0, 0) < 0) {
                ReportError(StrPaneFull, nullptr);
                failed = 1;
            } else if (RowTable[row].flags[s] & RowSectionHeader) {
                AddSectionRow(s, row);
            }
        }
    }

    for (int s = 0; s < 2; s++) {
        FileSide& side = fileSides[s];
        SendMessage(side.paneWindow, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(side.paneWindow, nullptr, TRUE);
        if (side.sectionRowsHandle)
            AddSectionRow(s, (uint16_t)rowCount);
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
    int side = leftIsNewer ? 0 : 1;
    uint32_t capacity = 2 * (uint32_t)(diffCount > 0 ? diffCount : 1);
    HGLOBAL handle = GlobalAlloc(GHND, capacity * sizeof(uint16_t));
    uint16_t* list = handle ? (uint16_t*)GlobalLock(handle) : nullptr;
    if (!list) {
        if (handle)
            GlobalFree(handle);
        return;
    }
    int written = 0;
    int last = -1;
    for (int i = 0; i < diffCount; i++) {
        int16_t g = (int16_t)DiffList[i];
        const RowEntry& row = RowTable[g];
        if ((row.flags[side] & RowSectionHeader) && row.isDiff) {
            list[written++] = (uint16_t)g;
            last = g;
        } else if (last < g) {
            int16_t header = FindSectionHeader(side, g, -1, 0);
            if (header != -1 && header != g)
                list[written++] = (uint16_t)header;
            int16_t next = FindSectionHeader(side, g, +1, 1);
            last = next == -1 ? rowCount : next;
        }
        if (last != g)
            list[written++] = (uint16_t)g;
    }
    GlobalUnlock(handle);
    HGLOBAL shrunk = KrnHugeReAlloc(handle, (uint32_t)(written > 0 ? written : 1) * sizeof(uint16_t), GMEM_MOVEABLE);
    if (shrunk)
        handle = shrunk;
    GlobalUnlock(diffListHandle);
    GlobalFree(diffListHandle);
    diffListHandle = handle;
    DiffList = (uint16_t*)GlobalLock(handle);
    diffCount = (int16_t)written;
}

int IsSectioned(int s)
{
    FileSide& side = fileSides[s];
    if (side.iniClass == 0) {
        side.iniClass = 3;
        for (int row = 0; row < rowCount; row++) {
            if (RowTable[row].flags[s] & RowSectionHeader) {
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
