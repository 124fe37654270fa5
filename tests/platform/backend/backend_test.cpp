// The backends from outside: the probe program run headless takes the start-up snapshot and
// closes, ends its session on SIGTERM with WM_ENDSESSION, and shows a real window through the sdl
// backend under Xvfb, where a screenshot of the screen must show what it painted.
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "tests/captured_stderr.h"
#include "tests/headless_only.h"

namespace {

TEST(Backend, DroppedNamesBecomePaths) {
    struct Case {
        const char* given;
        const char* path;
    };
    const Case cases[] = {
        {"/home/a/left.txt", "/home/a/left.txt"},
        {"file:///home/a/my%20file.txt", "/home/a/my file.txt"},
        {"file://localhost/tmp/%D0%AF.txt\r\n", "/tmp/\xD0\xAF.txt"},
        {"file:///100%", "/100%"},
        {"file://host-without-path", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::backend::DropName(c.given), c.path) << c.given;
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    }
};

bool ReadPng(const std::string& path, Image* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgb.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
}

std::string Out(const char* name) { return std::string(TWINLOOK_TEST_OUT) + "/" + name; }

// How long a test waits for a state of the desktop or the program it looks for, in seconds: a
// loaded machine (a sanitizer build, tests run side by side on two cores) may take that long, and
// a wait ends as soon as the state is there.
constexpr int kSettle = 30;

// Starts a program in its own session (Xvfb started without one can vanish) with extra
// environment variables, its standard error in the file `errors` when one is named.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& errors = "") {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setsid();
    if (!errors.empty() && !std::freopen(errors.c_str(), "w", stderr)) _exit(126);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The exit code, or -1 when the program did not end within `seconds` (it is killed then).
int WaitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool WaitForFile(const std::string& path, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (access(path.c_str(), F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The X windows of a process (below, with the window manager's tests).
std::vector<std::string> WindowsOf(const std::string& display, pid_t pid);

// Waits until the program `pid` shows exactly `count` windows on `display`.
bool WaitForShownWindows(const std::string& display, pid_t pid, int count, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (WindowsOf(display, pid).size() == static_cast<size_t>(count)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool OnPath(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Why a test that starts an X server (with a window manager, when openbox is among the tools) and
// runs these tools cannot run here; "" when it can.
std::string NoDisplay(const std::vector<const char*>& tools) {
    if (HeadlessOnly()) return "starts an X server, which a headless-only run does not";
    std::string missing;
    for (const char* tool : tools)
        if (!OnPath(tool)) missing += (missing.empty() ? "" : ", ") + std::string(tool);
    return missing.empty() ? "" : missing + " missing";
}

// The probe's window: created at (60, 40) with a Windows 3.1 frame of 4 and a caption of 20
// pixels around its client area, which is filled with this colour with a red square at 40..80.
constexpr int kClientLeft = 60 + 4, kClientTop = 40 + 4 + 19;
constexpr uint32_t kFill = 0x0080FF, kRed = 0xFF0000;

TEST(Backend, SnapshotIsTheFrontWindowAndThenItCloses) {
    std::string shot = Out("probe_snapshot.png");
    std::remove(shot.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=headless", "TWINLOOK_SNAPSHOT=" + shot});
    EXPECT_EQ(WaitExit(pid, 20), 7) << "WM_CLOSE destroyed the window and ended the loop";
    Image image;
    ASSERT_TRUE(ReadPng(shot, &image));
    EXPECT_EQ(image.width, 320 - 8);
    EXPECT_EQ(image.height, 240 - 8 - 19);
    EXPECT_EQ(image.At(10, 10), kFill);
    EXPECT_EQ(image.At(60, 60), kRed);
}

TEST(Backend, SnapshotOfAMessageBoxClosesTheBoxAndThenItsOwner) {
    std::string shot = Out("probe_snapshot_box.png");
    std::remove(shot.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=headless", "TWINLOOK_SNAPSHOT=" + shot, "PROBE_MESSAGEBOX=1"});
    EXPECT_EQ(WaitExit(pid, 20), 7) << "the box and then the window were closed";
    Image image;
    ASSERT_TRUE(ReadPng(shot, &image));
    EXPECT_NE(image.width, 320 - 8) << "the picture is the message box in front, not the window";
}

TEST(Backend, TerminationEndsTheSessionThroughWmEndSession) {
    std::string ready = Out("probe_ready_headless"), marker = Out("probe_marker_headless");
    std::remove(ready.c_str());
    std::remove(marker.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=headless", "PROBE_READY=" + ready, "PROBE_MARKER=" + marker});
    ASSERT_TRUE(WaitForFile(ready, 20));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 20), 0);
    EXPECT_EQ(Slurp(marker), "endsession");
}

// The empty runtime folder's path is short, since a socket's path must fit 108 bytes and the
// build tree may lie deep (a package is built in a folder of its own). Made once, under /tmp,
// removed at the end.
struct WaylandRuntime {
    std::string path;
    WaylandRuntime() {
        char pattern[] = "/tmp/twinlook-wl-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~WaylandRuntime() {
        if (!path.empty()) rmdir(path.c_str());
    }
};

// Runtime folders of the test's own for a Wayland client (XDG_RUNTIME_DIR), with no compositor
// answering in any: an empty one; one so deep that a socket's path in it does not fit a socket's
// address, where the client library would say so on stderr itself; and one with a socket left by a
// compositor that ended. The program is started in the last and named the socket there through
// its own working folder (/proc/self/cwd/...), so that the path fits however deep the build tree
// lies.
std::string EmptyWaylandRuntime() {
    static WaylandRuntime runtime;
    return runtime.path;
}

std::string DeepWaylandRuntime() {
    std::string runtime = Out("wayland_runtime_") + std::string(100, 'd');
    mkdir(runtime.c_str(), 0700);
    return runtime;
}

// The folder, with the socket "wayland-ended" in it; "" when the socket cannot be made.
std::string EndedWaylandRuntime() {
    std::string runtime = Out("wayland_runtime_ended");
    mkdir(runtime.c_str(), 0700);
    unlink((runtime + "/wayland-ended").c_str());
    pid_t child = fork();
    if (child == 0) {
        // Bound by its short name from within the folder, then closed: the file stays, no one listens.
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "wayland-ended");
        bool bound = chdir(runtime.c_str()) == 0 && fd >= 0 &&
                     bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        _exit(bound ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? runtime : "";
}

// Without a display the program never runs unseen: it says so in one line and ends with 1, whether
// nothing names a backend, SDL could only offer its invisible driver, or no compositor answers
// the wayland driver (no socket, a path too long for one, a socket no one listens on).
TEST(Backend, WithoutADisplayItSaysSoAndEnds) {
    struct Case {
        std::string environment;
        const char* names;  // what the line must name besides
    };
    const std::string ended = EndedWaylandRuntime();
    ASSERT_NE(ended, "");
    const std::string noCompositor = "WAYLAND_DISPLAY=twinlook-no-compositor XDG_RUNTIME_DIR=";
    const std::string wayland = noCompositor + EmptyWaylandRuntime() + " ";
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u TWINLOOK_BACKEND ", ""},
        {"env -u DISPLAY -u WAYLAND_DISPLAY TWINLOOK_BACKEND=sdl SDL_VIDEODRIVER=offscreen ", ""},
        {"env -u DISPLAY -u TWINLOOK_BACKEND -u SDL_VIDEODRIVER " + wayland, "Wayland недоступен"},
        {"env -u DISPLAY TWINLOOK_BACKEND=sdl SDL_VIDEODRIVER=wayland " + wayland, "Wayland недоступен"},
        {"env -u DISPLAY -u TWINLOOK_BACKEND -u SDL_VIDEODRIVER " + noCompositor + DeepWaylandRuntime() + " ",
         "Wayland недоступен"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR TWINLOOK_BACKEND=sdl SDL_VIDEODRIVER=wayland ",
         "Wayland недоступен"},
        {"cd " + ended + " && env -u DISPLAY -u TWINLOOK_BACKEND -u SDL_VIDEODRIVER "
                         "WAYLAND_DISPLAY=/proc/self/cwd/wayland-ended ",
         "Wayland недоступен"},
    };
    for (const Case& c : cases) {
        std::string log = Out("probe_nodisplay.log");
        std::string command = c.environment + PROBE_PATH + " 2>" + log;
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.environment;
        std::string said = Slurp(log);
        EXPECT_NE(said.find("twinlook: нет дисплея"), std::string::npos) << said;
        EXPECT_NE(said.find("TWINLOOK_BACKEND=headless"), std::string::npos) << said;
        EXPECT_NE(said.find(c.names), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

TEST(Backend, ScaleComesFromTheVariablesThenTheFontResolution) {
    struct Case {
        const char* twinlook;
        const char* gdk;
        int dpi;
        int scale;
        bool complains;
    } cases[] = {
        {nullptr, nullptr, 0, 1, false},   {"3", "2", 240, 3, false},   {nullptr, "2", 96, 2, false},
        {nullptr, nullptr, 143, 1, false}, {nullptr, nullptr, 144, 2, false}, {nullptr, nullptr, 240, 3, false},
        {"", nullptr, 0, 1, false},        {"abc", nullptr, 144, 2, true}, {"5", "2", 0, 2, true},
        {"0", nullptr, 0, 1, true},        {"2x", nullptr, 0, 1, true},  {"4", nullptr, 0, 4, false},
        {nullptr, "1.5", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.twinlook ? c.twinlook : "-") + " " + (c.gdk ? c.gdk : "-") + " " + std::to_string(c.dpi));
        CapturedStderr captured;
        EXPECT_EQ(platform::backend::ChooseScale(c.twinlook, c.gdk, c.dpi), c.scale);
        std::string said = captured.Text();
        if (c.complains) EXPECT_NE(said.find("\" не принят"), std::string::npos) << said;
        else EXPECT_EQ(said, "");
    }
}

// The start-up snapshot is taken at the scale, each pixel a block: the picture of the probe's
// window is twice its size, with its red square at twice the place.
TEST(Backend, SnapshotIsTakenAtTheScale) {
    std::string shot = Out("probe_snapshot_scale2.png");
    std::remove(shot.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=headless", "TWINLOOK_SNAPSHOT=" + shot, "TWINLOOK_SCALE=2"});
    EXPECT_EQ(WaitExit(pid, 20), 7);
    Image image;
    ASSERT_TRUE(ReadPng(shot, &image));
    EXPECT_EQ(image.width, 2 * (320 - 8));
    EXPECT_EQ(image.height, 2 * (240 - 8 - 19));
    EXPECT_EQ(image.At(2 * 40, 2 * 40), kRed);
    EXPECT_EQ(image.At(2 * 40 - 1, 2 * 40), kFill);
    EXPECT_EQ(image.At(2 * 80 - 1, 2 * 80 - 1), kRed);
    EXPECT_EQ(image.At(2 * 80, 2 * 80 - 1), kFill);
}

// An X server of its own. Xvfb picks a free display number itself and tells it, once it takes
// connections, on a pipe (-displayfd): tests of several builds run at the same time, and two
// servers started on one number would take each other's socket away.
class Xvfb {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            // -noreset: what a test puts on the root window stays when its tool disconnects.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&wait, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            WaitExit(pid_, 10);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(Backend, SdlShowsTheWindowUnderXvfb) {
    if (std::string why = NoDisplay({"Xvfb", "xwd", "convert"}); !why.empty()) GTEST_SKIP() << why;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    std::string ready = Out("probe_ready_sdl"), marker = Out("probe_marker_sdl"), shot = Out("probe_xvfb.png");
    std::remove(ready.c_str());
    std::remove(marker.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                     "PROBE_MARKER=" + marker});
    ASSERT_TRUE(WaitForFile(ready, 20)) << "the probe never painted";
    // The window is presented once the queue runs dry after painting: look a few times.
    Image image;
    bool shown = false;
    std::string command = "xwd -root -silent -display " + xvfb.display() + " | convert xwd:- png:" + shot;
    for (int attempt = 0; attempt < 50 && !shown; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = std::system(command.c_str()) == 0 && ReadPng(shot, &image) &&
                image.At(kClientLeft + 10, kClientTop + 10) == kFill;
    }
    ASSERT_TRUE(shown) << "screenshot " << shot;
    EXPECT_EQ(image.At(kClientLeft + 60, kClientTop + 60), kRed);
    EXPECT_NE(image.At(kClientLeft - 5, kClientTop - 5), kFill) << "nothing outside the window";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 20), 0);
    EXPECT_EQ(Slurp(marker), "endsession");
}

// The wayland driver asked for, with no compositor to answer it: X11 takes over when there is an
// X display, as one line on stderr says, and the window shows there.
TEST(Backend, AWaylandDriverThatCannotStartGivesWayToX11) {
    if (std::string why = NoDisplay({"Xvfb", "xdotool"}); !why.empty()) GTEST_SKIP() << why;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    std::string ready = Out("probe_ready_wayland"), errors = Out("probe_wayland.log");
    std::remove(ready.c_str());
    pid_t pid = Spawn({PROBE_PATH},
                      {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "SDL_VIDEODRIVER=wayland",
                       "WAYLAND_DISPLAY=twinlook-no-compositor", "XDG_RUNTIME_DIR=" + EmptyWaylandRuntime(),
                       "PROBE_READY=" + ready},
                      errors);
    ASSERT_TRUE(WaitForFile(ready, 20)) << "the probe never painted: " << Slurp(errors);
    EXPECT_TRUE(WaitForShownWindows(xvfb.display(), pid, 1, 20)) << "no window on X11";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 20), 0);
    std::string said = Slurp(errors);
    EXPECT_EQ(said.find("twinlook: Wayland недоступен"), 0u) << said;
    EXPECT_NE(said.find("X11"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

// Without a window manager SDL gives the X focus to each window it shows and leaves it nowhere
// when that window goes: after a menu's popup or a message box closed, the main window must
// still hear the keyboard.
TEST(Backend, SdlKeepsTheKeysOnTheActiveWindowUnderXvfb) {
    if (std::string why = NoDisplay({"Xvfb", "xdotool"}); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* setting;
        const char* closeFirst;  // the key that closes what the probe opened, or none
    };
    const Case cases[] = {{"PROBE_POPUP=1", nullptr}, {"PROBE_MESSAGEBOX=1", "Return"}};
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    std::string xdotool = "DISPLAY=" + xvfb.display() + " xdotool ";
    for (const Case& c : cases) {
        std::string ready = Out("probe_ready_keys"), keys = Out("probe_keys");
        std::remove(ready.c_str());
        std::remove(keys.c_str());
        // The pointer rests off the window: the keys must follow the focus, not the pointer.
        ASSERT_EQ(std::system((xdotool + "mousemove 900 700").c_str()), 0);
        pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                         "PROBE_KEYS=" + keys, c.setting});
        ASSERT_TRUE(WaitForFile(ready, 20)) << c.setting << ": the probe never painted";
        if (c.closeFirst) {
            // The key goes to the box once it has the focus: press it until the box is gone.
            ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 2, 20)) << c.setting << ": no box";
            bool closed = false;
            for (int attempt = 0; attempt < 30 && !closed; ++attempt) {
                ASSERT_EQ(std::system((xdotool + "key " + c.closeFirst).c_str()), 0);
                closed = WaitForShownWindows(xvfb.display(), pid, 1, 1);
            }
            ASSERT_TRUE(closed) << c.setting << ": the box stayed";
        }
        bool heard = false;
        for (int attempt = 0; attempt < 30 && !heard; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(std::system((xdotool + "key a").c_str()), 0);
            heard = Slurp(keys) == "key";
        }
        EXPECT_TRUE(heard) << c.setting << ": the main window heard no key";
        kill(pid, SIGTERM);
        EXPECT_EQ(WaitExit(pid, 20), 0) << c.setting;
    }
}

// A menu loop holds the capture while its popup takes the focus for a moment; SDL then loses
// the window under the pointer and reports the next click for no window: the click must still
// reach the capturing window, where it was made.
TEST(Backend, SdlDeliversClicksWhileAPopupIsOpenUnderXvfb) {
    if (std::string why = NoDisplay({"Xvfb", "xdotool"}); !why.empty()) GTEST_SKIP() << why;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    std::string xdotool = "DISPLAY=" + xvfb.display() + " xdotool ";
    std::string ready = Out("probe_ready_click"), click = Out("probe_click");
    std::remove(ready.c_str());
    std::remove(click.c_str());
    ASSERT_EQ(std::system((xdotool + "mousemove 900 700").c_str()), 0);
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                     "PROBE_CLICK=" + click, "PROBE_CAPTURE=1"});
    ASSERT_TRUE(WaitForFile(ready, 20)) << "the probe never painted";
    ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 2, 20)) << "the popup never showed";
    std::string at = std::to_string(kClientLeft + 150) + " " + std::to_string(kClientTop + 150);
    ASSERT_EQ(std::system((xdotool + "mousemove --sync " + at + " click 1").c_str()), 0);
    EXPECT_TRUE(WaitForFile(click, 5)) << "the click reached no window";
    EXPECT_EQ(Slurp(click), "click 150 150");
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 20), 0);
}

