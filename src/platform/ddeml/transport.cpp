// transport.cpp: Unix domain sockets for DDE (see transport.h).
#include "platform/ddeml/transport.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "platform/ddeml/wire.h"
#include "platform/internal/hooks.h"
#include "platform/kernel/kernel.h"

namespace platform::dde::transport {
namespace {

// A few waiting clients are plenty for a DDE service; more are refused by the kernel until the
// server accepts.
constexpr int kListenBacklog = 8;
// The longest service name we make a socket for; DDE names are atoms, at most 255 characters, but
// the path must fit sockaddr_un, so names are held well below that.
constexpr size_t kMaxServiceName = 64;

// Only kMissing lets a server make the folder; an lstat failure other than ENOENT counts as
// kUnsafe, so a folder that cannot be examined is passed over.
enum class FolderState { kPrivate, kMissing, kUnsafe };

FolderState Inspect(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? FolderState::kMissing : FolderState::kUnsafe;
    // lstat does not follow a link, so a link fails S_ISDIR here. The mask 07777 takes in the
    // setuid, setgid and sticky bits, so a mode of 01700 is refused as well as 0755.
    bool ours = S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
    return ours ? FolderState::kPrivate : FolderState::kUnsafe;
}

// Makes the folder; the umask may have taken bits from 0700, which are given back on the folder
// opened without following a link.
bool MakePrivateFolder(const std::string& path) {
    // mkdir also fails when the name already exists, so a folder that was there before never has
    // its mode changed here; FindServiceFolder inspects it again instead.
    if (mkdir(path.c_str(), 0700) != 0) return false;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool made = fchmod(fd, 0700) == 0;
    close(fd);
    // The path is inspected by name once more, since fchmod spoke only for the descriptor.
    return made && Inspect(path) == FolderState::kPrivate;
}

// Turns a path into a socket address; false when it does not fit.
bool FillAddress(const std::string& path, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    // A path that fills sun_path exactly is refused too, so that at least one zero byte of the
    // cleared structure is left to end the string.
    if (path.size() >= sizeof(address->sun_path)) return false;
    path.copy(address->sun_path, path.size());
    return true;
}

// Non-blocking, so that a full or empty socket buffer reports EAGAIN and the caller can go on to
// WaitReady; close-on-exec, so that a program started from this process does not hold the socket
// open.
int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// A socket file is stale when it is ours and nobody listens on it any more.
bool IsStaleSocket(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
        return false;
    sockaddr_un address;
    if (!FillAddress(path, &address)) return false;
    int probe = NewSocket();
    if (probe < 0) return false;
    // Only ECONNREFUSED proves that nobody listens. A live server with a full backlog gives EAGAIN
    // on a non-blocking Unix socket, and its file must not be taken for a stale one.
    bool refused = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                   errno == ECONNREFUSED;
    close(probe);
    return refused;
}

// The listeners of this process, with their paths, for the task that removes their files at its
// end (transport.h).
struct LiveListener {
    std::string path;
    Listener listener;
    // The process that made the listener: a forked child inherits the list but has another pid, so
    // it leaves its parent's files alone.
    pid_t process;
};

std::vector<LiveListener>& LiveListeners() {
    static std::vector<LiveListener> live;
    return live;
}

// Removes the listener's socket file when it still is the one it made.
void RemoveSocketFile(const std::string& path, const Listener& listener) {
    struct stat st;
    // The path alone is not enough, as another server may have put its own socket there since;
    // device and inode tell the two files apart.
    if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == listener.device &&
        st.st_ino == listener.inode)
        unlink(path.c_str());
}

void RemoveLiveSocketFiles() {
    for (const LiveListener& live : LiveListeners())
        if (live.process == getpid()) RemoveSocketFile(live.path, live.listener);
    // Emptied so that a second run finds nothing left to remove.
    LiveListeners().clear();
}

// Makes the socket, its file and its entry in LiveListeners. On failure fd stays -1, and Listen
// reads errno to learn whether the path was in use.
Listener BindAndListen(const std::string& path) {
    Listener listener;
    sockaddr_un address;
    if (!FillAddress(path, &address)) return listener;
    int fd = NewSocket();
    if (fd < 0) return listener;
    struct stat st;
    // bind creates the file, so its identity can be read only afterwards.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, kListenBacklog) != 0 || lstat(path.c_str(), &st) != 0) {
        // close may change errno, and Listen depends on the value that bind left.
        int error = errno;
        close(fd);
        errno = error;
        return listener;
    }
    listener.fd = fd;
    listener.device = st.st_dev;
    listener.inode = st.st_ino;
    LiveListeners().push_back(LiveListener{path, listener, getpid()});
    platform::AtProcessEnd(RemoveLiveSocketFiles);
    return listener;
}

