// opener.cpp: what the desktop would open a file with. xdg-open starts the default application
// recorded for the file's type; when the user once chose this program for text files ("open
// with, always"), xdg-open would answer the editor button with a second comparison window. Before
// WinExec hands a file to xdg-open it asks xdg-mime, the opener's companion, which application
// that would be. Each question is a short helper run whose output is read within a time limit, so
// a hanging helper never holds the program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/kernel/exec.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

constexpr char kMimeTool[] = "xdg-mime";
// xdg-mime answers in some tens of milliseconds; a helper that takes longer than this is taken
// as having no answer.
constexpr int kAnswerMs = 2000;
constexpr size_t kAnswerLimit = 4096;  // a MIME type or a desktop entry's name is far shorter

long MillisecondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Runs the program (a full path) with args and returns the first line of what it prints on
// standard output, or "" when it prints nothing, fails, or does not finish within kAnswerMs (it
// and whatever it started are then killed: it runs in a process group of its own).
std::string FirstLineOf(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    pid_t helper = fork();
    if (helper == 0) {
        setpgid(0, 0);
        // Its complaints (a file that went away, a type it does not know) are no news to the user.
        int input = open("/dev/null", O_RDWR);
        if (input >= 0) {
            dup2(input, STDIN_FILENO);
            dup2(input, STDERR_FILENO);
        }
        dup2(out[1], STDOUT_FILENO);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &standard, nullptr);  // the display's backend ignores it
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    if (helper < 0) {
        close(out[0]);
        return "";
    }
    setpgid(helper, helper);  // also here, so that the kill below cannot miss a helper not yet in its group
    std::string text;
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool ended = false;
    while (!ended && text.size() < kAnswerLimit) {
        long left = kAnswerMs - MillisecondsSince(start);
        if (left <= 0) break;
        pollfd ready{out[0], POLLIN, 0};
        int n = poll(&ready, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buffer[512];
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) ended = true;
        else text.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    if (!ended) kill(-helper, SIGKILL);
    int status = 0;
    while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

bool DesktopOpensWithUs(const std::string& file) {
    std::string tool = FindProgram(kMimeTool);
    if (tool.empty()) return false;
    std::string type = FirstLineOf(tool, {tool, "query", "filetype", file});
    if (type.empty()) return false;
    return FirstLineOf(tool, {tool, "query", "default", type}) == kOwnDesktopEntry;
}

}  // namespace platform
