// transport.h: the sockets under DDE conversations: the private folder that holds one socket per
// service, listening and connecting, the check that a peer is our own user, and waiting on a socket
// while this process's own service sockets keep being served.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dde::transport {

using Clock = std::chrono::steady_clock;

// True when the process at the other end of the connected Unix socket `fd` runs as `uid`
// (SO_PEERCRED). The server accepts a peer only when this holds for its own user.
bool PeerIsUser(int fd, uid_t uid);

// The folders that may hold the service sockets, in the order servers and clients alike look at
// them: $XDG_RUNTIME_DIR/twinlook when runtimeDir (that variable) names a folder, then in `base`
// (/tmp) twinlook-UID and after it twinlook-UID.1 to twinlook-UID.<kSpareFolders>, so that a name
// another user took first, or spoilt, does not keep our server out.
inline constexpr int kSpareFolders = 8;
std::vector<std::string> ServiceFolderCandidates(const char* runtimeDir, const std::string& base);

// The first candidate that is a private folder: a real folder (not a link) of our own with mode
// 0700. Any other (another user's, one open to others, a link, a file) is passed over. A missing
// one is made, with mode 0700, when `make` (a server), and passed over otherwise (a client: no
// server made it). False when none will do.
bool FindServiceFolder(const std::vector<std::string>& candidates, bool make, std::string* folder);

// The service folder of this process's environment: the one function servers and clients share.
bool ServiceFolder(bool make, std::string* folder);

// The socket path of a service: the folder and the name in upper case, since DDE names match
// without regard to case. False when the name cannot name a file or the path would be too long.
// `make` as for FindServiceFolder.
bool SocketPath(std::string_view service, bool make, std::string* path);

// The sockets in the folder, in name order (their names are the services, upper case).
std::vector<std::string> ListServiceSockets();

// A listening socket and the identity of its file, so that closing it removes that file and never
// a later server's socket of the same name.
struct Listener {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};
// Every listener's socket file is removed however the process ends: by CloseListener, and for
// those still open when the process ends (exit, the return from main, the end of the session on a
// signal) by a task of platform::AtProcessEnd. A child forked from the process removes none.
// Makes a listening socket at `path`. A socket file of ours that no server answers on any more is
// stale and replaced; a live one leaves *taken true. fd is -1 on failure.
Listener Listen(const std::string& path, bool* taken);
// Closes the listener and removes its socket file if the file still is the one it made.
void CloseListener(const std::string& path, const Listener& listener);
// Connects to the socket at `path` (non-blocking). Returns the descriptor or -1.
int Connect(const std::string& path);

// Watched descriptors: handed to the message loop (platform::WatchDescriptor) and also served by
// WaitReady, so that a synchronous client call in this process does not starve its own server.
void Watch(int fd, std::function<void()> onReadable);
void Unwatch(int fd);

// Waits until `fd` has `events` (POLLIN or POLLOUT), or hangs up, serving the watched descriptors
// meanwhile. False at the deadline.
bool WaitReady(int fd, short events, Clock::time_point deadline);
// Sends all of `bytes`; false on an error or at the deadline.
bool SendAll(int fd, std::string_view bytes, Clock::time_point deadline);

enum class Answer { kLine, kClosed, kTimeout, kTooLong };
// Reads one answer line (without "\n"), at most wire::kMaxAnswer bytes.
Answer ReadAnswer(int fd, std::string* line, Clock::time_point deadline);

}  // namespace platform::dde::transport
