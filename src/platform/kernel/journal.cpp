// journal.cpp: the rollback journal of saves (journal.h) and PlatformRecoverSaves, which settles
// the records that saves cut short left behind.
#include "platform/kernel/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/fileio.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

constexpr char kRecordMark[] = "twinlook save journal 1";
constexpr char kEndMark[] = "end";
constexpr char kKindInPlace[] = "in place";
constexpr char kKindRename[] = "rename";
constexpr char kRecordSuffix[] = ".rec";
constexpr char kCopySuffix[] = ".old";
constexpr char kWritingSuffix[] = ".new";
constexpr char kWorkPrefix[] = "~qvs";
// Names are made exclusively; a name taken by a file of an earlier process with the same id is
// passed over for the next number.
constexpr int kNameTries = 1000;
constexpr size_t kCopyBlock = 1 << 20;
// A record is a few paths and numbers; anything longer is not one of ours.
constexpr off_t kLongestRecord = 64 * 1024;
// FNV-1a, 64 bits: a torn file (the new text's head over the old text's tail) is told from the
// whole new text by size and hash; nobody chooses the texts to defeat it.
constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashPrime = 1099511628211ull;

uint64_t HashMore(uint64_t hash, const void* bytes, size_t length) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) hash = (hash ^ p[i]) * kHashPrime;
    return hash;
}

// Reads the whole of fd from its start, a block at a time, handing each block to take (its bytes,
// their length, where it starts); false when a read fails or take gives false.
template <typename Take>
bool ReadBlocks(int fd, Take take) {
    std::vector<char> block(kCopyBlock);
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(fd, block.data(), block.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!take(block.data(), static_cast<size_t>(n), at)) return false;
        at += n;
    }
}

// Copies the whole of from (from its start) over to (from its start), cuts to there and flushes.
bool CopyWhole(int from, int to) {
    off_t end = 0;
    bool copied = ReadBlocks(from, [&](const char* bytes, size_t length, off_t at) {
        end = at + static_cast<off_t>(length);
        return WriteFullyAt(to, bytes, length, at);
    });
    return copied && ftruncate(to, end) == 0 && fsync(to) == 0;
}

// The file is as it was: its old text, and the time of that text's last write, so that it is the
// file the program compared, not one changed since.
void SetWriteTime(int fd, const timespec& when) {
    timespec times[2] = {{0, UTIME_OMIT}, when};
    futimens(fd, times);
}

bool HashOfFile(int fd, uint64_t* hash) {
    *hash = kHashStart;
    return ReadBlocks(fd, [hash](const char* bytes, size_t length, off_t) {
        *hash = HashMore(*hash, bytes, length);
        return true;
    });
}

// The folder, made for the user alone, and every missing folder above it, made as any folder is.
bool MakeFolder(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        mode_t mode = slash == std::string::npos ? 0700 : 0777;
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return IsDirectory(folder);
}

void FlushFolder(const std::string& folder) { PlatformFlushFolder(folder.c_str()); }

std::string StemFor(const std::string& folder, int number) {
    return folder + "/save-" + std::to_string(getpid()) + "-" + std::to_string(number);
}

