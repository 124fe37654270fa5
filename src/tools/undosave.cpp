// undosave.cpp: writing the preview of dialog 20 to a file. The output is the entries' texts in list
// order, each followed by CR LF, and nothing else. The file being replaced is usually the user's
// own newer file, so it is never written in place: the text goes into a new file in the same
// folder, and only a complete copy is renamed over the target. A failure at any point leaves the
// target as it was and removes the partial copy.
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

// Makes a new file beside target, exclusively. Returns 0 with its name in copy and in *newMode the
// access a newly made file gets here (what a file created in place would have had), or -1.
static int MakeCopyBeside(const char* target, char* copy, fs::perms* newMode)
{
    char folder[KRN_PATHSIZE];
    KrnSplitPath(target, folder);
    if (!folder[0])
        lstrcpy(folder, ".");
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

// Writes every entry and its CR LF. 0, or -1 after a short write.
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
    return 0;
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

int WriteUndoList(HWND list, const char* path, int refresh)
{
    if (!path || !path[0])
        return 0;
    char target[KRN_PATHSIZE];
    ResolveTarget(path, target);
    uint16_t existing = KrnFileAttributes(target);
    // A folder, or a file the user may not write, is refused as creating it in place would be.
    if ((existing & KRN_ATTR_FOLDER) || ((existing & KRN_ATTR_FILE) && !(existing & KRN_ATTR_WRITABLE)))
        return -1;
    char copy[KRN_PATHSIZE];
    fs::perms mode;
    if (MakeCopyBeside(target, copy, &mode) != 0)
        return -1;
    std::error_code error;
    if (existing)
        mode = fs::status(target, error).permissions();

    int result = -1;
    HFILE file = _lopen(copy, OF_WRITE);
    if (file != HFILE_ERROR) {
        result = WriteEntries(list, file);
        if (_lclose(file) == HFILE_ERROR)
            result = -1;
    }
    if (result == 0) {
        fs::permissions(copy, mode, fs::perm_options::replace, error);
        if (!error)
            fs::rename(copy, target, error);
        if (error)
            result = -1;
    }
    if (result != 0) {
        KrnDeleteFile(copy);
        return -1;
    }
    if (refresh)
        PostMessage(app.mainWindow, WM_COMMAND, CmdRefresh, 0);
    return 0;
}
