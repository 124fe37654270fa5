// fileio.h: the system calls on descriptors as the kernel's files, saves and pipes make them: a
// call a signal cuts short is made again, and a short write goes on with the rest.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// open(2) with O_CLOEXEC and O_NOCTTY added. The descriptor, or -1 with errno.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

// Writes all length bytes at the descriptor's position. False on an error, or when the
// descriptor takes nothing more.
bool WriteFully(int fd, const void* bytes, size_t length);

// The same at offset at (pwrite), leaving the descriptor's position where it is.
bool WriteFullyAt(int fd, const void* bytes, size_t length, off_t at);

}  // namespace platform
