// fileio.cpp: the retried calls of fileio.h.
#include "platform/kernel/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do fd = open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

namespace {

// Hands the bytes not yet written to put (the bytes, their length, how many went before) until
// all are written.
template <typename Put>
bool PutFully(const void* bytes, size_t length, Put put) {
    const char* p = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < length) {
        ssize_t n = put(p + done, length - done, done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFully(int fd, const void* bytes, size_t length) {
    return PutFully(bytes, length, [fd](const char* p, size_t n, size_t) { return write(fd, p, n); });
}

bool WriteFullyAt(int fd, const void* bytes, size_t length, off_t at) {
    return PutFully(bytes, length, [fd, at](const char* p, size_t n, size_t done) {
        return pwrite(fd, p, n, at + static_cast<off_t>(done));
    });
}

}  // namespace platform
