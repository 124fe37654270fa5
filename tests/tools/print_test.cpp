// The print commands: what they hand to the printing library, and the comparison's listing byte
// for byte. The printing library's own printing through CUPS is tested in tests/support/prn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/testing.h"
#include "support/prn/prn_testing.h"
#include "support/prn/prndlg.h"
#include "support/prn/prnint.h"
#include "tests/app/program.h"
#include "tests/support/prn/private_cups.h"

namespace fs = std::filesystem;

namespace {

// One job as the printing library received it.
struct Job {
    std::string title;
    std::string file;
    std::string text;     // the file's bytes while the job was handed over
    unsigned mode = 0;    // its permission bits
    UINT codePage = 0;    // the file's encoding as the program told it
};

std::vector<Job> jobs;

void DivertPrinting()
{
    jobs.clear();
    PrnTestDivertPrinting([](const char* title, const char* file, UINT codePage) {
        Job job{title, file, "", 0, codePage};
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        job.text = bytes.str();
        struct stat facts {};
        if (stat(file, &facts) == 0)
            job.mode = facts.st_mode & 0777;
        jobs.push_back(job);
    });
}

// The files compared here have a fixed date, 5 March 2024 14:07, so that their facts are known.
void SetFixedDate(const std::string& path)
{
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_isdst = -1;
    auto moment = std::chrono::system_clock::from_time_t(std::mktime(&when));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(moment));
}

// One file of a compared pair: its short relative name (a label then holds the whole name and
// facts) and its bytes.
struct TestFile {
    const char* name;
    std::string text;
};

// Runs the program on two files with the printer's line length `columns`; the print jobs are
// diverted into `jobs` unless the printing is real.
void RunOnPair(const TestFile& left, const TestFile& right, int16_t columns,
               const std::function<void()>& whileRunning, bool realPrinting = false)
{
    FreshProgram();
    if (!realPrinting)
        DivertPrinting();
    SetFixedDate(WriteTestFile(left.name, left.text));
    SetFixedDate(WriteTestFile(right.name, right.text));
    fs::path before = fs::current_path();
    fs::current_path(TestFolder());
    prnSetup.columns = columns;
    RunProgram({left.name, right.name}, whileRunning);
    prnSetup.columns = PrnDefaultColumns;
    fs::current_path(before);
    PrnTestDivertPrinting(nullptr);
}

void RunOnTwoFiles(int16_t columns, const std::function<void()>& whileRunning)
{
    RunOnPair({"a.txt", "one\ntwo\nthree\n"}, {"b.txt", "one\n2\nthree\nfour\n"}, columns, whileRunning);
}

// The listing as the printing library reads the program's text: each valid UTF-8 sequence as
// UTF-8, every other byte as Windows-1251.
std::string ReadAsPrinted(const std::string& text)
{
    std::string utf8((size_t)PlatformTextToUtf8(text.data(), (long)text.size(), nullptr, 0), '\0');
    PlatformTextToUtf8(text.data(), (long)text.size(), utf8.data(), (long)utf8.size() + 1);
    return utf8;
}

// A Windows-1251 file and a UTF-8 file. "Пё" in Windows-1251 (CF B8) is also a valid UTF-8
// sequence ("ϸ"), so read by the rule of the program's text that line would print as other
// characters. The changed first lines pair up; the fourth line of one is the other's second.
const TestFile ansiFile = {"ansi.txt", Ansi("Пёс лает\nвторая строка текста\nтретья строка текста\n"
                                            "строка, что переезжает вниз\nпоследняя строка\n")};
const TestFile utf8File = {"utf8.txt", "Пёс спит\nстрока, что переезжает вниз\nвторая строка текста\n"
                                       "третья строка текста\nпоследняя строка\n"};

// A text filled with blanks to width, or cut there.
std::string Column(const std::string& text, size_t width)
{
    std::string column = text.substr(0, width);
    column.resize(width, ' ');
    return column;
}

std::string Line(const std::string& left, const std::string& right, size_t width)
{
    return Column(left, width) + " " + Column(right, width) + "\r\n";
}

