// exec.h: the parts of WinExec that are worth knowing on their own: how a command line becomes
// the arguments of a program.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Splits a command line as WinExec does, without a shell: blanks and tabs separate arguments;
// double quotes group (the quotes themselves are dropped; a quote inside a quoted argument ends
// the group, and `""` is an empty argument). Nothing else is special: no backslash escapes,
// variables, globbing, pipes or separators.
std::vector<std::string> SplitCommandLine(const char* line);

}  // namespace platform