// A desktop without a window manager keeps no owner below the windows it owns: the platform
// does. A click on the probe's window activates it, and its green owned window stays on top.
TEST(Backend, SdlKeepsOwnedWindowsAboveTheirOwnerUnderXvfb) {
    if (std::string why = NoDisplay({"Xvfb", "xdotool", "xwd", "convert"}); !why.empty()) GTEST_SKIP() << why;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    std::string ready = Out("probe_ready_owned"), click = Out("probe_click_owned"), shot = Out("probe_owned.png");
    std::remove(ready.c_str());
    std::remove(click.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                     "PROBE_CLICK=" + click, "PROBE_OWNED=1"});
    ASSERT_TRUE(WaitForFile(ready, 20)) << "the probe never painted";
    ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 2, 20)) << "the owned window never showed";
    std::string xdotool = "DISPLAY=" + xvfb.display() + " xdotool ";
    std::string at = std::to_string(kClientLeft + 20) + " " + std::to_string(kClientTop + 20);
    ASSERT_EQ(std::system((xdotool + "mousemove --sync " + at + " click 1").c_str()), 0);
    // The click activated the window before it reached it: the stacking is settled by then.
    ASSERT_TRUE(WaitForFile(click, 5)) << "the click reached no window";
    std::string command = "xwd -root -silent -display " + xvfb.display() + " | convert xwd:- png:" + shot;
    Image image;
    ASSERT_TRUE(std::system(command.c_str()) == 0 && ReadPng(shot, &image));
    // Inside both windows: the owned one must cover its owner there.
    EXPECT_EQ(image.At(300, 250), 0x00FF00u) << "screenshot " << shot;
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 20), 0);
}

