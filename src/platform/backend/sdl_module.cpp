// sdl_module.cpp: the sdl backend as a module (module.h): its entry point, and the platform's
// services that the backend's files call by their usual names, each handed on to the platform
// that loaded the module.
#include "platform/backend/sdl_internal.h"

#include "platform/backend/module.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"

namespace {

const platform::backend::ModuleHost* host = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::backend::Backend* TwinlookBackend(
    const platform::backend::ModuleHost* platformHost) {
    host = platformHost;
    return &platform::backend::Sdl();
}

DWORD WINAPI GetTickCount(void) { return host->tickCount(); }

namespace platform {

int UnicodeToAnsi(char32_t ch) { return host->unicodeToAnsi(ch); }

namespace backend {

int ChooseScale(const char* twinlookScale, const char* gdkScale, int dpi) {
    return host->chooseScale(twinlookScale, gdkScale, dpi);
}
void SayNoDisplay(const char* why) { host->sayNoDisplay(why); }
std::string DropName(const char* text) { return host->dropName(text); }
void CatchEndSignals() { host->catchEndSignals(); }
void ReleaseEndSignals() { host->releaseEndSignals(); }
int EndSignalWakeFd() { return host->endSignalWakeFd(); }
bool TakeEndSignal() { return host->takeEndSignal(); }
void PollDescriptors(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable, int wakeFd) {
    host->pollDescriptors(timeoutMs, fds, readable, wakeFd);
}

}  // namespace backend
}  // namespace platform
