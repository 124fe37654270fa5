// captured_stderr.h: what the test's own process writes to stderr while the object lives, caught
// in a file in memory. GoogleTest's own capture writes its file into /tmp instead, outside the
// test's folders.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class CapturedStderr {
public:
    CapturedStderr()
    {
        std::fflush(stderr);
        file_ = memfd_create("stderr", MFD_CLOEXEC);
        if (file_ >= 0) {
            saved_ = dup(STDERR_FILENO);
            dup2(file_, STDERR_FILENO);
        }
    }
    ~CapturedStderr()
    {
        Restore();
        if (file_ >= 0)
            close(file_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Ends the capture and gives what was written.
    std::string Text()
    {
        Restore();
        std::string text;
        char buffer[4096];
        ssize_t got;
        while (file_ >= 0 && (got = pread(file_, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    int file_ = -1;
    int saved_ = -1;
};
