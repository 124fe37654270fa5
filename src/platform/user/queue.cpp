// queue.cpp: the message queue of the one task. GetMessage and PeekMessage take, in the order of
// Windows: posted messages, then input (mouse and keyboard, bound to a window as it is taken),
// then WM_QUIT, then WM_PAINT for a window with something to paint, then WM_TIMER. When nothing is
// left, the changed framebuffers are presented, the idle hooks run (the tests' and the start-up
// snapshot), and GetMessage waits on the backend and on the descriptors handed to the kernel's
// WatchDescriptor (DDE), whose callbacks run from inside the wait.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/user/input.h"

namespace platform::user {
namespace {

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0;
    TimerCallback callback = nullptr;  // system timers
    void* data = nullptr;
};

struct Queue {
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    std::vector<Timer> systemTimers;
    UINT nextTimerId = 1;
    UINT nextSystemTimerId = 1;
    MSG last{};
};

Queue& Pending() {
    static Queue queue;
    return queue;
}

// A timer of 0 ms still waits for the next look at the queue instead of starving it.
constexpr UINT kMinimumElapse = 1;

bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

bool Matches(const MSG& msg, HWND hwnd, UINT first, UINT last) {
    if (hwnd && msg.hwnd != hwnd) return false;
    return InRange(msg.message, first, last);
}

bool Due(DWORD now, DWORD due) { return static_cast<int32_t>(now - due) >= 0; }

void RunDueSystemTimers() {
    DWORD now = Now();
    std::vector<Timer> due;
    for (const Timer& t : Pending().systemTimers)
        if (Due(now, t.due)) due.push_back(t);
    for (const Timer& t : due) {
        auto& list = Pending().systemTimers;
        auto it = std::find_if(list.begin(), list.end(), [&](const Timer& x) { return x.id == t.id; });
        if (it == list.end()) continue;  // stopped by an earlier callback
        it->due = now + it->elapse;
        t.callback(t.data);
    }
}

void ServeReadable(const std::vector<int>& readable) {
    for (int fd : readable) {
        auto it = WatchedDescriptors().find(fd);
        if (it == WatchedDescriptors().end()) continue;
        std::function<void()> callback = it->second;  // the callback may unwatch itself
        callback();
    }
}

std::vector<int> WatchedFds() {
    std::vector<int> fds;
    for (const auto& [fd, callback] : WatchedDescriptors()) fds.push_back(fd);
    return fds;
}

// Takes what the backend and the descriptors have, without waiting.
void Pump() {
    const backend::Backend* b = backend::Current();
    std::vector<int> readable;
    if (b) b->wait(0, WatchedFds(), &readable);
    else if (!WatchedDescriptors().empty()) backend::PollDescriptors(0, WatchedFds(), &readable, -1);
    AfterBackendEvents();
    ServeReadable(readable);
}

MSG Made(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{hwnd, message, wParam, lParam, Now(), LastCursorPos()};
    return msg;
}

bool TakePosted(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    auto& posted = Pending().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!Matches(*it, hwnd, first, last)) continue;
        *out = *it;
        if (remove) posted.erase(it);
        return true;
    }
    return false;
}

bool TakeTimer(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    if (!InRange(WM_TIMER, first, last)) return false;
    DWORD now = Now();
    for (Timer& t : Pending().timers) {
        if (!Due(now, t.due) || (hwnd && t.hwnd != hwnd)) continue;
        *out = Made(t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc));
        if (remove) t.due = now + t.elapse;
        return true;
    }
    return false;
}

// One look at everything in the order of Windows.
bool Fetch(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    RunDueSystemTimers();
    Pump();
    if (TakePosted(out, hwnd, first, last, remove)) return true;
    if (TakeInput(out, hwnd, first, last, remove)) return true;
    if (Pending().quit && !hwnd) {
        *out = Made(0, WM_QUIT, static_cast<WPARAM>(Pending().quitCode), 0);
        if (remove) Pending().quit = false;
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        if (HWND paint = FindWindowToPaint(hwnd)) {
            *out = Made(paint, WM_PAINT, 0, 0);
            return true;
        }
    }
    return TakeTimer(out, hwnd, first, last, remove);
}

// Milliseconds until the next timer is due (-1: none).
int NextTimeout() {
    DWORD now = Now();
    long best = -1;
    auto consider = [&](const Timer& t) {
        long wait = Due(now, t.due) ? 0 : static_cast<long>(t.due - now);
        if (best < 0 || wait < best) best = wait;
    };
    for (const Timer& t : Pending().timers) consider(t);
    for (const Timer& t : Pending().systemTimers) consider(t);
    return static_cast<int>(best);
}