// The display going away ends the program as the end of the session does (WM_ENDSESSION, so
// settings are saved), not with Xlib's abrupt exit.
TEST(Backend, SdlEndsInOrderWhenTheDisplayGoesAway) {
    if (std::string why = NoDisplay({"Xvfb"}); !why.empty()) GTEST_SKIP() << why;
    std::string ready = Out("probe_ready_gone"), marker = Out("probe_marker_gone");
    std::remove(ready.c_str());
    std::remove(marker.c_str());
    pid_t pid = -1;
    {
        Xvfb xvfb;
        ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
        pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                   "PROBE_MARKER=" + marker});
        ASSERT_TRUE(WaitForFile(ready, 20)) << "the probe never painted";
    }
    EXPECT_EQ(WaitExit(pid, 20), 0);
    EXPECT_EQ(Slurp(marker), "endsession");
}

// At scale 2 each pixel is a block of 2 x 2 on the display: the window and its red square are
// twice as large and twice as far from the corner, and a click on the display lands on the pixel
// drawn there. The factor comes from TWINLOOK_SCALE, or from the desktop's font resolution.
TEST(Backend, SdlShowsEveryPixelAsABlockAtScaleTwo) {
    if (std::string why = NoDisplay({"Xvfb", "xdotool", "xwd", "convert", "xprop"}); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* variable;   // in the probe's environment
        const char* resources;  // the display's resource database, or none
    } cases[] = {{"TWINLOOK_SCALE=2", nullptr}, {"PROBE_SCALE=from-the-desktop", "Xft.dpi:\t192\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        Xvfb xvfb;
        ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
        if (c.resources) {
            std::string set = "xprop -display " + xvfb.display() + " -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER '" +
                              c.resources + "'";
            ASSERT_EQ(std::system(set.c_str()), 0);
        }
        std::string ready = Out("probe_ready_scale"), click = Out("probe_click_scale"), shot = Out("probe_scale2.png");
        std::remove(ready.c_str());
        std::remove(click.c_str());
        pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", c.variable, "DISPLAY=" + xvfb.display(),
                                         "PROBE_READY=" + ready, "PROBE_CLICK=" + click});
        ASSERT_TRUE(WaitForFile(ready, 20)) << "the probe never painted";
        const int left = 2 * kClientLeft, top = 2 * kClientTop;
        Image image;
        bool shown = false;
        std::string command = "xwd -root -silent -display " + xvfb.display() + " | convert xwd:- png:" + shot;
        for (int attempt = 0; attempt < 50 && !shown; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shown = std::system(command.c_str()) == 0 && ReadPng(shot, &image) && image.At(left + 20, top + 20) == kFill;
        }
        ASSERT_TRUE(shown) << "screenshot " << shot;
        EXPECT_EQ(image.At(left + 80, top + 80), kRed);
        EXPECT_EQ(image.At(left + 79, top + 80), kFill);
        EXPECT_EQ(image.At(left + 159, top + 159), kRed);
        EXPECT_EQ(image.At(left + 160, top + 159), kFill);
        EXPECT_EQ(image.At(left + 2 * (320 - 8) - 1, top + 20), kFill) << "the window is twice as wide";
        EXPECT_NE(image.At(left + 2 * (320 - 8), top + 20), kFill);
        std::string xdotool = "DISPLAY=" + xvfb.display() + " xdotool ";
        std::string at = std::to_string(left + 2 * 150 + 1) + " " + std::to_string(top + 2 * 100 + 1);
        ASSERT_EQ(std::system((xdotool + "mousemove --sync " + at + " click 1").c_str()), 0);
        EXPECT_TRUE(WaitForFile(click, 5)) << "the click reached no window";
        EXPECT_EQ(Slurp(click), "click 150 100");
        kill(pid, SIGTERM);
        EXPECT_EQ(WaitExit(pid, 20), 0);
    }
}

