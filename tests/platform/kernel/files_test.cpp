// Files: the HFILE functions, OpenFile's modes and error codes, folders refused, the program
// search of OF_EXIST, GetTempFileName, and the directory and system queries.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kernel_test_support.h"
#include "platform/kernel/kernel.h"

namespace {

using kerneltest::EnvOverride;
using kerneltest::FileMode;
using kerneltest::ReadFile;
using kerneltest::ScratchFolder;
using kerneltest::WriteFile;

// One file goes through both ways of getting a handle: _lcreat for writing, then _lopen for
// reading. The second half relies on the five bytes "hello" that the first half leaves behind.
TEST(Files, CreateWriteSeekReadAndTruncate) {
    ScratchFolder folder;
    std::string path = folder / "data.txt";
    WriteFile(path, "old contents that go away");
    HFILE file = _lcreat(path.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "hello world", 11), 11u);
    // This seek decides what survives, because the zero-byte write after the next line cuts at the
    // current position: the 11 bytes written become 5, and the seek to the end then reports 5.
    EXPECT_EQ(_llseek(file, 5, FILE_BEGIN), 5);
    EXPECT_EQ(_lwrite(file, "", 0), 0u);  // cuts the file here
    EXPECT_EQ(_llseek(file, 0, FILE_END), 5);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadFile(path), "hello");
    EXPECT_EQ(FileMode(path), 0644u);

    file = _lopen(path.c_str(), READ);
    char buffer[16] = {};
    // With 5 bytes in the file, three back from the end is position 2, which leaves "llo". The
    // read asks for 16 bytes and gets 3; the zeroed buffer supplies the terminator for the string
    // comparison.
    EXPECT_EQ(_llseek(file, -3, FILE_END), 2);
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "llo");
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 0u);  // at the end
    // The read and write calls return UINT, so HFILE_ERROR has to be cast before the two can be
    // compared.
    EXPECT_EQ(_lwrite(file, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading only
    EXPECT_EQ(_lclose(file), 0);
    // No file is opened between the two closes, so the old handle cannot have been given to
    // another file, and the second close has to fail.
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(_lread(file, buffer, 1), static_cast<UINT>(HFILE_ERROR));
}

TEST(Files, HugeReadsAndWritesBeyond64K) {
    ScratchFolder folder;
    std::string path = folder / "big.bin";
    std::string data(300000, '\0');
    // The period of 251 does not divide 65536, so a block lost or repeated at a 64K boundary shows
    // up: byte 65536 holds 25, where byte 0 holds 0.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
    HFILE file = _lcreat(path.c_str(), 0);
    EXPECT_EQ(_hwrite(file, data.data(), static_cast<long>(data.size())), static_cast<long>(data.size()));
    _lclose(file);
    std::string back(data.size(), '\0');
    file = _lopen(path.c_str(), READ);
    // Asks for 300010 bytes of a 300000-byte file, so the result has to be the count really read,
    // not the count wanted.
    EXPECT_EQ(_hread(file, back.data(), static_cast<long>(back.size()) + 10), static_cast<long>(data.size()));
    _lclose(file);
    EXPECT_EQ(back, data);
}

// On Linux a plain open() of a folder for reading succeeds, so the refusal has to be made on
// purpose. Each way in is tried: _lopen, _lcreat, and OpenFile reading, testing and creating.
TEST(Files, FoldersAreNeverOpenedAsFiles) {
    ScratchFolder folder;
    EXPECT_EQ(_lopen(folder.path().c_str(), READ), HFILE_ERROR);
    OFSTRUCT info;
    EXPECT_EQ(OpenFile(folder.path().c_str(), &info, OF_READ), HFILE_ERROR);
    // The same code that an unreadable file gives in the ErrorCodes table.
    EXPECT_EQ(info.nErrCode, 5u);
    EXPECT_EQ(OpenFile(folder.path().c_str(), &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile(folder.path().c_str(), &info, OF_CREATE | OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat(folder.path().c_str(), 0), HFILE_ERROR);
}

// Code 2 means the last part of the path is missing, 3 that a folder on the way to it is missing,
// even when creating, and 5 that access is refused.
TEST(OpenFile, ErrorCodes) {
    ScratchFolder folder;
    WriteFile(folder / "locked", "x", 0000);
    const struct {
        std::string path;
        UINT style;
        UINT error;
    } cases[] = {
        {folder / "missing.txt", OF_READ, 2},
        {folder / "no/such/folder.txt", OF_READ, 3},
        {folder / "no/such/folder.txt", OF_CREATE | OF_WRITE, 3},
        {folder / "missing.txt", OF_DELETE, 2},
        {folder / "locked", OF_READ, 5},  // not for root, whom permissions do not stop
    };
    for (const auto& c : cases) {
        if (c.error == 5 && geteuid() == 0) continue;
        OFSTRUCT info;
        // Cleared so that the code checked below must have been stored by this call.
        info.nErrCode = 0;
        EXPECT_EQ(OpenFile(c.path.c_str(), &info, c.style), HFILE_ERROR) << c.path;
        EXPECT_EQ(info.nErrCode, c.error) << c.path;
    }
}

// The steps share one file and one OFSTRUCT, so their order matters: the reopen uses the name
// recorded by the opens before it, and the deletion comes last because the earlier steps need the
// file.
TEST(OpenFile, ModesOfTheProgram) {
    ScratchFolder folder;
    std::string path = folder / "print.tmp";
    OFSTRUCT info;
    // create for writing, deny write (0x1021): creates, or empties an existing file
    WriteFile(path, "stale");
    HFILE file = OpenFile(path.c_str(), &info, OF_CREATE | OF_WRITE | OF_SHARE_DENY_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(std::string(info.szPathName), path);
    EXPECT_EQ(_lwrite(file, "line\n", 5), 5u);
    _lclose(file);
    EXPECT_EQ(ReadFile(path), "line\n");
    // read, deny write (0x20)
    file = OpenFile(path.c_str(), &info, OF_READ | OF_SHARE_DENY_WRITE);
    char buffer[8] = {};
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 5u);
    _lclose(file);
    // OF_REOPEN takes the name from the record
    file = OpenFile(nullptr, &info, OF_REOPEN | OF_READWRITE);
    EXPECT_NE(file, HFILE_ERROR);
    _lclose(file);
    // OF_PARSE only fills in the full path, with "." and ".." resolved
    std::string messy = folder.path() + "/./sub/../other.txt";
    // Neither "sub" nor "other.txt" exists, so the path has to be resolved as text, without asking
    // the file system. Success is 0 here, not a handle to close.
    EXPECT_EQ(OpenFile(messy.c_str(), &info, OF_PARSE), 0);
    EXPECT_EQ(std::string(info.szPathName), folder / "other.txt");
    EXPECT_NE(access((folder / "other.txt").c_str(), F_OK), 0);
    // OF_DELETE
    EXPECT_EQ(OpenFile(path.c_str(), &info, OF_DELETE), TRUE);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(OpenFile, RelativeNamesGetTheFullPath) {
    ScratchFolder folder;
    WriteFile(folder / "rel.txt", "r");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    OFSTRUCT info;
    HFILE file = OpenFile("rel.txt", &info, OF_READ);
    // The working folder belongs to the whole process, so it is put back before the assertion
    // below, which could otherwise leave the test early and strand later tests in the scratch
    // folder.
    EXPECT_EQ(chdir(old), 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    char real[4096];
    ASSERT_NE(realpath(folder.path().c_str(), real), nullptr);  // getcwd reports the real folder
    EXPECT_EQ(std::string(info.szPathName), std::string(real) + "/rel.txt");
}

TEST(OpenFile, ExistTestsFilesAndSearchesProgramsOnPath) {
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "bin").c_str(), 0755), 0);
    WriteFile(folder / "bin/quillpad", "#!/bin/sh\n", 0755);
    WriteFile(folder / "bin/notepad", "not a program", 0644);  // not executable: not a program
    WriteFile(folder / "plain.txt", "x");
    // The slash binds before the plus, giving "::" followed by the path of bin. The search has to
    // get past the empty entries at the front to reach it.
    EnvOverride path("PATH", "::" + folder / "bin");
    OFSTRUCT info;
    HFILE file = OpenFile((folder / "plain.txt").c_str(), &info, OF_EXIST);
    EXPECT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);  // OF_EXIST closes the file again
    // Both the trailing space and the suffix are dropped before the search, so "quillpad.exe "
    // finds bin/quillpad.
    EXPECT_NE(OpenFile("quillpad.exe ", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(std::string(info.szPathName), folder / "bin/quillpad");
    EXPECT_NE(OpenFile("quillpad.EXE", &info, OF_EXIST), HFILE_ERROR) << "the suffix in any case";
    EXPECT_EQ(OpenFile("QUILLPAD.EXE", &info, OF_EXIST), HFILE_ERROR) << "the name keeps its case";
    // This has to run before xdg-open is put on the path below, since from then on the same name
    // is accepted.
    EXPECT_EQ(OpenFile("notepad.exe ", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 2u);
    EXPECT_EQ(OpenFile((folder / "missing").c_str(), &info, OF_EXIST), HFILE_ERROR);
    WriteFile(folder / "bin/xdg-open", "#!/bin/sh\n", 0755);
    EXPECT_NE(OpenFile("notepad.exe ", &info, OF_EXIST), HFILE_ERROR) << "the desktop opens files in its place";
    EXPECT_EQ(OpenFile("keyscope.exe ", &info, OF_EXIST), HFILE_ERROR) << "no other program is replaced";
}

TEST(TempFileName, NewOwnerOnlyFilesWithThePrefix) {
    ScratchFolder folder;
    EnvOverride tmpdir("TMPDIR", folder.path());
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char name[144];
        UINT number = GetTempFileName(0, "QVX", 0, name);
        ASSERT_NE(number, 0u);
        char expected[32];
        // The number returned is the one in the name, as at least four upper-case hex digits: 0x2A
        // would give "/QVX002A.tmp".
        std::snprintf(expected, sizeof expected, "/QVX%04X.tmp", number);
        EXPECT_EQ(std::string(name), folder.path() + expected);
        EXPECT_EQ(FileMode(name), 0600u);
        EXPECT_EQ(ReadFile(name), "");
        WriteFile(name, "taken");  // a later call must not hand this file out again
        names.insert(name);
    }
    // A set drops duplicates, so 20 entries mean that no name was handed out twice.
    EXPECT_EQ(names.size(), 20u);
    char name[144];
    // Only the first three letters of the prefix are used, so "LONGPREFIX" with 0x2A becomes
    // "LON002A.tmp".
    EXPECT_EQ(GetTempFileName(0, "LONGPREFIX", 0x2A, name), 0x2Au);  // a given number creates nothing
    EXPECT_EQ(std::string(name), folder / "LON002A.tmp");
    EXPECT_NE(access(name, F_OK), 0);
}

// A TMPDIR that names no folder gives way to /tmp, seen in a name made from a given number, which
// creates nothing there.
TEST(TempFileName, FallsBackToTmp) {
    ScratchFolder folder;
    EnvOverride tmpdir("TMPDIR", folder / "missing");
    char name[144];
    EXPECT_EQ(GetTempFileName(0, "QV", 0x2A, name), 0x2Au);
    // A prefix shorter than three letters is used as it is, without padding.
    EXPECT_STREQ(name, "/tmp/QV002A.tmp");
}

TEST(System, WindowsDirectoryFlagsAndModule) {
    EnvOverride home("HOME", "/home/someone");
    char buffer[64];
    // On success the result leaves out the terminating zero: "/home/someone" has 13 characters.
    // The size needed, 14 below, counts it, so a result larger than the buffer tells the caller
    // that it did not fit.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 13u);
    EXPECT_STREQ(buffer, "/home/someone");
    EXPECT_EQ(GetWindowsDirectory(buffer, 5), 14u);  // too small: the size needed
    // Only these two flags are required; the mask lets others be set as well.
    EXPECT_EQ(GetWinFlags() & (WF_PMODE | WF_ENHANCED), static_cast<DWORD>(WF_PMODE | WF_ENHANCED));
    char module[4096];
    int length = GetModuleFileName(1, module, sizeof module);
    EXPECT_GT(length, 0);
    // Ties the test to the name of its own executable, so renaming that program means changing
    // this text too.
    EXPECT_NE(std::string(module).find("kernel_tests"), std::string::npos) << module;
}

}  // namespace