void WaitForSomething() {
    const backend::Backend* b = backend::Current();
    std::vector<int> readable;
    int timeout = NextTimeout();
    if (timeout < 0 && WatchedDescriptors().empty() && Seams().waitsMustEnd) {
        // A test's loop that waits with no timer, no descriptor and no display would wait forever.
        std::fprintf(stderr, "message loop: waiting with nothing that could ever arrive (a test "
                             "left a modal loop without input)\n");
        std::abort();
    }
    if (b) b->wait(timeout, WatchedFds(), &readable);
    else backend::PollDescriptors(timeout, WatchedFds(), &readable, -1);
    AfterBackendEvents();
    ServeReadable(readable);
}

void Remember(const MSG& msg) { Pending().last = msg; }

}  // namespace

DWORD Now() { return GetTickCount(); }

void ForgetWindowInQueue(HWND hwnd) {
    auto& posted = Pending().posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                 posted.end());
    ForgetWindowInput(hwnd);
}

void KillWindowTimers(HWND hwnd) {
    auto& timers = Pending().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

UINT StartSystemTimer(UINT elapse, TimerCallback callback, void* data) {
    Timer t;
    t.id = Pending().nextSystemTimerId++;
    t.elapse = (std::max)(elapse, kMinimumElapse);
    t.due = Now() + t.elapse;
    t.callback = callback;
    t.data = data;
    Pending().systemTimers.push_back(t);
    return t.id;
}

void StopSystemTimer(UINT id) {
    auto& list = Pending().systemTimers;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.id == id; }), list.end());
}

// Takes one message without waiting; when there is none, presents what changed.
bool PeekOnce(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    if (Fetch(msg, hwnd, first, last, remove)) {
        if (remove) Remember(*msg);
        return true;
    }
    PresentAll();
    return false;
}

// Runs the idle hooks once the queue is empty: true when they left something to do.
bool IdleOnce(HWND hwnd, UINT first, UINT last) {
    PresentAll();
    RunIdleHooks();
    MSG probe;
    return Fetch(&probe, hwnd, first, last, false);
}

void ClearQueue() {
    Queue& q = Pending();
    q.posted.clear();
    q.quit = false;
    q.timers.clear();
    q.systemTimers.clear();
    ClearInput();
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

UINT WINAPI RegisterWindowMessage(LPCSTR name) {
    // Registered messages take the range Windows gives them, from 0xC000 on, one per name.
    static std::map<std::string, UINT> registered;
    static UINT next = 0xC000;
    if (!name || !*name) return 0;
    std::string key(name);
    for (char& c : key) c = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(c)));
    auto it = registered.find(key);
    if (it != registered.end()) return it->second;
    return registered[key] = next++;
}

BOOL WINAPI PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : TopLevels()) Pending().posted.push_back(Made(top, message, wParam, lParam));
        return TRUE;
    }
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    Pending().posted.push_back(Made(hwnd, message, wParam, lParam));
    return TRUE;
}

LRESULT WINAPI SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops = TopLevels();
        for (HWND top : tops)
            if (IsWindow(top)) SendMessage(top, message, wParam, lParam);
        return 0;
    }
    Window* w = Find(hwnd);
    if (!w) return 0;
    WNDPROC proc = w->proc;
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    Pending().quit = true;
    Pending().quitCode = exitCode;
}

BOOL WINAPI GetMessage(MSG FAR* msg, HWND hwnd, UINT first, UINT last) {
    MSG local;
    if (!msg) msg = &local;
    for (;;) {
        if (PeekOnce(msg, hwnd, first, last, true)) return msg->message != WM_QUIT;
        if (IdleOnce(hwnd, first, last)) continue;
        WaitForSomething();
    }
}

BOOL WINAPI PeekMessage(MSG FAR* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    MSG local;
    if (!msg) msg = &local;
    return PeekOnce(msg, hwnd, first, last, (remove & PM_REMOVE) != 0);
}

void WINAPI WaitMessage(void) {
    MSG probe;
    if (PeekOnce(&probe, 0, 0, 0, false)) return;
    if (IdleOnce(0, 0, 0)) return;
    WaitForSomething();
}

// A WM_TIMER that names a TIMERPROC goes to it (also for a timer of no window).
LRESULT WINAPI DispatchMessage(const MSG FAR* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
        return 0;
    }
    return msg->hwnd ? SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

DWORD WINAPI GetMessagePos(void) {
    const MSG& m = Pending().last;
    return static_cast<DWORD>(MAKELONG(m.pt.x, m.pt.y));
}

LONG WINAPI GetMessageTime(void) { return static_cast<LONG>(Pending().last.time); }

BOOL WINAPI InSendMessage(void) { return FALSE; }

UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd)) return 0;
    auto& timers = Pending().timers;
    if (!hwnd) id = Pending().nextTimerId++;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) it = timers.insert(timers.end(), Timer{});
    it->hwnd = hwnd;
    it->id = id;
    it->elapse = (std::max)(elapse, kMinimumElapse);
    it->proc = proc;
    it->due = Now() + it->elapse;
    return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT id) {
    auto& timers = Pending().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
