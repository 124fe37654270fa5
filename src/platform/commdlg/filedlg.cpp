// filedlg.cpp: GetOpenFileName and GetSaveFileName, the Windows 3.1 "Open" and "Save As" dialogs.
//
// The name field takes a name in the folder shown, a path, a folder (which it enters), ".." (which
// goes up) or a pattern such as "*.ini" (which becomes the filter), each in double quotes or not;
// the files list shows the folder's files that match the filter, the folders list the path from
// "/" down to the folder (open folders) and the folders inside it (closed ones), the places list
// the home folder, "/" and the folder last chosen. OK checks the name as the flags ask (a message
// box says what is wrong) and fills the record; the caller's hook sees every message first.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/dlgs.h"
#include "platform/commdlg/folders.h"
#include "platform/commdlg/pictures.h"
#include "platform/commdlg/templates.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/typednames.h"

namespace platform::commdlg {
namespace {

// Names and paths typed or chosen are at most this long; Linux allows longer paths, but the
// records' buffers a program gives are far smaller.
constexpr int kMaxText = 1024;
// Each level of the folders list is indented by half a folder picture, as in Windows 3.1.
constexpr int kFolderIndent = kFolderWidth / 2;
// The message for a folder that does not exist, after its path.
constexpr char kPathNotFound[] = "\nПуть не найден.\nПроверьте правильность пути.";
// Room between a folder picture and its name, and around a highlighted name.
constexpr int kPictureGap = 3;
constexpr int kHighlightPad = 2;

// The folder chosen last in any file dialog of this run, offered among the places.
std::string g_lastFolder;

struct FolderRow {
    std::string path;
    std::string name;
    int depth = 0;
    bool open = false;  // the folder shown or one above it
};

struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    Hooked hooked;
    std::vector<FilterPair> filters;
    std::string pattern;  // the filter in force
    bool typedPattern = false;
    std::string folder;   // the folder shown
    std::string initialName;
    // The name last put into the name field from the files list (or the caller's initial name):
    // while the field holds it, it names that file byte for byte, whatever its encoding.
    std::string picked;
    std::vector<std::string> places;
    std::vector<FolderRow> rows;  // the folders list, row by row
};

std::string CurrentFolder() {
    char path[kMaxText];
    return getcwd(path, sizeof path) ? std::string(path) : std::string("/");
}

std::string HomeFolder() {
    char path[kMaxText] = "";
    GetWindowsDirectory(path, sizeof path);
    return path[0] == '/' ? std::string(path) : CurrentFolder();
}

void SelectWholeName(HWND dialog) {
    SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(GetDlgItem(dialog, edt1));
}

// The folder's path as the label above the folders list shows it: cut at the front, after
// "...", when it is wider than the label.
std::string FitPath(HWND label, const std::string& path) {
    RECT room;
    GetClientRect(label, &room);
    HDC dc = GetDC(label);
    HFONT font = static_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    std::string shown = path;
    for (size_t cut = path.find('/', 1); cut != std::string::npos; cut = path.find('/', cut + 1)) {
        if (LOWORD(GetTextExtent(dc, shown.c_str(), static_cast<int>(shown.size()))) <= room.right)
            break;
        shown = "..." + path.substr(cut);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(label, dc);
    return shown;
}

// The path from "/" down to the folder, then the folders inside it.
std::vector<FolderRow> FolderRows(const std::string& folder, const std::vector<std::string>& inside) {
    std::vector<FolderRow> rows{{"/", "/", 0, true}};
    std::string path;
    size_t start = 1;
    while (start < folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        path += "/" + folder.substr(start, end - start);
        rows.push_back({path, folder.substr(start, end - start), static_cast<int>(rows.size()), true});
        start = end + 1;
    }
    int depth = static_cast<int>(rows.size());
    for (const std::string& name : inside)
        rows.push_back({folder == "/" ? "/" + name : folder + "/" + name, name, depth, false});
    return rows;
}

void FillList(HWND list, UINT reset, UINT add, const std::vector<std::string>& items) {
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, reset, 0, 0);
    for (const std::string& item : items) SendMessage(list, add, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The place that holds the folder: the one with the longest path that starts it.
int PlaceOf(const FileDialog& d) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < d.places.size(); ++i) {
        const std::string& place = d.places[i];
        bool holds = place == "/" || d.folder == place || d.folder.starts_with(place + "/");
        if (holds && place.size() >= bestLength) {
            best = static_cast<int>(i);
            bestLength = place.size();
        }
    }
    return best;
}

void ShowFolder(HWND dialog, FileDialog& d) {
    FolderListing listing = ListFolder(d.folder, d.pattern);
    FillList(GetDlgItem(dialog, lst1), LB_RESETCONTENT, LB_ADDSTRING, listing.files);
    d.rows = FolderRows(d.folder, listing.folders);
    std::vector<std::string> names;
    for (const FolderRow& row : d.rows) names.push_back(row.name);
    HWND folders = GetDlgItem(dialog, lst2);
    FillList(folders, LB_RESETCONTENT, LB_ADDSTRING, names);
    int current = 0;
    while (current + 1 < static_cast<int>(d.rows.size()) && d.rows[current + 1].open) ++current;
    SendMessage(folders, LB_SETCURSEL, current, 0);
    SetDlgItemText(dialog, stc1, FitPath(GetDlgItem(dialog, stc1), d.folder).c_str());
    SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, PlaceOf(d), 0);
}

