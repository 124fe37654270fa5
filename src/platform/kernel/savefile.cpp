// savefile.cpp: PlatformSaveFile (kernel.h). A file's whole text is replaced so that nothing of it
// is lost whatever fails: by a rename where a new file can stand for the old one in every respect
// (owner, group, links, mode, extended attributes), and in place under the rollback journal
// (journal.h) everywhere else.
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/fileio.h"
#include "platform/kernel/journal.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

constexpr int kWorkNameTries = 1000;
// While the work file is written only its owner may open it: nobody reads a text before it is done.
constexpr mode_t kWritingMode = 0600;
constexpr mode_t kModeBits = 07777;
// The rename path's answer when the file must be written in place instead.
constexpr int kInPlaceInstead = -1;

bool WriteWhole(int fd, const void* text, size_t length) {
    return WriteFullyAt(fd, text, length, 0) && ftruncate(fd, static_cast<off_t>(length)) == 0;
}

// The file a save replaces: the file a link points to, so that the link stays a link.
std::string FileBehindLinks(const char* path) {
    struct stat info;
    char real[PATH_MAX];
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode) && realpath(path, real)) return real;
    return path;
}

// chattr +i and +a: not even the superuser may write the file until the mark is taken off.
bool MarkedUnchangeable(const std::string& path) {
    int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    bool marked = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
    if (fd >= 0) close(fd);
    return marked;
}

// Why path could not be opened for writing, or made: errno as the user is told it.
int CauseOf(int error, const std::string& path) {
    switch (error) {
        case EROFS: return PLATFORM_SAVE_READ_ONLY_FS;
        case ENOENT: case ENOTDIR: return PLATFORM_SAVE_NO_FOLDER;
        case EPERM: return MarkedUnchangeable(path) ? PLATFORM_SAVE_IMMUTABLE : PLATFORM_SAVE_NO_RIGHT;
        default: return PLATFORM_SAVE_NO_RIGHT;
    }
}

// The names of path's extended attributes (none where the file system keeps none); false when
// they cannot be read.
bool AttributeNames(int fd, std::vector<std::string>* names) {
    names->clear();
    for (;;) {
        ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        std::string list(static_cast<size_t>(size), '\0');
        ssize_t got = flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // an attribute came meanwhile
        if (got < 0) return false;
        for (size_t start = 0; start < static_cast<size_t>(got);) {
            size_t end = list.find('\0', start);
            if (end == std::string::npos) end = static_cast<size_t>(got);
            names->push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return true;
    }
}

bool CopyAttribute(int from, int to, const std::string& name) {
    for (;;) {
        ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        std::vector<char> value(static_cast<size_t>(size) + 1);
        ssize_t got = fgetxattr(from, name.c_str(), value.data(), static_cast<size_t>(size));
        if (got < 0 && errno == ERANGE) continue;
        return got >= 0 && fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(got), 0) == 0;
    }
}

// Gives the new file (fd) what the old one (old, described by info) has besides its text: its
// group, every extended attribute and nothing more (an ACL the folder would hand down included),
// and exactly its mode. False when any of it cannot be had: the file is then written in place.
bool TakeOverFrom(int old, const struct stat& info, int fd) {
    struct stat made;
    if (fstat(fd, &made) != 0) return false;
    if (made.st_gid != info.st_gid && fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) return false;
    std::vector<std::string> names, present;
    if (!AttributeNames(old, &names) || !AttributeNames(fd, &present)) return false;
    for (const std::string& name : present) {
        bool kept = false;
        for (const std::string& wanted : names) kept = kept || wanted == name;
        if (!kept && fremovexattr(fd, name.c_str()) != 0) return false;
    }
    for (const std::string& name : names)
        if (!CopyAttribute(old, fd, name)) return false;
    // After the ACL: a mode set now sets the ACL's mask from the group bits, as the old file has it.
    return fchmod(fd, info.st_mode & kModeBits) == 0;
}