// ---- Under a window manager -------------------------------------------------------------------

// What a command prints on its standard output.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// openbox on a display, started for the test and ended by its process id.
class Openbox {
public:
    // openbox gives up at once when it cannot open the display, which a loaded machine's X server
    // may not yet let it do: it is started again then, a few times. It is ready once it has set up
    // its desktops (the work area): it names itself earlier, and a window mapped in between may
    // never be mapped, while SDL waits for that.
    bool Start(const std::string& display) {
        std::string check = "xprop -display " + display + " -root _NET_WORKAREA 2>/dev/null";
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Its log and any settings of its own are in the test's folder, never the user's.
            pid_ = Spawn({"openbox", "--sm-disable"},
                         {"DISPLAY=" + display, "XDG_CACHE_HOME=" + Out("openbox"), "XDG_CONFIG_HOME=" + Out("openbox")});
            bool ended = false;
            for (int i = 0; i < 200 && !ended; ++i) {
                if (Contains(Output(check), "=")) return true;
                int status = 0;
                ended = waitpid(pid_, &status, WNOHANG) == pid_;  // it gave up
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!ended) {
                kill(pid_, SIGTERM);
                WaitExit(pid_, 10);
            }
            pid_ = -1;
        }
        return false;
    }
    ~Openbox() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            WaitExit(pid_, 10);
        }
    }

private:
    pid_t pid_ = -1;
};

