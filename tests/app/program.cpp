// program.cpp: the harness of program.h.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/ansi.h"
#include "tests/app/program.h"
#include "tests/headless_only.h"
#include "platform/testing/commdlg.h"
#include "platform/testing/testing.h"
#include "platform/testing/msgbox.h"
#include "resources/twinres.h"

namespace fs = std::filesystem;

std::string TestFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::string(TWINLOOK_TEST_OUT) + "/runs/" + name;
}

// The moment the ages of a test's files count from, in whole seconds, so that two files of the
// same age have the same time to the nanosecond, as the program compares them.
static fs::file_time_type testNow;

// Each subsystem empties its own state; the row model is freed with the comparison's.
static void EmptyProgramStorage()
{
    ResetCompareState();
    ResetViewState();
    ResetToolsState();
    ResetFrameState();
    ResetProgramState();
}

// A DDE service is a socket in $XDG_RUNTIME_DIR/twinlook: each test process gets a folder of its
// own, so that programs in server mode in tests run side by side do not take each other's service.
// The folder is short, as a socket's path is at most 107 bytes, and goes when the process ends. It
// is made afresh, never one found there under a name that another process could have taken first.
struct PrivateRuntimeFolder {
    std::string path;
    PrivateRuntimeFolder()
    {
        char pattern[] = "/tmp/twinlook-run-XXXXXX";
        if (!mkdtemp(pattern)) {
            perror("the tests' runtime folder");
            abort();
        }
        path = pattern;
        setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    ~PrivateRuntimeFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The test's folder under /tmp (ReachableFolder), removed with the process.
struct ReachableTempFolder {
    std::string path;
    void Remove()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
        path.clear();
    }
    ~ReachableTempFolder() { Remove(); }
};
static ReachableTempFolder reachableFolder;

std::string ReachableFolder()
{
    if (reachableFolder.path.empty()) {
        char pattern[] = "/tmp/twinlook-test-XXXXXX";
        if (mkdtemp(pattern) && chmod(pattern, 0711) == 0)
            reachableFolder.path = pattern;
    }
    return reachableFolder.path;
}

void FreshProgram()
{
    static PrivateRuntimeFolder runtimeFolder;
    TestPlatformInit(&TwinlookResources);
    EmptyProgramStorage();
    reachableFolder.Remove();
    testNow = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
    fs::remove_all(TestFolder());
    fs::create_directories(TestFolder() + "/config");
    setenv("XDG_CONFIG_HOME", (TestFolder() + "/config").c_str(), 1);
    // The desktop's choice of applications and the user's editor are the test's own.
    setenv("XDG_DATA_HOME", (TestFolder() + "/data").c_str(), 1);
    unsetenv("TWINLOOK_EDITOR");
    setenv("XDG_STATE_HOME", (TestFolder() + "/state").c_str(), 1);
    // The program's temporary files, and those of the tools it starts, stay in the test's folder.
    fs::create_directories(TestFolder() + "/tmp");
    setenv("TMPDIR", (TestFolder() + "/tmp").c_str(), 1);
    platform::TestClearMessageBoxLog();
    platform::TestMessageBoxAnswer([](const char*, const char*, UINT) { return IDOK; });
    // The program asks for its files in open dialogs when it starts without them: unless a test
    // answers otherwise, the user cancels them.
    platform::SetFileDialogAnswer([](OPENFILENAME*, bool) { return FALSE; });
}

static std::function<void()> modalIdle;  // see WhileModal

void WhileModal(const std::function<void()>& onIdle)
{
    modalIdle = onIdle;
}

int RunProgram(const std::vector<std::string>& args, const std::function<void()>& whileRunning)
{
    std::vector<std::string> line = {"twinlook"};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : line)
        argv.push_back(arg.data());
    if (RunInitializer((int)argv.size(), argv.data()) != 0)
        return -1;
    bool seen = false;
    TestOnIdle([&]() {
        if (seen) {
            if (modalIdle)
                modalIdle();
            return;
        }
        seen = true;
        if (whileRunning)
            whileRunning();
        if (IsWindow(app.mainWindow))
            PostMessage(app.mainWindow, WM_CLOSE, 0, 0);
    });
    int result = WinMain(PROGRAM_INSTANCE, 0, nullptr, SW_SHOWNORMAL);
    TestOnIdle(nullptr);
    modalIdle = nullptr;
    EXPECT_TRUE(seen) << "the program never waited for input";
    return result;
}

std::string WriteTestFile(const std::string& name, const std::string& content, int age)
{
    std::string path = TestFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    fs::last_write_time(path, testNow - std::chrono::seconds(age));
    return path;
}