void EnterFolder(HWND dialog, FileDialog& d, const std::string& folder) {
    if (!IsDirectory(folder)) return;
    d.folder = folder;
    ShowFolder(dialog, d);
    SetDlgItemText(dialog, edt1, d.pattern.c_str());
    SelectWholeName(dialog);
}

void EnterListedFolder(HWND dialog, FileDialog& d) {
    LRESULT row = SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0);
    if (row >= 0 && row < static_cast<LRESULT>(d.rows.size())) EnterFolder(dialog, d, d.rows[row].path);
}

void UsePattern(HWND dialog, FileDialog& d, const std::string& pattern) {
    d.pattern = pattern;
    ShowFolder(dialog, d);
    SetDlgItemText(dialog, edt1, pattern.c_str());
    SelectWholeName(dialog);
}

// A typed pattern is kept in the custom filter after the caller's description, when it fits.
void StoreCustomFilter(const FileDialog& d) {
    OPENFILENAME* ofn = d.ofn;
    if (!d.typedPattern || !ofn->lpstrCustomFilter || ofn->nMaxCustFilter == 0) return;
    std::string description = ofn->lpstrCustomFilter;
    std::string custom = description + '\0' + d.pattern + '\0';
    if (custom.size() + 1 > ofn->nMaxCustFilter) return;
    custom.copy(ofn->lpstrCustomFilter, custom.size());
    ofn->lpstrCustomFilter[custom.size()] = '\0';
}

void Accept(HWND dialog, FileDialog& d, const std::string& path) {
    OPENFILENAME* ofn = d.ofn;
    if (!FillFileResult(ofn, path.c_str())) {
        EndDialog(dialog, FALSE);
        return;
    }
    if (IsDlgButtonChecked(dialog, chx1))
        ofn->Flags |= OFN_READONLY;
    else
        ofn->Flags &= ~OFN_READONLY;
    LRESULT type = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
    if (type >= 0) ofn->nFilterIndex = static_cast<DWORD>(type + 1);
    StoreCustomFilter(d);
    // Windows moves the process into the chosen folder; here it stays where the user started it,
    // whatever the flags say, so that relative names from the command line or a driving program
    // keep naming the files they named. The dialog gives full paths and starts in the folder the
    // caller asks for, so nothing needs the move.
    g_lastFolder = FolderOf(path);
    EndDialog(dialog, TRUE);
}

