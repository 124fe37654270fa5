// endsignal.cpp: the signals that ask a program to end (SIGINT, SIGHUP, SIGTERM, SIGQUIT) become
// the end of the desktop session, which both backends report as Event::SessionEnd: the program
// saves what it keeps and removes its work files as when the session ends. A second signal while
// that is under way (a save stuck on a full disk, say) ends the program at once.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/backend/backend.h"

namespace platform::backend {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

volatile sig_atomic_t signalTaken = 0;     // an end signal came since the handlers were set
volatile sig_atomic_t signalPending = 0;   // one not yet turned into an event
int wakeRead = -1;
int wakeWrite = -1;

void OnEndSignal(int number) {
    if (signalTaken) {
        // Ended by the signal itself, as the one who sent it expects to see.
        signal(number, SIG_DFL);
        sigset_t self;
        sigemptyset(&self);
        sigaddset(&self, number);
        sigprocmask(SIG_UNBLOCK, &self, nullptr);
        raise(number);
        _exit(128 + number);
    }
    signalTaken = 1;
    signalPending = 1;
    int saved = errno;
    char one = 1;
    ssize_t ignored = write(wakeWrite, &one, 1);
    (void)ignored;
    errno = saved;
}

}  // namespace

void CatchEndSignals() {
    if (wakeRead < 0) {
        int fds[2];
        if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    signalTaken = 0;
    signalPending = 0;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (int number : kEndSignals) sigaction(number, &action, nullptr);
}

void ReleaseEndSignals() {
    for (int number : kEndSignals) signal(number, SIG_DFL);
    signalPending = 0;
}

int EndSignalWakeFd() { return wakeRead; }

bool TakeEndSignal() {
    if (!signalPending) return false;
    signalPending = 0;
    return true;
}

}  // namespace platform::backend