// Makes the first free name of the stem series with suffix, exclusively, for the user alone.
int MakeUnder(const std::string& folder, const char* suffix, std::string* stem) {
    static int next = 0;
    for (int tries = 0; tries < kNameTries; ++tries) {
        *stem = StemFor(folder, next++);
        int fd = OpenRetrying((*stem + suffix).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string RecordText(const char* kind, const std::string& target, const std::string& other,
                       const struct stat& file, size_t newSize, uint64_t hash) {
    std::string fields[] = {kRecordMark,
                            kind,
                            target,
                            other,
                            std::to_string(static_cast<uint64_t>(file.st_dev)),
                            std::to_string(static_cast<uint64_t>(file.st_ino)),
                            std::to_string(static_cast<int64_t>(file.st_size)),
                            std::to_string(static_cast<int64_t>(file.st_mtim.tv_sec)),
                            std::to_string(static_cast<int64_t>(file.st_mtim.tv_nsec)),
                            std::to_string(newSize),
                            std::to_string(hash),
                            kEndMark};
    std::string text;
    for (const std::string& field : fields) text += field + '\0';
    return text;
}

// Writes the record under stem: first as ".new", locked and flushed, then renamed into place, so
// that a record is always whole. Keeps the locked descriptor in entry.
bool WriteRecord(const std::string& folder, const std::string& stem, int fd, const std::string& text,
                 JournalEntry* entry) {
    std::string writing = stem + kWritingSuffix;
    std::string record = stem + kRecordSuffix;
    bool written = flock(fd, LOCK_EX) == 0 && WriteFullyAt(fd, text.data(), text.size(), 0) &&
                   fsync(fd) == 0 && rename(writing.c_str(), record.c_str()) == 0;
    if (!written) {
        close(fd);
        unlink(writing.c_str());
        return false;
    }
    FlushFolder(folder);
    entry->record = record;
    entry->lock = fd;
    return true;
}

// A record as written by RecordText.
struct Record {
    std::string kind, target, other;
    uint64_t device = 0, number = 0, newHash = 0;
    int64_t oldSize = 0, newSize = 0;
    timespec oldWrite = {};  // the time of the old text's last write, which comes back with it
};

constexpr size_t kRecordFields = 12;

bool ReadRecord(int fd, Record* record) {
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size > kLongestRecord) return false;
    std::string text(static_cast<size_t>(info.st_size), '\0');
    if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return false;
    std::vector<std::string> fields;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) return false;
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (fields.size() != kRecordFields || fields[0] != kRecordMark || fields[kRecordFields - 1] != kEndMark)
        return false;
    record->kind = fields[1];
    record->target = fields[2];
    record->other = fields[3];
    record->device = std::strtoull(fields[4].c_str(), nullptr, 10);
    record->number = std::strtoull(fields[5].c_str(), nullptr, 10);
    record->oldSize = std::strtoll(fields[6].c_str(), nullptr, 10);
    record->oldWrite.tv_sec = static_cast<time_t>(std::strtoll(fields[7].c_str(), nullptr, 10));
    record->oldWrite.tv_nsec = std::strtol(fields[8].c_str(), nullptr, 10);
    record->newSize = std::strtoll(fields[9].c_str(), nullptr, 10);
    record->newHash = std::strtoull(fields[10].c_str(), nullptr, 10);
    return true;
}

// What a save in place cut short left its file: whole new text, or the old text put back.
int SettleInPlace(const Record& record) {
    int target = OpenRetrying(record.target.c_str(), O_RDWR);
    if (target < 0) return PLATFORM_RECOVERY_FAILED;
    int outcome = PLATFORM_RECOVERY_FAILED;
    struct stat info;
    uint64_t hash = 0;
    if (fstat(target, &info) == 0 && static_cast<uint64_t>(info.st_dev) == record.device &&
        static_cast<uint64_t>(info.st_ino) == record.number) {
        if (info.st_size == record.newSize && HashOfFile(target, &hash) && hash == record.newHash) {
            outcome = PLATFORM_RECOVERED_NEW;
        } else {
            int copy = OpenRetrying(record.other.c_str(), O_RDONLY);
            struct stat copyInfo;
            if (copy >= 0 && fstat(copy, &copyInfo) == 0 && copyInfo.st_size == record.oldSize &&
                CopyWhole(copy, target)) {
                SetWriteTime(target, record.oldWrite);
                outcome = PLATFORM_RECOVERED_OLD;
            }
            if (copy >= 0) close(copy);
        }
    }
    close(target);
    return outcome;
}

// A work file of the user's own beside a target, as PlatformSaveFile names them; nothing else is
// ever removed.
void RemoveWorkFile(const std::string& path) {
    struct stat info;
    if (WorkFileProcess(NameOf(path)) && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == geteuid())
        unlink(path.c_str());
}

// The process id in a journal name "save-<pid>-<n>.<suffix>", or 0 when the name is not one.
pid_t JournalProcess(const std::string& name, std::string* stem, std::string* suffix) {
    if (name.compare(0, 5, "save-") != 0) return 0;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return 0;
    *stem = name.substr(0, dot);
    *suffix = name.substr(dot);
    return static_cast<pid_t>(std::atol(name.c_str() + 5));
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

}  // namespace

uint64_t TextHash(const void* text, size_t length) { return HashMore(kHashStart, text, length); }

// A process that has ended but that its parent has not yet waited for (a zombie) still answers
// kill, but it writes nothing any more.
bool ProcessAlive(pid_t pid) {
    if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) return false;
    char path[32], line[512];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    ssize_t got = read(fd, line, sizeof line - 1);
    close(fd);
    line[got > 0 ? got : 0] = '\0';
    // The state follows the command name, which is in parentheses and may hold any character.
    const char* end = std::strrchr(line, ')');
    return !(end && end[1] == ' ' && (end[2] == 'Z' || end[2] == 'X'));
}

