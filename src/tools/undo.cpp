// undo.cpp: dialog 20, undoing the selected changes. The dialog previews the newer file with every
// change selected in its pane taken back to the older file's version (undofill.cpp builds the
// preview, undoini.cpp builds it key by key in INI mode) and saves that text over the newer file
// or under a name the user chooses (undosave.cpp). The list holds no strings of its own: each entry's item data points at a
// text that lives in a side's text heap or in the INI block, which stay put while the modal dialog
// is open. Start reading at UNDOPROC.
#include "tools/tools.h"


// The newer file's side: the one whose text the preview starts from and Save overwrites.
int NewerSide(void)
{
    return model.leftIsNewer ? 0 : 1;
}

int CanUndoSelected(void)
{
    int side = NewerSide();
    if (app.serverMode) {
        // The driving program names the pane it means; until it does, there is nothing to undo.
        if (app.currentSide != 1 && app.currentSide != 2)
            return 0;
        side = app.currentSide - 1;
    }
    HWND pane = fileSides[side].paneWindow;
    return pane && SendMessage(pane, LB_GETSELCOUNT, 0, 0) >= 1;
}

// Releases what the preview holds; the list's entries point into it, so this waits for the end.
static void FreeUndoState(void)
{
    if (tools.undo.iniBlock) {
        GlobalUnlock(tools.undo.iniBlock);
        GlobalFree(tools.undo.iniBlock);
    }
    if (tools.undo.marks) {
        GlobalUnlock(tools.undo.marks);
        GlobalFree(tools.undo.marks);
    }
    tools.undo.iniBlock = 0;
    tools.undo.marks = 0;
    tools.undo.markBase = nullptr;
    tools.undo.markCount = 0;
}

static void DeleteListFont(void)
{
    if (tools.undo.listFont)
        DeleteObject(tools.undo.listFont);
    tools.undo.listFont = 0;
}

static void EndUndoDialog(HWND dialog, int result)
{
    DeleteListFont();
    EndDialog(dialog, result);
}

static BOOL OnUndoInitDialog(HWND dialog)
{
    UtlContextHelp(DlgUndo, HelpUndoDialog);
    FreeUndoState();
    tools.undo.list = GetDlgItem(dialog, IdUndoList);
    LOGFONT description;
    if (fileSides[0].paneFont && GetObject(fileSides[0].paneFont, sizeof(description), &description))
        tools.undo.listFont = CreateFontIndirect(&description);
    if (tools.undo.listFont)
        SendMessage(tools.undo.list, WM_SETFONT, (WPARAM)tools.undo.listFont, MAKELPARAM(TRUE, 0));

    int filled = app.iniModeActive ? FillUndoListIni(tools.undo.list) : FillUndoList(tools.undo.list);
    if (filled == -1) {
        EndUndoDialog(dialog, 0);
        ReportError(StrNoTempFile, nullptr);
        return TRUE;
    }
    if (filled < 0) {
        // Saving a preview that lacks lines would cut them from the file: only looking is allowed.
        EnableWindow(GetDlgItem(dialog, IdUndoSave), FALSE);
        EnableWindow(GetDlgItem(dialog, IdUndoSaveAs), FALSE);
        ReportError(StrPaneFull, nullptr);
    }
    GuiPrepareDialog(dialog, 0);
    return TRUE;
}

// Rows as tall as the panes' rows, from the left pane's font as the panes measure it.
static BOOL OnUndoMeasureItem(HWND dialog, MEASUREITEMSTRUCT* measure)
{
    HDC dc = GetDC(dialog);
    HGDIOBJ previous = fileSides[0].paneFont ? SelectObject(dc, fileSides[0].paneFont) : 0;
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
    tools.undo.itemHeight = (int16_t)(metrics.tmHeight + metrics.tmExternalLeading);
    measure->itemHeight = (UINT)tools.undo.itemHeight;
    return TRUE;
}

// Lines taken back from the older file show in the difference colour; selection and focus are not
// shown, because choosing an entry means nothing here.
static BOOL OnUndoDrawItem(const DRAWITEMSTRUCT* draw)
{
    if (draw->itemID == (UINT)-1 || !(draw->itemAction & ODA_DRAWENTIRE))
        return TRUE;
    const char* text = (const char*)draw->itemData;
    if (!text)
        return TRUE;
    int reverted = draw->itemID < tools.undo.markCount && tools.undo.markBase[draw->itemID];
    HGDIOBJ previous = tools.undo.listFont ? SelectObject(draw->hDC, tools.undo.listFont) : 0;
    SetTextColor(draw->hDC, reverted ? settings.differRgb : GetSysColor(COLOR_WINDOWTEXT));
    RECT rect = draw->rcItem;
    DrawText(draw->hDC, text, -1, &rect, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
    if (previous)
        SelectObject(draw->hDC, previous);
    return TRUE;
}

// Save writes over the newer file, the one the user chose for that side (never the older one, and
// in INI mode the real file, not the sorted work file). A file that changed on disk since the
// compare is overwritten only when the user says so; a failed write leaves the file untouched and
// the dialog open, so that the user can save elsewhere.
static void OnUndoSave(HWND dialog)
{
    int side = NewerSide();
    const char* path = SaveTarget(side);
    // A file whose save a crash cut short gets its text back first, as it was compared.
    RecoverInterruptedSaves();
    if (ChangedSinceCompared(side) && !AskToOverwriteChanged(dialog, path))
        return;
    UINT cause = WriteUndoList(tools.undo.list, path, 1);
    if (cause) {
        ReportFileError(dialog, StrSaveFailed, path, cause);
        return;
    }
    EndUndoDialog(dialog, 1);
}

static void OnUndoSaveAs(HWND dialog)
{
    const char* path = ChooseSaveName(dialog);
    UINT cause = path ? WriteUndoList(tools.undo.list, path, 0) : 0;
    if (cause) {
        ReportFileError(dialog, StrSaveFailed, path, cause);
        return;
    }
    EndUndoDialog(dialog, 1);
}

static BOOL OnUndoCommand(HWND dialog, WORD control)
{
    switch (control) {
    case IdUndoSave: OnUndoSave(dialog); break;
    case IdUndoSaveAs: OnUndoSaveAs(dialog); break;
    case IDCANCEL: EndUndoDialog(dialog, 0); break;
    case IdDialogHelp: UtlDialogHelp(dialog, DlgUndo); break;
    }
    return TRUE;
}

BOOL CALLBACK UNDOPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnUndoInitDialog(dialog);
    case WM_ACTIVATE: UtlContextHelp(DlgUndo, HelpUndoDialog); return FALSE;
    case WM_MEASUREITEM: return OnUndoMeasureItem(dialog, (MEASUREITEMSTRUCT*)lParam);
    case WM_DRAWITEM: return OnUndoDrawItem((const DRAWITEMSTRUCT*)lParam);
    case WM_COMMAND: return OnUndoCommand(dialog, LOWORD(wParam));
    case WM_NCDESTROY: FreeUndoState(); return FALSE;
    }
    return FALSE;
}
