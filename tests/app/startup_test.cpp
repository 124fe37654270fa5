// Start-up: the command line, the first command the program gives itself, and the program as a
// whole run from the shell (its exit codes and the picture it takes of itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/testing/msgbox.h"
#include "tests/app/program.h"
#include "tests/captured_stderr.h"

namespace {

UINT MenuState(UINT command)
{
    return GetMenuState(app.menu, command, MF_BYCOMMAND) & MF_GRAYED;
}

TEST(Startup, RefusesUnknownSwitches)
{
    FreshProgram();
    CapturedStderr captured;
    EXPECT_EQ(RunProgram({"-q", "a.txt"}, nullptr), -1);
    std::string told = captured.Text();
    EXPECT_NE(told.find("-q"), std::string::npos) << told;
    EXPECT_FALSE(IsWindow(app.mainWindow));
}

TEST(Startup, TwoFilesAreComparedAtOnce)
{
    FreshProgram();
    std::string left = WriteTestFile("a.txt", "one\ntwo\nthree\n");
    std::string right = WriteTestFile("B.TXT", "one\n2\nthree\n");
    int exitCode = RunProgram({left, right}, [&] {
        EXPECT_EQ(app.serverMode, 0);
        EXPECT_STREQ(fileSides[0].fileName, left.c_str());
        // Names keep their case.
        EXPECT_STREQ(fileSides[1].chosenName, right.c_str());
        // "two" and "2" have nothing in common: a deleted and an added line.
        EXPECT_EQ(model.rowCount, 4);
        EXPECT_EQ(PaneItems(0), 4);
        EXPECT_EQ(PaneItems(1), 4);
        EXPECT_EQ(fileSides[0].fileSize, 14);
        EXPECT_TRUE(IsWindowVisible(fileSides[0].paneWindow));
        EXPECT_EQ(MenuState(CmdPrintLeft), 0u);
        EXPECT_EQ(MenuState(CmdPrintCompare), 0u);
        EXPECT_EQ(MenuState(CmdSearch), 0u);
        EXPECT_EQ(MenuState(CmdIniMode), (UINT)MF_GRAYED);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST(Startup, OneFileIsShownAlone)
{
    FreshProgram();
    std::string left = WriteTestFile("only.txt", "alpha\nbeta\n");
    RunProgram({left}, [] {
        EXPECT_EQ(model.rowCount, 2);
        for (int row = 0; row < model.rowCount; row++) {
            EXPECT_EQ(model.RowTable[row].kind, RowSame);
            EXPECT_EQ(RowTextAt(row, 1), "");
        }
        EXPECT_EQ(RowTextAt(1, 0), "2: beta");
        EXPECT_EQ(PaneItems(1), 2);
        EXPECT_EQ(MenuState(CmdPrintLeft), 0u);
        EXPECT_EQ(MenuState(CmdPrintRight), (UINT)MF_GRAYED);
        EXPECT_EQ(MenuState(CmdPrintCompare), (UINT)MF_GRAYED);
    });
}

TEST(Startup, ServerModeComparesWithoutFiles)
{
    FreshProgram();
    RunProgram({"-s"}, [] {
        EXPECT_EQ(app.serverMode, 1);
        EXPECT_EQ(model.rowCount, 0);
        EXPECT_TRUE(IsWindowVisible(fileSides[1].paneWindow));
        EXPECT_EQ(ButtonIndexOf(CmdReturnToCaller), 4);
        EXPECT_EQ(ButtonIndexOf(CmdExit), -1);
    });
    EXPECT_TRUE(BoxTexts().empty());
}

TEST(Startup, MainWindowAndItsChildren)
{
    FreshProgram();
    RunProgram({}, [] {
        EXPECT_EQ(WindowTextOf(app.mainWindow), "Twinlook");
        EXPECT_EQ(GetDlgCtrlID(fileSides[0].paneWindow), IdLeftPane);
        EXPECT_EQ(GetDlgCtrlID(fileSides[1].paneWindow), IdRightPane);
        EXPECT_EQ(GetDlgCtrlID(app.divider), IdDivider);
        EXPECT_FALSE(GetWindowLong(fileSides[0].paneWindow, GWL_STYLE) & WS_VSCROLL);
        EXPECT_TRUE(GetWindowLong(fileSides[1].paneWindow, GWL_STYLE) & WS_VSCROLL);
        EXPECT_EQ(ButtonIndexOf(CmdSearch), 0);
        EXPECT_EQ(ButtonIndexOf(CmdEdit), 3);
        EXPECT_EQ(ButtonIndexOf(CmdReturnToCaller), -1);
        // The panes stand below the title strip, beside the divider.
        RECT pane, divider, area;
        GetWindowRect(fileSides[0].paneWindow, &pane);
        GetWindowRect(app.divider, &divider);
        PaneAreaRect(&area);
        POINT top = {pane.left, pane.top};
        ScreenToClient(app.mainWindow, &top);
        EXPECT_EQ(top.y, area.top + 20);
        EXPECT_EQ(divider.left, pane.right);
        EXPECT_EQ(divider.right - divider.left, 4);
        // The window cannot be made smaller than two narrow panes and a few rows.
        MINMAXINFO limits = {};
        SendMessage(app.mainWindow, WM_GETMINMAXINFO, 0, (LPARAM)&limits);
        EXPECT_EQ(limits.ptMinTrackSize.x, 2 * (GetSystemMetrics(SM_CXFRAME) + 195));
    });
}

// A named file that cannot be opened: one line on standard error that names it and says why,
// and the program starts and shows its box as for any file it cannot open.
TEST(Startup, ANamedFileThatCannotBeOpenedIsToldOnStandardError)
{
    std::string file = TestFolder() + "/a.txt";
    std::string missing = TestFolder() + "/нет.txt";
    std::string noFolder = TestFolder() + "/nowhere/b.txt";
    const struct {
        std::vector<std::string> arguments;
        std::string err;
        const char* box;
    } cases[] = {
        {{missing, file}, "twinlook: " + missing + ": нет такого файла\n", "Twinlook: нельзя открыть файл 1"},
        {{file, noFolder}, "twinlook: " + noFolder + ": нет такой папки\n", "Twinlook: нельзя открыть файл 2"},
        {{file, file}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        FreshProgram();
        WriteTestFile("a.txt", "a\n");
        CapturedStderr captured;
        EXPECT_EQ(RunProgram(c.arguments, nullptr), 0);
        EXPECT_EQ(captured.Text(), c.err);
        if (c.box) {
            ASSERT_EQ(BoxTexts().size(), 1u);
            EXPECT_EQ(BoxTexts()[0], c.box);
        } else {
            EXPECT_TRUE(BoxTexts().empty());
        }
    }
}

// Runs the program itself; returns its exit status.
int RunBinary(const std::string& arguments, const std::string& environment = "")
{
    std::string command = environment + " TWINLOOK_BACKEND=headless XDG_CONFIG_HOME='" + TestFolder() +
                          "/config' '" TWINLOOK_BINARY "' " + arguments + " >'" + TestFolder() +
                          "/stdout' 2>'" + TestFolder() + "/stderr'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Startup, BinaryRefusesSwitchesAndTakesItsPicture)
{
    FreshProgram();
    EXPECT_EQ(RunBinary("-x"), 2);
    std::string shot = TestFolder() + "/shot.png";
    EXPECT_EQ(RunBinary("'" TWINLOOK_EXAMPLES "/left.txt' '" TWINLOOK_EXAMPLES "/right.txt'",
                        "TWINLOOK_SNAPSHOT='" + shot + "'"),
              0);
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    EXPECT_NE(ProfileText().find("Face=Courier New"), std::string::npos);
}

std::string Captured(const char* stream)
{
    std::ifstream file(TestFolder() + "/" + stream, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Startup, BinaryAnswersItsCommandLine)
{
    FreshProgram();
    std::string folder = TestFolder();
    std::string file = WriteTestFile("a.txt", "a\n");
    std::string cyrillic = folder + "/Папка";
    std::filesystem::create_directories(cyrillic);
    const struct {
        std::string arguments;
        int exitCode;
        std::string out;  // what standard output begins with
        std::string err;  // a part of standard error ("" for none at all)
    } cases[] = {
        {"--help", 0, "Вызов: twinlook [-s] [--newer=left|right]", ""},
        {"--version", 0, "Twinlook 8.0\n", ""},
        {"-s --version", 0, "Twinlook 8.0\n", ""},
        {"--newer=up a b", 2, "", "twinlook: ключ --newer принимает только left или right: up\nВызов: twinlook"},
        {"--newer a b", 2, "", "twinlook: неизвестный ключ --newer\n"},
        {"--bogus --help", 2, "", "twinlook: неизвестный ключ --bogus\n"},
        // git difftool -d hands over two folders: one message, not two read errors.
        {"'" + folder + "' '" + file + "'", 1, "", "twinlook: " + folder + " — папка; сравнивать можно только файлы\n"},
        // A UTF-8 name inside the program's Windows-1251 text reaches the terminal unchanged.
        {"'" + cyrillic + "' '" + file + "'", 1, "", "twinlook: " + cyrillic + " — папка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunBinary(c.arguments), c.exitCode);
        EXPECT_EQ(Captured("stdout").substr(0, c.out.size()), c.out);
        std::string err = Captured("stderr");
        if (c.err.empty())
            EXPECT_EQ(err, "");
        else
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
}

// The program finds its data in share/twinlook and its modules in lib/twinlook beside its bin
// folder, or, in its build tree, in the tree that the marker file beside it names; a program
// copied out of its build tree never falls back on the build tree's copies, so nothing of the
// build machine is reached from an installed program. A module that is missing or cannot be
// loaded is told in one line with its path, and the program ends with status 1.
TEST(Startup, BinaryFindsItsDataAndModulesBesideItselfOrThroughItsMarker)
{
    namespace fs = std::filesystem;
    FreshProgram();
    std::string folder = TestFolder();
    const struct {
        const char* what;
        const char* top;      // where share/twinlook and lib/twinlook are put, under the test folder
        bool data;            // the data files are there
        const char* missing;  // the module left out of lib/twinlook ("" none)
        bool broken;          // each module there is a file that is no module
        const char* marker;   // the marker's text beside the program (nullptr for none)
        const char* backend;
        const char* told;     // what stderr tells, after the test folder ("" when nothing)
    } cases[] = {
        {"installed, with its data", ".", true, "", false, nullptr, "headless", ""},
        {"installed, without its data", ".", false, "", false, nullptr, "headless", "/share/twinlook"},
        {"in a build tree", "tree", true, "", false, "../tree", "headless", ""},
        {"in a build tree whose data is gone, beside installed data", ".", true, "", false, "../tree", "headless",
         "/tree/lib/twinlook/drawing.so нет"},
        {"installed, without the drawing module", ".", true, "drawing.so", false, nullptr, "headless",
         "/lib/twinlook/drawing.so нет"},
        {"installed, with modules that do not load", ".", true, "", true, nullptr, "headless",
         "/lib/twinlook/drawing.so не загружается: "},
        {"installed, without the sdl backend's module", ".", true, "backend-sdl.so", false, nullptr, "sdl",
         "/lib/twinlook/backend-sdl.so нет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* made : {"bin", "share", "lib", "tree"})
            fs::remove_all(folder + "/" + made);
        fs::create_directories(folder + "/bin");
        std::string program = folder + "/bin/twinlook";
        fs::copy_file(TWINLOOK_BINARY, program);
        if (c.marker)
            std::ofstream(folder + "/bin/twinlook-build-tree") << c.marker << "\n";
        std::string top = folder + "/" + c.top;
        if (c.data) {
            fs::create_directories(top + "/share/twinlook");
            for (const char* file : {"fonts/fonts.conf", "twinlook.hlp"})
                fs::copy_file(std::string(TWINLOOK_SOURCE_DIR "/src/resources/") + file,
                              top + "/share/twinlook/" + fs::path(file).filename().string());
        }
        fs::create_directories(top + "/lib/twinlook");
        for (const auto& module : fs::directory_iterator(TWINLOOK_MODULES)) {
            std::string name = module.path().filename().string();
            if (name == c.missing)
                continue;
            if (c.broken)
                std::ofstream(top + "/lib/twinlook/" + name) << "no module\n";
            else
                fs::copy_file(module.path(), top + "/lib/twinlook/" + name);
        }
        std::string shot = folder + "/data.png";
        fs::remove(shot);
        std::string command = "TWINLOOK_BACKEND=" + std::string(c.backend) + " TWINLOOK_SNAPSHOT='" + shot +
                              "' XDG_CONFIG_HOME='" + folder + "/config' '" + program + "' '" TWINLOOK_EXAMPLES
                              "/left.txt' '" TWINLOOK_EXAMPLES "/right.txt' 2>'" + folder + "/stderr'";
        int status = std::system(command.c_str());
        bool found = !*c.told;
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, found ? 0 : 1);
        EXPECT_EQ(fs::exists(shot), found);
        std::string err = Captured("stderr");
        if (found) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(folder + c.told), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
}

// The shared objects a run of `command` loaded, its own and those it opened itself, as the
// dynamic loader tells them (LD_DEBUG=files), by file name.
std::set<std::string> LoadedObjects(const std::string& command, int exitCode)
{
    namespace fs = std::filesystem;
    std::string log = TestFolder() + "/loader";
    fs::remove_all(log);
    fs::create_directories(log);
    std::string run = "LD_DEBUG=files LD_DEBUG_OUTPUT='" + log + "/ld' XDG_CONFIG_HOME='" + TestFolder() +
                      "/config' XDG_RUNTIME_DIR='" + TestFolder() + "' " + command + " >'" + TestFolder() +
                      "/stdout' 2>&1";
    int status = std::system(run.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, exitCode) << run;
    std::set<std::string> loaded;
    for (const auto& entry : fs::directory_iterator(log)) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            size_t at = line.find("file=");
            if (at == std::string::npos)
                continue;
            std::string name = line.substr(at + 5, line.find(' ', at) - at - 5);
            loaded.insert(fs::path(name).filename().string());
        }
    }
    return loaded;
}

// Each program loads the libraries of drawing, display and printing only when it uses them: the
// answer to --version none, the headless picture the drawing libraries but neither SDL2 nor X11,
// and the DDE client, which only talks on a socket, none.
TEST(Startup, LoadsOnlyTheLibrariesItUses)
{
    FreshProgram();
    const std::string drawing[] = {"libfreetype.so.6", "libfontconfig.so.1", "libpng16.so.16"};
    const std::string others[] = {"libSDL2-2.0.so.0", "libX11.so.6", "libcups.so.2"};
    std::string pair = "'" TWINLOOK_EXAMPLES "/left.txt' '" TWINLOOK_EXAMPLES "/right.txt'";
    const struct {
        std::string command;
        int exitCode;
        bool draws;
    } cases[] = {
        {"'" TWINLOOK_BINARY "' --version", 0, false},
        {"TWINLOOK_BACKEND=headless TWINLOOK_SNAPSHOT='" + TestFolder() + "/loads.png' '" TWINLOOK_BINARY "' " + pair,
         0, true},
        {"'" TWINLOOK_DDE "' --version", 0, false},
        // No server: the client looks for one and gives up.
        {"'" TWINLOOK_DDE "' TWINLOOK FILES '[open()]'", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::set<std::string> loaded = LoadedObjects(c.command, c.exitCode);
        EXPECT_TRUE(loaded.count("libc.so.6"));
        for (const std::string& library : drawing)
            EXPECT_EQ(loaded.count(library), c.draws ? 1u : 0u) << library;
        for (const std::string& library : others)
            EXPECT_EQ(loaded.count(library), 0u) << library;
    }
}

// Started from the desktop there is no terminal to read a refusal on: a message box tells it.
TEST(Startup, RefusalIsShownInABoxWithoutATerminal)
{
    FreshProgram();
    std::string shot = TestFolder() + "/box.png";
    EXPECT_EQ(RunBinary("-x", "TWINLOOK_SNAPSHOT='" + shot + "'"), 2);
    EXPECT_NE(Captured("stderr").find("неизвестный ключ -x"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 500u);
}

}  // namespace
