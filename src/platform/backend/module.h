// module.h: a backend built as a module of its own (twinlook_module): the sdl backend, the one
// that needs SDL2 and X11, is loaded only when it starts, so that a program on the headless
// backend, or one that ends before it opens a window (--version, --help), loads neither. The
// module holds no copy of the platform: the few services of the platform it uses come through the
// table below, which the platform hands to the module's entry point, so there is one clock, one
// code page table and one set of signal handlers in the process.
#pragma once

#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::backend {

struct ModuleHost {
    DWORD (*tickCount)();
    int (*unicodeToAnsi)(char32_t ch);
    int (*chooseScale)(const char* twinlookScale, const char* gdkScale, int dpi);
    void (*sayNoDisplay)(const char* why);
    std::string (*dropName)(const char* text);
    void (*catchEndSignals)();
    void (*releaseEndSignals)();
    int (*endSignalWakeFd)();
    bool (*takeEndSignal)();
    void (*pollDescriptors)(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable, int wakeFd);
};

// The module's one exported function: keeps the host's table and returns the backend's record.
using ModuleEntryPoint = const Backend* (*)(const ModuleHost* host);
inline constexpr char kModuleEntryName[] = "TwinlookBackend";

// The module that holds the sdl backend, in the program's module folder.
inline constexpr char kSdlModule[] = "backend-sdl.so";

}  // namespace platform::backend
