// profile_file.h: a profile file on disk. It is read whole, changed under an advisory lock so that
// two programs writing one profile at once never lose each other's keys, and rewritten by renaming
// a synced new file over it, so that a crash leaves the old text or the new one, never half.
//
// Only regular files are profiles. A name that is, or links to, a device, a named pipe or a socket
// ("orbcfg.ini -> /dev/null" keeps no settings) reads as empty and is never written, renamed over
// or truncated, and nothing is created beside it; it is never even opened, so that a pipe without
// a writer cannot hold the program and a device without end cannot feed it. A profile larger than
// kMaxProfileBytes is no profile the program wrote: it is not read (said once on stderr) and not
// rewritten.
#pragma once

#include <string>

namespace platform {

// The path the profile's name stands for: a bare name lives in the Windows directory (the home
// directory), as Windows keeps bare profile names in its own directory.
std::string ProfilePath(const char* file);

// The file a path really is: symbolic links are followed to their end, even when the last one
// leads to a file that does not exist yet, so that a rewrite creates or replaces the file a link
// points to and keeps the link.
std::string LinkTarget(const std::string& path);

inline constexpr long kMaxProfileBytes = 4L * 1024 * 1024;

// What reading a profile found. Only a profile read whole or missing may be rewritten.
enum class ProfileRead {
    kText,        // a regular file, read whole
    kMissing,     // no file: reads as empty
    kNotAFile,    // a device, pipe or socket (or a link to one): reads as empty
    kTooLarge,    // more than kMaxProfileBytes: reads as empty
    kUnreadable,  // a folder, no permission, an error: reads as empty
};
inline bool MayRewrite(ProfileRead read) { return read == ProfileRead::kText || read == ProfileRead::kMissing; }

// Reads the whole file into *bytes (left empty unless kText).
ProfileRead ReadWhole(const std::string& path, std::string* bytes);

// False when the path names something other than a regular file (following links), which a
// profile write must leave alone; true for a regular file and for no file at all.
bool IsFileOrMissing(const std::string& path);

// Replaces the file's text: a new file beside it, synced, renamed over it, the folder synced. The
// file keeps its permissions; a new one gets 0666 less the umask. path: a LinkTarget. Nothing is
// renamed over a path that has meanwhile become anything but a regular file.
bool ReplaceWhole(const std::string& path, const std::string& bytes);

// An exclusive lock on a profile, for one read-modify-write. It is a flock on a hidden lock file
// beside the real file (".NAME.lock"), which the holder removes before it lets go; a program that
// was waiting on the removed file sees that and locks the new one. A lock that cannot be had
// within a few seconds (another program stuck holding it) is given up: held() is false and the
// caller changes nothing. For a moment after that, a lock of the same profile is given up at once,
// without waiting again (see kStuckMemory), so that the many writes of one save wait once.
class ProfileLock {
public:
    explicit ProfileLock(const std::string& path);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace platform
