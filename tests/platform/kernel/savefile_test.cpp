// Saves that lose nothing: the rename path keeps every extended attribute and the exact mode, a file
// whose attributes a new file cannot take is written in place, the rollback journal of saves in
// place settles a save cut at any point, and the work files of dead saves go.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kernel_test_support.h"
#include "platform/kernel/journal.h"
#include "platform/kernel/kernel.h"
#include "tests/file_attributes.h"
#include "tests/headless_only.h"

namespace {

using kerneltest::ReadFile;
using kerneltest::Reach;
using kerneltest::ScratchFolder;
using kerneltest::WriteFile;

constexpr uid_t kNobody = 65534;

using testfiles::Attributes;
using testfiles::RunTool;

struct stat StatOf(const std::string& path) {
    struct stat info = {};
    stat(path.c_str(), &info);
    return info;
}

// The reason to skip when the file system of folder takes no user.* attributes or no ACLs, or the
// tools are missing; "" when it takes both.
std::string AttributeSupport(const std::string& folder) {
    std::string probe = folder + "/probe";
    WriteFile(probe, "");
    std::string reason;
    if (RunTool({"setfattr", "-n", "user.probe", "-v", "1", probe}) != 0)
        reason = "the file system of " + folder + " takes no user.* attributes (or setfattr is missing)";
    else if (RunTool({"setfacl", "-m", "u:nobody:r", probe}) != 0)
        reason = "the file system of " + folder + " takes no ACLs (or setfacl is missing)";
    unlink(probe.c_str());
    return reason;
}

// Runs act as the user nobody in a child process; its result, or -1.
int AsNobody(const std::function<int()>& act) {
    pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(act());
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A process id that no process has: a child that has ended and been waited for.
pid_t DeadProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A child that has ended and is not waited for yet (a zombie, as a killed program is until its
// parent looks); the caller waits for it. 0 when it did not come to that state.
pid_t ZombieProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    siginfo_t info{};
    if (child < 0 || waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0) return 0;
    return child;
}

// The rename path gives the new file everything the old one had: its ACL (whose mask shows as the
// group bits), its user.* attributes, an empty one included, and its exact mode; a file without
// an ACL does not take the one its folder hands down to new files.
TEST(SaveFile, ARenameKeepsEveryAttributeAndTheExactMode) {
    ScratchFolder folder;
    std::string reason = AttributeSupport(folder.path());
    if (!reason.empty()) GTEST_SKIP() << reason;
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> setup;  // commands, with FILE for the file's path
        mode_t mode;
    } cases[] = {
        {"an ACL and user attributes",
         {{"setfacl", "-m", "u:nobody:r,g::r,m::r", "FILE"},
          {"setfattr", "-n", "user.colour", "-v", "blue", "FILE"},
          {"setfattr", "-n", "user.empty", "FILE"}},
         06640},
        {"no ACL in a folder that hands one down", {{"setfacl", "-b", "FILE"}}, 0604},
    };
    ASSERT_EQ(RunTool({"setfacl", "-d", "-m", "u:nobody:rwx", folder.path()}), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = folder / "file.txt";
        WriteFile(path, "old text\n", c.mode);
        for (std::vector<std::string> command : c.setup) {
            for (std::string& arg : command)
                if (arg == "FILE") arg = path;
            ASSERT_EQ(RunTool(command), 0);
        }
        std::map<std::string, std::string> before = Attributes(path);
        struct stat old = StatOf(path);
        ASSERT_EQ(PlatformSaveFile(path.c_str(), "new\n", 4, (folder / "journal").c_str()), PLATFORM_SAVE_DONE);
        struct stat now = StatOf(path);
        EXPECT_NE(now.st_ino, old.st_ino);  // a new file took the name
        EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777);
        EXPECT_EQ(Attributes(path), before);
        EXPECT_EQ(ReadFile(path), "new\n");
        unlink(path.c_str());
    }
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"journal"});
}

// A file whose attributes a new file of the saver cannot have (a capability, which only a
// privileged process may set) is written in place, so that its attributes stay.
TEST(SaveFile, AnAttributeANewFileCannotTakeMakesTheSaveInPlace) {
    if (!SuperuserPowers()) GTEST_SKIP() << "needs root to give the user's file an attribute the user may not set";
    ScratchFolder folder(Reach::Others);
    std::string reason = AttributeSupport(folder.path());
    if (!reason.empty()) GTEST_SKIP() << reason;
    ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
    std::string path = folder / "tool";
    WriteFile(path, "old text\n", 0755);
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(RunTool({"setfattr", "-n", "user.colour", "-v", "blue", path}), 0);
    // Version 2 of the capability record: CAP_NET_RAW permitted.
    ASSERT_EQ(RunTool({"setfattr", "-n", "security.capability", "-v", "0x0000000200200000000000000000000000000000", path}), 0);
    ino_t before = StatOf(path).st_ino;
    std::string journal = folder / "journal";
    int result = AsNobody([&] { return PlatformSaveFile(path.c_str(), "new text\n", 9, journal.c_str()); });
    EXPECT_EQ(result, PLATFORM_SAVE_DONE);
    EXPECT_EQ(StatOf(path).st_ino, before);
    EXPECT_EQ(ReadFile(path), "new text\n");
    EXPECT_EQ(Attributes(path).count("user.colour"), 1u);
    EXPECT_EQ(Names(journal), std::vector<std::string>{});
}