// Waits until `command` prints something that holds `part`; returns the last output.
std::string WaitForOutput(const std::string& command, const std::string& part, int seconds = 10) {
    std::string out;
    for (int i = 0; i < seconds * 20; ++i) {
        out = Output(command);
        if (Contains(out, part)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return out;
}

// Waits until the probe's log holds `line`.
bool Logged(const std::string& log, const std::string& line) {
    for (int i = 0; i < kSettle * 20; ++i) {
        if (Contains("\n" + Slurp(log), "\n" + line + "\n")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Where the window manager's frame around X window `id` has its outer corner, as "X Y": the
// window's place less the frame's extents at its left and top.
std::string FrameCorner(const std::string& x, const std::string& id) {
    std::string info = Output(x + "xwininfo -id " + id);
    std::string extents = Output(x + "xprop -id " + id + " _NET_FRAME_EXTENTS");
    int left = 0, top = 0, frameLeft = 0, frameRight = 0, frameTop = 0;
    size_t at = info.find("Absolute upper-left X:"), equals = extents.find('=');
    if (at == std::string::npos || equals == std::string::npos) return "";
    std::sscanf(info.c_str() + at, "Absolute upper-left X: %d Absolute upper-left Y: %d", &left, &top);
    std::sscanf(extents.c_str() + equals + 1, "%d, %d, %d", &frameLeft, &frameRight, &frameTop);
    return std::to_string(left - frameLeft) + " " + std::to_string(top - frameTop);
}

// The X windows of a process, by the _NET_WM_PID its windows carry.
std::vector<std::string> WindowsOf(const std::string& display, pid_t pid) {
    std::stringstream ids(
        Output("DISPLAY=" + display + " xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    std::vector<std::string> out;
    for (std::string id; ids >> id;) out.push_back(id);
    return out;
}

std::string DesktopMissing(std::vector<const char*> more = {}) {
    std::vector<const char*> tools = {"Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xwininfo"};
    tools.insert(tools.end(), more.begin(), more.end());
    return NoDisplay(tools);
}

// Under a window manager the probe's window is an ordinary desktop window: framed, titled in
// UTF-8, of class twinlook, exactly where it asked to be; the desktop's minimise, restore,
// maximise and close reach it as WM_SIZE and WM_CLOSE, with IsIconic and IsZoomed agreeing.
TEST(Desktop, TheWindowManagerFramesTheWindowAndItsCommandsArriveAsMessages) {
    if (std::string why = DesktopMissing(); !why.empty()) GTEST_SKIP() << why;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    Openbox openbox;
    ASSERT_TRUE(openbox.Start(xvfb.display())) << "openbox did not start";
    std::string ready = Out("probe_ready_wm"), log = Out("probe_wm.log");
    std::remove(ready.c_str());
    std::remove(log.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                     "PROBE_LOG=" + log});
    ASSERT_TRUE(WaitForFile(ready, kSettle)) << "the probe never painted";
    std::string x = "DISPLAY=" + xvfb.display() + " ";
    ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 1, kSettle));
    std::vector<std::string> windows = WindowsOf(xvfb.display(), pid);
    const std::string& id = windows[0];

    std::string props = WaitForOutput(x + "xprop -id " + id, "_NET_FRAME_EXTENTS(CARDINAL)");
    EXPECT_TRUE(Contains(props, "_NET_FRAME_EXTENTS(CARDINAL)")) << props;
    EXPECT_TRUE(Contains(props, "WM_CLASS(STRING) = \"twinlook\", \"Twinlook\"")) << props;
    EXPECT_TRUE(Contains(props, "_NET_WM_NAME(UTF8_STRING) = \"\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb1\xd0\xb0\"")) << props;
    EXPECT_TRUE(Contains(props, "_NET_WM_PID(CARDINAL) = " + std::to_string(pid))) << props;
    std::string info = Output(x + "xwininfo -id " + id);
    EXPECT_TRUE(Contains(info, "Override Redirect State: no")) << info;
    // The frame goes around the window and stands where the window asked to be: its outer corner
    // at (60, 40), however thin the window manager's frame is.
    std::string corner;
    for (int i = 0; i < 100 && corner != "60 40"; ++i) {
        corner = FrameCorner(x, id);
        if (corner != "60 40") std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(corner, "60 40");

    // Another program taking the focus deactivates this one, and getting it back activates it.
    EXPECT_TRUE(Logged(log, "activateapp 1")) << Slurp(log);
    std::string otherReady = Out("probe_ready_wm_other");
    std::remove(otherReady.c_str());
    pid_t other = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + otherReady});
    ASSERT_TRUE(WaitForFile(otherReady, kSettle)) << "the second probe never painted";
    ASSERT_TRUE(WaitForShownWindows(xvfb.display(), other, 1, kSettle));
    std::vector<std::string> others = WindowsOf(xvfb.display(), other);
    ASSERT_EQ(std::system((x + "wmctrl -i -a " + others[0]).c_str()), 0);
    EXPECT_TRUE(Logged(log, "activateapp 0")) << Slurp(log);
    kill(other, SIGTERM);
    EXPECT_EQ(WaitExit(other, 20), 0);

    ASSERT_EQ(std::system((x + "xdotool windowminimize " + id).c_str()), 0);
    EXPECT_TRUE(Logged(log, "size 1 iconic")) << Slurp(log);
    ASSERT_EQ(std::system((x + "wmctrl -i -a " + id).c_str()), 0);
    EXPECT_TRUE(Logged(log, "size 0")) << Slurp(log);
    ASSERT_EQ(std::system((x + "wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz").c_str()), 0);
    EXPECT_TRUE(Logged(log, "size 2 zoomed")) << Slurp(log);
    ASSERT_EQ(std::system((x + "wmctrl -i -c " + id).c_str()), 0);
    EXPECT_EQ(WaitExit(pid, 20), 7) << "the close from the frame was a WM_CLOSE: " << Slurp(log);
    EXPECT_TRUE(Logged(log, "close")) << Slurp(log);
}

// A message box is the desktop's modal dialog of the window it belongs to: transient for it and
// marked modal; and once it is answered the window hears the keyboard again.
TEST(Desktop, AMessageBoxIsAModalTransientOfItsOwner) {
    if (std::string why = DesktopMissing(); !why.empty()) GTEST_SKIP() << why;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    Openbox openbox;
    ASSERT_TRUE(openbox.Start(xvfb.display())) << "openbox did not start";
    std::string ready = Out("probe_ready_wmbox"), keys = Out("probe_keys_wmbox");
    std::remove(ready.c_str());
    std::remove(keys.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                     "PROBE_KEYS=" + keys, "PROBE_MESSAGEBOX=1"});
    ASSERT_TRUE(WaitForFile(ready, 20)) << "the probe never painted";
    std::string x = "DISPLAY=" + xvfb.display() + " ";
    ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 2, kSettle)) << "no box";
    std::vector<std::string> windows = WindowsOf(xvfb.display(), pid);
    std::string owner, box, boxProps;
    for (const std::string& id : windows) {
        std::string props = Output(x + "xprop -id " + id);
        if (Contains(props, "WM_TRANSIENT_FOR")) box = id, boxProps = props;
        else owner = id;
    }
    ASSERT_FALSE(box.empty()) << "no window is transient";
    ASSERT_FALSE(owner.empty());
    std::stringstream hex;
    hex << std::hex << std::stoul(owner);
    EXPECT_TRUE(Contains(boxProps, "WM_TRANSIENT_FOR(WINDOW): window id # 0x" + hex.str())) << boxProps;
    EXPECT_TRUE(Contains(boxProps, "_NET_WM_STATE_MODAL")) << boxProps;
    EXPECT_TRUE(Contains(Output(x + "xwininfo -id " + box), "Override Redirect State: no"));
    // Return answers the box once the window manager has given it the focus.
    EXPECT_EQ(WaitForOutput(x + "xdotool getactivewindow", box, kSettle), box + "\n");
    ASSERT_EQ(std::system((x + "xdotool key Return").c_str()), 0);
    ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 1, kSettle)) << "Return did not answer the box";
    // The A key does nothing elsewhere: pressed until the window manager has focused the window.
    bool heard = false;
    for (int attempt = 0; attempt < kSettle * 10 && !heard; ++attempt) {
        ASSERT_EQ(std::system((x + "xdotool key a").c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        heard = Slurp(keys) == "key";
    }
    EXPECT_TRUE(heard) << "the window heard no key after the box closed";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 20), 0);
}