const std::string leftLabel = Ansi("a.txt   14 байт  05.03.2024   14:07");
const std::string rightLabel = Ansi("b.txt   17 байт  05.03.2024   14:07");

TEST(PrintListing, HoldsTheLabelsAndEveryRowInTwoColumns)
{
    RunOnTwoFiles(80, [] {
        EXPECT_EQ(PRINTFILE(app.mainWindow, CmdPrintCompare), 0);
    });
    ASSERT_EQ(jobs.size(), 1u);
    const size_t w = 38;
    std::string expected = Line(leftLabel, rightLabel, w) + "  \r\n" +
                           Line("1: one", "1: one", w) + Line("2: two", "", w) +
                           Line("", "2: 2", w) + Line("3: three", "3: three", w) +
                           Line("", "4: four", w);
    EXPECT_EQ(jobs[0].text, expected);
    // The title tells the moment of printing: " на DD.MM.YYYY в HH:MM:SS".
    EXPECT_EQ(jobs[0].title.substr(0, 4), Ansi(" на "));
    EXPECT_EQ(jobs[0].title.size(), Ansi(" на 20.12.2026 в 03:20:35").size());
    // A private temporary file, gone once printed.
    EXPECT_EQ(jobs[0].mode, 0600u);
    EXPECT_FALSE(fs::exists(jobs[0].file));
}

TEST(PrintListing, ColumnWidthFollowsThePrintersLine)
{
    struct Case {
        int16_t columns;
        size_t width;
    };
    // 80 and 81 characters give two columns and a blank within c - 2; lines too short for two
    // columns give 10; a line too long for the listing's line buffer is held to 98.
    const Case cases[] = {{80, 38}, {81, 39}, {4, 10}, {3, 10}, {-5, 10}, {250, 98}};
    for (const Case& c : cases) {
        RunOnTwoFiles(c.columns, [] { PRINTFILE(app.mainWindow, CmdPrintCompare); });
        ASSERT_EQ(jobs.size(), 1u) << c.columns;
        std::istringstream lines(jobs[0].text);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, Column(leftLabel, c.width) + " " + Column(rightLabel, c.width) + "\r");
        std::getline(lines, line);
        EXPECT_EQ(line, "  \r");
        int rows = 0;
        while (std::getline(lines, line)) {
            EXPECT_EQ(line.size(), 2 * c.width + 2) << c.columns << ": " << line;
            rows++;
        }
        EXPECT_EQ(rows, 5) << c.columns;
    }
}

// The listing prints every character a file holds, in either encoding, and the program's own
// texts (the labels' facts, a moved line's note) with them; its columns are cut and filled by
// those characters, so that every line is 2w + 1 characters on the page, ended by CR LF.
TEST(PrintListing, ReadsBackAsEachFileHoldsItInColumnsOfCharacters)
{
    struct Case {
        TestFile left, right;
        std::string expected;  // UTF-8, in columns of 14 characters
    };
    const std::string blank(14, ' ');
    const Case cases[] = {
        // Opposite each moved line, a note tells where it lies in the other file.
        {ansiFile, utf8File,
         "ansi.txt   96  utf8.txt   177\r\n  \r\n"
         "1: Пёс лает    1: Пёс спит   \r\n"
         "   Сдвиг на ст 2: строка, что\r\n"
         "2: вторая стро 3: вторая стро\r\n"
         "3: третья стро 4: третья стро\r\n"
         "4: строка, что    \x01Сдвиг со с\r\n"
         "5: последняя с 5: последняя с\r\n"},
        // A UTF-8 file name in a label, a UTF-8 file on the left.
        {{"ёж.txt", "ёлка зелёная\nмост\n"}, {"b.txt", Ansi("Пёс\n")},
         "ёж.txt   33 ба b.txt   4 байт\r\n  \r\n"
         "1: ёлка зелёна " + blank + "\r\n"
         "2: мост        " + blank + "\r\n" +
         blank + " 1: Пёс        \r\n"},
    };
    for (const Case& c : cases) {
        RunOnPair(c.left, c.right, 31, [] { PRINTFILE(app.mainWindow, CmdPrintCompare); });
        ASSERT_EQ(jobs.size(), 1u) << c.left.name;
        EXPECT_EQ(ReadAsPrinted(jobs[0].text), c.expected) << c.left.name;
    }
}

