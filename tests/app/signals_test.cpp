// The program asked to end by a signal, as from a terminal or a service manager: it ends as at the
// end of the desktop session (settings saved, INI mode's work files and server mode's socket
// removed); a second signal ends it at once. The real program runs on the headless backend; scripts/xvfb-check does the same with
// real windows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program.h"

namespace fs = std::filesystem;

namespace {

// Limits that only a hang reaches: the program starts and ends in well under a second.
const auto StartLimit = std::chrono::seconds(20);
const auto EndLimit = std::chrono::seconds(20);

// Starts the real program with `args` on the headless backend, its settings, work files and DDE
// socket in the test's folders, its standard streams on a file there. Returns its process id once
// `ready` holds, or -1 when it never does.
pid_t StartProgram(const std::vector<std::string>& args, const std::string& tmp, const std::function<bool()>& ready)
{
    fs::create_directories(tmp);
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    std::vector<std::string> environment = {"TWINLOOK_BACKEND=headless", "TMP=" + tmp,
                                            "XDG_CONFIG_HOME=" + TestFolder() + "/config",
                                            "XDG_RUNTIME_DIR=" + std::string(runtime ? runtime : ""),
                                            "HOME=" + TestFolder(), "PATH=/usr/bin:/bin"};
    std::string streams = TestFolder() + "/streams.txt";
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> env;
        for (std::string& entry : environment)
            env.push_back(entry.data());
        env.push_back(nullptr);
        std::vector<char*> argv = {(char*)TWINLOOK_BINARY};
        for (const std::string& arg : args)
            argv.push_back((char*)arg.c_str());
        argv.push_back(nullptr);
        int file = open(streams.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        dup2(file, 0);
        dup2(file, 1);
        execve(TWINLOOK_BINARY, argv.data(), env.data());
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + StartLimit;
    while (std::chrono::steady_clock::now() < until) {
        if (ready())
            return child;
        if (waitpid(child, nullptr, WNOHANG) == child)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// Starts the program on two INI files in INI mode; ready once its work files are there, which is
// when it is comparing.
pid_t StartInIniMode(const std::string& tmp)
{
    WriteProfile("[TWINLOOK Display]\r\nIniMode=1\r\n");
    std::string older = WriteTestFile("older.ini", "[a]\nx=1\ny=2\n", 200);
    std::string newer = WriteTestFile("newer.ini", "[a]\ny=2\nx=3\n", 100);
    return StartProgram({older, newer}, tmp, [&] { return fs::exists(tmp) && !fs::is_empty(tmp); });
}

// A connection to a Unix socket, or -1.
int ConnectTo(const std::string& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    if (fd >= 0 && connect(fd, (sockaddr*)&address, sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// The program's wait status, or -1 (after killing it) when it did not end.
int WaitForEnd(pid_t child)
{
    auto until = std::chrono::steady_clock::now() + EndLimit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

TEST(Signals, EachEndsTheProgramAsTheEndOfTheSession)
{
    const int endSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};
    for (int number : endSignals) {
        SCOPED_TRACE(strsignal(number));
        FreshProgram();
        std::string tmp = TestFolder() + "/tmp";
        pid_t program = StartInIniMode(tmp);
        ASSERT_GT(program, 0) << "the program did not start comparing";
        // The settings are written at the end only.
        EXPECT_EQ(ProfileText().find("Face="), std::string::npos);
        kill(program, number);
        int status = WaitForEnd(program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_NE(ProfileText().find("Face=Courier New"), std::string::npos) << ProfileText();
        EXPECT_NE(ProfileText().find("IniMode=1"), std::string::npos) << ProfileText();
        EXPECT_TRUE(fs::is_empty(tmp)) << "work files left";
    }
}

TEST(Signals, ASecondSignalEndsTheProgramAtOnce)
{
    FreshProgram();
    std::string tmp = TestFolder() + "/tmp";
    pid_t program = StartInIniMode(tmp);
    ASSERT_GT(program, 0) << "the program did not start comparing";
    // The settings file's lock is held elsewhere: saving them waits for it a few seconds.
    int lock = open((TestFolder() + "/config/twinlook/.orbcfg.ini.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    kill(program, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(program, SIGINT);
    int status = WaitForEnd(program);
    close(lock);
    EXPECT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
}

// Server mode's socket goes with the program however it ends: by each end signal, and when the
// driving program hangs up.
TEST(Signals, ServerModesSocketGoesWithTheProgram)
{
    const int hangUp = 0;
    for (int end : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, hangUp}) {
        SCOPED_TRACE(end ? strsignal(end) : "the driving program hangs up");
        FreshProgram();
        std::string socket = std::string(getenv("XDG_RUNTIME_DIR")) + "/twinlook/TWINLOOK";
        pid_t program = StartProgram({"-s"}, TestFolder() + "/tmp", [&] {
            int probe = ConnectTo(socket);  // a peer that sends nothing is dropped without a word
            if (probe >= 0)
                close(probe);
            return probe >= 0;
        });
        ASSERT_GT(program, 0) << "the server never answered";
        if (end) {
            kill(program, end);
        } else {
            int peer = ConnectTo(socket);
            ASSERT_GE(peer, 0);
            const char connectFiles[] = "CONNECT FILES\n";
            ASSERT_EQ(send(peer, connectFiles, sizeof(connectFiles) - 1, MSG_NOSIGNAL), (ssize_t)sizeof(connectFiles) - 1);
            char answer[3] = {};
            EXPECT_EQ(recv(peer, answer, 3, MSG_WAITALL), 3);
            EXPECT_EQ(std::string(answer, 3), "OK\n");
            close(peer);
        }
        int status = WaitForEnd(program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_FALSE(fs::exists(fs::symlink_status(socket))) << "the socket file stayed";
    }
}

}  // namespace
