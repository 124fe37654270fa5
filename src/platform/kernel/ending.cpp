// ending.cpp: tasks for the end of the process (hooks.h). They run at exit() and at the return from
// main through atexit, and from the end of the session, which ends the process at once with
// _exit(); each runs once, whichever comes first.
#include <cstdlib>

#include "platform/internal/hooks.h"

namespace platform {
namespace {

// A few parts of the platform each leave one task; a plain array needs no destructor that could
// run before the tasks do.
constexpr int kMaxTasks = 8;
void (*tasks[kMaxTasks])() = {};
int taskCount = 0;

void RunTasksAtExit() { RunProcessEndTasks(); }

}  // namespace

void AtProcessEnd(void (*task)()) {
    static bool registered = std::atexit(RunTasksAtExit) == 0;
    (void)registered;
    for (int i = 0; i < taskCount; ++i)
        if (tasks[i] == task) return;
    if (taskCount < kMaxTasks) tasks[taskCount++] = task;
}

void RunProcessEndTasks() {
    while (taskCount > 0) {
        void (*task)() = tasks[--taskCount];
        task();
    }
}

}  // namespace platform