// The probe of PROBE_INPUT on Xvfb with openbox, its window active; `settings` are more variables.
struct InputProbe {
    Xvfb xvfb;
    Openbox openbox;
    pid_t pid = -1;
    std::string log;
    std::string x;  // the display for a command: "DISPLAY=:N "

    bool Start(const char* name, const std::vector<std::string>& settings = {}) {
        if (!xvfb.Start() || !openbox.Start(xvfb.display())) return false;
        x = "DISPLAY=" + xvfb.display() + " ";
        std::string ready = Out((std::string("probe_ready_") + name).c_str());
        log = Out((std::string("probe_") + name + ".log").c_str());
        std::remove(ready.c_str());
        std::remove(log.c_str());
        std::vector<std::string> env = {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                        "PROBE_LOG=" + log, "PROBE_INPUT=1"};
        env.insert(env.end(), settings.begin(), settings.end());
        pid = Spawn({PROBE_PATH}, env);
        return WaitForFile(ready, kSettle) && Logged(log, "activateapp 1");
    }
    bool Run(const std::string& command) { return std::system((x + command).c_str()) == 0; }
    ~InputProbe() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            WaitExit(pid, 20);
        }
    }
};

// The clipboard is the desktop's CLIPBOARD selection: what the program copies another program
// reads in UTF-8 with LF, and what another program copies arrives as program text with CR LF.
TEST(Desktop, TheClipboardIsTheDesktopsSelection) {
    if (std::string why = DesktopMissing({"xclip"}); !why.empty()) GTEST_SKIP() << why;
    InputProbe probe;
    // "one", CR LF, "Пётр" with its ё in UTF-8 as the program keeps it, "中".
    ASSERT_TRUE(probe.Start("clipboard", {"PROBE_COPY=6F6E650D0ACFD191F2F020E4B8AD"})) << "the probe did not start";
    EXPECT_EQ(WaitForOutput(probe.x + "timeout 5 xclip -selection clipboard -o", "one"),
              "one\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xE4\xB8\xAD");
    std::string in = Out("clipboard_in.txt");
    std::ofstream(in) << "x\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xC3\xBC";
    // xclip keeps the selection in the foreground (-quiet) until it is ended.
    pid_t xclip = Spawn({"xclip", "-selection", "clipboard", "-i", "-quiet", in}, {"DISPLAY=" + probe.xvfb.display()});
    std::string pasted;
    for (int attempt = 0; attempt < 30 && !Contains(pasted, "pasted 78"); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(probe.Run("xdotool key p"));
        pasted = Slurp(probe.log);
    }
    EXPECT_TRUE(Contains(pasted, "pasted 78 0D 0A CF D1 91 F2 F0 20 C3 BC\n")) << pasted;
    kill(xclip, SIGTERM);
    WaitExit(xclip, 10);
}