// A save in place cut short at each point: the file is settled from what the journal holds, and
// the journal is empty afterwards.
TEST(SaveJournal, ACutSaveInPlaceIsSettledFromItsRecord) {
    const std::string oldText = "the old text of the file, line one\nline two\n";
    const std::string newText = "the new text, now line one\nand line two, a little longer than before\n";
    const std::string sameSize = "THE OLD TEXT OF THE FILE, LINE ONE\nLINE TWO\n";
    const struct {
        const char* what;
        std::string text;     // what the save was writing
        size_t written;       // how much of it reached the file before the cut
        bool sized;           // the file was cut to the new text's size
        int outcome;
    } cases[] = {
        {"cut before the first byte", newText, 0, false, PLATFORM_RECOVERED_OLD},
        {"the new text's head over the old text's tail", newText, 20, false, PLATFORM_RECOVERED_OLD},
        {"a text of the same size half written", sameSize, sameSize.size() / 2, false, PLATFORM_RECOVERED_OLD},
        {"a shorter text written whole, the file not yet cut", oldText.substr(0, 10), 10, false, PLATFORM_RECOVERED_OLD},
        {"a shorter text written whole and cut", oldText.substr(0, 10), 10, true, PLATFORM_RECOVERED_NEW},
        {"the whole new text", newText, newText.size(), false, PLATFORM_RECOVERED_NEW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        std::string path = folder / "file.txt";
        std::string journal = folder / "journal";
        WriteFile(path, oldText);
        timespec written = StatOf(path).st_mtim;
        int fd = open(path.c_str(), O_RDWR);
        platform::JournalEntry entry;
        ASSERT_TRUE(platform::JournalInPlace(journal, path, fd, c.text.data(), c.text.size(), &entry));
        ASSERT_EQ(pwrite(fd, c.text.data(), c.written, 0), static_cast<ssize_t>(c.written));
        if (c.sized) {
            ASSERT_EQ(ftruncate(fd, static_cast<off_t>(c.text.size())), 0);
        }
        close(fd);
        close(entry.lock);  // the saving process dies here

        std::vector<std::pair<std::string, int>> told;
        auto proc = [](LPCSTR target, int outcome, LPCSTR, LPARAM data) {
            reinterpret_cast<std::vector<std::pair<std::string, int>>*>(data)->push_back({target, outcome});
        };
        EXPECT_EQ(PlatformRecoverSaves(journal.c_str(), proc, reinterpret_cast<LPARAM>(&told)), 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, path);
        EXPECT_EQ(told[0].second, c.outcome);
        EXPECT_EQ(ReadFile(path), c.outcome == PLATFORM_RECOVERED_NEW ? c.text : oldText);
        if (c.outcome == PLATFORM_RECOVERED_OLD) {
            // The file is the one compared before the save, to the time of its last write.
            EXPECT_EQ(StatOf(path).st_mtim.tv_sec, written.tv_sec);
            EXPECT_EQ(StatOf(path).st_mtim.tv_nsec, written.tv_nsec);
        }
        EXPECT_EQ(Names(journal), std::vector<std::string>{});
    }
}

// A save in place whose process dies while writing the file (the file size limit kills it here):
// the next start, in whatever folder it stands, gives the file its old text back, although the
// save named the file relative to its own folder.
TEST(SaveJournal, ASaveKilledWhileWritingIsUndoneFromAnyFolder) {
    ScratchFolder folder;
    std::string journal = folder / "journal";
    std::string oldText(3000, 'o'), newText(9000, 'n');
    WriteFile(folder / "file.txt", oldText);
    ASSERT_EQ(link((folder / "file.txt").c_str(), (folder / "second name").c_str()), 0);
    pid_t child = fork();
    if (child == 0) {
        rlimit limit = {5000, 5000};  // room for the copy of the old text, not for the new text
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        if (chdir(folder.path().c_str()) != 0) _exit(1);
        PlatformSaveFile("file.txt", newText.data(), static_cast<DWORD>(newText.size()), journal.c_str());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ReadFile(folder / "file.txt"), newText.substr(0, 5000));  // torn
    // The next start stands in another folder of the test's own.
    std::string elsewhere = folder / "elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);
    std::string told;
    auto proc = [](LPCSTR target, int outcome, LPCSTR, LPARAM data) {
        if (outcome == PLATFORM_RECOVERED_OLD) *reinterpret_cast<std::string*>(data) = target;
    };
    int recovered = PlatformRecoverSaves(journal.c_str(), proc, reinterpret_cast<LPARAM>(&told));
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(recovered, 1);
    EXPECT_EQ(told, folder / "file.txt");
    EXPECT_EQ(ReadFile(folder / "second name"), oldText);
    EXPECT_EQ(Names(journal), std::vector<std::string>{});
}

// The journal of a save still running (its lock held) is not touched; leftovers of processes that
// are gone are removed, a killed one that its parent has not waited for yet included, and a record
// whose file cannot be written stays, its copy named, until the user takes the copy away.
TEST(SaveJournal, LiveSavesStayLeftoversGoAndAnUnsettledRecordIsKept) {
    ScratchFolder folder;
    std::string journal = folder / "journal";
    std::string path = folder / "file.txt";
    WriteFile(path, "old\n");
    int fd = open(path.c_str(), O_RDWR);
    platform::JournalEntry running;
    ASSERT_TRUE(platform::JournalInPlace(journal, path, fd, "new\n", 4, &running));
    ASSERT_EQ(pwrite(fd, "ne", 2, 0), 2);
    close(fd);
    std::string dead = "save-" + std::to_string(DeadProcess()) + "-0";
    WriteFile(journal + "/" + dead + ".old", "a copy whose record was never written");
    WriteFile(journal + "/" + dead + ".new", "a record being written");
    pid_t zombie = ZombieProcess();
    ASSERT_GT(zombie, 0);
    WriteFile(journal + "/save-" + std::to_string(zombie) + "-0.old", "a copy of an ended process");
    WriteFile(journal + "/notes.txt", "not the journal's");
    int told = 0;
    auto count = [](LPCSTR, int, LPCSTR, LPARAM data) { ++*reinterpret_cast<int*>(data); };
    EXPECT_EQ(PlatformRecoverSaves(journal.c_str(), count, reinterpret_cast<LPARAM>(&told)), 0);
    waitpid(zombie, nullptr, 0);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(ReadFile(path), "ned\n");
    std::vector<std::string> left = Names(journal);
    EXPECT_EQ(left.size(), 3u);  // the running save's copy and record, and the stranger
    EXPECT_EQ(std::count(left.begin(), left.end(), "notes.txt"), 1);

    // The process dies; its file is another one by then, so the record is not settled.
    close(running.lock);
    std::string copy = running.copy;
    ASSERT_EQ(rename(path.c_str(), (folder / "moved.txt").c_str()), 0);
    WriteFile(path, "another file\n");
    std::string copyTold;
    auto keep = [](LPCSTR, int outcome, LPCSTR copyPath, LPARAM data) {
        if (outcome == PLATFORM_RECOVERY_FAILED) *reinterpret_cast<std::string*>(data) = copyPath;
    };
    EXPECT_EQ(PlatformRecoverSaves(journal.c_str(), keep, reinterpret_cast<LPARAM>(&copyTold)), 1);
    EXPECT_EQ(copyTold, copy);
    EXPECT_EQ(ReadFile(copy), "old\n");
    EXPECT_EQ(ReadFile(path), "another file\n");
    EXPECT_EQ(Names(journal).size(), 3u);

    // The user, told where the old text lies, takes the copy away: the record goes unannounced.
    ASSERT_EQ(unlink(copy.c_str()), 0);
    told = 0;
    EXPECT_EQ(PlatformRecoverSaves(journal.c_str(), count, reinterpret_cast<LPARAM>(&told)), 0);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Names(journal), std::vector<std::string>{"notes.txt"});
}