// Whether the chosen path passes the checks the flags ask for; a message box tells the user why
// not, as Windows 3.1 does, and the name is selected for typing again.
bool PassesChecks(HWND dialog, const FileDialog& d, const std::string& path) {
    DWORD flags = d.ofn->Flags;
    std::string problem;
    if ((flags & OFN_PATHMUSTEXIST) && !IsDirectory(FolderOf(path)))
        problem = path + AnsiText(kPathNotFound);
    else if ((flags & OFN_FILEMUSTEXIST) && !IsFile(path))
        problem = path + AnsiText("\nФайл не найден.\nПроверьте правильность имени файла.");
    if (!problem.empty()) {
        DialogMessage(dialog, problem, MB_OK | MB_ICONEXCLAMATION);
        SelectWholeName(dialog);
        return false;
    }
    if (d.save && (flags & OFN_OVERWRITEPROMPT) && IsFile(path) &&
        DialogMessage(dialog, path + AnsiText(" уже существует.\nЗаменить его?"),
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        SelectWholeName(dialog);
        return false;
    }
    return true;
}

std::string WithDefaultExtension(const FileDialog& d, const std::string& path) {
    const char* ext = d.ofn->lpstrDefExt;
    if (!ext || !*ext || NameOf(path).find('.') != std::string::npos) return path;
    return path + "." + ext;
}

// The path a name in the name field stands for: a name picked from the files list as it is, a
// typed one spelled as the file system spells it (TypedPath).
std::string PathOf(const FileDialog& d, const std::string& name) {
    if (!d.picked.empty() && name == d.picked) return ResolvePath(d.folder, name);
    return TypedPath(d.folder, name);
}

// Double quotes in a typed name: a file or folder of that very name, as the list shows it, is
// taken as it is; otherwise the quotes only group a name with blanks, as users write names on
// Windows, and are dropped.
std::string Unquoted(const FileDialog& d, const std::string& typed) {
    if (typed.find('"') == std::string::npos) return typed;
    std::string path = PathOf(d, typed);
    if (IsFile(path) || IsDirectory(path)) return typed;
    std::string bare;
    for (char c : typed)
        if (c != '"') bare += c;
    return bare;
}

void OnOk(HWND dialog, FileDialog& d) {
    if (GetFocus() == GetDlgItem(dialog, lst2)) {  // Enter in the folders list opens the folder
        EnterListedFolder(dialog, d);
        return;
    }
    std::string typed = Unquoted(d, ItemText(dialog, edt1));
    if (typed.empty()) return;
    if (HasWildcards(typed)) {
        if (typed.find('/') != std::string::npos) {
            std::string folder = TypedPath(d.folder, FolderOf(typed));
            if (!IsDirectory(folder)) {
                DialogMessage(dialog, folder + AnsiText(kPathNotFound), MB_OK | MB_ICONEXCLAMATION);
                SelectWholeName(dialog);
                return;
            }
            d.folder = folder;
        }
        d.typedPattern = true;
        UsePattern(dialog, d, NameOf(typed));
        return;
    }
    std::string path = PathOf(d, typed);
    if (IsDirectory(path)) {
        EnterFolder(dialog, d, path);
        return;
    }
    path = WithDefaultExtension(d, path);
    if (PassesChecks(dialog, d, path)) Accept(dialog, d, path);
}

void OnFileList(HWND dialog, FileDialog& d, WORD code) {
    LRESULT row = SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0);
    if (row < 0) return;
    char name[kMaxText] = "";
    SendDlgItemMessage(dialog, lst1, LB_GETTEXT, row, reinterpret_cast<LPARAM>(name));
    d.picked = name;
    SetDlgItemText(dialog, edt1, name);
    if (code == LBN_DBLCLK) OnOk(dialog, d);
}

void OnTypeList(HWND dialog, FileDialog& d) {
    LRESULT type = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
    if (type < 0 || type >= static_cast<LRESULT>(d.filters.size())) return;
    d.typedPattern = false;
    UsePattern(dialog, d, d.filters[type].pattern);
}

void OnPlaceList(HWND dialog, FileDialog& d) {
    LRESULT place = SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0);
    if (place >= 0 && place < static_cast<LRESULT>(d.places.size())) EnterFolder(dialog, d, d.places[place]);
}

