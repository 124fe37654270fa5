// Profile files: numbered tables of writes (file before, call, file after) and reads, then the
// properties of the rewrite itself (atomic, mode kept, links followed, unreadable files kept).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel_test_support.h"
#include "tests/headless_only.h"
#include "platform/kernel/kernel.h"
#include "tests/captured_stderr.h"
#include "tests/private_device.h"

namespace {

using kerneltest::ReadFile;
using kerneltest::Reach;
using kerneltest::ScratchFolder;
using kerneltest::WriteFile;

struct WriteCase {
    int number;
    const char* what;
    const char* before;  // null: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;  // null: still no file
};

const WriteCase kWriteCases[] = {
    {1, "a new file from nothing", nullptr, "TWINLOOK Display", "ShowStats", "1",
     "[TWINLOOK Display]\nShowStats=1\n"},
    {2, "a key replaced in place, its spelling kept, names matched without case",
     "[Sec]\nShowStats=0\nOther=2\n", "SEC", "showstats", "1", "[Sec]\nShowStats=1\nOther=2\n"},
    {3, "a new key after the section's last key, before its blank lines and comments",
     "[a]\nx=1\n\n; about b\n[b]\ny=2\n", "A", "z", "3", "[a]\nx=1\nz=3\n\n; about b\n[b]\ny=2\n"},
    {4, "a new section at the end", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n[b]\ny=2\n"},
    {5, "sections in the order of first writing", "[one]\nk=1\n[two]\nk=2\n", "one", "j", "3",
     "[one]\nk=1\nj=3\n[two]\nk=2\n"},
    {6, "a null value deletes the key", "[a]\nx=1\ny=2\n", "a", "X", nullptr, "[a]\ny=2\n"},
    {7, "a null key deletes the section with its lines", "[a]\nx=1\n\n[b]\n; note\ny=2\n\n[c]\nz=3\n", "B",
     nullptr, nullptr, "[a]\nx=1\n\n[c]\nz=3\n"},
    {8, "deleting the last section drops the blank lines before it", "[a]\nx=1\n\n[b]\ny=2\n", "b", nullptr,
     nullptr, "[a]\nx=1\n"},
    {9, "comments, stray lines and order survive a write",
     "; top\nstray line\n[a]\n; inner\n  k = v \nno equals sign\n[b]\nm=1\n", "a", "K", "w",
     "; top\nstray line\n[a]\n; inner\nk=w\nno equals sign\n[b]\nm=1\n"},
    {10, "CRLF line ends are kept", "[a]\r\nx=1\r\n", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
    {11, "a commented-out key is not the key", "[a]\n;x=1\n", "a", "x", "2", "[a]\nx=2\n;x=1\n"},
    {12, "deleting from a missing file creates nothing", nullptr, "a", "x", nullptr, nullptr},
    {13, "deleting a missing section leaves the file", "[a]\nx=1\n", "zz", nullptr, nullptr, "[a]\nx=1\n"},
    {14, "all null flushes and changes nothing", "[a]\nx=1\n", nullptr, nullptr, nullptr, "[a]\nx=1\n"},
    {15, "Cyrillic names match without case (Windows-1251)", "[\xD4\xE0\xE9\xEB\xFB]\n\xE8\xEC\xFF=1\n",
     "\xD4\xC0\xC9\xCB\xDB", "\xC8\xCC\xDF", "2", "[\xD4\xE0\xE9\xEB\xFB]\n\xE8\xEC\xFF=2\n"},
    {16, "a null key deletes every section of the name", "[a]\nx=1\n[b]\ny=2\n[A]\nz=3\n", "a", nullptr,
     nullptr, "[b]\ny=2\n"},
    {17, "a section name with brackets inside is found again; a comment after a header is none",
     "[x] ; c\n[a] b [c]\nk=1\n", "a] b [c", "j", "2", "[x] ; c\n[a] b [c]\nk=1\nj=2\n"},
};

TEST(ProfileWrite, TableOfCases) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(testing::Message() << "case " << c.number << ": " << c.what);
        ScratchFolder folder;
        std::string path = folder / "test.ini";
        if (c.before) WriteFile(path, c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path.c_str()));
        if (c.after) EXPECT_EQ(ReadFile(path), c.after);
        else EXPECT_NE(access(path.c_str(), F_OK), 0);
    }
}