// Work files of saves whose process is gone, beside their targets: the next save into their folder
// removes them, and so does the next start for a save the journal recorded. Files that merely look
// alike, and work files of running processes, stay.
TEST(SaveJournal, WorkFilesOfDeadSavesAreRemoved) {
    ScratchFolder folder;
    std::string journal = folder / "journal";
    std::string dead = std::to_string(DeadProcess());
    const std::string stay[] = {"~qvs" + std::to_string(getppid()) + "-0.", "~qvs" + dead + "-x.", "~qvs" + dead + "-1",
                                "notes.txt"};
    WriteFile(folder / ("~qvs" + dead + "-0."), "a work file cut short");
    for (const std::string& name : stay) WriteFile(folder / name, "kept");
    ASSERT_EQ(PlatformSaveFile((folder / "saved.txt").c_str(), "text\n", 5, journal.c_str()), PLATFORM_SAVE_DONE);
    std::vector<std::string> expected(std::begin(stay), std::end(stay));
    expected.push_back("journal");
    expected.push_back("saved.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.path()), expected);

    // A save by rename cut before its rename: the start after it removes the work file.
    std::string work = folder / platform::WorkFileName(99);
    platform::JournalEntry entry;
    ASSERT_TRUE(platform::JournalRename(journal, folder / "saved.txt", work, &entry));
    WriteFile(work, "half a text");
    close(entry.lock);
    EXPECT_EQ(PlatformRecoverSaves(journal.c_str(), nullptr, 0), 0);
    EXPECT_NE(access(work.c_str(), F_OK), 0);
    EXPECT_EQ(Names(journal), std::vector<std::string>{});
}

}  // namespace