// WM_COMMAND: wParam is the control's identifier, HIWORD(lParam) the notification code.
void OnCommand(HWND dialog, FileDialog& d, WORD id, WORD code) {
    switch (id) {
        case IDOK: OnOk(dialog, d); break;
        case IDCANCEL: EndDialog(dialog, FALSE); break;
        case psh15: OnHelpButton(d.hooked, d.ofn->hwndOwner); break;
        case lst1: if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnFileList(dialog, d, code); break;
        case lst2: if (code == LBN_DBLCLK) EnterListedFolder(dialog, d); break;
        case cmb1: if (code == CBN_SELCHANGE) OnTypeList(dialog, d); break;
        case cmb2: if (code == CBN_SELCHANGE) OnPlaceList(dialog, d); break;
    }
}

// A folders row: indented by its depth, its folder picture, then its name, highlighted when
// selected and framed when it has the focus.
void OnDrawFolderRow(const FileDialog& d, const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& rc = item.rcItem;
    FillColor(dc, rc, GetSysColor(COLOR_WINDOW));
    if (item.itemID >= d.rows.size()) return;
    const FolderRow& row = d.rows[item.itemID];
    int x = rc.left + kPictureGap + row.depth * kFolderIndent;
    DrawFolder(dc, x, rc.top + (rc.bottom - rc.top - kFolderHeight) / 2, row.open);
    x += kFolderWidth + kPictureGap;
    int length = static_cast<int>(row.name.size());
    RECT text{x, rc.top, x + LOWORD(GetTextExtent(dc, row.name.c_str(), length)) + 2 * kHighlightPad,
              rc.bottom};
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillColor(dc, text, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(dc, row.name.c_str(), length, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &text);
}

BOOL OnMeasureItem(HWND dialog, MEASUREITEMSTRUCT* measure) {
    if (measure->CtlID != lst2) return FALSE;
    HDC dc = GetDC(dialog);
    HFONT font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    measure->itemHeight = static_cast<UINT>(max(tm.tmHeight, kFolderHeight + 2));
    return TRUE;
}

void FillTypes(HWND dialog, FileDialog& d) {
    std::vector<std::string> descriptions;
    for (const FilterPair& pair : d.filters) descriptions.push_back(pair.description);
    FillList(GetDlgItem(dialog, cmb1), CB_RESETCONTENT, CB_ADDSTRING, descriptions);
    OPENFILENAME* ofn = d.ofn;
    DWORD index = ofn->nFilterIndex;
    const char* custom = ofn->lpstrCustomFilter;
    if (index == 0 && custom && custom[strlen(custom) + 1]) {
        d.pattern = custom + strlen(custom) + 1;
        d.typedPattern = true;
    } else {
        if (index == 0 || index > d.filters.size()) index = 1;
        if (!d.filters.empty()) d.pattern = d.filters[index - 1].pattern;
    }
    if (d.pattern.empty()) d.pattern = "*.*";
    SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, d.filters.empty() ? -1 : static_cast<int>(index - 1), 0);
}

void FillPlaces(HWND dialog, FileDialog& d) {
    d.places = {HomeFolder(), "/"};
    if (!g_lastFolder.empty() && g_lastFolder != d.places[0] && g_lastFolder != "/")
        d.places.push_back(g_lastFolder);
    FillList(GetDlgItem(dialog, cmb2), CB_RESETCONTENT, CB_ADDSTRING, d.places);
}

// The folder to start in: the one the initial name names, else the initial folder, else the
// current one; the name field starts with the initial name, or with the filter.
void ChooseStart(FileDialog& d) {
    OPENFILENAME* ofn = d.ofn;
    std::string start = CurrentFolder();
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
        std::string initial = ResolvePath(start, ofn->lpstrInitialDir);
        if (IsDirectory(initial)) start = initial;
    }
    d.initialName = ofn->lpstrFile;
    if (d.initialName.find('/') != std::string::npos) {
        std::string path = ResolvePath(start, d.initialName);
        if (IsDirectory(FolderOf(path))) {
            start = FolderOf(path);
            d.initialName = NameOf(path);
        }
    }
    d.folder = start;
    d.picked = d.initialName;
}

