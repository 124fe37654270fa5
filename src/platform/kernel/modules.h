// modules.h: the program's modules, shared objects in lib/twinlook that the platform loads only
// when their service is first used, so that a program that never needs them never loads them nor
// the libraries they bring (the sdl backend with SDL2 and X11, the print library's CUPS calls).
// They are found as the data files are (paths.h: ModuleFolder), never by a path compiled in.
// LoadLibrary, GetProcAddress and FreeLibrary (kernel.h) give the program the same modules.
#pragma once

#include <string>

namespace platform {

// The address of entry `symbol` of module `name` (a file name in ModuleFolder), which is loaded
// the first time and kept. Null, after one line on stderr that names the module's path and why
// (no such file, the system's reason such as a library it needs that is not installed, or no such
// entry), when it cannot be had.
void* ModuleEntry(const std::string& name, const char* symbol);

}  // namespace platform
