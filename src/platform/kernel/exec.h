// exec.h: the parts of WinExec that are worth knowing on their own: how a command line becomes
// the arguments of a program, and the check that keeps the desktop's opener from starting this
// program in an editor's place.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Splits a command line as WinExec does, without a shell, by the rules of the Windows C runtime:
// blanks and tabs separate arguments; double quotes group (the quotes themselves are dropped; a
// quote inside a quoted argument ends the group, and `""` is an empty argument); backslashes are
// taken as they stand except before a double quote, where each pair gives one backslash and an
// odd one left over makes the quote a character of the argument (`\"` is `"`). Nothing else is
// special: no variables, globbing, pipes or separators.
std::vector<std::string> SplitCommandLine(const char* line);

// The desktop entry of this program: the desktop's opener must never be sent to it for a file
// this program is asked to hand to an editor.
inline constexpr char kOwnDesktopEntry[] = "twinlook.desktop";

// True when the desktop's default application for the file (xdg-mime: the file's type, then the
// default for that type) is this program's own desktop entry. False when it is another, when none
// is recorded, or when xdg-mime is missing or gives no answer in time.
bool DesktopOpensWithUs(const std::string& file);

}  // namespace platform
