// undosave.cpp: writing the preview of dialog 20 to a file. The output is the entries' texts in list
// order, each followed by CR LF, and nothing else. The file being replaced is usually the user's
// own newer file, so nothing of it may be lost whatever fails:
// - when its folder takes a new file and the file has a single name and is the user's own, the
//   text goes into a new file beside it, which is flushed to the disk and only then renamed over
//   the file (and the folder is flushed after the rename); a failure removes the new file and
//   leaves the old one as it was;
// - otherwise (a folder the user may not add to; a file with several hard links, which a rename
//   would part from its other names; another user's file, which a rename would give to the user)
//   the file is written in place, which keeps its owner, access and links: a private copy of the
//   old text is saved first in the work folders, and any failure puts the old text back from it.
// A save that fails says which file and why.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/tools.h"

namespace fs = std::filesystem;

// The save dialog's file name, emptied before each use. It has room for a whole path, not for a
// DOS name only, so that a long path the user picks is not refused as a cancel would be.
static char saveName[NameSize];

// Names of the new copy beside the target: "~qvs" and a counter; this many are tried.
static const int CopyNameTries = 1000;
// Owner-only access while the copy is written, so no other user reads it before it is finished.
static const fs::perms CopyWritingPerms = fs::perms::owner_read | fs::perms::owner_write;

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

// Makes a new empty file beside target, exclusively. Returns 0 with its name in copy and in *newMode
// the access a newly made file gets here (what a file created in place would have had), or -1 when
// the folder takes no new file. The copy is readable by its owner only until it is complete.
static int MakeCopyBeside(const char* folder, char* copy, fs::perms* newMode)
{
    if (lstrlen(folder) > KRN_PATHSIZE - 16)
        return -1;
    for (int counter = 0; counter < CopyNameTries; counter++) {
        char name[16];
        wsprintf(name, "~qvs%d.", counter);
        lstrcpy(copy, folder);
        KrnAppendPath(copy, name);
        std::FILE* made = std::fopen(copy, "wx");  // "x": never an existing file or a planted link
        if (!made) {
            if (KrnFileAttributes(copy))
                continue;
            return -1;
        }
        std::fclose(made);
        std::error_code error;
        *newMode = fs::status(copy, error).permissions();
        fs::permissions(copy, CopyWritingPerms, fs::perm_options::replace, error);
        if (error) {
            KrnDeleteFile(copy);
            return -1;
        }
        return 0;
    }
    return -1;
}

// Writes every entry and its CR LF from the file's current position, cuts the file there and
// flushes it to the disk. 0, or -1 when any of it fails.
static int WriteEntries(HWND list, HFILE file)
{
    UINT count = (UINT)SendMessage(list, LB_GETCOUNT, 0, 0);
    for (UINT i = 0; i < count; i++) {
        const char* text = (const char*)SendMessage(list, LB_GETITEMDATA, (WPARAM)i, 0);
        long length = text ? lstrlen(text) : 0;
        if (length && _hwrite(file, text, length) != length)
            return -1;
        if (_lwrite(file, "\r\n", 2) != 2)
            return -1;
    }
    return _lwrite(file, "", 0) == 0 && PlatformFlushFile(file) ? 0 : -1;
}

// Opens path for writing in place (never emptied first: the old text stays until it is
// overwritten) and writes the entries. 0, or -1.
static int WriteEntriesInto(HWND list, const char* path)
{
    HFILE file = _lopen(path, OF_WRITE);
    if (file == HFILE_ERROR)
        return -1;
    int result = WriteEntries(list, file);
    if (_lclose(file) == HFILE_ERROR)
        result = -1;
    return result;
}

// The file a save replaces: the file a link points to, so that the link stays a link.
static void ResolveTarget(const char* path, char* target)
{
    lstrcpyn(target, path, KRN_PATHSIZE);
    std::error_code error;
    if (!fs::is_symlink(path, error))
        return;
    fs::path real = fs::canonical(path, error);
    if (!error && real.native().size() < KRN_PATHSIZE)
        lstrcpy(target, real.c_str());
}

// The new file beside the target takes the target's access (or what a new file gets here), then
// its name. 0, or the string number of the cause.
static UINT ReplaceByCopy(HWND list, const char* target, const char* folder, const char* copy, fs::perms mode)
{
    if (WriteEntriesInto(list, copy) != 0) {
        KrnDeleteFile(copy);
        return StrCauseWriteFailed;
    }
    std::error_code error;
    fs::permissions(copy, mode, fs::perm_options::replace, error);
    if (!error)
        fs::rename(copy, target, error);
    if (error) {
        KrnDeleteFile(copy);
        return StrCauseNoRight;
    }
    PlatformFlushFolder(folder);
    return 0;
}

// Puts the saved old text back over target, in place. 0, or -1 (the private copy is then kept).
static int RestoreOriginal(const char* backup, const char* target)
{
    return CopyFileOver(backup, target, 1) == WorkFileFilled ? 0 : -1;
}

// 0, or the string number of the cause.
static UINT WriteInPlace(HWND list, char* target)
{
    char backup[NameSize];
    if (MakeFilledWorkFile(backup, CopyFileIntoWork, target) != 0)
        return StrCauseNoBackup;
    if (WriteEntriesInto(list, target) == 0) {
        KrnDeleteFile(backup);
        return 0;
    }
    // Should the old text not go back either, its private copy stays in the work folder.
    if (RestoreOriginal(backup, target) == 0)
        KrnDeleteFile(backup);
    return StrCauseWriteFailed;
}

// Why target cannot be saved at all, or 0. *existing: it is a file already.
static UINT Refusal(const char* target, const char* folder, int* existing)
{
    int kind = PlatformFileKind(target);
    *existing = kind == PLATFORM_FILE_REGULAR;
    if (kind != PLATFORM_FILE_NONE && kind != PLATFORM_FILE_REGULAR)
        return StrCauseNotFile;
    if (*existing && !(KrnFileAttributes(target) & KRN_ATTR_WRITABLE))
        return StrCauseNoRight;
    if (!*existing && PlatformFileKind(folder) != PLATFORM_FILE_FOLDER)
        return StrCauseNoFolder;
    return 0;
}

UINT WriteUndoList(HWND list, const char* path, int refresh)
{
    if (!path || !path[0])
        return 0;
    char target[KRN_PATHSIZE];
    ResolveTarget(path, target);
    char folder[KRN_PATHSIZE];
    KrnSplitPath(target, folder);
    if (!folder[0])
        lstrcpy(folder, ".");
    int existing = 0;
    UINT cause = Refusal(target, folder, &existing);
    if (cause)
        return cause;
    std::error_code error;
    // A new file renamed over the old one would part it from its other names, or give it to
    // whoever saves it: such a file is written in place.
    int replaceable = !existing || (fs::hard_link_count(target, error) == 1 && PlatformIsOwnFile(target));
    char copy[KRN_PATHSIZE];
    fs::perms mode;
    if (replaceable && MakeCopyBeside(folder, copy, &mode) == 0) {
        if (existing)
            mode = fs::status(target, error).permissions();
        cause = ReplaceByCopy(list, target, folder, copy, mode);
    } else
        cause = existing ? WriteInPlace(list, target) : StrCauseNoRight;
    if (cause)
        return cause;
    if (refresh)
        PostMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
    return 0;
}