// The handlers by descriptor, one for each; WaitReady polls these keys and ServeReady looks the
// handlers up.
std::map<int, std::function<void()>>& Watched() {
    static std::map<int, std::function<void()>> watched;
    return watched;
}

// Calls the handlers of the watched descriptors that poll found readable. A handler may watch or
// unwatch others, so each is looked up again just before it runs.
void ServeReady(const std::vector<pollfd>& fds, size_t from) {
    // WaitReady passes 1 for `from`, because entry 0 is the descriptor it waits for itself and has
    // no handler to call here.
    for (size_t i = from; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        auto found = Watched().find(fds[i].fd);
        if (found == Watched().end()) continue;
        // A copy is called, because a handler that unwatches its own descriptor erases the map
        // entry while it is still running.
        std::function<void()> handler = found->second;
        handler();
    }
}

// The time left as a poll timeout. A negative value would make poll wait for ever, so it becomes
// 0. The fraction is rounded up: with 0.4 ms left the cast gives 0 and the result is 1, which
// keeps WaitReady from spinning through the last millisecond.
int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}

}  // namespace

bool PeerIsUser(int fd, uid_t uid) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof credentials && credentials.uid == uid;
}

std::vector<std::string> ServiceFolderCandidates(const char* runtimeDir, const std::string& base) {
    std::vector<std::string> candidates;
    // A relative or empty runtimeDir is ignored, since its meaning would depend on the current
    // folder of each process.
    if (runtimeDir && runtimeDir[0] == '/') candidates.push_back(std::string(runtimeDir) + "/twinlook");
    std::string first = base + "/twinlook-" + std::to_string(geteuid());
    candidates.push_back(first);
    for (int spare = 1; spare <= kSpareFolders; ++spare) candidates.push_back(first + "." + std::to_string(spare));
    return candidates;
}

// Servers and clients agree because they pass over the same folders. If twinlook-1000 belongs to
// another user, a server makes twinlook-1000.1, and a client of user 1000 skips the first name too
// and finds the second.
bool FindServiceFolder(const std::vector<std::string>& candidates, bool make, std::string* folder) {
    for (const std::string& candidate : candidates) {
        FolderState state = Inspect(candidate);
        // Made by another process meanwhile, it is looked at again.
        if (state == FolderState::kMissing && make)
            state = MakePrivateFolder(candidate) ? FolderState::kPrivate : Inspect(candidate);
        if (state == FolderState::kPrivate) {
            *folder = candidate;
            return true;
        }
    }
    return false;
}

bool ServiceFolder(bool make, std::string* folder) {
    return FindServiceFolder(ServiceFolderCandidates(getenv("XDG_RUNTIME_DIR"), "/tmp"), make, folder);
}

bool SocketPath(std::string_view service, bool make, std::string* path) {
    // "." and ".." would name folders rather than a file in the service folder.
    if (service.empty() || service.size() > kMaxServiceName || service == "." || service == "..")
        return false;
    // Read as unsigned, so that bytes from 0x80 up, as in names outside ASCII, are not taken for
    // control characters.
    for (unsigned char c : service)
        if (c < 0x20 || c == '/' || c == 0x7F) return false;
    std::string folder;
    if (!ServiceFolder(make, &folder)) return false;
    std::string name(service);
    AnsiUpperBuff(name.data(), static_cast<UINT>(name.size()));
    *path = folder + "/" + name;
    // The same bound as in FillAddress. *path is already written when this is false, so the caller
    // must go by the result.
    return path->size() < sizeof(sockaddr_un::sun_path);
}

