// Exclusions through the real program: the entries that selected lines of small INI files and of
// other files write into the exclusion list, when command 124 can act, and how the list's editor is
// started.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/testing/msgbox.h"
#include "tests/app/program.h"
#include "tests/private_device.h"

namespace fs = std::filesystem;

namespace {

std::string ListPath()
{
    return TestFolder() + "/config/twinlook/watchr/exclude.ini";
}

// The list's non-empty lines, without their line ends: "[section]" and "key=value" in file order.
std::vector<std::string> ListLines()
{
    std::ifstream file(ListPath(), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The pane item of the row whose line on this side is `line` (all rows are displayed).
int ItemOfLine(int side, const std::string& line)
{
    for (int row = 0; row < model.rowCount; row++) {
        std::string text = RowTextAt(row, side);
        if (text.size() >= (size_t)model.lineNumberWidth && text.substr(model.lineNumberWidth) == line)
            return settings.ShowDiffs ? DisplayIndexOfRow((int16_t)row) : row;
    }
    ADD_FAILURE() << "no row shows " << line;
    return -1;
}

void Select(int side, const std::string& line)
{
    SendMessage(fileSides[side].paneWindow, LB_SETSEL, TRUE, ItemOfLine(side, line));
}

const char WinIni[] =
    "; settings of the desktop\n"
    "[windows]\n"
    "Beep=yes\n"
    "Spooler=yes\n"
    "load\n"
    "NullPort=None\n"
    "[desktop]\n"
    "Wallpaper=(none)\n";
const char OtherWinIni[] = "[windows]\nBeep=no\n[desktop]\nWallpaper=(none)\n";

// Headers as the comparison finds them: with blanks before them, commented out, with a comment
// after them; and a file name with capitals.
const char Headers[] =
    "  [Indented]\n"
    "a=1\n"
    "; [Old]\n"
    "b=2\n"
    "[Tail] ; note\n"
    "c=3\n"
    "d=4\n";
const char OtherHeaders[] = "[Indented]\na=0\n";

struct SelectionCase {
    const char* what;
    const char* fileName;               // of the left file
    const char* text;                   // its text
    std::vector<std::string> selected;  // lines of the left file
    std::vector<std::string> list;      // the list's lines afterwards
};

TEST(Exclusions, SelectedLinesOfAnIniFile)
{
    const SelectionCase cases[] = {
        {"a key line", "win.ini", WinIni, {"Beep=yes"}, {"[win.ini windows]", "Beep=1"}},
        {"a header stands for its key lines", "win.ini", WinIni, {"[windows]"},
         {"[win.ini windows]", "Beep=1", "Spooler=1", "NullPort=1"}},
        {"the last section", "win.ini", WinIni, {"[desktop]"}, {"[win.ini desktop]", "Wallpaper=1"}},
        {"lines without an equals sign or above the first section", "win.ini", WinIni,
         {"load", "; settings of the desktop"}, {}},
        // The header's line from its second character, less the last character of the whole.
        {"a header with blanks before it", "Setup.INI", Headers, {"a=1"}, {"[Setup.INI  [Indented]", "a=1"}},
        {"a commented header", "Setup.INI", Headers, {"b=2"}, {"[Setup.INI  [Old]", "b=1"}},
        {"a header with a comment after it", "Setup.INI", Headers, {"[Tail] ; note"},
         {"[Setup.INI Tail] ; not]", "c=1", "d=1"}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        bool winIni = c.text == WinIni;
        std::string left = WriteTestFile(c.fileName, c.text);
        std::string right = WriteTestFile("other.ini", winIni ? OtherWinIni : OtherHeaders);
        RunProgram({left, right}, [&] {
            for (const std::string& line : c.selected)
                Select(0, line);
            EXPECT_EQ(CanExclude(), 1);
            ExcludeSelected();
        });
        EXPECT_EQ(ListLines(), c.list);
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "С этого момента выбранные строки будут исключены.");
    }
}

// Only the differing rows are displayed, yet a selected header covers its whole section up to the
// last row of the comparison.
TEST(Exclusions, AHeaderInTheDifferencesOnlyDisplayCoversItsWholeSection)
{
    FreshProgram();
    WriteProfile("[TWINLOOK Display]\nShowDiffs=1\n");
    std::string left = WriteTestFile("win.ini", "[a]\nk=1\n[last]\nsame=1\nchanged=one\nalso=1\n");
    std::string right = WriteTestFile("other.ini", "[a]\nk=1\n[last]\nsame=1\nchanged=two\nalso=1\n");
    RunProgram({left, right}, [&] {
        ASSERT_EQ(settings.ShowDiffs, 1);
        ASSERT_LT(PaneItems(0), model.rowCount);
        Select(0, "[last]");
        ExcludeSelected();
    });
    EXPECT_EQ(ListLines(), (std::vector<std::string> {"[win.ini last]", "same=1", "changed=1", "also=1"}));
}

TEST(Exclusions, FirstWordsOfAnUnsectionedFile)
{
    FreshProgram();
    std::string left = WriteTestFile("autoexec.bat", "SET PATH=C:\\DOS\nPROMPT=$P$G\n@ECHO OFF\n");
    std::string right = WriteTestFile("old.bat", "SET PATH=C:\\\nPROMPT=$P$G\n");
    RunProgram({left, right}, [&] {
        Select(0, "SET PATH=C:\\DOS");
        Select(0, "PROMPT=$P$G");
        Select(0, "@ECHO OFF");
        ExcludeSelected();
    });
    EXPECT_EQ(ListLines(), (std::vector<std::string> {"[" + left + "]", "SET=1", "@ECHO=1"}));
}

TEST(Exclusions, TheLeftPaneIsWrittenFirst)
{
    FreshProgram();
    std::string left = WriteTestFile("win.ini", WinIni);
    std::string right = WriteTestFile("system.ini", "[boot]\nshell=progman.exe\n");
    RunProgram({left, right}, [&] {
        Select(1, "shell=progman.exe");
        Select(0, "Beep=yes");
        ExcludeSelected();
    });
    EXPECT_EQ(ListLines(), (std::vector<std::string> {"[win.ini windows]", "Beep=1", "[system.ini boot]", "shell=1"}));
}

TEST(Exclusions, NothingIsWrittenUnlessTheNoteIsConfirmed)
{
    FreshProgram();
    platform::TestMessageBoxAnswer([](const char*, const char*, UINT) { return IDCANCEL; });
    std::string left = WriteTestFile("win.ini", WinIni);
    std::string right = WriteTestFile("other.ini", OtherWinIni);
    RunProgram({left, right}, [&] {
        Select(0, "Beep=yes");
        ExcludeSelected();
    });
    EXPECT_FALSE(fs::exists(ListPath()));
}

// The names in a folder, in order.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The settings and the list both link to node, made in the test's folder, which is no file: the
// program neither waits on it at start nor writes into it or over it, and makes nothing beside.
void ExpectLinksToNodeKeepNothing(const std::string& node)
{
    std::string config = TestFolder() + "/config/twinlook";
    fs::create_directories(config + "/watchr");
    fs::create_symlink(node, config + "/orbcfg.ini");
    fs::create_symlink(node, ListPath());
    struct stat before, after;
    ASSERT_EQ(lstat(node.c_str(), &before), 0);
    std::string left = WriteTestFile("win.ini", WinIni);
    std::string right = WriteTestFile("other.ini", OtherWinIni);
    alarm(20);  // a program that waits on a FIFO ends the test here instead of hanging it
    RunProgram({left, right}, [&] {
        Select(0, "Beep=yes");
        ExcludeSelected();
    });
    alarm(0);
    ASSERT_EQ(BoxTexts().size(), 1u) << "the lines were not taken";
    ASSERT_EQ(lstat(node.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_TRUE(fs::is_symlink(config + "/orbcfg.ini"));
    EXPECT_TRUE(fs::is_symlink(ListPath()));
    EXPECT_EQ(Entries(config), (std::vector<std::string> {"orbcfg.ini", "watchr"}));
    EXPECT_EQ(Entries(config + "/watchr"), std::vector<std::string> {"exclude.ini"});
}

// Linking both to a FIFO or to the null device is a common way to keep neither.
TEST(Exclusions, AListAndSettingsThatLinkToAFifoKeepNothing)
{
    FreshProgram();
    std::string node = TestFolder() + "/keep-nothing";
    ASSERT_EQ(mkfifo(node.c_str(), 0666), 0);
    ExpectLinksToNodeKeepNothing(node);
}

TEST(Exclusions, AListAndSettingsThatLinkToTheNullDeviceKeepNothing)
{
    FreshProgram();
    std::string node = TestFolder() + "/keep-nothing";
    std::string why = testdevice::MakeDevice(node, testdevice::Device::kNull);
    if (!why.empty())
        GTEST_SKIP() << why;
    ExpectLinksToNodeKeepNothing(node);
}

TEST(Exclusions, CommandExcludeNeedsASelectionInAFileThatQualifies)
{
    FreshProgram();
    std::string left = WriteTestFile("win.ini", WinIni);
    std::string right = WriteTestFile("notes.txt", "Beep=yes\nsome words\n");
    RunProgram({left, right}, [&] {
        EXPECT_EQ(CanExclude(), 0) << "nothing selected";
        // A file gone since the comparison, before it was found eligible, is no longer one whose
        // words can be recorded (one found eligible stays so until another file is chosen).
        fs::remove(right);
        Select(1, "some words");
        EXPECT_EQ(CanExclude(), 0) << "an unsectioned file that is no regular file";
        Select(0, "Beep=yes");
        EXPECT_EQ(CanExclude(), 1) << "a sectioned file";
    });
}

// A stand-in program on PATH that records its arguments, one a line.
void InstallRecorder(const std::string& folder, const std::string& program, const std::string& record)
{
    fs::create_directories(folder);
    std::string script = folder + "/" + program;
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << ".part'\nmv '" << record
                          << ".part' '" << record << "'\n";
    fs::permissions(script, fs::perms::owner_all);
}

std::string WaitForFile(const std::string& path)
{
    for (int i = 0; i < 500 && !fs::exists(path); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The INI editor when it is installed; else the user's editor at line 1; else the desktop's
// opener. Each gets the list's path as one argument, whatever the folder's name holds.
TEST(Exclusions, TheListOpensInTheIniEditorOrElseInTheUsersEditor)
{
    const struct {
        const char* folder;    // of the configuration
        const char* program;   // the stand-in on PATH
        const char* variable;  // TWINLOOK_EDITOR, null when not set
        const char* before;    // the recorded arguments before the path
    } cases[] = {
        {"my config", "keyscope.exe", nullptr, ""},
        {"my\tconfig", "keyscope.exe", nullptr, ""},
        {"say \"hi\" \\", "keyscope", "myedit %f", ""},
        {"my config", "myedit", "myedit --line %l %f", "--line\n1\n"},
        {"my config", "xdg-open", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        FreshProgram();
        std::string config = TestFolder() + "/" + c.folder;
        fs::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        if (c.variable)
            setenv("TWINLOOK_EDITOR", c.variable, 1);
        std::string record = TestFolder() + "/arguments";
        InstallRecorder(TestFolder() + "/bin", c.program, record);
        std::string path = std::getenv("PATH");
        setenv("PATH", (TestFolder() + "/bin:" + path).c_str(), 1);
        std::string left = WriteTestFile("win.ini", WinIni);
        std::string right = WriteTestFile("other.ini", OtherWinIni);
        RunProgram({left, right}, [&] { EditExclusions(); });
        setenv("PATH", path.c_str(), 1);
        unsetenv("TWINLOOK_EDITOR");
        EXPECT_EQ(WaitForFile(record), c.before + config + "/twinlook/watchr/exclude.ini\n");
        EXPECT_TRUE(BoxTexts().empty());
    }
}

// No INI editor, no editor of the user's and no opener: the box names what was tried.
TEST(Exclusions, AListNoProgramCanOpenIsReported)
{
    FreshProgram();
    std::string path = std::getenv("PATH");
    setenv("PATH", (TestFolder() + "/empty").c_str(), 1);
    std::string left = WriteTestFile("win.ini", WinIni);
    std::string right = WriteTestFile("other.ini", OtherWinIni);
    RunProgram({left, right}, [&] { EditExclusions(); });
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Не удалось запустить notepad.exe " + TestFolder() + "/config/twinlook/watchr/exclude.ini.");
}

}  // namespace