struct ReadCase {
    int number;
    const char* what;
    const char* file;  // null: no file
    const char* section;
    const char* key;
    const char* defaultValue;
    int size;
    std::string expected;  // may hold zeros: lists of names
    int result;
};

const ReadCase kReadCases[] = {
    {1, "missing key: the default without its trailing blanks", "[a]\nx=1\n", "a", "y", "dflt  ", 64, "dflt", 4},
    {2, "names match without case", "[TwinLook Font]\nFace=Courier New\n", "TWINLOOK FONT", "face", "", 64,
     "Courier New", 11},
    {3, "blanks around key and value trimmed", "[a]\n  key  =   some value   \n", "a", "key", "", 64,
     "some value", 10},
    {4, "double quotes stripped, blanks inside kept", "[a]\nq=\"  padded  \"\n", "a", "q", "", 64,
     "  padded  ", 10},
    {5, "single quotes stripped", "[a]\nq='x'\n", "a", "q", "", 64, "x", 1},
    {6, "a short buffer takes size - 1 characters", "[a]\nx=abcdef\n", "a", "x", "", 4, "abc", 3},
    {7, "an empty value is a value, not the default", "[a]\nx=\n", "a", "x", "d", 64, "", 0},
    {8, "a key of another section is not found", "[a]\nx=1\n[b]\n", "b", "x", "none", 64, "none", 4},
    {9, "a missing file gives the default", nullptr, "a", "x", "d", 64, "d", 1},
    {10, "an equals sign inside the value", "[a]\nurl=x=y\n", "a", "url", "", 64, "x=y", 3},
    {11, "a null default reads as empty", "[a]\n", "a", "x", nullptr, 64, "", 0},
    {12, "null section: every section once, each ended by a zero, then a zero",
     "; c\n[a]\nx=1\n[B]\n[A]\ny=2\n", nullptr, nullptr, "", 64, std::string("a\0B\0\0", 5), 4},
    {13, "null key: the keys of the section, each once", "[a]\nx=1\n; c\ny=2\nX=3\n[b]\nz=1\n", "a", nullptr, "",
     64, std::string("x\0y\0\0", 5), 4},
    {14, "a short list buffer: the last name cut, two zeros, size - 2", "[alpha]\n[beta]\n", nullptr, nullptr, "",
     9, std::string("alpha\0b\0\0", 9), 7},
    {15, "no sections at all: an empty list", "key=1\n", nullptr, nullptr, "", 64, std::string("\0\0", 2), 0},
    {16, "names that fill the buffer exactly: all of them, size - 1", "[abc]\n[de]\n", nullptr, nullptr, "", 8,
     std::string("abc\0de\0\0", 8), 7},
    {17, "names up to size - 1 and one more: the more left out, two zeros, size - 2", "[abc]\n[de]\n[f]\n", nullptr,
     nullptr, "", 8, std::string("abc\0de\0\0", 8), 6},
    {18, "the same for the keys of a section", "[s]\na=1\nb=2\n", "s", nullptr, "", 3, std::string("a\0\0", 3), 1},
};

TEST(ProfileRead, TableOfCases) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(testing::Message() << "case " << c.number << ": " << c.what);
        ScratchFolder folder;
        std::string path = folder / "test.ini";
        if (c.file) WriteFile(path, c.file);
        std::vector<char> buffer(static_cast<size_t>(c.size) + 8, '#');
        int result = GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer.data(), c.size, path.c_str());
        EXPECT_EQ(result, c.result);
        size_t shown = c.expected.size() ? c.expected.size() : 1;  // the single zero of an empty value
        EXPECT_EQ(std::string(buffer.data(), shown), c.expected.size() ? c.expected : std::string(1, '\0'));
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#') << "wrote past the buffer";
    }
}

TEST(ProfileRead, IntegersStopAtTheFirstNonDigit) {
    ScratchFolder folder;
    std::string path = folder / "int.ini";
    WriteFile(path, "[a]\nn=42\nneg=-5\nword=abc\nmixed=102abc\nblank=   7\nbig=4294967297\nquoted=\"12\"\n");
    struct {
        const char* key;
        UINT expected;
    } cases[] = {{"n", 42}, {"neg", 0}, {"word", 0}, {"mixed", 102}, {"blank", 7}, {"big", 1}, {"quoted", 12},
                 {"missing", 9}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("A", c.key, 9, path.c_str()), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("a", "x", 9, (folder / "none.ini").c_str()), 9u);
}