// Makes the work file beside the target, recorded in the journal first so that a later start finds
// it should the save be cut. Its descriptor, or -1 with errno.
int MakeWorkFile(const std::string& folder, const std::string& target, const std::string& journal,
                 std::string* work, JournalEntry* entry) {
    static int next = 0;
    for (int tries = 0; tries < kWorkNameTries; ++tries) {
        *work = folder + "/" + WorkFileName(next++);
        struct stat info;
        if (lstat(work->c_str(), &info) == 0) continue;
        JournalRename(journal, target, *work, entry);
        int fd = OpenRetrying(work->c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) return fd;
        int error = errno;
        JournalEnd(entry);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// The text into a new file beside the target, renamed over it. old: the target when it exists
// (else null), as info describes it.
int SaveByRename(const std::string& target, const struct stat* info, const void* text, size_t length,
                 const std::string& journal) {
    std::string folder = FolderOf(target);
    std::string work;
    JournalEntry entry;
    int fd = MakeWorkFile(folder, target, journal, &work, &entry);
    if (fd < 0) return info ? kInPlaceInstead : CauseOf(errno, folder);
    struct stat made;
    mode_t newMode = fstat(fd, &made) == 0 ? made.st_mode & kModeBits : kWritingMode;
    int result = PLATFORM_SAVE_DONE;
    if (fchmod(fd, kWritingMode) != 0 || !WriteWhole(fd, text, length)) {
        result = PLATFORM_SAVE_WRITE_FAILED;
    } else {
        int old = info ? OpenRetrying(target.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        bool same = info ? old >= 0 && TakeOverFrom(old, *info, fd) : fchmod(fd, newMode) == 0;
        if (old >= 0) close(old);
        if (!same) result = info ? kInPlaceInstead : PLATFORM_SAVE_NO_RIGHT;
        else if (fsync(fd) != 0) result = PLATFORM_SAVE_WRITE_FAILED;
    }
    close(fd);
    if (result == PLATFORM_SAVE_DONE && rename(work.c_str(), target.c_str()) != 0)
        result = info ? kInPlaceInstead : CauseOf(errno, folder);
    if (result == PLATFORM_SAVE_DONE) PlatformFlushFolder(folder.c_str());
    else unlink(work.c_str());
    JournalEnd(&entry);
    return result;
}

// The text over the file itself, which keeps its owner, links and attributes; the old text is in
// the journal until the new one is on the disk.
int SaveInPlace(const std::string& target, const void* text, size_t length, const std::string& journal) {
    int fd = OpenRetrying(target.c_str(), O_RDWR);
    if (fd < 0) return CauseOf(errno, target);
    JournalEntry entry;
    if (!JournalInPlace(journal, target, fd, text, length, &entry)) {
        close(fd);
        return PLATFORM_SAVE_NO_BACKUP;
    }
    int result = PLATFORM_SAVE_DONE;
    if (!WriteWhole(fd, text, length) || fsync(fd) != 0) {
        result = PLATFORM_SAVE_WRITE_FAILED;
        if (!JournalRestore(entry, fd)) JournalKeep(&entry);
    }
    close(fd);
    JournalEnd(&entry);
    return result;
}

}  // namespace
}  // namespace platform

using namespace platform;

int WINAPI PlatformSaveFile(LPCSTR path, LPCVOID text, DWORD length, LPCSTR journalFolder) {
    if (!path || !path[0] || (!text && length)) return PLATFORM_SAVE_NO_RIGHT;
    // The journal names the file by its full path: the start that settles a save cut short may
    // stand in another folder.
    std::string target = FullPath(FileBehindLinks(path));
    std::string folder = FolderOf(target);
    std::string journal = journalFolder ? journalFolder : "";
    struct stat info;
    bool exists = stat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return CauseOf(errno, target);
    if (exists && !S_ISREG(info.st_mode)) return PLATFORM_SAVE_NOT_FILE;
    if (!exists && !IsDirectory(folder)) return PLATFORM_SAVE_NO_FOLDER;
    if (exists) {
        // Whichever way the text goes, the file must be one the user may change.
        int fd = OpenRetrying(target.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) return CauseOf(errno, target);
        close(fd);
    }
    RemoveDeadWorkFiles(folder);
    // A new file renamed over the old one would part it from its other names, or give it to
    // whoever saves it.
    if (!exists || (info.st_nlink == 1 && info.st_uid == geteuid())) {
        int result = SaveByRename(target, exists ? &info : nullptr, text, length, journal);
        if (result != kInPlaceInstead) return result;
    }
    return SaveInPlace(target, text, length, journal);
}
