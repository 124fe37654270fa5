// files.cpp: file handles (HFILE) over POSIX descriptors, the _l* functions and OpenFile.
//
// An HFILE is a small number from our own table, as DOS handles were; the descriptor behind it is
// opened close-on-exec so that programs started by WinExec do not inherit it. Folders are never
// opened as files: Windows refuses them with "access denied", and callers tell "cannot open" from
// "cannot read" by it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/internal/handles.h"
#include "platform/kernel/fileio.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/textcopy.h"

namespace platform {
namespace {

// DOS reserved handles 0 to 4 (standard input, output, error, auxiliary, printer); the first file
// a program opened got handle 5, and so do ours.
constexpr uint16_t kFirstFileHandle = 5;
constexpr mode_t kNewFileMode = 0644;  // rw-r--r--, less the umask: what an editor would create

// The DOS error codes OpenFile reports in nErrCode.
constexpr UINT kErrorFileNotFound = 2;
constexpr UINT kErrorPathNotFound = 3;
constexpr UINT kErrorTooManyOpenFiles = 4;
constexpr UINT kErrorAccessDenied = 5;
constexpr UINT kErrorFileExists = 80;
constexpr UINT kErrorGeneralFailure = 31;

// What the UINT-sized results (_lread, _lwrite) and the long ones (_hread, _hwrite, _llseek)
// return on failure: HFILE_ERROR in their own width.
constexpr UINT kShortError = HFILE_ERROR;
constexpr long kLongError = -1;

struct FileEntry {
    explicit FileEntry(int descriptor) : fd(descriptor) {}
    FileEntry(const FileEntry&) = delete;
    FileEntry& operator=(const FileEntry&) = delete;
    int fd;
    ~FileEntry() {
        if (fd >= 0) close(fd);
    }
};

HandleTable<FileEntry>& Files() {
    static HandleTable<FileEntry> files(kFirstFileHandle);
    return files;
}

int Descriptor(HFILE file) {
    FileEntry* entry = Files().Get(file);
    return entry ? entry->fd : -1;
}

UINT DosError(int error, const std::string& path) {
    switch (error) {
        case ENOENT: {
            return access(FolderOf(path).c_str(), F_OK) == 0 ? kErrorFileNotFound : kErrorPathNotFound;
        }
        case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kErrorPathNotFound;
        case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return kErrorAccessDenied;
        case EMFILE: case ENFILE: return kErrorTooManyOpenFiles;
        case EEXIST: return kErrorFileExists;
        default: return kErrorGeneralFailure;
    }
}

// Opens a descriptor and gives it a handle. Folders are refused (EISDIR). On failure returns
// HFILE_ERROR with the DOS error in *error. The open itself never waits: a named pipe without a
// writer would hold it for ever. A pipe's handle stays that way (a read gives what the pipe holds
// now); every other file is then read and written as usual.
HFILE OpenHandle(const std::string& path, int flags, UINT* error) {
    int fd = OpenRetrying(path.c_str(), flags | O_NONBLOCK, kNewFileMode);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd >= 0 && !S_ISFIFO(info.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fd < 0) {
        *error = DosError(errno, path);
        return HFILE_ERROR;
    }
    HFILE file = Files().Add(std::make_unique<FileEntry>(fd));
    if (!file) {
        *error = kErrorTooManyOpenFiles;
        return HFILE_ERROR;
    }
    return file;
}

// The access bits (OF_READ, OF_WRITE, OF_READWRITE; READ, WRITE, READ_WRITE) as open flags, or -1.
int AccessFlags(UINT mode) {
    switch (mode & 3) {
        case OF_READ: return O_RDONLY;
        case OF_WRITE: return O_WRONLY;
        case OF_READWRITE: return O_RDWR;
        default: return -1;
    }
}

long ReadAll(HFILE file, void* buffer, size_t bytes) {
    int fd = Descriptor(file);
    if (fd < 0) return kLongError;
    size_t done = 0;
    while (done < bytes) {
        ssize_t n = read(fd, static_cast<char*>(buffer) + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;  // a pipe with nothing more in it for now
        if (n < 0) return kLongError;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

// Writing 0 bytes cuts the file at the current position, as DOS (and so Windows) does.
long WriteAll(HFILE file, const void* buffer, size_t bytes) {
    int fd = Descriptor(file);
    if (fd < 0) return kLongError;
    if (bytes == 0) {
        off_t at = lseek(fd, 0, SEEK_CUR);
        return at >= 0 && ftruncate(fd, at) == 0 ? 0 : kLongError;
    }
    return WriteFully(fd, buffer, bytes) ? static_cast<long>(bytes) : kLongError;
}

void CopyPathName(OFSTRUCT* info, const std::string& path) {
    CopyToBuffer(path, info->szPathName, sizeof info->szPathName);
}

std::string WithoutTrailingBlanks(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// OF_EXIST: the file itself, or for a bare program name ("notepad.exe ", DOS ignoring the
// trailing blanks) the program found along PATH, or the desktop opener that stands for it. Returns the full path, or "" when none exists.
std::string LocateExisting(const std::string& path) {
    std::string full = FullPath(path);
    if (access(full.c_str(), F_OK) == 0) return full;
    std::string name = WithoutTrailingBlanks(path);
    if (!IsBareName(name)) return "";
    std::string program = FindProgram(name);
    // WinExec starts the desktop's default application in the editor's place, so it exists too.
    if (program.empty() && StandsForDesktopOpener(name)) program = FindDesktopOpener();
    return program;
}

HFILE Fail(OFSTRUCT* info, UINT error) {
    info->nErrCode = error;
    return HFILE_ERROR;
}

}  // namespace
}  // namespace platform

using platform::Files;

HFILE WINAPI _lcreat(LPCSTR path, int /*attribute: DOS attributes have no meaning here*/) {
    UINT error;
    return platform::OpenHandle(path, O_RDWR | O_CREAT | O_TRUNC, &error);
}

// The sharing bits (OF_SHARE_*) are accepted and not enforced: Linux has no mandatory sharing.
HFILE WINAPI _lopen(LPCSTR path, int mode) {
    int flags = platform::AccessFlags(static_cast<UINT>(mode));
    UINT error;
    return flags < 0 ? HFILE_ERROR : platform::OpenHandle(path, flags, &error);
}

UINT WINAPI _lread(HFILE file, void FAR* buffer, UINT bytes) {
    long n = platform::ReadAll(file, buffer, bytes);
    return n < 0 ? platform::kShortError : static_cast<UINT>(n);
}

long WINAPI _hread(HFILE file, void FAR* buffer, long bytes) {
    return bytes < 0 ? platform::kLongError : platform::ReadAll(file, buffer, static_cast<size_t>(bytes));
}

UINT WINAPI _lwrite(HFILE file, const void FAR* buffer, UINT bytes) {
    long n = platform::WriteAll(file, buffer, bytes);
    return n < 0 ? platform::kShortError : static_cast<UINT>(n);
}

long WINAPI _hwrite(HFILE file, const void FAR* buffer, long bytes) {
    return bytes < 0 ? platform::kLongError : platform::WriteAll(file, buffer, static_cast<size_t>(bytes));
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};  // FILE_BEGIN, FILE_CURRENT, FILE_END
    int fd = platform::Descriptor(file);
    if (fd < 0 || origin < 0 || origin > 2) return platform::kLongError;
    off_t at = lseek(fd, offset, kWhence[origin]);
    return at < 0 || at > INT32_MAX ? platform::kLongError : static_cast<LONG>(at);
}

HFILE WINAPI _lclose(HFILE file) {
    std::unique_ptr<platform::FileEntry> entry = Files().Remove(file);
    if (!entry) return HFILE_ERROR;
    int fd = entry->fd;
    entry->fd = -1;
    return close(fd) == 0 ? 0 : HFILE_ERROR;
}

int PlatformFileDescriptor(HFILE file) { return platform::Descriptor(file); }

BOOL WINAPI PlatformFlushFile(HFILE file) {
    int fd = platform::Descriptor(file);
    return fd >= 0 && fsync(fd) == 0;
}

BOOL WINAPI PlatformFlushFolder(LPCSTR folder) {
    int fd = open(folder && folder[0] ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FALSE;
    bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

// OpenFile: OF_PARSE fills in the full path only; OF_DELETE deletes; OF_EXIST opens and closes
// (looking bare program names up on PATH); OF_CREATE creates or empties; otherwise the file is
// opened with the access bits. OF_REOPEN takes the path from the record. szPathName receives the
// full path; nErrCode a DOS error code on failure. The sharing bits are accepted, not enforced.
HFILE WINAPI OpenFile(LPCSTR path, OFSTRUCT FAR* info, UINT style) {
    OFSTRUCT scratch;
    if (!info) info = &scratch;
    std::string name = (style & OF_REOPEN) ? std::string(info->szPathName) : std::string(path ? path : "");
    info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT) < 0xFF ? sizeof(OFSTRUCT) : 0xFF);
    info->fFixedDisk = 1;
    info->nErrCode = 0;
    if (name.empty()) return platform::Fail(info, platform::kErrorFileNotFound);
    std::string full = platform::FullPath(name);
    if (style & OF_EXIST) {
        full = platform::LocateExisting(name);
        if (full.empty()) return platform::Fail(info, platform::kErrorFileNotFound);
    }
    platform::CopyPathName(info, full);
    if (style & OF_PARSE) return 0;
    if (style & OF_DELETE)
        return unlink(full.c_str()) == 0 ? TRUE : platform::Fail(info, platform::DosError(errno, full));
    int flags = platform::AccessFlags(style);
    if (flags < 0) return platform::Fail(info, platform::kErrorAccessDenied);
    if (style & OF_CREATE) flags = (flags == O_RDONLY ? O_RDWR : flags) | O_CREAT | O_TRUNC;
    UINT error = 0;
    HFILE file = platform::OpenHandle(full, (style & OF_EXIST) ? O_RDONLY : flags, &error);
    if (file == HFILE_ERROR) return platform::Fail(info, error);
    if (style & OF_EXIST) _lclose(file);
    return file;
}
