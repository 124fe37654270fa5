// profile_file.cpp: reading, locking and rewriting profile files (profile_file.h).
#include "platform/kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "platform/kernel/paths.h"

namespace platform {
namespace {

constexpr mode_t kNewProfileMode = 0666;  // less the umask, as any newly created file
// Writers hold the lock for one read and one rewrite of a small file: milliseconds. Longer
// means a program stuck or stopped while holding it.
constexpr auto kLockPatience = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(5);
constexpr int kMaxLinks = 40;  // as the kernel's own limit on links in a path (ELOOP)

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return kNewProfileMode & ~mask;
}

bool WriteFully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename itself durable.
void SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A profile's lock file (see ProfileLock).
std::string LockPath(const std::string& path) {
    return DirectoryOf(path) + "/." + BaseOf(path) + ".lock";
}

}  // namespace

std::string ProfilePath(const char* file) {
    std::string name = file;
    return IsBareName(name) ? HomeDirectory() + "/" + name : name;
}

std::string LinkTarget(const std::string& path) {
    std::string current = path;
    for (int i = 0; i < kMaxLinks; i++) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        char target[PATH_MAX];
        ssize_t n = readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) return current;
        std::string next(target, static_cast<size_t>(n));
        current = next[0] == '/' ? next : DirectoryOf(current) + "/" + next;
    }
    return current;  // a loop of links: the rewrite's rename fails on it and nothing changes
}

bool ReadWhole(const std::string& path, std::string* bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    char chunk[8192];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        bytes->append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return n == 0;
}

bool ReplaceWhole(const std::string& path, const std::string& bytes) {
    std::string directory = DirectoryOf(path);
    std::string temp = directory + "/." + BaseOf(path) + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old;
    bool existed = stat(path.c_str(), &old) == 0;
    bool ok = fchmod(fd, existed ? old.st_mode & 07777 : NewFileMode()) == 0 && WriteFully(fd, bytes) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncDirectory(directory);
    return true;
}

ProfileLock::ProfileLock(const std::string& path) : path_(LockPath(path)) {
    auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        // O_NOFOLLOW: a link planted in the lock file's place does not make us create a file
        // elsewhere. A lock file of another user that we may only read locks as well.
        int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, NewFileMode());
        if (fd < 0) fd = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return;
        while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp) {
                close(fd);
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
        // The holder before us may have removed the file we waited on: then our lock is on a
        // file nobody else sees, and we start again on the one the name now has.
        struct stat locked, named;
        if (fstat(fd, &locked) == 0 && lstat(path_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            fd_ = fd;
            return;
        }
        close(fd);
        if (std::chrono::steady_clock::now() >= giveUp) return;
    }
}

ProfileLock::~ProfileLock() {
    if (fd_ < 0) return;
    // Removed while still locked, so that no one can lock it after us and believe it current.
    unlink(path_.c_str());
    close(fd_);
}

}  // namespace platform
