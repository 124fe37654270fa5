// private_cups.cpp: starting, using and stopping a test's own CUPS scheduler (private_cups.h).
#include "tests/support/prn/private_cups.h"

#include <gtest/gtest.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/headless_only.h"

namespace fs = std::filesystem;

namespace {

// A scheduler starts in well under a second here; a job of one page is printed in a few seconds.
const auto StartLimit = std::chrono::seconds(15);
const auto JobLimit = std::chrono::seconds(60);

const char Scheduler[] = "/usr/sbin/cupsd";

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return (bool)out;
}

// The scheduler listens only on a socket in a folder that only this user may enter, needs no
// authentication there, and never looks for printers on the network or offers its web pages.
std::string SchedulerConfiguration(const std::string& folder)
{
    return "Listen " + folder + "/socket/cups.sock\n"
           "Browsing No\n"
           "BrowseLocalProtocols none\n"
           "WebInterface No\n"
           "LogLevel info\n"
           "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
           "<Location />\nOrder deny,allow\n</Location>\n";
}

// Every folder the scheduler would use is inside the test's own; the file pseudo-device lets a
// queue print into a file there.
std::string FilesConfiguration(const std::string& folder)
{
    return "ServerRoot " + folder + "\n"
           "RequestRoot " + folder + "/spool\n"
           "TempDir " + folder + "/spool/tmp\n"
           "CacheDir " + folder + "/cache\n"
           "StateDir " + folder + "/state\n"
           "AccessLog " + folder + "/log/access_log\n"
           "ErrorLog " + folder + "/log/error_log\n"
           "PageLog " + folder + "/log/page_log\n"
           "Printcap " + folder + "/printcap\n"
           "FileDevice Yes\n";
}

// Sets an environment variable; gives what it was (nullopt: not set) for PutBack.
std::optional<std::string> Replace(const char* name, const std::string& value)
{
    const char* old = getenv(name);
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv(name, value.c_str(), 1);
    return saved;
}

void PutBack(const char* name, const std::optional<std::string>& saved)
{
    if (saved)
        setenv(name, saved->c_str(), 1);
    else
        unsetenv(name);
}

bool Answers()
{
    std::string answer;
    return RunTool({"lpstat", "-r"}, &answer) == 0 && answer.find("not running") == std::string::npos;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::string* output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)got);
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PrivateCupsAvailable(std::string* why)
{
    if (HeadlessOnly()) {
        *why = "starts a print scheduler, which a headless-only run does not";
        return false;
    }
    for (const char* tool : {Scheduler, "/usr/sbin/lpadmin", "/usr/bin/lpstat", "/usr/bin/pdftocairo",
                             "/usr/bin/gs", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
        if (!fs::exists(tool)) {
            *why = std::string(tool) + " is not installed (scripts/setup --test installs it)";
            return false;
        }
    return true;
}

bool PrivateCups::Start(std::string* why)
{
    // A short folder name under /tmp: a socket's path has room for about a hundred bytes.
    char name[] = "/tmp/twinlook-cups-XXXXXX";
    if (!mkdtemp(name)) {
        *why = "no temporary folder";
        return false;
    }
    folder = name;
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "socket", "out", "tmp"})
        fs::create_directory(folder + "/" + sub);
    // Filters run as the scheduler's own user when it runs as root: they read the queue's driver
    // in the folder. The socket and the output stay this user's alone.
    chmod(folder.c_str(), 0755);
    chmod((folder + "/socket").c_str(), 0700);
    chmod((folder + "/out").c_str(), 0700);
    chmod((folder + "/tmp").c_str(), 0700);
    std::string conf = folder + "/cupsd.conf";
    std::string files = folder + "/cups-files.conf";
    if (!WriteWhole(conf, SchedulerConfiguration(folder)) || !WriteWhole(files, FilesConfiguration(folder))) {
        *why = "the configuration could not be written";
        return false;
    }

    std::string socket = folder + "/socket/cups.sock";
    savedServer = Replace("CUPS_SERVER", socket);
    cupsSetServer(socket.c_str());
    // The temporary files of libcups, here and in the tools, are made in the folder too.
    savedTemp = Replace("TMPDIR", folder + "/tmp");
    replaced = true;

    std::string log = folder + "/cupsd.log";
    pid = fork();
    if (pid == 0) {
        setsid();
        // Its input is a pipe with no writer: a read there ends at once, with nothing.
        int input[2];
        if (pipe(input) != 0)
            _exit(126);
        close(input[1]);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(input[0], 0);
        dup2(out, 1);
        dup2(out, 2);
        execl(Scheduler, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), (char*)nullptr);
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + StartLimit;
    while (pid > 0 && std::chrono::steady_clock::now() < until) {
        if (fs::exists(socket) && Answers())
            return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            pid = 0;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *why = "the scheduler did not start: " + ReadWhole(log) + ReadWhole(folder + "/log/error_log");
    return false;
}

bool PrivateCups::AddQueue(const char* name, std::string* why)
{
    std::string uri = "file://" + OutputOf(name);
    return RunTool({"lpadmin", "-p", name, "-E", "-v", uri, "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"}, why) == 0 &&
           // Rendered by cairo, the PostScript names its glyphs, so that its text can be read back.
           RunTool({"lpadmin", "-p", name, "-o", "pdftops-renderer-default=pdftocairo"}, why) == 0;
}

std::string PrivateCups::OutputOf(const char* queue) const
{
    return folder + "/out/" + queue + ".ps";
}

std::string PrivateCups::PrintedText(const char* queue)
{
    std::string output = OutputOf(queue);
    std::string jobs = "?";
    auto until = std::chrono::steady_clock::now() + JobLimit;
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < until) {
        std::error_code error;
        done = RunTool({"lpstat", "-o", queue}, &jobs) == 0 && jobs.empty() && fs::file_size(output, error) > 0 && !error;
        if (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!done) {
        ADD_FAILURE() << "nothing printed on " << queue << "; jobs: " << jobs
                      << "; log: " << ReadWhole(folder + "/log/error_log");
        return "";
    }
    // Ghostscript's text device reads the characters off the page by their glyphs' names, which
    // cairo writes into the PostScript. (A detour through PDF and pdftotext loses some of them:
    // Ghostscript merges the PostScript's several subsets of one font into one PDF font without
    // a map back to the characters.)
    std::string text;
    EXPECT_EQ(RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite",
                       "-sOutputFile=-", output}, &text), 0) << text;
    fs::remove(output);
    // The device ends its lines with CR LF.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

PrivateCups::~PrivateCups()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (replaced) {
        PutBack("CUPS_SERVER", savedServer);
        PutBack("TMPDIR", savedTemp);
    }
    if (!folder.empty()) {
        cupsSetServer(nullptr);
        std::error_code error;
        fs::remove_all(folder, error);
    }
}