std::vector<std::string> ListServiceSockets() {
    std::vector<std::string> names;
    std::string folder;
    if (!ServiceFolder(false, &folder)) return names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        struct stat st;
        std::string path = folder + "/" + entry->d_name;
        // Folder entries such as "." and ".." drop out here. A socket file counts whether or not a
        // server still answers on it.
        if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Binding comes first and the file is examined only when bind reports EADDRINUSE, so a free path
// needs no check.
Listener Listen(const std::string& path, bool* taken) {
    *taken = false;
    Listener listener = BindAndListen(path);
    if (listener.fd >= 0 || errno != EADDRINUSE) return listener;
    if (!IsStaleSocket(path)) {
        *taken = true;
        return listener;
    }
    unlink(path.c_str());
    return BindAndListen(path);
}

void CloseListener(const std::string& path, const Listener& listener) {
    RemoveSocketFile(path, listener);
    std::vector<LiveListener>& live = LiveListeners();
    // The entry must go along with the file: inode numbers are reused, and at the process end a
    // later socket could be mistaken for this one.
    live.erase(std::remove_if(live.begin(), live.end(),
                              [&](const LiveListener& l) {
                                  return l.listener.device == listener.device && l.listener.inode == listener.inode;
                              }),
               live.end());
    close(listener.fd);
}

int Connect(const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(path, &address)) return -1;
    int fd = NewSocket();
    if (fd < 0) return -1;
    // A Unix socket connects at once or fails, even when non-blocking, so there is no pending
    // connection to wait for.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void Watch(int fd, std::function<void()> onReadable) {
    // Copied into the map before the move below, which may leave onReadable empty. Watching a
    // descriptor again replaces its handler.
    Watched()[fd] = onReadable;
    platform::WatchDescriptor(fd, std::move(onReadable));
}

void Unwatch(int fd) {
    if (Watched().erase(fd)) platform::UnwatchDescriptor(fd);
}

bool WaitReady(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        std::vector<pollfd> fds{{fd, events, 0}};
        // The list is built anew on each round, since the handlers run by ServeReady may watch or
        // unwatch descriptors.
        for (const auto& watched : Watched()) fds.push_back({watched.first, POLLIN, 0});
        int ready = poll(fds.data(), fds.size(), MillisecondsLeft(deadline));
        if (ready < 0 && errno != EINTR) return false;
        // poll reports POLLERR and POLLHUP unasked, so true may also mean a broken connection; the
        // caller's next send or recv finds out which.
        if (ready > 0 && fds[0].revents) return true;
        if (ready > 0) ServeReady(fds, 1);
        // Checked after the poll, so a descriptor that is ready already succeeds even when the
        // deadline has passed.
        if (Clock::now() >= deadline) return false;
    }
}

bool SendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error; otherwise SIGPIPE would by
        // default end the process.
        ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            // send may take only part: after 40000 of 65536 bytes the loop goes on with the
            // remaining 25536.
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN) return false;
        if (!WaitReady(fd, POLLOUT, deadline)) return false;
    }
    return true;
}

Answer ReadAnswer(int fd, std::string* line, Clock::time_point deadline) {
    line->clear();
    for (;;) {
        char c;
        // One byte at a time, so that nothing after the newline is taken from the socket and lost
        // to the next call.
        ssize_t got = recv(fd, &c, 1, MSG_DONTWAIT);
        if (got == 0) return Answer::kClosed;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN) return Answer::kClosed;
        if (got < 0) {
            if (!WaitReady(fd, POLLIN, deadline)) return Answer::kTimeout;
            continue;
        }
        if (c == '\n') {
            if (!line->empty() && line->back() == '\r') line->pop_back();
            return Answer::kLine;
        }
        // Tested after the newline, so 16 bytes and then "\n" still make a line, while a 17th byte
        // gives kTooLong. A "\r" counts towards the 16.
        if (line->size() >= wire::kMaxAnswer) return Answer::kTooLong;
        line->push_back(c);
    }
}

}  // namespace platform::dde::transport