TEST(ProfileFile, BareNamesLiveInTheHomeDirectory) {
    ScratchFolder home;
    kerneltest::EnvOverride homeVar("HOME", home.path());
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "v", "bare.ini"));
    EXPECT_EQ(ReadFile(home / "bare.ini"), "[s]\nk=v\n");
    char value[16];
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", value, sizeof value, "bare.ini"), 1);
    EXPECT_STREQ(value, "v");
}

std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr)
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    if (dir) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ProfileFile, RewriteReplacesTheFileWholeKeepingItsMode) {
    ScratchFolder folder;
    std::string path = folder / "keep.ini";
    WriteFile(path, "[a]\nx=1\n", 0640);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_TRUE(WritePrivateProfileString("a", "x", "0", path.c_str()));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file renamed over the old one, not the old one rewritten";
    EXPECT_TRUE(WritePrivateProfileString("a", "x", "2", path.c_str()));
    EXPECT_EQ(ReadFile(path), "[a]\nx=2\n");
    EXPECT_EQ(kerneltest::FileMode(path), 0640u);
    // No temporary file and no lock file is left.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"keep.ini"});
}

TEST(ProfileFile, WritingThroughALinkUpdatesItsTarget) {
    ScratchFolder folder;
    std::string target = folder / "real.ini", link = folder / "link.ini";
    WriteFile(target, "[a]\nx=1\n");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileString("a", "x", "2", link.c_str()));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFile(target), "[a]\nx=2\n");
}