std::string ProfileText()
{
    std::ifstream file(TestFolder() + "/config/twinlook/orbcfg.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteProfile(const std::string& text)
{
    fs::create_directories(TestFolder() + "/config/twinlook");
    std::ofstream(TestFolder() + "/config/twinlook/orbcfg.ini", std::ios::binary) << text;
}

std::string WindowTextOf(HWND window)
{
    std::vector<char> text((size_t)GetWindowTextLength(window) + 1);
    GetWindowText(window, text.data(), (int)text.size());
    return text.data();
}

// Windows-1251 to UTF-8 for the Cyrillic letters and the few signs the program's texts use.
static std::string Utf8(const std::string& ansi)
{
    std::string out;
    for (unsigned char c : ansi) {
        unsigned code = c;
        if (c >= 0xC0)
            code = 0x410 + (c - 0xC0);
        else if (c == 0xA8)
            code = 0x401;
        else if (c == 0xB8)
            code = 0x451;
        if (code < 0x80) {
            out += (char)code;
        } else {
            out += (char)(0xC0 | (code >> 6));
            out += (char)(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const platform::MessageBoxRecord& box : platform::TestMessageBoxLog())
        texts.push_back(Utf8(box.text));
    return texts;
}

std::string RowTextAt(int row, int side)
{
    const char* text = RowText((int16_t)row, side);
    return text ? text : "";
}

int PaneItems(int side)
{
    return (int)SendMessage(fileSides[side].paneWindow, LB_GETCOUNT, 0, 0);
}

RECT PaneItemRect(int side, int item)
{
    RECT rect = {0, 0, 0, 0};
    RECT client;
    SendMessage(fileSides[side].paneWindow, LB_GETITEMRECT, (WPARAM)item, (LPARAM)&rect);
    GetClientRect(fileSides[side].paneWindow, &client);
    IntersectRect(&rect, &rect, &client);
    return rect;
}

int PixelsNear(HWND window, const RECT& rect, COLORREF colour)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; y++) {
        for (int x = rect.left; x < rect.right; x++) {
            uint32_t pixel = TestClientPixel(window, x, y);
            int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            int dr = r - GetRValue(colour), dg = g - GetGValue(colour), db = b - GetBValue(colour);
            if (dr * dr + dg * dg + db * db < 60 * 60)
                count++;
        }
    }
    return count;
}

bool MountTinyFolder(const std::string& path, int bytes)
{
    fs::create_directories(path);
    if (!SuperuserPowers())
        return false;
    static bool privateMounts = unshare(CLONE_NEWNS) == 0 &&
                                mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    std::string options = "size=" + std::to_string(bytes) + ",mode=1777";
    return privateMounts && mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool RemountReadOnly(const std::string& path)
{
    return mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void FillFolder(const std::string& path)
{
    std::ofstream fill(path + "/fill", std::ios::binary);
    std::string block(1024, 'x');
    for (int i = 0; i < 1024 && fill.write(block.data(), (std::streamsize)block.size()); i++)
        fill.flush();
}

void UnmountFolder(const std::string& path)
{
    umount2(path.c_str(), MNT_DETACH);
}

unsigned UnprivilegedUser()
{
    if (geteuid() != 0)
        return geteuid();
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

unsigned UnprivilegedGroup()
{
    if (geteuid() != 0)
        return getegid();
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

int AsUnprivileged(const std::function<int()>& act)
{
    if (geteuid() != 0)
        return act();
    pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedGroup()) != 0 || setuid(UnprivilegedUser()) != 0)
            _exit(100);
        _exit(act());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 101;
    return WEXITSTATUS(status);
}

static HDDEDATA CALLBACK DdeTestCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD)
{
    return 0;
}

DdeTestClient::DdeTestClient(const char* topic)
{
    DdeInitialize(&instance, DdeTestCallback, APPCMD_CLIENTONLY, 0);
    HSZ service = DdeCreateStringHandle(instance, "TWINLOOK", 0);
    HSZ topicHandle = DdeCreateStringHandle(instance, topic, 0);
    conv = DdeConnect(instance, service, topicHandle, nullptr);
}

DdeTestClient::~DdeTestClient()
{
    DdeUninitialize(instance);
}

bool DdeTestClient::Execute(const std::string& text)
{
    DWORD result = 0;
    HDDEDATA done = DdeClientTransaction((void*)text.c_str(), (DWORD)text.size() + 1, conv, 0, CF_TEXT,
                                         XTYP_EXECUTE, 5000, &result);
    return done && (result & DDE_FACK);
}

void RunPostedMessages()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);  // the program's own loop ends on it
            return;
        }
        DispatchMessage(&msg);
    }
}
