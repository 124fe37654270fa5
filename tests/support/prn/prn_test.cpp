// The printing library against a real CUPS server: a text file in the program's code page printed
// to a PDF queue and read back. The server is the machine's own scheduler; when it is not running
// the test starts it (it needs the rights to), adds a queue of its own and removes both afterwards.
// Where that cannot be done the test is skipped, saying why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing.h"
#include "platform/user/msgbox/msgbox_testing.h"
#include "support/prn/prn.h"
#include "support/prn/prnint.h"

namespace fs = std::filesystem;

namespace {

const char QueueName[] = "TwinlookTest";
// A scheduler starts in well under a second here; a job of one page is printed in a few seconds.
const auto StartLimit = std::chrono::seconds(15);
const auto JobLimit = std::chrono::seconds(60);

// Runs a program (no shell) and gives its exit status; its output goes to *output when asked for.
int RunTool(const std::vector<std::string>& args, std::string* output = nullptr)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SchedulerRunning()
{
    std::string answer;
    return RunTool({"lpstat", "-r"}, &answer) == 0 && answer.find("is running") != std::string::npos &&
           answer.find("not running") == std::string::npos;
}

// The scheduler started by this test, stopped by its process id when the test ends.
struct Scheduler {
    pid_t pid = 0;
    std::string log;

    bool Start(const std::string& logPath)
    {
        log = logPath;
        pid = fork();
        if (pid == 0) {
            setsid();
            int none = open("/dev/null", O_RDONLY);
            int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(none, 0);
            dup2(out, 1);
            dup2(out, 2);
            execl("/usr/sbin/cupsd", "cupsd", "-f", (char*)nullptr);
            _exit(127);
        }
        auto until = std::chrono::steady_clock::now() + StartLimit;
        while (std::chrono::steady_clock::now() < until) {
            if (SchedulerRunning())
                return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    ~Scheduler()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The newest PDF of a job in the folder, written no earlier than since; "" when there is none.
std::string NewestJobPdf(const fs::path& folder, fs::file_time_type since)
{
    std::string found;
    fs::file_time_type newest = since;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.find("-job_") == std::string::npos || entry.path().extension() != ".pdf")
            continue;
        if (entry.last_write_time() >= newest) {
            newest = entry.last_write_time();
            found = entry.path().string();
        }
    }
    return found;
}

// Prints content as a file through the library and gives the text of the PDF that the queue
// wrote into the user's ~/PDF, named after the title; "" (after a failure is recorded) when none
// came. title: without blanks, which the queue changes in the file's name.
std::string PrintAndReadBack(const fs::path& work, const char* title, const std::string& content)
{
    std::string file = (work / "print.txt").string();
    std::ofstream(file, std::ios::binary) << content;
    fs::path pdfFolder = fs::path(getpwuid(geteuid())->pw_dir) / "PDF";
    auto start = fs::file_time_type::clock::now() - std::chrono::seconds(2);
    EXPECT_EQ(PrnPrintFile(0, "TWINLOOK", title, file.c_str(), 1, 1, 0, 0), 0);

    std::string pdf;
    std::string queue = "?";
    auto until = std::chrono::steady_clock::now() + JobLimit;
    while (std::chrono::steady_clock::now() < until) {
        RunTool({"lpstat", "-o", QueueName}, &queue);
        pdf = NewestJobPdf(pdfFolder, start);
        if (queue.empty() && !pdf.empty() && pdf.find(title) != std::string::npos)
            break;
        pdf.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (pdf.empty()) {
        ADD_FAILURE() << "no PDF of " << title << " in " << pdfFolder << "; queue: " << queue;
        return "";
    }
    std::string text;
    EXPECT_EQ(RunTool({"pdftotext", "-layout", pdf, "-"}, &text), 0);
    fs::remove(pdf);
    return text;
}

TEST(PrnPrintFile, PrintsTheTextUnderItsTitleThroughCups)
{
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/pdftotext"})
        if (!fs::exists(tool))
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    fs::path work = fs::path(TWINLOOK_TEST_OUT) / "PrnPrintFile";
    fs::remove_all(work);
    fs::create_directories(work);

    Scheduler scheduler;
    if (!SchedulerRunning() && !scheduler.Start((work / "cupsd.log").string()))
        GTEST_SKIP() << "the CUPS scheduler could not be started: " << ReadFile(scheduler.log);
    std::string said;
    if (RunTool({"lpadmin", "-p", QueueName, "-E", "-v", "cups-pdf:/", "-m",
             "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"}, &said) != 0 ||
        RunTool({"lpadmin", "-p", QueueName, "-o", "pdftops-renderer-default=pdftocairo"}, &said) != 0)
        GTEST_SKIP() << "no PDF queue could be added: " << said;

    TestPlatformInit();
    platform::TestClearMessageBoxLog();
    platform::TestMessageBoxAnswer([](const char*, const char*, UINT) { return IDOK; });
    lstrcpy(prnSetup.destination, QueueName);
    prnSetup.columns = PrnDefaultColumns;

    // The set-up dialog's list holds the scheduler's queues with the chosen one selected.
    HWND list = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 200, 100, 0, 0, PROGRAM_INSTANCE, nullptr);
    EXPECT_GE(PrnListDestinations(list), 1);
    char selected[PrnDestinationSize] = "";
    SendMessage(list, LB_GETTEXT, (WPARAM)SendMessage(list, LB_GETCURSEL, 0, 0), (LPARAM)selected);
    EXPECT_STREQ(selected, QueueName);
    DestroyWindow(list);

    // The program's text: Windows-1251 ("Первая строка"), CR LF, beside a line of a UTF-8 file.
    std::string text = PrintAndReadBack(work, "TwinlookListing",
        "Page text, line one\r\n\xCF\xE5\xF0\xE2\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0\r\n"
        "Вторая строка\r\n");
    EXPECT_NE(text.find("Page text, line one"), std::string::npos) << text;
    EXPECT_NE(text.find("Первая строка"), std::string::npos) << text;
    EXPECT_NE(text.find("Вторая строка"), std::string::npos) << text;
    // The page header carries the job's title.
    EXPECT_NE(text.find("TwinlookListing"), std::string::npos) << text;

    // A line as long as a listing's line at 80 characters is not wrapped. (A job of its own: with
    // digits and Cyrillic in one job the PDF's text layer loses the Cyrillic letters, though they
    // are printed.)
    std::string wide;
    for (int i = 0; wide.size() < 79; i++)
        wide += (char)('0' + i % 10);
    text = PrintAndReadBack(work, "wide", wide + "\r\n");
    EXPECT_NE(text.find(wide + "\n"), std::string::npos) << text;

    RunTool({"lpadmin", "-x", QueueName});
    prnSetup.destination[0] = 0;
    for (const platform::MessageBoxRecord& box : platform::TestMessageBoxLog())
        ADD_FAILURE() << "message box: " << box.text;
}

TEST(PrnPrintFile, AFileThatCannotBeReadIsReported)
{
    TestPlatformInit();
    platform::TestClearMessageBoxLog();
    platform::TestMessageBoxAnswer([](const char*, const char*, UINT) { return IDOK; });
    // A destination is needed before the file is read; without one that is reported instead.
    int16_t result = PrnPrintFile(0, "TWINLOOK", "title", "/nonexistent/file.txt", 1, 1, 0, 0);
    EXPECT_LT(result, 0);
    ASSERT_EQ(platform::TestMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::TestMessageBoxLog()[0].caption, "TWINLOOK");
}

}  // namespace