TEST(PrintListing, OnlyTheDifferencesWhileOnlyTheyAreShown)
{
    RunOnTwoFiles(80, [] {
        SendMessage(app.mainWindow, WM_COMMAND, CmdShowDiffs, 0);
        ASSERT_EQ(settings.ShowDiffs, 1);
        PRINTFILE(app.mainWindow, CmdPrintCompare);
    });
    ASSERT_EQ(jobs.size(), 1u);
    const size_t w = 38;
    EXPECT_EQ(jobs[0].text, Line(leftLabel, rightLabel, w) + "  \r\n" + Line("2: two", "", w) +
                                Line("", "2: 2", w) + Line("", "4: four", w));
}

TEST(PrintListing, ServerModeLabelsAreTheCaptions)
{
    RunOnTwoFiles(80, [] {
        app.serverMode = 1;
        lstrcpy(fileSides[0].caption, "Left caption");
        lstrcpy(fileSides[1].caption, "Right caption");
        PRINTFILE(app.mainWindow, CmdPrintCompare);
        app.serverMode = 0;
    });
    ASSERT_EQ(jobs.size(), 1u);
    std::string first = jobs[0].text.substr(0, jobs[0].text.find('\n') + 1);
    EXPECT_EQ(first, Line(Ansi("Left caption   14 байт  05.03.2024   14:07"),
                          Ansi("Right caption   17 байт  05.03.2024   14:07"), 38));
}

// Each file goes as it is on disk, with the encoding the comparison read it in.
TEST(PrintFile, EachSidesFileUnderItsOwnNameInItsEncoding)
{
    RunOnPair(ansiFile, utf8File, 80, [] {
        EXPECT_EQ(PRINTFILE(app.mainWindow, CmdPrintLeft), 0);
        EXPECT_EQ(PRINTFILE(app.mainWindow, CmdPrintRight), 0);
    });
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].title, "ansi.txt");
    EXPECT_EQ(jobs[0].file, "ansi.txt");
    EXPECT_EQ(jobs[0].text, ansiFile.text);
    EXPECT_EQ(jobs[0].codePage, 1251u);
    EXPECT_EQ(jobs[1].title, "utf8.txt");
    EXPECT_EQ(jobs[1].text, utf8File.text);
    EXPECT_EQ(jobs[1].codePage, (UINT)CP_UTF8);
}

// Printed for real, through a scheduler of the test's own and read back off the page: a
// Windows-1251 file, a UTF-8 file and the listing of the two print the characters the files hold.
TEST(PrintOnPaper, EachFileAndTheListingShowTheFilesCharacters)
{
    std::string why;
    if (!PrivateCupsAvailable(&why))
        GTEST_SKIP() << why;
    PrivateCups cups;
    ASSERT_TRUE(cups.Start(&why)) << why;
    ASSERT_TRUE(cups.AddQueue("Paper", &why)) << why;
    std::string printed[3];
    RunOnPair(ansiFile, utf8File, 80, [&] {
        for (int i = 0; i < 3; i++) {
            PRINTFILE(app.mainWindow, (uint16_t)(CmdPrintLeft + i));
            printed[i] = cups.PrintedText("Paper");
        }
    }, true);
    const char* const words[3][2] = {
        {"Пёс лает", "строка, что переезжает вниз"},
        {"Пёс спит", "строка, что переезжает вниз"},
        {"1: Пёс лает", "1: Пёс спит"},
    };
    for (int i = 0; i < 3; i++) {
        for (const char* word : words[i])
            EXPECT_NE(printed[i].find(word), std::string::npos) << i << ": " << word << "\n" << printed[i];
        EXPECT_EQ(printed[i].find("ϸ"), std::string::npos) << printed[i];
    }
    // The program's own texts: the labels' facts and the notes of the moved line.
    for (const char* word : {"96 байт", "177 байт", "Сдвиг на строку 4", "Сдвиг со строки 2"})
        EXPECT_NE(printed[2].find(word), std::string::npos) << word << "\n" << printed[2];
    EXPECT_TRUE(BoxTexts().empty());
}