// With the layouts us and ru and a group switch (the right Ctrl key here, which types nothing), Alt
// and the key of Ф opens "&Файл" and Alt and the key of L runs the accelerator Alt+L in either
// layout: the character the key types in the other layout is tried when the typed one matches
// nothing.
TEST(Desktop, KeysWorkInEitherKeyboardLayout) {
    if (std::string why = DesktopMissing({"setxkbmap"}); !why.empty()) GTEST_SKIP() << why;
    InputProbe probe;
    ASSERT_TRUE(probe.Start("layouts")) << "the probe did not start";
    ASSERT_TRUE(probe.Run("setxkbmap us,ru -option grp:rctrl_toggle"));
    struct Step {
        const char* keys;      // for xdotool: keysyms of the active layout
        const char* expected;  // the log's new lines
    };
    const Step steps[] = {
        {"Control_R", ""},  // to ru
        {"alt+Cyrillic_ef", "syschar F4\ninitmenu\n"},
        {"Escape Escape", ""},
        {"alt+Cyrillic_de", "syschar E4\ncommand 200\n"},
        {"Control_R", ""},  // back to us
        {"alt+a", "syschar 61\ninitmenu\n"},
        {"Escape Escape", ""},
        {"alt+l", "syschar 6C\ncommand 200\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        size_t before = Slurp(probe.log).size();
        ASSERT_TRUE(probe.Run(std::string("xdotool key ") + s.keys));
        std::string added;
        for (int i = 0; i < kSettle * 20 && added.size() < std::strlen(s.expected); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            added = Slurp(probe.log).substr(before);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // nothing more comes
        EXPECT_EQ(Slurp(probe.log).substr(before), s.expected);
    }
}

// An Alt the desktop took opens no menu: pressed for its own shortcut (Alt+Tab, where the window
// manager holds the keyboard until Alt is let go) or held while the focus goes to another program.
// Back in the window the keys are its own: a lone Alt then opens its menu bar, as it did before.
// A few rounds of each, for how the release reaches the program depends on when it reads it.
TEST(Desktop, AnAltTheDesktopTookOpensNoMenu) {
    if (std::string why = DesktopMissing(); !why.empty()) GTEST_SKIP() << why;
    InputProbe probe;
    ASSERT_TRUE(probe.Start("alttab")) << "the probe did not start";
    std::string otherReady = Out("probe_ready_alttab_other");
    std::remove(otherReady.c_str());
    pid_t other = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + probe.xvfb.display(), "PROBE_READY=" + otherReady});
    ASSERT_TRUE(WaitForFile(otherReady, kSettle)) << "the other program never painted";
    ASSERT_TRUE(WaitForShownWindows(probe.xvfb.display(), other, 1, kSettle));
    std::string otherWindow = WindowsOf(probe.xvfb.display(), other)[0];
    std::string window = WindowsOf(probe.xvfb.display(), probe.pid)[0];
    // Alt is held while the focus is taken, and let go only once the desktop shows it has taken
    // it: the cycle's list of windows shows while the window manager holds the keyboard, and
    // a release it has not yet grabbed for would be the window's own.
    const struct {
        const char* name;
        std::string take;   // with Alt held, what takes the focus from the probe's window
        std::string shown;  // prints "shown" once it has
    } cases[] = {
        {"Alt+Tab", "xdotool key Tab",
         "xdotool search --onlyvisible --classname OPENBOX_FOCUS_CYCLE_POPUP && echo shown"},
        {"the focus moved with Alt held", "wmctrl -i -a " + otherWindow,
         "test \"$(xdotool getactivewindow)\" = " + otherWindow + " && echo shown"},
    };
    // The other window is active once first: the window manager's own focusing of a new window
    // may otherwise come after the probe's window is made active below.
    ASSERT_TRUE(probe.Run("wmctrl -i -a " + otherWindow));
    ASSERT_EQ(WaitForOutput(probe.x + "xdotool getactivewindow", otherWindow, kSettle), otherWindow + "\n");
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            ASSERT_TRUE(probe.Run("wmctrl -i -a " + window));
            ASSERT_EQ(WaitForOutput(probe.x + "xdotool getactivewindow", window, kSettle), window + "\n");
            // A window manager starved of the processor now and then misses its shortcut: then
            // Alt is let go, whatever reached the window is put away, and the keys are pressed
            // again. Only a take the desktop has shown counts for what follows.
            bool taken = false;
            for (int attempt = 0; attempt < 4 && !taken; ++attempt) {
                std::ofstream(probe.log, std::ios::trunc).close();
                ASSERT_TRUE(probe.Run("xdotool keydown alt"));
                ASSERT_TRUE(probe.Run(c.take));
                taken = Contains(WaitForOutput(probe.x + "sh -c '" + c.shown + "'", "shown", kSettle / 3), "shown");
                if (taken) break;
                ASSERT_TRUE(probe.Run("xdotool keyup alt"));
                ASSERT_TRUE(probe.Run("xdotool key Escape"));
                ASSERT_TRUE(probe.Run("wmctrl -i -a " + window));
                ASSERT_EQ(WaitForOutput(probe.x + "xdotool getactivewindow", window, kSettle), window + "\n");
            }
            ASSERT_TRUE(taken) << "the desktop did not take the focus";
            ASSERT_TRUE(probe.Run("xdotool keyup alt"));
            // The window manager has given the focus to the other window once that is active.
            ASSERT_EQ(WaitForOutput(probe.x + "xdotool getactivewindow", otherWindow, kSettle), otherWindow + "\n");
            ASSERT_TRUE(Logged(probe.log, "activateapp 0")) << Slurp(probe.log);
            ASSERT_TRUE(probe.Run("wmctrl -i -a " + window));
            ASSERT_TRUE(Logged(probe.log, "activateapp 1")) << Slurp(probe.log);
            EXPECT_FALSE(Contains(Slurp(probe.log), "initmenu")) << Slurp(probe.log);
            ASSERT_TRUE(probe.Run("xdotool key alt"));
            EXPECT_TRUE(Logged(probe.log, "initmenu")) << "a lone Alt opened no menu: " << Slurp(probe.log);
            ASSERT_TRUE(probe.Run("xdotool key Escape"));
        }
    }
    kill(other, SIGTERM);
    EXPECT_EQ(WaitExit(other, 20), 0);
}

// The wheel reaches the window under the pointer, a notch at a time, sideways for Shift and for
// the horizontal wheel (buttons 6 and 7). The program is held still while each action is made, as
// a busy one would be: the events then wait in its queue together, and each must still carry the
// keys held at its own moment, not those after the last of them.
TEST(Desktop, TheWheelReachesTheWindowUnderThePointer) {
    if (std::string why = DesktopMissing(); !why.empty()) GTEST_SKIP() << why;
    InputProbe probe;
    ASSERT_TRUE(probe.Start("wheel")) << "the probe did not start";
    ASSERT_TRUE(probe.Run("xdotool mousemove " + std::to_string(kClientLeft + 100) + " " +
                          std::to_string(kClientTop + 100)));
    const struct {
        const char* action;
        const char* line;
    } cases[] = {
        {"click 4", "wheel 120 0"},
        {"click 5", "wheel -120 0"},
        {"keydown shift click 5 keyup shift", "wheel -120 4"},
        {"click 6", "hwheel -120 0"},
        {"click 7", "hwheel 120 0"},
    };
    for (const auto& c : cases) {
        kill(probe.pid, SIGSTOP);
        bool made = probe.Run(std::string("xdotool ") + c.action);
        kill(probe.pid, SIGCONT);
        ASSERT_TRUE(made) << c.action;
        EXPECT_TRUE(Logged(probe.log, c.line)) << c.action << "\n" << Slurp(probe.log);
    }
}

