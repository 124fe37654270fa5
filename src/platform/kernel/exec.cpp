// exec.cpp: WinExec. A program is started without a shell, from the arguments SplitCommandLine
// makes, so no character of a file name is ever interpreted. The program is looked up on PATH as
// written and without ".exe"; the Windows editor "notepad.exe", when it is not there, is replaced
// by the desktop's default application for the file it was given (xdg-open FILE).
//
// The program runs detached, in its own session with input from /dev/null: WinExec starts it
// through a short-lived intermediate process that is reaped at once, so the program ends up a
// child of init and never a zombie of ours. A close-on-exec pipe carries the exec error back, so a
// program that cannot be started is reported as Windows would.
#include "platform/kernel/exec.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

// WinExec's results: 32 and above is success (Windows returns the new instance handle); below
// 32 the DOS-style reasons.
constexpr UINT kStartedInstance = 33;
constexpr UINT kExecOutOfResources = 0;
constexpr UINT kExecFileNotFound = 2;
constexpr UINT kExecPathNotFound = 3;
constexpr UINT kExecAccessDenied = 5;
constexpr UINT kExecInvalidProgram = 11;

constexpr int kExitForkFailed = 1;   // the intermediate process could not start the program
constexpr int kExitExecFailed = 127;  // the program's process after a failed exec, as shells use

UINT ExecResult(int error) {
    switch (error) {
        case ENOENT: case ELOOP: return kExecFileNotFound;
        case ENOTDIR: return kExecPathNotFound;
        case EACCES: case EPERM: case ETXTBSY: return kExecAccessDenied;
        case ENOEXEC: case ELIBBAD: return kExecInvalidProgram;
        default: return kExecOutOfResources;
    }
}

// In the program's process, before exec; only async-signal-safe calls from here on.
[[noreturn]] void BecomeProgram(const char* path, char* const* argv, int errorPipe) {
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
    int error = errno;
    ssize_t ignored = write(errorPipe, &error, sizeof error);
    (void)ignored;
    _exit(kExitExecFailed);
}

UINT Start(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return kExecOutOfResources;
    pid_t intermediate = fork();
    if (intermediate == 0) {
        setsid();
        pid_t program = fork();
        if (program == 0) BecomeProgram(path.c_str(), argv.data(), errorPipe[1]);
        _exit(program < 0 ? kExitForkFailed : 0);
    }
    close(errorPipe[1]);
    int status = 0;
    while (intermediate > 0 && waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do got = read(errorPipe[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (intermediate < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return kExecOutOfResources;
    return got == static_cast<ssize_t>(sizeof error) ? ExecResult(error) : kStartedInstance;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const char* line) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false;
    for (const char* at = line ? line : ""; *at; ++at) {
        char c = *at;
        if (c == '"') {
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
    return platform::Start(opener, {opener, args[1]});
}
