// Profile files: numbered tables of writes (file before, call, file after) and reads, then the
// properties of the rewrite itself (atomic, mode kept, links followed, unreadable files kept).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kernel_test_support.h"
#include "platform/kernel/kernel.h"

namespace {

using kerneltest::ReadFile;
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

// A lock that another program keeps: the write gives up after a while and changes nothing; once
// the lock is free, writing works again.
TEST(ProfileFile, ALockHeldElsewhereFailsTheWriteAndChangesNothing) {
    ScratchFolder folder;
    std::string path = folder / "held.ini";
    WriteFile(path, "[a]\nx=1\n");
    int holder = open((folder / ".held.ini.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "2", path.c_str()));
    EXPECT_EQ(ReadFile(path), "[a]\nx=1\n");
    close(holder);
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
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's files";
    const uid_t nobody = 65534;
    ScratchFolder folder;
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

TEST(ProfileFile, AFolderThatDoesNotExistFailsTheWrite) {
    ScratchFolder folder;
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "1", (folder / "missing/x.ini").c_str()));
}

}  // namespace
