// private_cups.h: a CUPS scheduler of a test's own. Its configuration, spool, log, socket and
// printed output live in a temporary folder; CUPS_SERVER (for the tools the test runs and for
// libcups in the test itself) points at its socket while it runs, and TMPDIR into the folder. The machine's own scheduler and
// queues are never asked or changed, so tests of several people on one machine cannot meet.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// Runs a program (no shell) and gives its exit status, or -1; its output and error output go to
// *output when asked for.
int RunTool(const std::vector<std::string>& args, std::string* output = nullptr);

// True when a private scheduler may be started: the programs it needs are installed and the run
// is not headless-only; otherwise *why says which is not so.
bool PrivateCupsAvailable(std::string* why);

struct PrivateCups {
    std::string folder;  // "" until started
    pid_t pid = 0;

    // Starts the scheduler and waits until it answers. Returns false, with *why, when it did not.
    bool Start(std::string* why);
    // Adds an enabled queue that prints PostScript into OutputOf(name), as a PDF printer's
    // driver would hand it on. Returns false, with *why, when the scheduler refused it.
    bool AddQueue(const char* name, std::string* why);
    std::string OutputOf(const char* queue) const;
    // Waits until the queue has no job left and its output is there, and gives the output's text
    // as Ghostscript reads it off the pages, lines ended by LF; "" after a failure is recorded
    // when none came.
    std::string PrintedText(const char* queue);
    // Stops the scheduler by its process id, puts CUPS_SERVER and TMPDIR back and removes the folder.
    ~PrivateCups();

  private:
    std::optional<std::string> savedServer, savedTemp;  // CUPS_SERVER and TMPDIR before the start
    bool replaced = false;
};