TEST(PrintListing, FailuresPrintNothingAndLeaveNoFile)
{
    RunOnTwoFiles(80, [] {
        // No file can be opened any more: the temporary file cannot be made.
        std::string folder = TestFolder() + "/tmp";
        fs::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
        rlimit savedFiles{};
        getrlimit(RLIMIT_NOFILE, &savedFiles);
        int lowestFree = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        close(lowestFree);
        rlimit noFiles = savedFiles;
        noFiles.rlim_cur = (rlim_t)lowestFree;
        setrlimit(RLIMIT_NOFILE, &noFiles);
        int16_t noFileResult = PRINTFILE(app.mainWindow, CmdPrintCompare);
        setrlimit(RLIMIT_NOFILE, &savedFiles);
        EXPECT_EQ(noFileResult, -1);
        EXPECT_TRUE(fs::is_empty(folder));

        // The disk fills up after a few bytes: the header line cannot be written whole.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 20;
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        int16_t result = PRINTFILE(app.mainWindow, CmdPrintCompare);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(result, -2);
        EXPECT_TRUE(fs::is_empty(folder));
    });
    EXPECT_TRUE(jobs.empty());
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace

namespace {

std::string ListText(HWND list, int index)
{
    char text[256] = "";
    SendMessage(list, LB_GETTEXT, (WPARAM)index, (LPARAM)text);
    return text;
}

// Command 113: the printing library's set-up dialog. It lists the queues of a scheduler of the
// test's own; the characters per line are the library's own setting.
TEST(PrinterSetup, SetsTheCharactersPerLineAndRefusesNumbersOutOfRange)
{
    std::string why;
    if (!PrivateCupsAvailable(&why))
        GTEST_SKIP() << why;
    PrivateCups cups;
    ASSERT_TRUE(cups.Start(&why)) << why;
    ASSERT_TRUE(cups.AddQueue("Listing", &why)) << why;
    FreshProgram();
    RunProgram({}, [] {
        int step = 0;
        HWND dialog = 0;
        WhileModal([&] {
            HWND front = GetActiveWindow();
            if (!front || front == app.mainWindow)
                return;
            dialog = front;
            HWND edit = GetDlgItem(dialog, PrnColumnsEdit);
            switch (step++) {
            case 0:
                EXPECT_EQ(WindowTextOf(dialog), Ansi("Настройка принтера"));
                EXPECT_EQ(WindowTextOf(edit), "80");
                EXPECT_EQ(SendDlgItemMessage(dialog, PrnDestinations, LB_GETCOUNT, 0, 0), 1);
                EXPECT_EQ(ListText(GetDlgItem(dialog, PrnDestinations), 0), "Listing");
                TestWriteWindowPng(dialog, TWINLOOK_TEST_OUT "/printer-setup.png");
                SetWindowText(edit, "5");
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
                break;
            case 1:
                // Still open: 5 is below the limit.
                EXPECT_TRUE(IsWindow(dialog));
                SetWindowText(edit, "132");
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
                break;
            default: break;
            }
        });
        EXPECT_EQ(PrnSetupDialog(app.mainWindow), 1);
        EXPECT_EQ(PrnPageColumns(app.mainWindow), 132);

        // Cancel keeps the setting.
        step = 0;
        WhileModal([&] {
            HWND front = GetActiveWindow();
            if (front && front != app.mainWindow && step++ == 0) {
                SetWindowText(GetDlgItem(front, PrnColumnsEdit), "100");
                SendMessage(front, WM_COMMAND, IDCANCEL, 0);
            }
        });
        SendMessage(app.mainWindow, WM_COMMAND, CmdPrinterSetup, 0);
        WhileModal(nullptr);
        EXPECT_EQ(PrnPageColumns(app.mainWindow), 132);
    });
    prnSetup.columns = PrnDefaultColumns;
}

}  // namespace
