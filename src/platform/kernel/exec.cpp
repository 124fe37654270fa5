// exec.cpp: WinExec. A program is started without a shell, from the arguments SplitCommandLine
// makes, so no character of a file name is ever interpreted. The program is looked up on PATH as
// written and without ".exe"; the Windows editor "notepad.exe", when it is not there, is replaced
// by the desktop's default application for the file it was given (xdg-open FILE, opener.cpp),
// unless that application would be this program itself.
//
// The program runs detached, in its own session with input from /dev/null: WinExec starts it
// through a short-lived intermediate process, so the program ends up a child of init and never a
// zombie of ours. A close-on-exec pipe carries back what went wrong: the exec error of a program
// that cannot be started, or the exit status of one that ended with a failure at once. Helpers
// such as xdg-open start, find nothing to do and exit non-zero within a moment; a caller that
// only learned "started" would tell the user nothing while nothing appears. The intermediate
// process watches the program for a short while for that; a program still running then, or one
// that ended well, counts as started.
#include "platform/kernel/exec.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

// WinExec's results: 32 and above is success (Windows returns the new instance handle); below
// 32 the DOS-style reasons, and the two of our own that kernel.h names.
constexpr UINT kStartedInstance = 33;
constexpr UINT kExecOutOfResources = 0;
constexpr UINT kExecFileNotFound = 2;
constexpr UINT kExecPathNotFound = 3;
constexpr UINT kExecAccessDenied = 5;
constexpr UINT kExecInvalidProgram = 11;

constexpr int kExitForkFailed = 1;   // the intermediate process could not start the program
constexpr int kExitExecFailed = 127;  // the program's process after a failed exec, as shells use

// How long the intermediate process watches a started program for an exit with a failure. A
// helper that finds no application for a file ends within some tens of milliseconds (xdg-open
// without a desktop: 25 ms measured); half a second leaves room on a loaded machine, and is what
// the user waits at most, once, when the program goes on running (an editor that does not fork).
constexpr long kQuickEndMs = 500;

// What the pipe carries: one record from the program's process when exec fails, one from the
// intermediate process when the program ended with a failure within kQuickEndMs.
struct Report {
    enum Kind : int { ExecFailed = 1, EndedAtOnce = 2 } kind;
    int value;  // errno, or the wait status
};

UINT ExecResult(int error) {
    switch (error) {
        case ENOENT: case ELOOP: return kExecFileNotFound;
        case ENOTDIR: return kExecPathNotFound;
        case EACCES: case EPERM: case ETXTBSY: return kExecAccessDenied;
        case ENOEXEC: case ELIBBAD: return kExecInvalidProgram;
        default: return kExecOutOfResources;
    }
}

void WriteReport(int pipe, Report::Kind kind, int value) {
    Report report{kind, value};
    ssize_t ignored = write(pipe, &report, sizeof report);
    (void)ignored;
}

// In the program's process, before exec; only async-signal-safe calls from here on.
[[noreturn]] void BecomeProgram(const char* path, char* const* argv, int reportPipe) {
    int input = open("/dev/null", O_RDONLY);
    if (input >= 0 && input != STDIN_FILENO) {
        dup2(input, STDIN_FILENO);
        close(input);
    }
    close_range(STDERR_FILENO + 1, ~0u, CLOSE_RANGE_CLOEXEC);  // no descriptor of ours leaks into it
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &standard, nullptr);
    execv(path, argv);
    WriteReport(reportPipe, Report::ExecFailed, errno);
    _exit(kExitExecFailed);
}

// In the intermediate process: waits up to kQuickEndMs for the program to end, and reports an
// end with a failure (a non-zero exit or a signal). SIGCHLD is blocked before the program is
// forked, so its end cannot slip by between the fork and the wait.
void WatchProgram(pid_t program, int reportPipe) {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    timespec now, deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_nsec += kQuickEndMs * 1000000L;
    deadline.tv_sec += deadline.tv_nsec / 1000000000L;
    deadline.tv_nsec %= 1000000000L;
    int status = 0;
    for (;;) {
        pid_t ended = waitpid(program, &status, WNOHANG);
        if (ended == program) break;
        if (ended < 0 && errno != EINTR) return;
        clock_gettime(CLOCK_MONOTONIC, &now);
        long left = (deadline.tv_sec - now.tv_sec) * 1000000000L + (deadline.tv_nsec - now.tv_nsec);
        if (left <= 0) return;
        timespec remaining{left / 1000000000L, left % 1000000000L};
        sigtimedwait(&child, nullptr, &remaining);
    }
    bool failed = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
    if (failed) WriteReport(reportPipe, Report::EndedAtOnce, status);
}

UINT Start(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int reportPipe[2];
    if (pipe2(reportPipe, O_CLOEXEC) != 0) return kExecOutOfResources;
    pid_t intermediate = fork();
    if (intermediate == 0) {
        setsid();
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        sigaction(SIGCHLD, &standard, nullptr);  // an ignored SIGCHLD would take the status away
        sigset_t child;
        sigemptyset(&child);
        sigaddset(&child, SIGCHLD);
        sigprocmask(SIG_BLOCK, &child, nullptr);
        pid_t program = fork();
        if (program == 0) BecomeProgram(path.c_str(), argv.data(), reportPipe[1]);
        if (program < 0) _exit(kExitForkFailed);
        WatchProgram(program, reportPipe[1]);
        _exit(0);
    }
    close(reportPipe[1]);
    int status = 0;
    while (intermediate > 0 && waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    // Both records may come (a failed exec also ends the program at once); the exec error says more.
    UINT result = kStartedInstance;
    Report report;
    ssize_t got;
    for (;;) {
        got = read(reportPipe[0], &report, sizeof report);
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(sizeof report)) break;
        if (report.kind == Report::ExecFailed) result = ExecResult(report.value);
        else if (result == kStartedInstance) result = PLATFORM_EXEC_ENDED;
    }
    close(reportPipe[0]);
    if (intermediate < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return kExecOutOfResources;
    return result;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const char* line) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false;
    for (const char* at = line ? line : ""; *at; ++at) {
        char c = *at;
        if (c == '\\') {
            size_t run = 0;
            while (at[run] == '\\') ++run;
            if (at[run] != '"') {
                current.append(run, '\\');
            } else {
                current.append(run / 2, '\\');
                if (run % 2) current += '"';
                else quoted = !quoted;
                ++run;  // the quote is taken too
            }
            at += run - 1;
            inArgument = true;
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) args.push_back(current);
    return args;
}

}  // namespace platform

// The show command has no meaning for a Linux program; the desktop places its window.
UINT WINAPI WinExec(LPCSTR commandLine, UINT /*show*/) {
    std::vector<std::string> args = platform::SplitCommandLine(commandLine);
    if (args.empty()) return platform::kExecFileNotFound;
    std::string program = platform::FindProgram(args[0]);
    if (!program.empty()) return platform::Start(program, args);
    if (!platform::StandsForDesktopOpener(args[0]) || args.size() < 2) return platform::kExecFileNotFound;
    std::string opener = platform::FindDesktopOpener();
    if (opener.empty()) return platform::kExecFileNotFound;
    if (platform::DesktopOpensWithUs(args[1])) return PLATFORM_EXEC_OPENS_ITSELF;
    return platform::Start(opener, {opener, args[1]});
}
