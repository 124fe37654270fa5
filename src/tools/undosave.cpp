// undosave.cpp: writing the preview of dialog 20 to a file. The output is the entries' texts in list
// order, each ended as the newer file ends its lines (CR LF, or LF, as its first line end says),
// and nothing else. The file being replaced is usually the user's own newer file, so nothing of it
// may be lost whatever fails: the platform's PlatformSaveFile replaces it by a new file only where
// the new one can stand for it in every respect, and otherwise writes it in place under a rollback
// journal in the program's state folder. Here the text is built, a file changed on disk since it was
// compared is not overwritten without asking, a failed save says which file and why, and the saves
// that a crash cut short are settled (at start-up and before each save), each with a word to the
// user.
#include "tools/tools.h"

// The save dialog's file name, emptied before each use. It has room for a whole path, not for a
// DOS name only, so that a long path the user picks is not refused as a cancel would be.
static char saveName[NameSize];

// The longest message about a save: two whole paths and the text around them.
static const int SaveMessageSize = 3 * NameSize;

// The cause the user is told for each result of PlatformSaveFile, by its number.
static const UINT saveCauses[] = {
    0,                     // PLATFORM_SAVE_DONE
    StrCauseNotFile,       // PLATFORM_SAVE_NOT_FILE
    StrCauseNoFolder,      // PLATFORM_SAVE_NO_FOLDER
    StrCauseNoRight,       // PLATFORM_SAVE_NO_RIGHT
    StrCauseReadOnlyFs,    // PLATFORM_SAVE_READ_ONLY_FS
    StrCauseImmutable,     // PLATFORM_SAVE_IMMUTABLE
    StrCauseWriteFailed,   // PLATFORM_SAVE_WRITE_FAILED
    StrCauseNoBackup,      // PLATFORM_SAVE_NO_BACKUP
};
static_assert(sizeof(saveCauses) / sizeof(saveCauses[0]) == PLATFORM_SAVE_NO_BACKUP + 1,
              "a cause for every result of PlatformSaveFile");

// What the user is told of a save that a crash cut short, by PlatformRecoverSaves' outcome.
static const UINT settledMessages[] = {
    0,
    StrSaveSettledNew,   // PLATFORM_RECOVERED_NEW
    StrSaveSettledOld,   // PLATFORM_RECOVERED_OLD
    StrSaveUnsettled,    // PLATFORM_RECOVERY_FAILED
};
static_assert(sizeof(settledMessages) / sizeof(settledMessages[0]) == PLATFORM_RECOVERY_FAILED + 1,
              "a message for every outcome of PlatformRecoverSaves");

const char* ChooseSaveName(HWND dialog)
{
    saveName[0] = 0;
    OPENFILENAME request = {};
    request.lStructSize = sizeof(request);
    request.hwndOwner = dialog;
    request.hInstance = app.instance;
    request.lpstrFile = saveName;
    request.nMaxFile = sizeof(saveName);
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    return GetSaveFileName(&request) ? saveName : nullptr;
}

// Shows the message of a string that names a file and perhaps a second path, with icon.
static int ShowSaveMessage(HWND owner, UINT stringId, const char* name, const char* other, UINT style)
{
    char format[SaveMessageSize];
    char message[SaveMessageSize];
    char caption[CaptionSize];
    LoadString(app.instance, stringId, format, sizeof(format));
    LoadString(app.instance, StrCaption, caption, sizeof(caption));
    wsprintf(message, format, name, other ? other : "");
    return MessageBox(owner, message, caption, style);
}

static void CALLBACK TellSettledSave(LPCSTR target, int outcome, LPCSTR copy, LPARAM)
{
    UINT icon = outcome == PLATFORM_RECOVERY_FAILED ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
    ShowSaveMessage(app.mainWindow, settledMessages[outcome], target, copy, MB_OK | icon);
}

void RecoverInterruptedSaves(void)
{
    char journal[KRN_PATHSIZE];
    if (KrnStateDir(journal) == 0)
        PlatformRecoverSaves(journal, TellSettledSave, 0);
}

int ChangedSinceCompared(int side)
{
    const char* target = SaveTarget(side);
    // The facts are those of another file (a pipe's copy): they say nothing of this one.
    if (lstrcmp(target, FactsPath(side)) != 0)
        return 0;
    const PLATFORMFILEFACTS& then = fileSides[side].facts;
    PLATFORMFILEFACTS now;
    if (!PlatformFileFacts(target, &now))
        return 1;
    return now.device != then.device || now.number != then.number || now.size != then.size ||
           now.writeSeconds != then.writeSeconds || now.writeNanoseconds != then.writeNanoseconds;
}

int AskToOverwriteChanged(HWND dialog, const char* path)
{
    return ShowSaveMessage(dialog, StrChangedOnDisk, path, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The entries' texts, each with the line end, in one block; 0 when no memory is left. *length: the
// text's bytes.
static HGLOBAL BuildSavedText(HWND list, const char* lineEnd, DWORD* length)
{
    UINT count = (UINT)SendMessage(list, LB_GETCOUNT, 0, 0);
    DWORD endLength = (DWORD)lstrlen(lineEnd);
    DWORD total = 0;
    for (UINT i = 0; i < count; i++) {
        const char* text = (const char*)SendMessage(list, LB_GETITEMDATA, (WPARAM)i, 0);
        total += (text ? (DWORD)lstrlen(text) : 0) + endLength;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, total ? total : 1);
    char* at = block ? (char*)GlobalLock(block) : nullptr;
    if (!at) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    for (UINT i = 0; i < count; i++) {
        const char* text = (const char*)SendMessage(list, LB_GETITEMDATA, (WPARAM)i, 0);
        for (const char* c = text ? text : ""; *c; c++)
            *at++ = *c;
        for (const char* c = lineEnd; *c; c++)
            *at++ = *c;
    }
    GlobalUnlock(block);
    *length = total;
    return block;
}

UINT WriteUndoList(HWND list, const char* path, int refresh)
{
    if (!path || !path[0])
        return 0;
    RecoverInterruptedSaves();
    DWORD length = 0;
    HGLOBAL block = BuildSavedText(list, fileSides[NewerSide()].crlfLines ? "\r\n" : "\n", &length);
    if (!block)
        return StrCauseWriteFailed;
    char journal[KRN_PATHSIZE];
    if (KrnStateDir(journal) != 0)
        journal[0] = 0;
    int result = PlatformSaveFile(path, GlobalLock(block), length, journal);
    GlobalUnlock(block);
    GlobalFree(block);
    if (result < 0 || result > PLATFORM_SAVE_NO_BACKUP)
        return StrCauseNoRight;
    if (result != PLATFORM_SAVE_DONE)
        return saveCauses[result];
    if (refresh)
        PostMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
    return 0;
}