TEST(ProfileFile, ADanglingLinkKeepsTheLinkAndCreatesItsTarget) {
    ScratchFolder folder;
    std::string target = folder / "real.ini", link = folder / "link.ini", hop = folder / "hop.ini";
    ASSERT_EQ(symlink("real.ini", hop.c_str()), 0);  // relative, and two links deep
    ASSERT_EQ(symlink(hop.c_str(), link.c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileString("a", "x", "1", link.c_str()));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat(hop.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFile(target), "[a]\nx=1\n");
}

// Two programs writing one profile at once, each its own keys: every key of both survives.
TEST(ProfileFile, TwoWritersAtOnceLoseNoKey) {
    ScratchFolder folder;
    std::string path = folder / "shared.ini";
    const int kKeys = 200;
    pid_t writers[2];
    for (int w = 0; w < 2; w++) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            bool ok = true;
            for (int k = 0; k < kKeys; k++) {
                std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
                ok = WritePrivateProfileString("shared", key.c_str(), std::to_string(k).c_str(), path.c_str()) && ok;
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    int missing = 0;
    for (int w = 0; w < 2; w++)
        for (int k = 0; k < kKeys; k++) {
            std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
            if (GetPrivateProfileInt("shared", key.c_str(), -1, path.c_str()) != static_cast<UINT>(k)) missing++;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"shared.ini"});
}

// A lock that another program keeps while a save writes many keys: the first write waits and gives
// up, the others give up at once, and nothing is changed. The holder lets go the moment the first
// write gives up (it sees the lock file closed), so a write that waited again would get the lock and
// write its key. Once the holder has gone, writing works again.
TEST(ProfileFile, ALockHeldElsewhereCostsASaveOneWaitAndChangesNothing) {
    ScratchFolder folder;
    std::string path = folder / "held.ini", lockPath = folder / ".held.ini.lock";
    WriteFile(path, "[a]\nx=1\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
        int watch = inotify_init();
        bool held = fd >= 0 && flock(fd, LOCK_EX) == 0 && watch >= 0 &&
                    inotify_add_watch(watch, lockPath.c_str(), IN_CLOSE) >= 0;
        if (write(ready[1], held ? "1" : "0", 1) != 1 || !held) _exit(1);
        alarm(30);
        char events[4096];
        _exit(read(watch, events, sizeof events) > 0 ? 0 : 1);  // the lock goes with the process
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, '1');

    int written = 0;
    for (int k = 0; k < 12; k++)
        written += WritePrivateProfileString("a", ("k" + std::to_string(k)).c_str(), "2", path.c_str());
    EXPECT_EQ(written, 0);
    EXPECT_EQ(ReadFile(path), "[a]\nx=1\n");
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder never saw the lock file closed";

    usleep(1100 * 1000);  // past the moment in which a stuck holder is taken to be still there
    EXPECT_TRUE(WritePrivateProfileString("a", "x", "2", path.c_str()));
    EXPECT_EQ(ReadFile(path), "[a]\nx=2\n");
}

// Writes as the unprivileged user "nobody" in a child process, since root may write anything.
// Gives 1 or 0 as WritePrivateProfileString returned, or -1 when the child could not run.
int WriteAsNobody(const std::string& path, const char* value) {
    pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0)
            _exit(2);
        _exit(WritePrivateProfileString("a", "x", value, path.c_str()) ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    return WEXITSTATUS(status);
}

// Files of another user around a profile: a lock file another user made, which this user may only
// read, still locks; a profile in a folder this user may not write, or behind a link into one, is
// left as it is.
TEST(ProfileFile, AsAnUnprivilegedUserOthersFilesAreRespected) {
    if (!SuperuserPowers()) GTEST_SKIP() << "needs the superuser to make another user's files";
    const uid_t nobody = 65534;
    ScratchFolder folder(Reach::Others);
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    std::string closed = folder / "closed";  // root's, open to read only
    ASSERT_EQ(mkdir(closed.c_str(), 0755), 0);

    std::string shared = folder / "shared.ini";
    WriteFile(folder / ".shared.ini.lock", "", 0644);
    WriteFile(shared, "[a]\nx=1\n", 0644);
    ASSERT_EQ(chown(shared.c_str(), nobody, nobody), 0);
    EXPECT_EQ(WriteAsNobody(shared, "2"), 1);
    EXPECT_EQ(ReadFile(shared), "[a]\nx=2\n");

    std::string inClosed = closed + "/mine.ini";
    WriteFile(inClosed, "[a]\nx=1\n", 0644);
    ASSERT_EQ(chown(inClosed.c_str(), nobody, nobody), 0);
    EXPECT_EQ(WriteAsNobody(inClosed, "2"), 0);
    EXPECT_EQ(ReadFile(inClosed), "[a]\nx=1\n");
    EXPECT_EQ(FolderEntries(closed), std::vector<std::string>{"mine.ini"});

    std::string link = folder / "link.ini";
    ASSERT_EQ(symlink((closed + "/new.ini").c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), nobody, nobody), 0);
    EXPECT_EQ(WriteAsNobody(link, "2"), 0);
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(FolderEntries(closed), std::vector<std::string>{"mine.ini"});
}

TEST(ProfileFile, AFileThatCannotBeReadIsNeverReplaced) {
    ScratchFolder folder;
    std::string path = folder / "folder.ini";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "1", path.c_str()));
    EXPECT_EQ(kerneltest::FileMode(path) & 0700, 0700u);
    char value[8];
    EXPECT_EQ(GetPrivateProfileString("a", "x", "d", value, sizeof value, path.c_str()), 1);
}

// What a profile's name may stand for besides a regular file: made by the test in its own folder.
enum class Node { kNullDevice, kZeroDevice, kFifo, kSocket };

// Makes the node at path; "" when made, else why it cannot be made here.
std::string MakeNode(Node node, const std::string& path) {
    switch (node) {
        case Node::kNullDevice: return testdevice::MakeDevice(path, testdevice::Device::kNull);
        case Node::kZeroDevice: return testdevice::MakeDevice(path, testdevice::Device::kZero);
        case Node::kFifo: return mkfifo(path.c_str(), 0666) == 0 ? "" : strerror(errno);
        case Node::kSocket: {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            path.copy(address.sun_path, sizeof address.sun_path - 1);
            bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            std::string why = bound ? "" : strerror(errno);
            if (fd >= 0) close(fd);  // the socket file stays, with no one listening
            return why;
        }
    }
    return "no such node";
}

