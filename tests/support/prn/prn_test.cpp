// The printing library against a real CUPS server: a text file in the program's code page printed
// to a PDF printer's queue and read back. The scheduler is the test's own (private_cups.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/testing.h"
#include "platform/testing/msgbox.h"
#include "support/prn/prn.h"
#include "support/prn/prnint.h"
#include "support/prn/prn_testing.h"
#include "tests/ansi.h"
#include "tests/support/prn/private_cups.h"

namespace fs = std::filesystem;

namespace {

const char QueueName[] = "TwinlookTest";

// Prints content as a file through the library and gives the text the queue printed.
std::string PrintAndReadBack(PrivateCups& cups, const fs::path& work, const char* title,
                             const std::string& content)
{
    std::string file = (work / "print.txt").string();
    std::ofstream(file, std::ios::binary) << content;
    EXPECT_EQ(PrnPrintFile(0, "TWINLOOK", title, file.c_str(), 1, 1, 0, 0), 0);
    return cups.PrintedText(QueueName);
}

TEST(PrnPrintFile, PrintsTheTextUnderItsTitleThroughCups)
{
    std::string missing;
    if (!PrivateCupsAvailable(&missing))
        GTEST_SKIP() << missing;
    fs::path work = fs::path(TWINLOOK_TEST_OUT) / "PrnPrintFile";
    fs::remove_all(work);
    fs::create_directories(work);

    PrivateCups cups;
    std::string why;
    ASSERT_TRUE(cups.Start(&why)) << why;
    ASSERT_TRUE(cups.AddQueue(QueueName, &why)) << why;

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
    // Its title is a Windows-1251 word ("Сравнение") with a UTF-8 file name in it, as a printed
    // header's title is.
    std::string text = PrintAndReadBack(cups, work, "\xD1\xF0\xE0\xE2\xED\xE5\xED\xE8\xE5 /tmp/папка/файл.txt",
        "Page text, line one\r\n\xCF\xE5\xF0\xE2\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0\r\n"
        "Вторая строка\r\n");
    EXPECT_NE(text.find("Page text, line one"), std::string::npos) << text;
    EXPECT_NE(text.find("Первая строка"), std::string::npos) << text;
    EXPECT_NE(text.find("Вторая строка"), std::string::npos) << text;
    // The page header carries the job's title, each part read right (the PDF's text layer keeps
    // its words, not the slashes between them).
    size_t word = text.find("Сравнение");
    size_t folder = text.find("папка", word);
    EXPECT_LT(word, text.find("Page text")) << text;
    EXPECT_NE(folder, std::string::npos) << text;
    EXPECT_NE(text.find("файл.txt", folder), std::string::npos) << text;

    // A line as long as a listing's line at 80 characters is not wrapped.
    std::string wide;
    for (int i = 0; wide.size() < 79; i++)
        wide += (char)('0' + i % 10);
    text = PrintAndReadBack(cups, work, "wide", wide + "\r\n");
    EXPECT_NE(text.find(wide + "\n"), std::string::npos) << text;

    prnSetup.destination[0] = 0;
    for (const platform::MessageBoxRecord& box : platform::TestMessageBoxLog())
        ADD_FAILURE() << "message box: " << box.text;
}

TEST(PrnPrintFile, NoQueueAndAnUnreadableFileAreReported)
{
    std::string missing;
    if (!PrivateCupsAvailable(&missing))
        GTEST_SKIP() << missing;
    PrivateCups cups;
    std::string why;
    ASSERT_TRUE(cups.Start(&why)) << why;
    TestPlatformInit();
    platform::TestMessageBoxAnswer([](const char*, const char*, UINT) { return IDOK; });
    struct Case {
        bool withQueue;
        int16_t result;
        const char* text;  // UTF-8; shown in Windows-1251
    };
    // The destination is looked for before the file is read.
    const Case cases[] = {
        {false, -1, "Принтер не установлен"},
        {true, -2, "Невозможно прочитать файл /nonexistent/file.txt"},
    };
    for (const Case& c : cases) {
        if (c.withQueue) {
            ASSERT_TRUE(cups.AddQueue(QueueName, &why)) << why;
        }
        platform::TestClearMessageBoxLog();
        EXPECT_EQ(PrnPrintFile(0, "TWINLOOK", "title", "/nonexistent/file.txt", 1, 1, 0, 0), c.result);
        ASSERT_EQ(platform::TestMessageBoxLog().size(), 1u);
        EXPECT_EQ(platform::TestMessageBoxLog()[0].caption, "TWINLOOK");
        EXPECT_EQ(platform::TestMessageBoxLog()[0].text, Ansi(c.text));
    }
}

// Without the CUPS module (or the libcups it needs) nothing can be printed: the user is told so
// in a box, stderr says which module and why, and the set-up lists no printers.
TEST(PrnPrintFile, AModuleThatCannotBeLoadedIsReported)
{
    TestPlatformInit();
    platform::TestClearMessageBoxLog();
    platform::TestMessageBoxAnswer([](const char*, const char*, UINT) { return IDOK; });
    PrnTestCupsModule("absent-cups.so");
    testing::internal::CaptureStderr();
    EXPECT_EQ(PrnPrintFile(0, "TWINLOOK", "title", "/nonexistent/file.txt", 1, 1, 0, 0), -1);
    HWND list = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 200, 100, 0, 0, PROGRAM_INSTANCE, nullptr);
    EXPECT_EQ(PrnListDestinations(list), 0);
    DestroyWindow(list);
    std::string told = testing::internal::GetCapturedStderr();
    PrnTestCupsModule("print-cups.so");
    EXPECT_NE(told.find("/absent-cups.so нет"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    ASSERT_EQ(platform::TestMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::TestMessageBoxLog()[0].text, Ansi("Печать недоступна: не загружается модуль печати"));
}

}  // namespace
