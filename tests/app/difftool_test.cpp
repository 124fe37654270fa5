// git difftool with the line the README and the manual page give: git hands over a temporary
// copy of the old version, which is the newest file on disk, and the working file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/program.h"

namespace {

// Runs a shell command in folder; returns its exit status and its standard output in *out (its
// standard error too when withErrors).
int Shell(const std::string& folder, const std::string& command, std::string* out, bool withErrors = false)
{
    std::string line = "cd '" + folder + "' && " + command + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    out->clear();
    while (fgets(buffer, sizeof(buffer), pipe))
        *out += buffer;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A throwaway repository holding a.txt committed with two lines, and a working copy with a third
// line added, older on disk than anything git writes now.
std::string MakeRepository()
{
    std::string repo = TestFolder() + "/repo";
    std::filesystem::create_directories(repo);
    std::string out;
    std::ofstream(repo + "/a.txt") << "one\ntwo\n";
    EXPECT_EQ(Shell(repo, "git init -q . && git -c user.name=T -c user.email=t@t commit -qm one --allow-empty"
                          " && git add a.txt && git -c user.name=T -c user.email=t@t commit -qm two", &out), 0);
    std::ofstream(repo + "/a.txt") << "one\ntwo\nthree\n";
    std::filesystem::last_write_time(repo + "/a.txt",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    return repo;
}

// The documented line, with the program given as a path.
std::string DifftoolConfig(const std::string& program, const std::string& newer)
{
    return "git config difftool.twinlook.cmd '\"" + program + "\" " + newer + " \"$LOCAL\" \"$REMOTE\"'";
}

TEST(Difftool, TheWorkingFileIsTheNewerSide)
{
    FreshProgram();
    std::string repo = MakeRepository();
    // By the dates alone git's copy of the old version would be taken as the newer file, and the
    // added line counted as deleted.
    const struct {
        const char* newer;
        const char* told;
    } cases[] = {
        {"--newer=right", "newer=right added=1 deleted=0\n"},
        {"", "newer=left added=0 deleted=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newer);
        std::string out;
        ASSERT_EQ(Shell(repo, DifftoolConfig(TWINLOOK_DIFFTOOL_PROBE, c.newer), &out), 0);
        EXPECT_EQ(Shell(repo, "TWINLOOK_BACKEND=headless git difftool -y --tool=twinlook", &out), 0);
        EXPECT_EQ(out, c.told);
    }
}

// git difftool -d hands over two folders: the program says so once and starts no window.
TEST(Difftool, FoldersAreRefusedInOneMessage)
{
    FreshProgram();
    std::string repo = MakeRepository();
    std::string out;
    ASSERT_EQ(Shell(repo, DifftoolConfig(TWINLOOK_BINARY, "--newer=right"), &out), 0);
    // git's folder comparison does not pass the tool's exit status on; the message is what counts.
    Shell(repo, "TWINLOOK_BACKEND=headless git difftool -d -y --tool=twinlook", &out, true);
    EXPECT_NE(out.find("папка; сравнивать можно только файлы"), std::string::npos) << out;
    EXPECT_EQ(out.find("twinlook:"), out.rfind("twinlook:")) << out;
}

}  // namespace