// A modeless dialog that closes gives the activation back to its owner, whatever window of the
// program the window manager focused before it: the dialog opens a help window of the same owner,
// the dialog is clicked again, Esc closes it, and the owner hears the keys. A few rounds, for a
// window manager settles the focus in its own time. A key is pressed when the window manager and
// the program agree which window is active, and the program tells where it landed: pressed again
// only when the focus had moved before it came, never for want of an answer from a slow program.
TEST(Desktop, AClosingDialogGivesTheFocusBackToItsOwner) {
    if (std::string why = DesktopMissing(); !why.empty()) GTEST_SKIP() << why;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    Openbox openbox;
    ASSERT_TRUE(openbox.Start(xvfb.display())) << "openbox did not start";
    std::string ready = Out("probe_ready_wmdialog"), focus = Out("probe_focus_wmdialog");
    std::remove(ready.c_str());
    std::remove(focus.c_str());
    pid_t pid = Spawn({PROBE_PATH}, {"TWINLOOK_BACKEND=sdl", "DISPLAY=" + xvfb.display(), "PROBE_READY=" + ready,
                                     "PROBE_FOCUS=" + focus, "PROBE_DIALOG=1"});
    ASSERT_TRUE(WaitForFile(ready, kSettle)) << "the probe never painted";
    std::string x = "DISPLAY=" + xvfb.display() + " ";
    const char* owner = "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb1\xd0\xb0";  // Проба
    // The window titled `title` once the window manager has it active and the program activated
    // last the window it calls `own`; "" when they do not agree so in time.
    auto active = [&](const char* title, const std::string& own) {
        for (int i = 0; i < kSettle * 20; ++i) {
            std::string id = Output(x + "xdotool getactivewindow 2>/dev/null");
            std::string log = "\n" + Slurp(focus);
            size_t last = log.rfind("\nactive ");
            bool agreed = last != std::string::npos && log.compare(last, own.size() + 9, "\nactive " + own + "\n") == 0;
            if (!id.empty() && agreed && Contains(Output(x + "xdotool getwindowname " + id), title))
                return id.substr(0, id.size() - 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::string();
    };
    // Presses `key` (of virtual key `vk`, as the probe writes it) once; the window it landed in,
    // "" when it landed nowhere in time.
    auto pressOnce = [&](const char* key, const std::string& vk) {
        size_t before = Slurp(focus).size();
        if (std::system((x + "xdotool key " + key).c_str()) != 0) return std::string();
        std::string mark = "key " + vk + " ";
        for (int i = 0; i < kSettle * 20; ++i) {
            std::string added = Slurp(focus).substr(before);
            size_t at = added.find(mark), end = added.find('\n', at);
            if (at != std::string::npos && end != std::string::npos) return added.substr(at + mark.size(), end - at - mark.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::string();
    };
    // A key that does nothing in the program's other windows, pressed until it lands in `own`.
    auto pressIn = [&](const char* key, const std::string& vk, const char* title, const std::string& own) {
        std::string landed;
        for (int attempt = 0; attempt < 5 && landed != own; ++attempt) {
            if (active(title, own).empty()) break;
            landed = pressOnce(key, vk);
        }
        return landed;
    };
    // Who is active and what the program heard, for a failure's message.
    auto where = [&]() {
        return "the window manager's active window is \"" +
               Output(x + "xdotool getactivewindow getwindowname 2>/dev/null") + "\", " +
               std::to_string(WindowsOf(xvfb.display(), pid).size()) + " windows, the program's focus:\n" +
               Slurp(focus);
    };
    auto click = [&](const std::string& id) {
        return std::system((x + "xdotool mousemove --window " + id + " 20 20 click 1").c_str()) == 0;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        if (round > 0) {
            ASSERT_EQ(pressIn("d", "44", owner, "main"), "main") << where();
        }
        std::string dialog = active("Dialog", "Dialog");
        ASSERT_FALSE(dialog.empty()) << "the dialog did not come; " << where();
        ASSERT_EQ(pressIn("h", "48", "Dialog", "Dialog"), "Dialog") << where();
        std::string help = active("Help", "Help");
        ASSERT_FALSE(help.empty()) << "the help window did not come; " << where();
        ASSERT_TRUE(click(dialog));
        ASSERT_EQ(active("Dialog", "Dialog"), dialog) << where();
        ASSERT_EQ(pressOnce("Escape", "1B"), "Dialog") << where();
        ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 2, kSettle)) << "the dialog did not close; " << where();
        EXPECT_FALSE(active(owner, "main").empty()) << "the owner is not active; " << where();
        EXPECT_EQ(pressIn("a", "41", owner, "main"), "main") << "the owner heard no key; " << where();
        // The help window goes too, for the next round.
        ASSERT_TRUE(click(help));
        ASSERT_EQ(active("Help", "Help"), help) << where();
        ASSERT_EQ(pressOnce("Escape", "1B"), "Help") << where();
        ASSERT_TRUE(WaitForShownWindows(xvfb.display(), pid, 1, kSettle)) << "the help window did not close; " << where();
    }
    // A busy program hears the window manager's focus changes late: it follows them without asking
    // for them again, or the requests and the changes would pass the focus to and fro for ever.
    ASSERT_EQ(pressIn("d", "44", owner, "main"), "main") << where();
    std::string dialog = active("Dialog", "Dialog");
    ASSERT_FALSE(dialog.empty()) << "the dialog did not come; " << where();
    std::string own;
    for (const std::string& id : WindowsOf(xvfb.display(), pid))
        if (id != dialog) own = id;
    auto activate = [&](const std::string& id) {
        return std::system((x + "wmctrl -i -a " + id).c_str()) == 0 &&
               WaitForOutput(x + "xdotool getactivewindow", id, kSettle) == id + "\n";
    };
    kill(pid, SIGSTOP);
    bool moved = activate(own) && activate(dialog);
    kill(pid, SIGCONT);
    ASSERT_TRUE(moved);
    ASSERT_FALSE(active("Dialog", "Dialog").empty()) << where();
    // The dialog was the program's last activation before it stopped too, so the above may hold
    // before the program has read the changes of its stop; a key pressed now comes after them,
    // and once it has landed they are all heard. From then on no activation may follow.
    ASSERT_EQ(pressOnce("x", "58"), "Dialog") << where();
    size_t settled = Slurp(focus).size();
    ASSERT_EQ(pressOnce("x", "58"), "Dialog") << where();
    EXPECT_FALSE(Contains(Slurp(focus).substr(settled), "active")) << "the focus moves on; " << where();
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 20), 0);
}

}  // namespace
