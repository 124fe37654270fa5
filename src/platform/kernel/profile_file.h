// profile_file.h: a profile file on disk. It is read whole, changed under an advisory lock so that
// two programs writing one profile at once never lose each other's keys, and rewritten by renaming
// a synced new file over it, so that a crash leaves the old text or the new one, never half.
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

// Reads the whole file; a file that does not exist reads as empty. False when it cannot be read.
bool ReadWhole(const std::string& path, std::string* bytes);

// Replaces the file's text: a new file beside it, synced, renamed over it, the folder synced. The
// file keeps its permissions; a new one gets 0666 less the umask. path: a LinkTarget.
bool ReplaceWhole(const std::string& path, const std::string& bytes);

// An exclusive lock on a profile, for one read-modify-write. It is a flock on a hidden lock file
// beside the real file (".NAME.lock"), which the holder removes before it lets go; a program that
// was waiting on the removed file sees that and locks the new one. A lock that cannot be had
// within a few seconds (another program stuck holding it) is given up: held() is false and the
// caller changes nothing.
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
