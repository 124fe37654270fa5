// Pipes: what kind of file a path names, opening a named pipe without waiting for a writer, and
// reading a pipe into a file within a time limit whether or not anyone writes to it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "kernel_test_support.h"
#include "platform/kernel/kernel.h"
#include "tests/private_device.h"

namespace {

using kerneltest::ReadFile;
using kerneltest::ScratchFolder;
using kerneltest::WriteFile;

// A regression that waits for ever fails here instead of holding the test run.
struct Deadline {
    Deadline() { alarm(30); }
    ~Deadline() { alarm(0); }
};

constexpr DWORD kWait = 300;  // milliseconds

TEST(Pipes, KindsAndOwnersOfFiles) {
    ScratchFolder folder;
    WriteFile(folder / "file", "x");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const struct {
        std::string path;
        int kind;
    } cases[] = {
        {folder / "file", PLATFORM_FILE_REGULAR},
        {folder.path(), PLATFORM_FILE_FOLDER},
        {folder / "fifo", PLATFORM_FILE_PIPE},
        {"/dev/fd/" + std::to_string(ends[0]), PLATFORM_FILE_PIPE},
        {folder / "missing", PLATFORM_FILE_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatformFileKind(c.path.c_str()), c.kind) << c.path;
    EXPECT_TRUE(PlatformIsOwnFile((folder / "file").c_str()));
    EXPECT_FALSE(PlatformIsOwnFile((folder / "missing").c_str()));
    if (geteuid() == 0) {
        ASSERT_EQ(chown((folder / "file").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(PlatformIsOwnFile((folder / "file").c_str()));
    }
    close(ends[0]);
    close(ends[1]);
}

// A device, and a link to one, is a device: the zero device, whose read would never end.
TEST(Pipes, ADeviceIsKnownAsOne) {
    ScratchFolder folder;
    std::string why = testdevice::MakeDevice(folder / "zero", testdevice::Device::kZero);
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(symlink("zero", (folder / "link").c_str()), 0);
    EXPECT_EQ(PlatformFileKind((folder / "zero").c_str()), PLATFORM_FILE_DEVICE);
    EXPECT_EQ(PlatformFileKind((folder / "link").c_str()), PLATFORM_FILE_DEVICE);
}

// A named pipe is opened at once, writer or not; a read gives what it holds, nothing here.
TEST(Pipes, OpeningANamedPipeNeverWaits) {
    Deadline deadline;
    ScratchFolder folder;
    std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    HFILE file = _lopen(fifo.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char byte;
    EXPECT_EQ(_lread(file, &byte, 1), 0u);
    _lclose(file);
    OFSTRUCT info;
    EXPECT_NE(OpenFile(fifo.c_str(), &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(_lopen(fifo.c_str(), OF_WRITE), HFILE_ERROR) << "no reader: nothing to write to";
}

enum class Writer { None, WritesAndEnds, EndsSilently, WritesAndStays };

TEST(Pipes, CopyEndsWithThePipeOrAtTheTimeLimit) {
    Deadline deadline;
    const struct {
        const char* what;
        Writer writer;
        long limit;
        long result;
        const char* copied;
    } cases[] = {
        {"a writer that finishes", Writer::WritesAndEnds, 1000, 11, "hello\nworld"},
        {"cut at the limit", Writer::WritesAndEnds, 5, 5, "hello"},
        {"a writer that says nothing and leaves", Writer::EndsSilently, 1000, 0, ""},
        {"no writer", Writer::None, 1000, PLATFORM_PIPE_SILENT, ""},
        {"a writer that never finishes", Writer::WritesAndStays, 1000, PLATFORM_PIPE_UNENDING, "hello\nworld"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        std::string fifo = folder / "fifo";
        std::string copy = folder / "copy";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::atomic<bool> done{false};
        std::thread writer;
        if (c.writer != Writer::None)
            writer = std::thread([&] {
                int fd = open(fifo.c_str(), O_WRONLY);  // waits for the reader
                if (c.writer != Writer::EndsSilently) (void)!write(fd, "hello\nworld", 11);
                while (c.writer == Writer::WritesAndStays && !done)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                close(fd);
            });
        HFILE out = _lcreat(copy.c_str(), 0);
        ASSERT_NE(out, HFILE_ERROR);
        EXPECT_EQ(PlatformCopyPipe(fifo.c_str(), out, c.limit, kWait), c.result);
        _lclose(out);
        done = true;
        if (writer.joinable()) writer.join();
        EXPECT_EQ(ReadFile(copy), c.copied);
    }
}

// An unnamed pipe seen through /dev/fd, as a shell's process substitution names it: its writer may
// have finished before the pipe is opened.
TEST(Pipes, CopyOfAnUnnamedPipeWhoseWriterHasFinished) {
    Deadline deadline;
    ScratchFolder folder;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "a\nb\n", 4), 4);
    close(ends[1]);
    HFILE out = _lcreat((folder / "copy").c_str(), 0);
    EXPECT_EQ(PlatformCopyPipe(("/dev/fd/" + std::to_string(ends[0])).c_str(), out, 1000, kWait), 4);
    _lclose(out);
    close(ends[0]);
    EXPECT_EQ(ReadFile(folder / "copy"), "a\nb\n");
}

TEST(Files, FlushingAFileAndAFolder) {
    ScratchFolder folder;
    HFILE file = _lcreat((folder / "data").c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_TRUE(PlatformFlushFile(file));
    _lclose(file);
    EXPECT_FALSE(PlatformFlushFile(file)) << "a closed handle";
    EXPECT_TRUE(PlatformFlushFolder(folder.path().c_str()));
    EXPECT_FALSE(PlatformFlushFolder((folder / "missing").c_str()));
}

}  // namespace
