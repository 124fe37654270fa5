// journal.h: the rollback journal of saves (journal.cpp), used by PlatformSaveFile and read back by
// PlatformRecoverSaves.
//
// A save in place first copies the file's old text into the journal folder and then writes a record
// beside the copy: which file, where its copy is, which file it was (device and number), the old
// size and time of the last write, the new size and a hash of the new text. Both are flushed before the first byte of the file is
// overwritten, and both are removed once the new text is flushed. A record found later, whose process
// is gone, means that the save may have been cut anywhere: the file is whole when it has the new
// size and the new text's hash, and gets its old text back from the copy otherwise.
//
// A save by rename leaves a record as well, naming its work file beside the target, so that the next
// start removes that file should the save be cut before its rename.
//
// Names in the journal folder: "save-<process id>-<n>.rec" (a record), ".old" (the copy of the old
// text), ".new" (a record being written). The saving process holds a lock on its record for as long as
// the save runs, so that another instance never settles a save that is still under way; the lock goes
// with the process, however it ends.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace platform {

// One save's entry in the journal while the save runs.
struct JournalEntry {
    std::string record;  // the record's path
    std::string copy;    // the copy of the old text ("" for a rename save)
    int lock = -1;       // the record's descriptor, locked while the save runs
};

// The hash a record keeps of a file's new text.
uint64_t TextHash(const void* text, size_t length);

// A save in place of the file open as fd (named target) is about to write length bytes of text:
// copies the file's text and writes the record, both flushed. False when either cannot be made in
// folder (nothing is then left there).
bool JournalInPlace(const std::string& folder, const std::string& target, int fd, const void* text,
                    size_t length, JournalEntry* entry);
// A save by rename is about to make workFile: records it, so that a later start can remove it. False
// when the journal cannot be written; the save may go on without it.
bool JournalRename(const std::string& folder, const std::string& target, const std::string& workFile,
                   JournalEntry* entry);
// The save is over (done, or undone without loss): the record and the copy go.
void JournalEnd(JournalEntry* entry);
// The save failed and its old text could not be put back: the record and the copy stay for
// PlatformRecoverSaves, and the lock goes, so that the next save of this process settles it too.
void JournalKeep(JournalEntry* entry);
// Puts the old text of a save in place back from its copy into the file open as fd, flushed, with
// the time of its last write as it was.
bool JournalRestore(const JournalEntry& entry, int fd);

// Work files of saves by rename, beside their targets: "~qvs<process id>-<n>.".
std::string WorkFileName(int number);
// The process id in a work file's name, or 0 for any other name.
pid_t WorkFileProcess(const std::string& name);
// Removes folder's work files whose process is gone (the user's own only).
void RemoveDeadWorkFiles(const std::string& folder);

// Whether the process with this id still runs (a process of another user counts; one that has
// ended but was not yet waited for does not).
bool ProcessAlive(pid_t pid);

}  // namespace platform