bool JournalInPlace(const std::string& folder, const std::string& target, int fd, const void* text,
                    size_t length, JournalEntry* entry) {
    struct stat info;
    if (folder.empty() || folder[0] != '/' || !MakeFolder(folder) || fstat(fd, &info) != 0) return false;
    std::string stem;
    int copy = MakeUnder(folder, kCopySuffix, &stem);
    if (copy < 0) return false;
    entry->copy = stem + kCopySuffix;
    bool copied = CopyWhole(fd, copy);
    close(copy);
    int record = copied ? OpenRetrying((stem + kWritingSuffix).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600) : -1;
    std::string recordText = RecordText(kKindInPlace, target, entry->copy, info, length, TextHash(text, length));
    if (record < 0 || !WriteRecord(folder, stem, record, recordText, entry)) {
        unlink(entry->copy.c_str());
        entry->copy.clear();
        return false;
    }
    return true;
}

bool JournalRename(const std::string& folder, const std::string& target, const std::string& workFile,
                   JournalEntry* entry) {
    if (folder.empty() || folder[0] != '/' || !MakeFolder(folder)) return false;
    std::string stem;
    int record = MakeUnder(folder, kWritingSuffix, &stem);
    struct stat none = {};
    return record >= 0 && WriteRecord(folder, stem, record, RecordText(kKindRename, target, workFile, none, 0, 0), entry);
}

void JournalEnd(JournalEntry* entry) {
    if (!entry->record.empty()) unlink(entry->record.c_str());
    if (!entry->copy.empty()) unlink(entry->copy.c_str());
    JournalKeep(entry);
}

void JournalKeep(JournalEntry* entry) {
    if (entry->lock >= 0) close(entry->lock);
    *entry = JournalEntry();
}

bool JournalRestore(const JournalEntry& entry, int fd) {
    Record record;
    int copy = OpenRetrying(entry.copy.c_str(), O_RDONLY);
    bool restored = copy >= 0 && ReadRecord(entry.lock, &record) && CopyWhole(copy, fd);
    if (restored) SetWriteTime(fd, record.oldWrite);
    if (copy >= 0) close(copy);
    return restored;
}

std::string WorkFileName(int number) {
    return std::string(kWorkPrefix) + std::to_string(getpid()) + "-" + std::to_string(number) + ".";
}

pid_t WorkFileProcess(const std::string& name) {
    size_t at = sizeof kWorkPrefix - 1;
    if (name.compare(0, at, kWorkPrefix) != 0) return 0;
    size_t dash = name.find('-', at);
    if (dash == std::string::npos || dash == at || name.size() < dash + 3 || name.back() != '.') return 0;
    for (size_t i = at; i + 1 < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
    return static_cast<pid_t>(std::atol(name.c_str() + at));
}

void RemoveDeadWorkFiles(const std::string& folder) {
    for (const std::string& name : FolderNames(folder)) {
        pid_t pid = WorkFileProcess(name);
        if (pid && pid != getpid() && !ProcessAlive(pid)) RemoveWorkFile(folder + "/" + name);
    }
}

}  // namespace platform

using namespace platform;

int WINAPI PlatformRecoverSaves(LPCSTR journalFolder, PLATFORMRECOVERYPROC proc, LPARAM data) {
    if (!journalFolder || journalFolder[0] != '/') return 0;
    std::string folder = journalFolder;
    std::vector<std::string> names = FolderNames(folder);
    int told = 0;
    std::vector<std::string> settled;  // stems whose record stays (or is still under way)
    for (const std::string& name : names) {
        std::string stem, suffix;
        if (!JournalProcess(name, &stem, &suffix) || suffix != kRecordSuffix) continue;
        std::string path = folder + "/" + name;
        int fd = OpenRetrying(path.c_str(), O_RDWR);
        if (fd < 0) continue;
        settled.push_back(stem);
        Record record;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !ReadRecord(fd, &record)) {
            close(fd);  // a save still running elsewhere, or not a record of ours: left alone
            continue;
        }
        if (record.kind == kKindRename) {
            RemoveWorkFile(record.other);
            unlink(path.c_str());
        } else if (access(record.other.c_str(), F_OK) != 0 && errno == ENOENT) {
            // The copy of an unsettled save is gone: the user, told where it lay, has dealt with
            // it, and there is nothing left to give back or to tell.
            unlink(path.c_str());
        } else {
            int outcome = SettleInPlace(record);
            if (outcome != PLATFORM_RECOVERY_FAILED) {
                unlink(record.other.c_str());
                unlink(path.c_str());
            }
            if (proc) proc(record.target.c_str(), outcome, record.other.c_str(), data);
            ++told;
        }
        close(fd);
    }
    // A copy or a record being written without its record: the save had not begun to write the file.
    for (const std::string& name : names) {
        std::string stem, suffix;
        pid_t pid = JournalProcess(name, &stem, &suffix);
        bool kept = false;
        for (const std::string& s : settled) kept = kept || s == stem;
        if (pid && !kept && suffix != kRecordSuffix && !ProcessAlive(pid)) unlink((folder + "/" + name).c_str());
    }
    return told;
}
