// profile_file.cpp: reading, locking and rewriting profile files (profile_file.h).
#include "platform/kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <thread>

#include "platform/kernel/fileio.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

constexpr mode_t kNewProfileMode = 0666;  // less the umask, as any newly created file
// Writers hold the lock for one read and one rewrite of a small file: milliseconds. Longer
// means a program stuck or stopped while holding it.
constexpr auto kLockPatience = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(5);
// A save writes its keys one after another within milliseconds. For this long after a wait for a
// profile's lock has run out, further writes of that profile give up at once instead of waiting
// again for the same stuck holder: a save costs one wait, however many keys it writes.
constexpr auto kStuckMemory = std::chrono::seconds(1);
constexpr int kMaxLinks = 40;
constexpr int kTimedOut = -2;  // TakeLock: another holder kept the lock  // as the kernel's own limit on links in a path (ELOOP)

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return kNewProfileMode & ~mask;
}


// A profile's lock file (see ProfileLock).
std::string LockPath(const std::string& path) {
    return FolderOf(path) + "/." + NameOf(path) + ".lock";
}

// Said once for each file, however often the program reads it.
void TellTooLarge(const std::string& path) {
    static std::set<std::string> told;
    if (!told.insert(path).second) return;
    std::fprintf(stderr, "twinlook: файл %s больше %ld МБ; он не читается и не переписывается\n", path.c_str(),
                 kMaxProfileBytes / (1024 * 1024));
}

// The descriptor of the locked lock file at lockPath; kTimedOut when another holder kept it until
// giveUp, -1 when it cannot be opened or locked at all.
int TakeLock(const std::string& lockPath, std::chrono::steady_clock::time_point giveUp) {
    for (;;) {
        // O_NOFOLLOW: a link planted in the lock file's place does not make us create a file
        // elsewhere; a pipe or device planted there is not waited on, and locks nothing. A lock
        // file of another user that we may only read locks as well.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | kFlags, NewFileMode());
        if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | kFlags);
        if (fd < 0) return -1;
        struct stat opened;
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);
            return -1;
        }
        while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            bool busy = errno == EWOULDBLOCK || errno == EINTR;
            if (!busy || std::chrono::steady_clock::now() >= giveUp) {
                close(fd);
                return busy ? kTimedOut : -1;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
        // The holder before us may have removed the file we waited on: then our lock is on a
        // file nobody else sees, and we start again on the one the name now has.
        struct stat locked, named;
        if (fstat(fd, &locked) == 0 && lstat(lockPath.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino)
            return fd;
        close(fd);
        if (std::chrono::steady_clock::now() >= giveUp) return kTimedOut;
    }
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
        current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    return current;  // a loop of links: the rewrite's rename fails on it and nothing changes
}

bool IsFileOrMissing(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode);
    return errno == ENOENT;
}

ProfileRead ReadWhole(const std::string& path, std::string* bytes) {
    bytes->clear();
    // Looked at before it is opened: opening a device may already do something to it.
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? ProfileRead::kMissing : ProfileRead::kUnreadable;
    if (S_ISDIR(info.st_mode)) return ProfileRead::kUnreadable;
    if (!S_ISREG(info.st_mode)) return ProfileRead::kNotAFile;
    // The name may have been given to a pipe since: the open does not wait, and the open file is
    // checked again.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ProfileRead::kMissing : ProfileRead::kUnreadable;
    ProfileRead result = ProfileRead::kText;
    if (fstat(fd, &info) != 0) result = ProfileRead::kUnreadable;
    else if (!S_ISREG(info.st_mode)) result = ProfileRead::kNotAFile;
    else if (info.st_size > kMaxProfileBytes) result = ProfileRead::kTooLarge;
    // Read up to one byte past the limit, so that a file growing meanwhile is caught as well.
    char chunk[8192];
    while (result == ProfileRead::kText) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = ProfileRead::kUnreadable;
        if (n <= 0) break;
        bytes->append(chunk, static_cast<size_t>(n));
        if (bytes->size() > static_cast<size_t>(kMaxProfileBytes)) result = ProfileRead::kTooLarge;
    }
    close(fd);
    if (result == ProfileRead::kTooLarge) TellTooLarge(path);
    if (result != ProfileRead::kText) bytes->clear();
    return result;
}

bool ReplaceWhole(const std::string& path, const std::string& bytes) {
    std::string directory = FolderOf(path);
    std::string temp = directory + "/." + NameOf(path) + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old;
    bool existed = stat(path.c_str(), &old) == 0;
    bool ok = fchmod(fd, existed ? old.st_mode & 07777 : NewFileMode()) == 0 &&
              WriteFully(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    struct stat now;
    bool stillAFile = lstat(path.c_str(), &now) == 0 ? S_ISREG(now.st_mode) : errno == ENOENT;
    ok = ok && stillAFile && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    PlatformFlushFolder(directory.c_str());  // the rename itself durable
    return true;
}

ProfileLock::ProfileLock(const std::string& path) : path_(LockPath(path)) {
    static std::map<std::string, std::chrono::steady_clock::time_point> givenUp;  // by lock file
    auto now = std::chrono::steady_clock::now();
    auto last = givenUp.find(path_);
    if (last != givenUp.end() && now - last->second < kStuckMemory) return;
    fd_ = TakeLock(path_, now + kLockPatience);
    if (fd_ == kTimedOut) givenUp[path_] = std::chrono::steady_clock::now();
    else if (fd_ >= 0) givenUp.erase(path_);
    if (fd_ < 0) fd_ = -1;
}

ProfileLock::~ProfileLock() {
    if (fd_ < 0) return;
    // Removed while still locked, so that no one can lock it after us and believe it current.
    unlink(path_.c_str());
    close(fd_);
}

}  // namespace platform
