// Choosing files: the open dialogs of commands 100 and 101 (answered through the common dialogs'
// test hook) and files dropped on the main window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/commdlg.h"
#include "platform/testing/testing.h"
#include "tests/app/program.h"
#include "tests/private_device.h"

namespace {

// What one open dialog was shown with.
struct DialogSeen {
    std::string title;
    std::string initialDir;
    DWORD filterIndex;
    DWORD flags;
    bool hooked;
    std::string firstFilter;   // the first description and pattern, "|"-joined
    std::string startName;     // the name field as the dialog opened
};

// Answers the open dialogs in turn: each with the path in `choices` (empty: cancel), setting the
// filter index the user picked. Records what each dialog was shown with.
void AnswerDialogs(std::vector<DialogSeen>* seen, std::vector<std::string> choices,
                   DWORD pickedFilter = 0)
{
    platform::SetFileDialogAnswer([seen, choices, pickedFilter](OPENFILENAME* ofn, bool save) {
        EXPECT_FALSE(save);
        DialogSeen s;
        s.title = ofn->lpstrTitle;
        s.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
        s.filterIndex = ofn->nFilterIndex;
        s.flags = ofn->Flags;
        s.hooked = ofn->lpfnHook == THREEDHOOK;
        s.firstFilter = std::string(ofn->lpstrFilter) + "|" +
                        (ofn->lpstrFilter + lstrlen(ofn->lpstrFilter) + 1);
        s.startName = ofn->lpstrFile;
        size_t turn = seen->size();
        seen->push_back(s);
        if (turn >= choices.size() || choices[turn].empty())
            return FALSE;
        if (pickedFilter)
            ofn->nFilterIndex = pickedFilter;
        return platform::FillFileResult(ofn, choices[turn].c_str());
    });
}

TEST(OpenDialogs, StartWithoutNamesAsksForBothSidesInTurn)
{
    FreshProgram();
    std::string left = WriteTestFile("Left.TXT", "one\ntwo\n", 200);
    std::string right = WriteTestFile("sub_right.txt", "one\n2\n");
    std::vector<DialogSeen> seen;
    AnswerDialogs(&seen, {left, right}, 4);
    RunProgram({}, [&] {
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].title, Ansi("Открыть левый файл"));
        EXPECT_EQ(seen[1].title, Ansi("Открыть правый файл"));
        char windows[NameSize];
        GetWindowsDirectory(windows, sizeof(windows));
        EXPECT_EQ(seen[0].initialDir, windows);
        EXPECT_EQ(seen[0].filterIndex, 1u);
        // The second dialog opens where the first file was chosen, with the filter last picked,
        // and with an empty name field.
        EXPECT_EQ(seen[1].initialDir, TestFolder());
        EXPECT_EQ(seen[1].filterIndex, 4u);
        EXPECT_EQ(seen[1].startName, "");
        for (const DialogSeen& s : seen) {
            EXPECT_EQ(s.flags, 0x1834u);
            EXPECT_TRUE(s.hooked);
            EXPECT_EQ(s.firstFilter, Ansi("Файлы .INI(*.INI)|*.ini"));
        }
        // Names keep their case.
        EXPECT_STREQ(fileSides[0].fileName, left.c_str());
        EXPECT_STREQ(fileSides[0].chosenName, left.c_str());
        EXPECT_STREQ(fileSides[1].chosenName, right.c_str());
        EXPECT_EQ(fileSides[0].fileSize, 8);
        EXPECT_EQ(model.rowCount, 3);
        EXPECT_EQ(PaneItems(1), 3);
    });
    EXPECT_TRUE(BoxTexts().empty());
}

