// paths.h: how the kernel finds things on Linux: the home directory (the "Windows directory"),
// full path names, the temporary directory and programs on PATH. Shared by files, profiles and
// WinExec so that they all search alike.
#pragma once

#include <string>

namespace platform {

// $HOME, or the home directory of the user's account when HOME is not set.
std::string HomeDirectory();

// An absolute form of `path`: relative paths are taken from the current directory; "." and ".."
// parts and doubled slashes are resolved by the text alone (symbolic links are left alone, so a
// name keeps the spelling the user gave).
std::string FullPath(const std::string& path);

// True when `path` has no directory part at all ("orbcfg.ini", "notepad.exe").
bool IsBareName(const std::string& path);
// The folder part of `path`, by the text alone: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
// The last part of `path`, after its last slash ("" for "/").
std::string NameOf(const std::string& path);
// True when `path` names a folder, or a link to one.
bool IsDirectory(const std::string& path);

// TMPDIR when it names a directory, else /tmp.
std::string TempDirectory();

// True when `name` ends in ".exe", in any case.
bool HasExeSuffix(const std::string& name);

// Looks a program up as Windows programs name it: a name with a directory part is taken as it
// stands, a bare name is searched along PATH (empty entries, which would mean the current
// directory, are skipped). Each place is tried with the name as written, and then, for a name
// ending in ".exe", without that suffix. Returns the path of the first regular executable file
// found, or an empty string.
std::string FindProgram(const std::string& name);
// Whether a program name stands for the desktop's default application when it is not installed:
// the Windows editor "notepad.exe", in any case. Other missing programs stay missing.
bool StandsForDesktopOpener(const std::string& name);
// The desktop's default application (xdg-open) on PATH, or "" when there is none.
std::string FindDesktopOpener();

// The program's data files are looked for in share/twinlook beside the executable's folder (as
// installed) or, for an executable inside its build tree, in share/twinlook of the build tree that
// the marker file beside it names. The path of data file `name` there when it is readable, or ""
// when it is not.
std::string DataFile(const std::string& name);
// The folder of the program's modules (modules.h): lib/twinlook beside share/twinlook, found as the
// data files are; "" when the system does not tell where the executable is.
std::string ModuleFolder();
// The one-line message for a data file that DataFile does not find: which file and where it was
// looked for.
std::string DataFileMissing(const std::string& name);

}  // namespace platform
