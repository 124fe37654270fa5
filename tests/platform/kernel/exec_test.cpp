// WinExec: the splitting of command lines (a table), and programs really started: a small script
// records the arguments it was given, so hostile file names can be checked to arrive whole and
// uninterpreted, and the process to run detached without leaving a zombie.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kernel_test_support.h"
#include "platform/kernel/exec.h"
#include "platform/kernel/kernel.h"

namespace {

using kerneltest::EnvOverride;
using kerneltest::ReadFile;
using kerneltest::ScratchFolder;
using kerneltest::WriteFile;

TEST(SplitCommandLine, TableOfLines) {
    const struct {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"  lead\ttab  ", {"lead", "tab"}},
        {"ed \"my file.txt\" /g12", {"ed", "my file.txt", "/g12"}},
        {"\"\" x", {"", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"x\"y\"z w\"", {"xyz w"}},
        {"$HOME;ls|cat `id` *.txt&", {"$HOME;ls|cat", "`id`", "*.txt&"}},
        {"back\\slash \"open quote", {"back\\slash", "open quote"}},
        {"a\\\"b \"c\\\\\" \"d\\\\\\\"e\"", {"a\"b", "c\\", "d\\\"e"}},
        {"two\\\\ \\\\\\\"", {"two\\\\", "\\\""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << c.line;
}

// A folder on PATH with a program that writes its arguments (after argv[0]), each ended by a
// zero, then whether its input is /dev/null and its session id, into a file.
class ExecTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(bin().c_str(), 0755), 0);
        MakeRecorder("recorder");
    }

    std::string bin() const { return folder_ / "bin"; }
    std::string record() const { return folder_ / "record"; }

    void MakeRecorder(const std::string& name) {
        WriteFile(bin() + "/" + name,
                  "#!/bin/sh\n"
                  "out='" + record() + "'\n"
                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\"\n"
                  "[ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] && echo stdin=null >> \"$out.part\"\n"
                  "echo sid=$(cut -d' ' -f6 /proc/$$/stat) >> \"$out.part\"\n"
                  "mv \"$out.part\" \"$out\"\n",
                  0755);
    }

    // Waits for the program to finish writing (the file appears whole, by rename) and returns
    // what it wrote; empty if it never came.
    std::string WaitForRecord() {
        for (int i = 0; i < kPolls; ++i) {
            if (access(record().c_str(), F_OK) == 0) return ReadFile(record());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    static std::string Args(std::initializer_list<std::string> args) {
        std::string joined;
        for (const std::string& arg : args) joined += arg + '\0';
        return joined;
    }

    // The desktop's choice of application for text files, as xdg-mime reads it from the user's
    // configuration: `entry` is the default for text/plain, and a desktop entry of that name
    // exists (xdg-mime passes over a default whose program is missing).
    void ChooseDefaultApplication(const std::string& entry) {
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::create_directories(folder_ / "data/applications");
        WriteFile(folder_ / "config/mimeapps.list", "[Default Applications]\ntext/plain=" + entry + "\n");
        WriteFile(folder_ / "data/applications/" + entry,
                  "[Desktop Entry]\nType=Application\nName=Some\nExec=recorder %F\n");
    }

    static constexpr int kPolls = 1000;  // 10 s at most, far beyond a shell's start on a busy machine
    ScratchFolder folder_;
    EnvOverride path_{"PATH", folder_ / "bin" + ":/usr/bin:/bin"};
    // The desktop's configuration is the test's own, never the user's.
    EnvOverride home_{"HOME", folder_.path()};
    EnvOverride config_{"XDG_CONFIG_HOME", folder_ / "config"};
    EnvOverride data_{"XDG_DATA_HOME", folder_ / "data"};
    EnvOverride desktop_{"XDG_CURRENT_DESKTOP", std::nullopt};
};

TEST_F(ExecTest, HostileFileNamesArriveWholeAndUninterpreted) {
    std::string name = folder_.path() + "/it's a $HOME; rm -rf x | cat `id` & (*).txt";
    UINT result = WinExec(("recorder \"" + name + "\" /g12 *").c_str(), SW_SHOWNORMAL);
    EXPECT_GE(result, 32u);
    std::string record = WaitForRecord();
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.substr(0, record.find("stdin=")), Args({name, "/g12", "*"}));
}

TEST_F(ExecTest, RunsDetachedWithoutAZombie) {
    ASSERT_GE(WinExec("recorder", SW_SHOWNORMAL), 32u);
    std::string record = WaitForRecord();
    EXPECT_NE(record.find("stdin=null\n"), std::string::npos) << record;
    EXPECT_EQ(record.find("sid=" + std::to_string(getsid(0)) + "\n"), std::string::npos) << "its own session";
    int status;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child of ours is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ExecTest, ExeNamesAreFoundWithoutTheSuffix) {
    MakeRecorder("quillpad");
    ASSERT_GE(WinExec("quillpad.exe  /tmp/a.txt /g5", SW_SHOWNORMAL), 32u);
    std::string record = WaitForRecord();
    EXPECT_EQ(record.substr(0, record.find("stdin=")), Args({"/tmp/a.txt", "/g5"}));
}

TEST_F(ExecTest, MissingWindowsEditorOpensTheFileWithTheDesktop) {
    MakeRecorder("xdg-open");
    std::string file = folder_ / "my file.txt";
    WriteFile(file, "text\n");
    ChooseDefaultApplication("other.desktop");
    ASSERT_GE(WinExec(("notepad.exe \"" + file + "\" ").c_str(), SW_SHOWNORMAL), 32u);
    std::string record = WaitForRecord();
    EXPECT_EQ(record.substr(0, record.find("stdin=")), Args({file}));
    EXPECT_EQ(WinExec("keyscope.exe /tmp/list.ini", SW_SHOWNORMAL), 2u) << "only the editor is replaced";
}

// A user who once chose this program for text files: the desktop's opener would start a second
// comparison instead of an editor, so nothing is started and the caller is told why.
TEST_F(ExecTest, TheDesktopOpenerIsNeverSentToThisProgram) {
    MakeRecorder("xdg-open");
    std::string file = folder_ / "notes.txt";
    WriteFile(file, "text\n");
    ChooseDefaultApplication("twinlook.desktop");
    EXPECT_EQ(WinExec(("notepad.exe " + file).c_str(), SW_SHOWNORMAL), UINT(PLATFORM_EXEC_OPENS_ITSELF));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NE(access(record().c_str(), F_OK), 0) << "xdg-open was started";
    EXPECT_NE(access((record() + ".part").c_str(), F_OK), 0) << "xdg-open was started";
}

// A helper that finds nothing to do and ends with a failure at once is a failed start; a program
// that ends well at once, or is still running when WinExec stops watching, was started.
TEST_F(ExecTest, AProgramThatFailsAtOnceIsAFailedStart) {
    const struct {
        const char* script;
        UINT result;  // 0 for any success
    } cases[] = {
        {"exit 3", PLATFORM_EXEC_ENDED},
        {"kill -9 $$", PLATFORM_EXEC_ENDED},
        {"exit 0", 0},
        {"exec >&- 2>&-; sleep 1; exit 1", 0},  // closes its output, which ctest waits for
    };
    for (const auto& c : cases) {
        WriteFile(bin() + "/helper", std::string("#!/bin/sh\n") + c.script + "\n", 0755);
        UINT result = WinExec("helper file", SW_SHOWNORMAL);
        if (c.result) EXPECT_EQ(result, c.result) << c.script;
        else EXPECT_GE(result, 32u) << c.script;
    }
    int status;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child of ours is left to reap";
}

TEST_F(ExecTest, FailuresAreBelow32) {
    EXPECT_EQ(WinExec("no-such-program-anywhere file", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(WinExec("notepad.exe", SW_SHOWNORMAL), 2u) << "no file to open";
    EXPECT_EQ(WinExec("   ", SW_SHOWNORMAL), 2u);
    WriteFile(bin() + "/broken", "neither a script nor a program\n", 0755);
    EXPECT_LT(WinExec("broken", SW_SHOWNORMAL), 32u);
    int status;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}

}  // namespace
