// start.cpp: the start of a program (PlatformMain), the end of the desktop session, and the
// idle hooks: the start-up snapshot of TWINLOOK_SNAPSHOT and a test's callback (../testing/).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/gdi/fonts.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/kernel.h"
#include "platform/resources.h"
#include "platform/user/input.h"

namespace platform::user {
namespace {

struct StartState {
    bool started = false;
    bool snapshotDone = false;
    HWND lastClosed = 0;  // after the snapshot: the front window most recently asked to close
    std::string snapshotPath;
};

StartState& Startup() {
    static StartState state;
    return state;
}

HWND FrontWindow() {
    for (HWND top : TopLevels()) {
        Window* w = Find(top);
        if ((w->style & WS_VISIBLE) && w->top->state != ShowState::Minimized) return top;
    }
    return 0;
}

// After the snapshot the program is closed window by window, front first, so that a script never
// waits on a program still running: when the front window was a message box, its owner follows
// once the box is gone. Each window is asked once; one that refuses stays.
void CloseFrontWindow() {
    HWND front = FrontWindow();
    if (!front || front == Startup().lastClosed) return;
    Startup().lastClosed = front;
    PostMessage(front, WM_CLOSE, 0, 0);
}

// The picture a script asked for: the front window as it stands once the program has settled,
// then closed as its user would close it.
void TakeSnapshot() {
    HWND front = FrontWindow();
    if (!front) return;
    Startup().snapshotDone = true;
    Window* w = Find(front);
    int scale = backend::Current() ? backend::Current()->scale() : 1;
    if (!GdiWritePng(w->top->surface, nullptr, Startup().snapshotPath.c_str(), scale))
        std::fprintf(stderr, "twinlook: снимок %s не записан\n", Startup().snapshotPath.c_str());
    CloseFrontWindow();
}

// A command line as Windows hands it to WinMain: the arguments after the program's name,
// separated by blanks; one that holds a blank is put in double quotes so it stays one.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!line.empty()) line += ' ';
        if (arg.find_first_of(" \t") != std::string::npos) line += '"' + arg + '"';
        else line += arg;
    }
    return line;
}

}  // namespace

void RunIdleHooks() {
    if (!Startup().snapshotPath.empty()) {
        if (!Startup().snapshotDone) TakeSnapshot();
        else CloseFrontWindow();
    }
    if (!Seams().onIdle) return;
    std::function<void()> callback = Seams().onIdle;  // it may replace itself
    callback();
}

SeamPoints& Seams() {
    static SeamPoints seams;
    return seams;
}

bool PlatformStarted() { return Startup().started; }

// The desktop session ends: every top-level window is asked and told, as Windows does, and then
// the program ends without running further messages, as a Windows task at the end of a session.
void EndSession() {
    static bool ending = false;
    if (ending) return;
    ending = true;
    std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
        if (IsWindow(top)) SendMessage(top, WM_QUERYENDSESSION, 0, 0);
    for (HWND top : tops)
        if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, TRUE, 0);
    RunProcessEndTasks();
    std::fflush(nullptr);
    _exit(0);
}

bool StartPlatform(const char* forcedBackend) {
    if (!backend::Start(OnBackendEvent, forcedBackend)) return false;
    const char* snapshot = std::getenv("TWINLOOK_SNAPSHOT");
    Startup().snapshotPath = snapshot ? snapshot : "";
    Startup().started = true;
    RegisterScrollBarClass();
    RegisterControlClasses();
    RegisterDialogClass();
    return true;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

int PlatformMain(int argc, char** argv, const ResourceSet* resources, WINMAINPROC winMain) {
    PlatformSetArgs(argc, argv);
    PlatformSetResources(resources);
    // Without its font configuration the program would open windows without a letter in them.
    if (!gdi::FontsReady()) return 1;
    if (!StartPlatform(nullptr)) return 1;
    std::string line = CommandLine(argc, argv);
    int result = winMain(PROGRAM_INSTANCE, 0, line.data(), SW_SHOWNORMAL);
    platform::backend::Stop();
    return result;
}
