// program.h: runs the real Twinlook on the headless backend for the program's tests. A test writes
// its files, runs the program with a command line, looks at the program while it runs (its row
// model, panes, menu, message boxes, pixels), and the harness closes the window as a user would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "tests/ansi.h"

// A fresh program: the platform brought back to its start, the program's global storage emptied,
// its settings folder ($XDG_CONFIG_HOME) and state folder ($XDG_STATE_HOME, where the journal of
// saves lives) new empty folders named after the running test, message
// boxes answered with OK and logged.
void FreshProgram();

// Runs main()'s work: the command line, then WinMain. whileRunning is called once, the first time
// the program waits for input; the harness then closes the main window. Returns WinMain's exit
// code, or -1 when the command line was refused.
int RunProgram(const std::vector<std::string>& args, const std::function<void()>& whileRunning);

// Called on every later wait for input while whileRunning is at work: the way to drive a modal
// loop that whileRunning started. Null clears.
void WhileModal(const std::function<void()>& onIdle);

// The folder of the running test's files, made empty at FreshProgram.
std::string TestFolder();
// Writes a file into TestFolder and returns its path. age: seconds before now of its last write,
// now being the whole second at which FreshProgram ran, so that files of one age have one time.
std::string WriteTestFile(const std::string& name, const std::string& content, int age = 100);
// The profile file of the running test.
std::string ProfileText();
void WriteProfile(const std::string& text);

// A window's text (a caption, a field's contents), as the program holds it.
std::string WindowTextOf(HWND window);
// The texts of the message boxes shown since FreshProgram, in order, as UTF-8.
std::vector<std::string> BoxTexts();
// The stored text of a row's side, "" when the side has none.
std::string RowTextAt(int row, int side);
// Item count of a side's pane.
int PaneItems(int side);
// The colours found in the rectangle of a pane's item: how many pixels are near the colour.
int PixelsNear(HWND window, const RECT& rect, COLORREF colour);
// The rectangle of a pane's item within the pane's client area.
RECT PaneItemRect(int side, int item);

// A small file system of the given size mounted at path (made when missing), in a mount namespace
// of this thread's own, so nothing is mounted for anyone else; false when it cannot be had
// (mounting needs the superuser's powers, which a headless-only run does not use). FillFolder then
// takes every byte left, so that writes there fail as on a full disk; UnmountFolder ends it.
bool MountTinyFolder(const std::string& path, int bytes);
void FillFolder(const std::string& path);
void UnmountFolder(const std::string& path);

// A folder of the running test's own under /tmp, made at the first call after FreshProgram and
// removed at the next FreshProgram (or at the end of the process), which every user may pass
// through but not list (0711): the place for files that the unprivileged user must reach, since the
// test folder lies in the build tree, which may be inside a folder others may not enter (root's
// home is 0700, and so is every new home on Debian).
std::string ReachableFolder();
// Makes the small file system that MountTinyFolder mounted at path read-only; false when it cannot.
bool RemountReadOnly(const std::string& path);

// Runs act as the unprivileged user nobody, in a child process, when this process is the superuser
// (who passes every access check); otherwise here. Returns act's result (100 when the user could
// not be changed, 101 when the child did not end normally).
int AsUnprivileged(const std::function<int()>& act);
// The user and group act runs as.
unsigned UnprivilegedUser();
unsigned UnprivilegedGroup();

// A driving program: a DDE client instance with a conversation on the program's service.
struct DdeTestClient {
    DWORD instance = 0;
    HCONV conv = 0;
    explicit DdeTestClient(const char* topic);
    ~DdeTestClient();
    // Sends a command text (with its terminating zero, as programs do). True when acknowledged.
    bool Execute(const std::string& text);
};
// Runs the messages waiting for the program, as its loop would; a WM_QUIT is left for its loop.
void RunPostedMessages();