// The profile calls on a name that is not a regular file, in a child process that a hang or an
// endless read cannot keep: each check that fails sets a bit of the exit status.
int ProbeInChild(const std::string& path) {
    pid_t child = fork();
    if (child == 0) {
        alarm(10);
        int failed = 0;
        char value[16];
        if (GetPrivateProfileString("a", "x", "dflt", value, sizeof value, path.c_str()) != 4 ||
            std::string(value) != "dflt")
            failed |= 1;
        if (GetPrivateProfileInt("a", "x", 7, path.c_str()) != 7u) failed |= 2;
        char names[8] = "junk";
        if (GetPrivateProfileString(nullptr, nullptr, "", names, sizeof names, path.c_str()) != 0 || names[0] ||
            names[1])
            failed |= 4;
        if (WritePrivateProfileString("a", "x", "1", path.c_str())) failed |= 8;
        if (WritePrivateProfileString("a", nullptr, nullptr, path.c_str())) failed |= 16;
        _exit(failed);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// A name that is, or links to, a device, a FIFO or a socket: read as empty without waiting or
// reading on, never written, and nothing made beside it (a lock or work file would land in the
// device's folder). The checks are the bits of ProbeInChild; 1014 is the alarm of a hang. A device
// that cannot be made here skips the test with the reason.
void ExpectOnlyRegularFilesReadOrWritten(std::initializer_list<std::pair<Node, const char*>> nodes) {
    for (const auto& [kind, what] : nodes) {
        for (bool throughLink : {false, true}) {
            SCOPED_TRACE(testing::Message() << what << (throughLink ? ", through a link" : ""));
            ScratchFolder folder;
            std::string node = folder / "node";
            std::string why = MakeNode(kind, node);
            bool device = kind == Node::kNullDevice || kind == Node::kZeroDevice;
            if (device && !why.empty()) GTEST_SKIP() << what << ": " << why;
            ASSERT_EQ(why, "") << "could not make " << what;
            std::string path = node;
            if (throughLink) {
                path = folder / "orbcfg.ini";
                ASSERT_EQ(symlink("node", path.c_str()), 0);
            }
            struct stat before, after;
            ASSERT_EQ(lstat(node.c_str(), &before), 0);
            std::vector<std::string> entries = FolderEntries(folder.path());
            EXPECT_EQ(ProbeInChild(path), 0);
            ASSERT_EQ(lstat(node.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_rdev, before.st_rdev);
            EXPECT_EQ(FolderEntries(folder.path()), entries);
        }
    }
}

TEST(ProfileFile, OnlyRegularFilesAreReadOrWritten) {
    ExpectOnlyRegularFilesReadOrWritten({{Node::kFifo, "a FIFO without a writer"}, {Node::kSocket, "a socket"}});
}

TEST(ProfileFile, ADeviceIsNeitherReadNorWritten) {
    ExpectOnlyRegularFilesReadOrWritten(
        {{Node::kNullDevice, "the null device"}, {Node::kZeroDevice, "a device without end"}});
}

// A profile up to the limit is read; one byte more and it is left alone: not read, not rewritten,
// said on stderr once however often it is asked for.
TEST(ProfileFile, AProfileOverFourMegabytesIsNotReadNorRewritten) {
    const size_t kLimit = 4u * 1024 * 1024;
    for (size_t size : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(size);
        ScratchFolder folder;
        std::string path = folder / "big.ini";
        std::string text = "[a]\nx=5\n";
        text += std::string(size - text.size() - 1, ';') + "\n";
        WriteFile(path, text);
        struct stat before, after;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        CapturedStderr captured;
        UINT first = GetPrivateProfileInt("a", "x", 0, path.c_str());
        UINT second = GetPrivateProfileInt("a", "x", 0, path.c_str());
        BOOL written = WritePrivateProfileString("a", "y", "1", path.c_str());
        std::string said = captured.Text();
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        if (size == kLimit) {
            EXPECT_EQ(first, 5u);
            EXPECT_TRUE(written);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(first, 0u);
            EXPECT_EQ(second, 0u);
            EXPECT_FALSE(written);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(path), std::string::npos) << said;
        }
    }
}

TEST(ProfileFile, AFolderThatDoesNotExistFailsTheWrite) {
    ScratchFolder folder;
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "1", (folder / "missing/x.ini").c_str()));
}

}  // namespace
