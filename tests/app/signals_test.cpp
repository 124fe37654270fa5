// The program asked to end by a signal, as from a terminal or a service manager: it ends as at the
// end of the desktop session (settings saved, INI mode's work files removed); a second signal ends
// it at once. The real program runs on the headless backend; scripts/xvfb-check does the same with
// real windows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program.h"

namespace fs = std::filesystem;

namespace {

// Limits that only a hang reaches: the program starts and ends in well under a second.
const auto StartLimit = std::chrono::seconds(20);
const auto EndLimit = std::chrono::seconds(20);

// Starts the program on two INI files in INI mode, its settings and work files in the test's
// folder. Returns its process id once its work files are there, which is when it is comparing.
pid_t StartInIniMode(const std::string& tmp)
{
    fs::create_directories(tmp);
    WriteProfile("[TWINLOOK Display]\r\nIniMode=1\r\n");
    std::string older = WriteTestFile("older.ini", "[a]\nx=1\ny=2\n", 200);
    std::string newer = WriteTestFile("newer.ini", "[a]\ny=2\nx=3\n", 100);
    std::vector<std::string> environment = {"TWINLOOK_BACKEND=headless", "TMP=" + tmp,
                                            "XDG_CONFIG_HOME=" + TestFolder() + "/config",
                                            "HOME=" + TestFolder(), "PATH=/usr/bin:/bin"};
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> env;
        for (std::string& entry : environment)
            env.push_back(entry.data());
        env.push_back(nullptr);
        int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        execle(TWINLOOK_BINARY, TWINLOOK_BINARY, older.c_str(), newer.c_str(), (char*)nullptr, env.data());
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + StartLimit;
    while (std::chrono::steady_clock::now() < until) {
        if (!fs::is_empty(tmp))
            return child;
        if (waitpid(child, nullptr, WNOHANG) == child)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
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
    // The settings file's lock is held elsewhere: saving them waits for it, key after key.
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

}  // namespace