BOOL OnInitDialog(HWND dialog, WPARAM focus, LPARAM init) {
    FileDialog& d = *reinterpret_cast<FileDialog*>(init);
    AttachState(dialog, &d);
    OPENFILENAME* ofn = d.ofn;
    if (ofn->lpstrTitle)
        SetWindowText(dialog, ofn->lpstrTitle);
    else if (d.save)
        SetWindowText(dialog, AnsiText("Сохранить как").c_str());
    if (d.save) SetDlgItemText(dialog, stc2, AnsiText("&Тип файла:").c_str());
    if (!(ofn->Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(dialog, psh15), SW_HIDE);
    if (ofn->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
    CheckDlgButton(dialog, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(dialog, edt1, EM_LIMITTEXT, kMaxText - 1, 0);
    FillTypes(dialog, d);
    FillPlaces(dialog, d);
    ChooseStart(d);
    ShowFolder(dialog, d);
    SetDlgItemText(dialog, edt1, d.initialName.empty() ? d.pattern.c_str() : d.initialName.c_str());
    SelectWholeName(dialog);
    return HookInitDialog(d.hooked, dialog, focus, FALSE);
}

BOOL CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, wParam, lParam);
    FileDialog* d = StateOf<FileDialog>(dialog);
    if (!d) return message == WM_MEASUREITEM ? OnMeasureItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)) : FALSE;
    if (BOOL answer = CallHook(d->hooked, dialog, message, wParam, lParam)) return answer;
    switch (message) {
        case WM_COMMAND: OnCommand(dialog, *d, LOWORD(wParam), HIWORD(lParam)); return TRUE;
        case WM_MEASUREITEM: return OnMeasureItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        case WM_DRAWITEM:
            if (wParam != lst2) return FALSE;
            OnDrawFolderRow(*d, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
    }
    return FALSE;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
    if (!RecordTaken(ofn)) return FALSE;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (FileAnswer()) return FileAnswer()(ofn, save);
    FileDialog d;
    d.ofn = ofn;
    d.save = save;
    if (!HookTaken(ofn, OFN_ENABLEHOOK, &d.hooked)) return FALSE;
    d.filters = ParseFilterList(ofn->lpstrFilter);
    return RunDialog(FileDialogTemplate(), ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&d)) == TRUE;
}

}  // namespace
}  // namespace platform::commdlg

namespace platform {

BOOL FillFileResult(OPENFILENAME* ofn, const char* path) {
    std::string full = path;
    if (full.size() + 1 > ofn->nMaxFile) {
        // As documented, the first two bytes of the buffer then give the size it needs.
        if (ofn->nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(full.size() + 1);
            ofn->lpstrFile[0] = static_cast<char>(LOBYTE(needed));
            ofn->lpstrFile[1] = static_cast<char>(HIBYTE(needed));
        }
        commdlg::SetExtendedError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    full.copy(ofn->lpstrFile, full.size());
    ofn->lpstrFile[full.size()] = '\0';
    size_t nameAt = full.size() - NameOf(full).size();
    size_t dot = full.rfind('.');
    ofn->nFileOffset = static_cast<UINT>(nameAt);
    ofn->nFileExtension = static_cast<UINT>(dot != std::string::npos && dot >= nameAt ? dot + 1 : full.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
        lstrcpyn(ofn->lpstrFileTitle, full.c_str() + nameAt, static_cast<int>(ofn->nMaxFileTitle));
    return TRUE;
}

}  // namespace platform

BOOL WINAPI GetOpenFileName(OPENFILENAME FAR* ofn) { return platform::commdlg::RunFileDialog(ofn, false); }

BOOL WINAPI GetSaveFileName(OPENFILENAME FAR* ofn) { return platform::commdlg::RunFileDialog(ofn, true); }

int WINAPI GetFileTitle(LPCSTR path, LPSTR title, WORD size) {
    std::string name = platform::NameOf(path ? path : "");
    if (!title) return static_cast<int>(name.size() + 1);
    if (name.size() + 1 > size) return static_cast<int>(name.size() + 1);
    lstrcpyn(title, name.c_str(), size);
    return 0;
}