TEST(OpenDialogs, TheSystemDialogOpensAtStartWithTheLeftTitle)
{
    FreshProgram();
    platform::SetFileDialogAnswer(nullptr);
    RunProgram({}, [&] {
        // The program first waits for input inside the dialog that command 100 opened.
        HWND dialog = GetActiveWindow();
        ASSERT_TRUE(dialog);
        ASSERT_NE(dialog, app.mainWindow);
        EXPECT_EQ(WindowTextOf(dialog), Ansi("Открыть левый файл"));
        EXPECT_FALSE(IsWindowEnabled(app.mainWindow));
        EXPECT_TRUE(TestWriteWindowPng(dialog, (TestFolder() + "/open.png").c_str()));
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(fileSides[0].fileName[0], 0);
}

// A Cyrillic path typed into the real dialog reaches the file system in UTF-8, as names on disk
// are spelled: the side takes that name, so the editor and the exclusion list get it too.
TEST(OpenDialogs, ATypedCyrillicPathOpensItsFile)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", "one\n", 200);
    std::string name = "\xD0\xBD\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9.txt";  // новый.txt
    std::string right = WriteTestFile(name, "one\ntwo\n");
    RunProgram({left, left}, [&] {
        platform::SetFileDialogAnswer(nullptr);
        bool typed = false;
        WhileModal([&] {
            if (typed)
                return;
            typed = true;
            EXPECT_EQ(WindowTextOf(GetActiveWindow()), Ansi("Открыть правый файл"));
            TestTypeUtf8(right.c_str());
            TestKey(VK_RETURN);
        });
        SendMessage(app.mainWindow, WM_COMMAND, CmdOpenRight, 0);
        WhileModal(nullptr);
        EXPECT_EQ(std::string(fileSides[1].fileName), right);
        EXPECT_EQ(std::string(fileSides[1].chosenName), right);
        EXPECT_EQ(fileSides[1].fileSize, 8);
        EXPECT_EQ(model.rowCount, 2);
    });
    EXPECT_TRUE(BoxTexts().empty());
}

TEST(OpenDialogs, ChoosingTheRightSideFirstAsksForTheLeftNext)
{
    FreshProgram();
    std::string right = WriteTestFile("r.txt", "alpha\n");
    std::vector<DialogSeen> seen;
    RunProgram({}, [&] {
        // The first dialog (left) was cancelled at start-up: nothing was asked since.
        EXPECT_EQ(model.rowCount, 0);
        strcpy(fileSides[1].caption, "driven");
        fileSides[1].iniClass = 1;
        SetWindowText(app.mainWindow, "Driven caption");
        AnswerDialogs(&seen, {right, ""});
        SendMessage(app.mainWindow, WM_COMMAND, CmdOpenRight, 0);
        TestRunUntilIdle();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].title, Ansi("Открыть правый файл"));
        EXPECT_EQ(seen[1].title, Ansi("Открыть левый файл"));
        EXPECT_STREQ(fileSides[1].fileName, right.c_str());
        EXPECT_STREQ(fileSides[1].caption, "");
        EXPECT_EQ(WindowTextOf(app.mainWindow), programCaption);
        EXPECT_EQ(fileSides[0].fileName[0], 0);
        EXPECT_EQ(model.rowCount, 1);
        // A cancel leaves the side's name as it was.
        seen.clear();
        AnswerDialogs(&seen, {""});
        SendMessage(app.mainWindow, WM_COMMAND, CmdOpenRight, 0);
        TestRunUntilIdle();
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_STREQ(fileSides[1].fileName, right.c_str());
    });
}

TEST(OpenDialogs, AnUnloadableFilterListShowsNoDialog)
{
    FreshProgram();
    std::vector<DialogSeen> seen;
    std::string chosen = WriteTestFile("chosen.txt", "a line\n");
    RunProgram({}, [&] {
        AnswerDialogs(&seen, {chosen});
        char name[NameSize] = "kept";
        app.instance = (HINSTANCE)0x7777;  // an instance without the program's strings
        EXPECT_EQ(ChooseFile(app.mainWindow, name, 0), 0);
        app.instance = PROGRAM_INSTANCE;
        EXPECT_STREQ(name, "kept");
        EXPECT_TRUE(seen.empty());
    });
}

// Where a drop lands, as a framebuffer position of the main window: the middle of a child.
POINT DropPointOver(HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ScreenToClient(app.mainWindow, &middle);
    middle.y += GetSystemMetrics(SM_CYMENU);  // the framebuffer holds the menu bar above the client
    return middle;
}

