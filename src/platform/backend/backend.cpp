// backend.cpp: choosing the backend (the sdl backend is loaded from its module as it starts), and
// the wait on descriptors both backends share.
#include "platform/backend/backend.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/module.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/modules.h"

namespace platform::backend {
namespace {

const Backend* current = nullptr;

DWORD TickCount() { return GetTickCount(); }

// The sdl backend's record from its module, loaded the first time; null, after one line on
// stderr, when the module or a library it needs (SDL2, X11) cannot be loaded.
const Backend* SdlFromModule() {
    static const ModuleHost host{
        .tickCount = TickCount,
        .unicodeToAnsi = UnicodeToAnsi,
        .chooseScale = ChooseScale,
        .sayNoDisplay = SayNoDisplay,
        .dropName = DropName,
        .catchEndSignals = CatchEndSignals,
        .releaseEndSignals = ReleaseEndSignals,
        .endSignalWakeFd = EndSignalWakeFd,
        .takeEndSignal = TakeEndSignal,
        .pollDescriptors = PollDescriptors,
    };
    static const Backend* loaded = nullptr;
    if (!loaded) {
        auto entry = reinterpret_cast<ModuleEntryPoint>(ModuleEntry(kSdlModule, kModuleEntryName));
        if (entry) loaded = entry(&host);
    }
    return loaded;
}

// A display is there when X11 or Wayland says so. Without one the program does not start unseen:
// the headless backend serves only when asked for by name.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

const Backend* Current() { return current; }

bool Start(EventSink sink, const char* forced) {
    const char* name = forced;
    if (!name) name = std::getenv("TWINLOOK_BACKEND");
    if (!name || !*name) {
        if (!HasDisplay()) {
            SayNoDisplay("не заданы ни DISPLAY, ни WAYLAND_DISPLAY");
            return false;
        }
        name = "sdl";
    }
    const Backend* chosen = nullptr;
    if (std::strcmp(name, "headless") == 0) {
        chosen = &Headless();
    } else if (std::strcmp(name, "sdl") == 0) {
        chosen = SdlFromModule();
        if (!chosen) return false;
    } else {
        std::fprintf(stderr, "twinlook: неизвестный TWINLOOK_BACKEND \"%s\" (можно sdl или headless)\n", name);
        return false;
    }
    if (!chosen->init(sink)) return false;
    current = chosen;
    return true;
}

namespace {

constexpr int kMaxScale = 4;
// Font resolutions from which a desktop is taken for a high-density one: twice and two and a half
// times the 96 dpi of an ordinary screen.
constexpr int kDoubleDpi = 144;
constexpr int kTripleDpi = 240;

// The factor a variable gives: 0 when it is not set; -1, said on stderr, when it is no factor.
int ScaleOf(const char* name, const char* value) {
    if (!value || !*value) return 0;
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    if (*end == '\0' && n >= 1 && n <= kMaxScale) return static_cast<int>(n);
    std::fprintf(stderr, "twinlook: %s=\"%s\" не принят: масштаб задаётся целым числом от 1 до %d\n", name, value,
                 kMaxScale);
    return -1;
}

}  // namespace

int ChooseScale(const char* twinlookScale, const char* gdkScale, int dpi) {
    int n = ScaleOf("TWINLOOK_SCALE", twinlookScale);
    if (n > 0) return n;
    n = ScaleOf("GDK_SCALE", gdkScale);
    if (n > 0) return n;
    if (dpi >= kTripleDpi) return 3;
    if (dpi >= kDoubleDpi) return 2;
    return 1;
}

void SayNoDisplay(const char* why) {
    std::fprintf(stderr,
                 "twinlook: нет дисплея (%s); снимок окна без дисплея: "
                 "TWINLOOK_BACKEND=headless TWINLOOK_SNAPSHOT=twinlook.png twinlook ФАЙЛ1 ФАЙЛ2\n",
                 why);
}

void Stop() {
    if (current) current->shutdown();
    current = nullptr;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string DropName(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    const std::string scheme = "file://";
    if (s.compare(0, scheme.size(), scheme) != 0) return s;
    // After the scheme comes the host (empty, or "localhost"), then the path with %-escapes.
    size_t slash = s.find('/', scheme.size());
    if (slash == std::string::npos) return "";
    std::string out;
    for (size_t i = slash; i < s.size(); ++i) {
        int hi = i + 2 < s.size() && s[i] == '%' ? HexValue(s[i + 1]) : -1;
        int lo = hi >= 0 ? HexValue(s[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void PollDescriptors(int timeoutMs, const std::vector<int>& fds, std::vector<int>* readable,
                     int wakeFd) {
    std::vector<pollfd> set;
    set.reserve(fds.size() + 1);
    for (int fd : fds) set.push_back(pollfd{fd, POLLIN, 0});
    if (wakeFd >= 0) set.push_back(pollfd{wakeFd, POLLIN, 0});
    int n = poll(set.data(), set.size(), timeoutMs);
    if (n <= 0) return;  // timeout, or a signal (EINTR): the caller looks again either way
    for (size_t i = 0; i < fds.size(); ++i)
        if (set[i].revents & (POLLIN | POLLHUP | POLLERR)) readable->push_back(fds[i]);
    if (wakeFd >= 0 && (set.back().revents & POLLIN)) {
        char drain[64];
        while (read(wakeFd, drain, sizeof drain) > 0) {
        }
    }
}

}  // namespace platform::backend
