// pipes.cpp: what kind of file a path names, whose it is and its facts, and reading a pipe into a
// file without ever waiting on it for long. A program that takes a named pipe (or the /dev/fd name of an unnamed one, as a
// shell's process substitution hands it) for a file would otherwise wait in open() for a writer
// that may never come, or in read() for an end that never arrives.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/kernel/fileio.h"
#include "platform/kernel/kernel.h"

namespace platform {
namespace {

constexpr size_t kChunk = 64 * 1024;

// Milliseconds left until deadline, 0 when it has passed.
int Remaining(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The pipe is opened without waiting for a writer, and read until a read finds no writer left.
// A read finds none also before the first writer comes; Linux reports the end of a pipe (POLLHUP)
// only once a writer has come and gone after the open, so poll() then waits for data or that end,
// and a pipe nobody writes to runs into the deadline instead of reading as empty.
long CopyPipe(int fd, int out, long limit, DWORD waitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    static char chunk[kChunk];
    long copied = 0;
    bool heard = false;   // data has come
    bool hungUp = false;  // a writer has come and gone
    for (;;) {
        if (copied >= limit) return copied;
        size_t want = static_cast<size_t>(limit - copied) < kChunk ? static_cast<size_t>(limit - copied) : kChunk;
        ssize_t n = read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            if (!WriteFully(out, chunk, static_cast<size_t>(n))) return PLATFORM_PIPE_NOROOM;
            copied += n;
            heard = true;
            continue;
        }
        if (n < 0 && errno != EAGAIN) return -1;
        // n == 0: no writer now; EAGAIN: a writer with nothing to say yet.
        if (n == 0 && (heard || hungUp)) return copied;
        pollfd watch = {fd, POLLIN, 0};
        int ready = poll(&watch, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return -1;
        if (ready == 0) return heard ? PLATFORM_PIPE_UNENDING : PLATFORM_PIPE_SILENT;
        if (watch.revents & (POLLHUP | POLLERR)) hungUp = true;
    }
}

}  // namespace
}  // namespace platform

int WINAPI PlatformFileKind(LPCSTR path) {
    struct stat info;
    if (!path || stat(path, &info) != 0) return PLATFORM_FILE_NONE;
    if (S_ISREG(info.st_mode)) return PLATFORM_FILE_REGULAR;
    if (S_ISDIR(info.st_mode)) return PLATFORM_FILE_FOLDER;
    if (S_ISFIFO(info.st_mode)) return PLATFORM_FILE_PIPE;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return PLATFORM_FILE_DEVICE;
    return PLATFORM_FILE_OTHER;
}

BOOL WINAPI PlatformFileFacts(LPCSTR path, PLATFORMFILEFACTS* facts) {
    *facts = PLATFORMFILEFACTS{};
    struct stat info;
    if (!path || stat(path, &info) != 0) return FALSE;
    facts->device = static_cast<uint64_t>(info.st_dev);
    facts->number = static_cast<uint64_t>(info.st_ino);
    facts->size = static_cast<int64_t>(info.st_size);
    facts->writeSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    facts->writeNanoseconds = static_cast<int32_t>(info.st_mtim.tv_nsec);
    return TRUE;
}

BOOL WINAPI PlatformIsOwnFile(LPCSTR path) {
    struct stat info;
    return path && stat(path, &info) == 0 && info.st_uid == geteuid();
}

long WINAPI PlatformCopyPipe(LPCSTR path, HFILE destination, long limit, DWORD waitMs) {
    int out = PlatformFileDescriptor(destination);
    if (!path || out < 0 || limit < 0) return -1;
    int fd = platform::OpenRetrying(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return -1;
    long copied = platform::CopyPipe(fd, out, limit, waitMs);
    close(fd);
    return copied;
}