struct DropCase {
    const char* name;
    int count;            // files dropped: new1.txt, NEW2.txt, new3.txt
    int target;           // 0 left pane, 1 right pane, 2 divider
    bool minimized;
    const char* left;     // the names afterwards: a file of the test folder, or "old" for unchanged
    const char* right;
    bool tooMany;
};

const DropCase DropCases[] = {
    {"OneOnTheRightPane", 1, 1, false, "old", "new1.txt", false},
    {"OneOnTheLeftPane", 1, 0, false, "new1.txt", "old", false},
    {"OneOnTheDivider", 1, 2, false, "new1.txt", "old", false},
    {"OneOnTheMinimizedWindow", 1, 1, true, "new1.txt", "old", false},
    {"TwoAnywhere", 2, 1, false, "new1.txt", "NEW2.txt", false},
    {"ThreeAreRefused", 3, 1, false, "old", "old", true},
};

void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.name;
}

class Drops : public testing::TestWithParam<DropCase> {};

TEST_P(Drops, GoToTheirSides)
{
    const DropCase& c = GetParam();
    FreshProgram();
    std::string oldLeft = WriteTestFile("oldleft.txt", "a\nb\n");
    std::string oldRight = WriteTestFile("oldright.txt", "a\nc\n");
    std::vector<std::string> dropped = {WriteTestFile("new1.txt", "x\n"),
                                        WriteTestFile("NEW2.txt", "x\ny\n"),
                                        WriteTestFile("new3.txt", "z\n")};
    RunProgram({oldLeft, oldRight}, [&] {
        strcpy(fileSides[0].caption, "driven left");
        strcpy(fileSides[1].caption, "driven right");
        HWND over[3] = {fileSides[0].paneWindow, fileSides[1].paneWindow, app.divider};
        POINT at = DropPointOver(over[c.target]);
        if (c.minimized) {
            TestDesktopShowState(app.mainWindow, SW_SHOWMINIMIZED);
            TestRunUntilIdle();
            ASSERT_TRUE(IsIconic(app.mainWindow));
        }
        const char* files[3] = {dropped[0].c_str(), dropped[1].c_str(), dropped[2].c_str()};
        TestDesktopDrop(app.mainWindow, at.x, at.y, files, c.count);
        TestRunUntilIdle();

        std::string expectLeft = std::string(c.left) == "old" ? oldLeft : TestFolder() + "/" + c.left;
        std::string expectRight = std::string(c.right) == "old" ? oldRight : TestFolder() + "/" + c.right;
        EXPECT_STREQ(fileSides[0].fileName, expectLeft.c_str());
        EXPECT_STREQ(fileSides[0].chosenName, expectLeft.c_str());
        EXPECT_STREQ(fileSides[1].fileName, expectRight.c_str());
        EXPECT_STREQ(fileSides[1].chosenName, expectRight.c_str());
        // A side that took a dropped file shows its name, not the driving program's caption.
        EXPECT_EQ(fileSides[0].caption[0] == 0, expectLeft != oldLeft);
        EXPECT_EQ(fileSides[1].caption[0] == 0, expectRight != oldRight);
        EXPECT_FALSE(IsIconic(app.mainWindow));
        if (c.tooMany) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string> {"Пропущено слишком много файлов"});
        } else {
            EXPECT_TRUE(BoxTexts().empty());
            // The comparison is of the new files: its facts and rows.
            EXPECT_EQ(model.rowCount, c.count == 2 ? 2 : 3);
            for (int side = 0; side < 2; side++) {
                std::string name = fileSides[side].fileName;
                int32_t size = name == dropped[0] ? 2 : name == dropped[1] ? 4 : -1;
                if (size >= 0) {
                    EXPECT_EQ(fileSides[side].fileSize, size) << side;
                }
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Files, Drops, testing::ValuesIn(DropCases),
                         [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Two INI files whose sections stand in another order: INI mode can compare them.
void WriteIniPair(std::string* left, std::string* right)
{
    *left = WriteTestFile("left.ini", "[b]\nk=1\n[a]\nx=2\n", 300);
    *right = WriteTestFile("right.ini", "[a]\nx=3\n[b]\nk=1\n");
}

bool IsWorkFile(int side)
{
    return std::string(fileSides[side].fileName) != fileSides[side].chosenName;
}

TEST(OpenDialogs, IniModeEndsBeforeTheDialogAndStaysOffOnCancel)
{
    FreshProgram();
    std::string left, right;
    WriteIniPair(&left, &right);
    RunProgram({left, right}, [&] {
        SendMessage(app.mainWindow, WM_COMMAND, CmdIniMode, 0);
        TestRunUntilIdle();
        ASSERT_EQ(app.iniModeActive, 1);
        ASSERT_TRUE(IsWorkFile(0));
        std::vector<DialogSeen> seen;
        AnswerDialogs(&seen, {""});
        SendMessage(app.mainWindow, WM_COMMAND, CmdOpenLeft, 0);
        TestRunUntilIdle();
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(app.iniModeActive, 0);
        EXPECT_STREQ(fileSides[0].fileName, left.c_str());
        EXPECT_STREQ(fileSides[1].fileName, right.c_str());
    });
}

TEST(DroppedFiles, BringIniModeBackOnForTheNewFiles)
{
    FreshProgram();
    std::string left, right;
    WriteIniPair(&left, &right);
    std::string dropped = WriteTestFile("other.ini", "[b]\nk=2\n[a]\nx=3\n");
    RunProgram({left, right}, [&] {
        SendMessage(app.mainWindow, WM_COMMAND, CmdIniMode, 0);
        TestRunUntilIdle();
        ASSERT_EQ(app.iniModeActive, 1);
        POINT at = DropPointOver(fileSides[1].paneWindow);
        const char* files[1] = {dropped.c_str()};
        TestDesktopDrop(app.mainWindow, at.x, at.y, files, 1);
        TestRunUntilIdle();
        EXPECT_EQ(app.iniModeActive, 1);
        EXPECT_STREQ(fileSides[1].chosenName, dropped.c_str());
        EXPECT_STREQ(fileSides[0].chosenName, left.c_str());
        EXPECT_TRUE(IsWorkFile(0));
        EXPECT_TRUE(IsWorkFile(1));
        EXPECT_TRUE(BoxTexts().empty());
    });
}

// A program that writes text into a named pipe once someone reads it, as "sort a > fifo" would.
// It gives up after a while instead of waiting for ever for a reader that does not come.
struct PipeWriter {
    std::thread thread;
    // holdMs: how long the writer keeps the pipe open after its text, as one that has not finished.
    PipeWriter(const std::string& fifo, const std::string& text, int holdMs = 0)
    {
        thread = std::thread([fifo, text, holdMs] {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int fd = -1;
            while (fd < 0 && std::chrono::steady_clock::now() < until) {
                fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // no reader yet: ENXIO
                if (fd < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (fd < 0)
                return;
            fcntl(fd, F_SETFL, 0);
            (void)!write(fd, text.data(), text.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            close(fd);
        });
    }
    ~PipeWriter() { thread.join(); }
};

// A named pipe is read once into a private work file and compared like a file, whichever way it
// was named; the user sees its name; the work file goes when the program or the session ends.
TEST(PipesAsFiles, EveryWayOfNamingAFileTakesAPipe)
{
    enum Way { CommandLine, OpenDialog, Drop, DdeCompare };
    const struct {
        const char* what;
        Way way;
        bool endSession;  // end by WM_ENDSESSION instead of closing
    } cases[] = {
        {"the command line", CommandLine, false},
        {"the open dialog", OpenDialog, false},
        {"a drop", Drop, true},
        {"a driving program's compare", DdeCompare, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string tmp = TestFolder() + "/tmp";
        std::filesystem::create_directories(tmp);
        setenv("TMP", tmp.c_str(), 1);
        std::string fifo = TestFolder() + "/sorted";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::string other = WriteTestFile("other.txt", "alpha\ngamma\n");
        PipeWriter writer(fifo, "alpha\nbeta\n");
        std::vector<DialogSeen> seen;
        if (c.way == OpenDialog)
            AnswerDialogs(&seen, {fifo});
        std::vector<std::string> args = {c.way == CommandLine ? fifo : other, other};
        if (c.way == DdeCompare)
            args = {"-s"};
        std::string copy;
        RunProgram(args, [&] {
            if (c.way == OpenDialog)
                SendMessage(app.mainWindow, WM_COMMAND, CmdOpenLeft, 0);
            if (c.way == Drop) {
                POINT at = DropPointOver(fileSides[0].paneWindow);
                const char* files[1] = {fifo.c_str()};
                TestDesktopDrop(app.mainWindow, at.x, at.y, files, 1);
            }
            // The program ends when its driving program leaves: the client stays to the end.
            std::unique_ptr<DdeTestClient> client;
            if (c.way == DdeCompare) {
                client = std::make_unique<DdeTestClient>("FILES");
                EXPECT_TRUE(client->Execute("[compare(" + fifo + "," + other + ")]"));
            }
            TestRunUntilIdle();
            ASSERT_EQ(model.rowCount, 3) << (BoxTexts().empty() ? "" : BoxTexts()[0]);
            EXPECT_EQ(RowTextAt(0, 0), "1: alpha");
            EXPECT_EQ(RowTextAt(1, 0), "2: beta");
            EXPECT_EQ(fileSides[0].lineCount, 2);
            copy = fileSides[0].fileName;
            EXPECT_EQ(std::filesystem::path(copy).parent_path(), std::filesystem::path(tmp));
            struct stat info;
            EXPECT_EQ(stat(copy.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            EXPECT_EQ(fileSides[0].fileSize, 11);
            char title[TitleSize];
            TitleOfSide(title, 0);
            EXPECT_EQ(std::string(title).rfind(fifo + " ", 0), 0u) << title;
            if (c.endSession) {
                SendMessage(app.mainWindow, WM_ENDSESSION, 1, 0);
                EXPECT_FALSE(std::filesystem::exists(copy));
            }
        });
        platform::SetFileDialogAnswer(nullptr);
        unsetenv("TMP");
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_FALSE(std::filesystem::exists(copy)) << copy;
    }
}

// The program started on name and a file of one line: name's side is left out, and the first box
// says message (%s: the name given).
void ExpectLeftOut(const std::string& name, const char* message)
{
    std::string other = WriteTestFile("other.txt", "alpha\n");
    RunProgram({name, other}, [&] {
        EXPECT_EQ(fileSides[0].pipeCopy[0], 0);
        EXPECT_EQ(RowTextAt(0, 1), "1: alpha");
    });
    char expected[512];
    wsprintf(expected, message, name.c_str());
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts()[0], expected);
}

// A pipe nobody writes to, or one that does not end, costs the user a few seconds and a message,
// never the program.
TEST(PipesAsFiles, APipeThatGivesNoTextIsReportedAndLeftOut)
{
    const struct {
        const char* what;
        bool unending;
        const char* message;
    } cases[] = {
        {"no writer", false, "Из %s за 5 секунд не пришло ничего: в этот канал никто не пишет."},
        {"a writer that does not finish", true, "%s не закончился за 5 секунд, и его текст не сравнивается."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string name = TestFolder() + "/pipe";
        ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
        std::unique_ptr<PipeWriter> writer;
        if (c.unending)
            writer = std::make_unique<PipeWriter>(name, "alpha\n", PipeWaitMs + 1000);
        ExpectLeftOut(name, c.message);
    }
}

// A device is refused as it always was, without being read: the zero device, whose read would
// never end.
TEST(PipesAsFiles, ADeviceIsRefusedUnread)
{
    FreshProgram();
    std::string name = TestFolder() + "/zero";
    std::string why = testdevice::MakeDevice(name, testdevice::Device::kZero);
    if (!why.empty())
        GTEST_SKIP() << why;
    ExpectLeftOut(name, "Twinlook: ошибка чтения файла, возможно, он пуст");
}

}  // namespace
