// headless_only.h: a run of the tests with TWINLOOK_TEST_HEADLESS_ONLY=1 (as the package's build
// makes it) needs nothing beyond the build itself. A test that would start an X server, a window
// manager or a print scheduler, or that needs the superuser's powers, skips itself there and says
// why; a skipped test is reported as skipped, never as passed.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>

inline bool HeadlessOnly()
{
    const char* value = std::getenv("TWINLOOK_TEST_HEADLESS_ONLY");
    return value && std::strcmp(value, "1") == 0;
}

// True when the test may use the superuser's powers: to make files of another user, to mount a
// file system of its own.
inline bool SuperuserPowers()
{
    return geteuid() == 0 && !HeadlessOnly();
}
