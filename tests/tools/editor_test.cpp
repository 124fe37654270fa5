// Command 105's dialog and the editor's command line. A small script named like the editor stands on
// PATH and writes down the arguments it was started with, one to a line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/msgbox.h"
#include "platform/testing/testing.h"
#include "support/gui/bar.h"
#include "tests/app/program.h"

namespace {

namespace fs = std::filesystem;

// Puts a recording script named program into a folder at the front of PATH for the test's life.
class RecordingEditor {
public:
    explicit RecordingEditor(const char* program)
    {
        folder_ = TestFolder() + "/bin";
        record_ = TestFolder() + "/arguments";
        fs::create_directories(folder_);
        std::string script = folder_ + "/" + program;
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record_
                              << ".part'\nmv '" << record_ << ".part' '" << record_ << "'\n";
        chmod(script.c_str(), 0700);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (folder_ + ":" + oldPath_).c_str(), 1);
    }
    ~RecordingEditor() { setenv("PATH", oldPath_.c_str(), 1); }

    // The arguments of the one start, waiting for the script to finish (it runs on its own).
    std::vector<std::string> Arguments() const
    {
        for (int waited = 0; waited < 500 && !fs::exists(record_); waited++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool Started() const { return fs::exists(record_) || fs::exists(record_ + ".part"); }
    void Clear() const { fs::remove(record_); }

private:
    std::string folder_;
    std::string record_;
    std::string oldPath_;
};

std::string ItemText(HWND dialog, int id)
{
    char text[2 * NameSize] = "";
    GetDlgItemText(dialog, id, text, sizeof(text));
    return text;
}

// A name control's text without the line breaks that lay it out.
std::string Joined(const std::string& text)
{
    std::string joined;
    for (char c : text)
        if (c != '\n')
            joined += c;
    return joined;
}

// The test's folder as the current folder while it lives, so that short relative names stand for
// its files.
struct InTestFolder {
    std::string previous = fs::current_path();
    InTestFolder() { fs::current_path(TestFolder()); }
    ~InTestFolder() { fs::current_path(previous); }
};

HWND EditDialog()
{
    return FindWindow("#32770", Ansi("Выбор редактируемого файла").c_str());
}

// Runs dialog 16 the way command 105 does; onShown acts while it is open (never called when the
// dialog does not show). Returns the dialog's result.
int RunEditDialog(const std::function<void(HWND)>& onShown)
{
    bool acted = false;
    WhileModal([&] {
        HWND dialog = EditDialog();
        if (dialog && !acted) {
            acted = true;
            onShown(dialog);
        }
    });
    int result = DialogBox(app.instance, MAKEINTRESOURCE(DlgEditFile), app.mainWindow, EDITPROC);
    WhileModal(nullptr);
    return result;
}

// A pair of files whose left side has a gap at row 2 (the right file's "inserted").
std::string Lines(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; i++)
        text += "line number " + std::to_string(i) + "\n";
    return text;
}

TEST(EditDialog, BothFilesAskAndEnterOpensTheLeftOneAtTheTopLine)
{
    FreshProgram();
    RecordingEditor editor("quillpad");
    InTestFolder here;
    WriteTestFile("left.txt", Lines(1, 40));
    WriteTestFile("right.txt", Lines(1, 2) + "inserted\n" + Lines(3, 38));
    std::string left = "left.txt", right = "right.txt";
    RunProgram({left, right}, [&] {
        lstrcpy(app.editorCommand, "quillpad.exe ");
        int result = RunEditDialog([&](HWND dialog) {
            EXPECT_EQ(Joined(ItemText(dialog, IdEditLeftName)), left);
            EXPECT_EQ(Joined(ItemText(dialog, IdEditRightName)), right);
            EXPECT_EQ(ItemText(dialog, IdEditLeftReal), "");
            EXPECT_FALSE(editor.Started());
            std::string path = std::string(TWINLOOK_TEST_OUT) + "/edit_dialog.png";
            EXPECT_TRUE(TestWriteWindowPng(dialog, path.c_str())) << path;
            TestKey(VK_RETURN);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(editor.Arguments(), (std::vector<std::string> {left, "/g1"}));
        EXPECT_TRUE(BoxTexts().empty());
    });
}

// Names in any language: UTF-8 names with Cyrillic, Greek and Chinese letters (the last two have
// no Windows-1251 form) open and compare, and reach the dialog and the editor byte for byte.
TEST(EditDialog, NamesInAnyLanguageKeepTheirBytes)
{
    FreshProgram();
    RecordingEditor editor("quillpad");
    InTestFolder here;
    std::string left = "\xd0\xbf\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0 \xce\xb1\xce\xb2.txt";
    std::string right = "\xe6\x96\x87\xe4\xbb\xb6.txt";
    WriteTestFile(left, Lines(1, 5));
    WriteTestFile(right, Lines(1, 2) + "inserted\n" + Lines(3, 3));
    RunProgram({left, right}, [&] {
        EXPECT_STREQ(fileSides[0].fileName, left.c_str());
        EXPECT_STREQ(fileSides[1].fileName, right.c_str());
        EXPECT_EQ(model.addedCount + model.deletedCount, 1) << "the inserted line is the one difference";
        lstrcpy(app.editorCommand, "quillpad.exe ");
        RunEditDialog([&](HWND dialog) {
            EXPECT_EQ(Joined(ItemText(dialog, IdEditLeftName)), left);
            EXPECT_EQ(Joined(ItemText(dialog, IdEditRightName)), right);
            TestKey(VK_RETURN);
        });
        std::vector<std::string> arguments = editor.Arguments();
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(arguments[0], left);
        EXPECT_TRUE(BoxTexts().empty());
    });
}

TEST(EditDialog, TheLineIsTheTopRowsOrTheNearestAboveAGap)
{
    struct Case {
        const char* what;
        int showDiffs;
        int top;         // the pane's top entry
        int side;        // 0 left, 1 right
        int32_t line;    // the line the editor is told
    };
    const Case cases[] = {
        {"a line at the top", 0, 5, 0, 5},
        {"the right file's own numbering", 0, 5, 1, 6},
        {"a gap at the top: the line above", 0, 2, 0, 2},
        {"only differences: the row shown at the top, a gap on the left", 1, 0, 0, 2},
        {"only differences: the right side's added line", 1, 0, 1, 3},
    };
    FreshProgram();
    std::string left = WriteTestFile("left.txt", Lines(1, 40));
    std::string right = WriteTestFile("right.txt", Lines(1, 2) + "inserted\n" + Lines(3, 38));
    RunProgram({left, right}, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (settings.ShowDiffs != c.showDiffs)
                SendMessage(app.mainWindow, WM_COMMAND, CmdShowDiffs, 0);
            ASSERT_EQ(settings.ShowDiffs, c.showDiffs);
            SendMessage(fileSides[c.side].paneWindow, LB_SETTOPINDEX, c.top, 0);
            ASSERT_EQ(SendMessage(fileSides[c.side].paneWindow, LB_GETTOPINDEX, 0, 0), c.top);
            EXPECT_EQ(EditorStartLine((uint16_t)(IdEditLeft + c.side)), c.line);
        }
        // A side without a file: line 1.
        fileSides[0].fileName[0] = 0;
        EXPECT_EQ(EditorStartLine(IdEditLeft), 1);
    });
}

TEST(EditDialog, OneFileOpensAtOnceWithoutTheDialog)
{
    FreshProgram();
    RecordingEditor editor("quillpad");
    std::string left = WriteTestFile("left.txt", "one\n");
    std::string right = WriteTestFile("right.txt", "one\ntwo\n");
    RunProgram({left, right}, [&] {
        lstrcpy(app.editorCommand, "quillpad.exe ");
        fileSides[0].fileName[0] = 0;  // as after the left file could not be read
        int result = RunEditDialog([&](HWND) { ADD_FAILURE() << "the dialog showed"; });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(editor.Arguments(), (std::vector<std::string> {right, "/g1"}));
    });
}

// The lines of a name control's text.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A name too long for a line of its control continues on the next: each line ends after its last
// "/" that falls within it, else at the edge; only a name its three lines cannot hold loses the
// middle of its folder part to "…", the file's own name kept whole.
TEST(EditDialog, ALongNameContinuesOnTheNextLines)
{
    const std::string deep = "first_long_folder_name/second_long_folder_name/third_long_folder_name/"
                             "fourth_long_folder_name/fifth_folder/";
    const struct {
        const char* what;
        std::string folder;
        bool shortened;
    } cases[] = {
        {"broken after a slash", "my_project/source_files/", false},
        {"a folder wider than a line, broken at the edge", "a_folder_whose_name_is_wider_than_one_line_of_the_dialog/", false},
        {"three lines do not hold it", deep, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        InTestFolder here;
        fs::create_directories(c.folder);
        std::string name = c.folder + "argparse38.py";
        WriteTestFile(name, "one\n");
        WriteTestFile("right.txt", "two\n");
        RunProgram({name, "right.txt"}, [&] {
            RunEditDialog([&](HWND dialog) {
                HWND item = GetDlgItem(dialog, IdEditLeftName);
                std::string text = ItemText(dialog, IdEditLeftName);
                std::vector<std::string> lines = LinesOf(text);
                RECT client;
                GetClientRect(item, &client);
                HDC dc = GetDC(item);
                HGDIOBJ previous = SelectObject(dc, (HFONT)SendMessage(item, WM_GETFONT, 0, 0));
                auto width = [&](const std::string& s) { return (int)LOWORD(GetTextExtent(dc, s.c_str(), (int)s.size())); };
                EXPECT_GE(lines.size(), 2u) << text;
                EXPECT_LE(lines.size(), 3u) << text;
                for (size_t i = 0; i < lines.size(); i++) {
                    EXPECT_LE(width(lines[i]), client.right) << lines[i];
                    if (i + 1 == lines.size())
                        continue;
                    if (lines[i].find('/', 1) != std::string::npos)
                        EXPECT_EQ(lines[i].back(), '/') << lines[i];
                    else
                        EXPECT_GT(width(lines[i] + lines[i + 1][0]), client.right) << lines[i];
                }
                SelectObject(dc, previous);
                ReleaseDC(item, dc);
                std::string joined = Joined(text);
                const std::string ellipsis = "\xE2\x80\xA6";
                size_t cut = joined.find(ellipsis);
                EXPECT_EQ(cut != std::string::npos, c.shortened) << joined;
                if (cut == std::string::npos) {
                    EXPECT_EQ(joined, name);
                } else {
                    std::string tail = joined.substr(cut + ellipsis.size());
                    EXPECT_EQ(name.compare(0, cut, joined, 0, cut), 0) << joined;
                    EXPECT_EQ(name.compare(name.size() - tail.size(), tail.size(), tail), 0) << joined;
                    EXPECT_NE(tail.find("/argparse38.py"), std::string::npos) << joined;
                }
                SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        });
    }
}

// A name a shell would take apart: each piece must reach the editor as one argument, untouched,
// and nothing in it may run.
TEST(EditDialog, AHostileFileNameReachesTheEditorAsOneArgument)
{
    FreshProgram();
    RecordingEditor editor("quillpad");
    InTestFolder here;
    std::string hostile = "a b;touch pwned $(touch pwned2) 'q' `x`.txt";
    WriteTestFile(hostile, "one\n");
    std::string right = WriteTestFile("right.txt", "two\n");
    RunProgram({hostile, right}, [&] {
        lstrcpy(app.editorCommand, "quillpad.exe ");
        RunEditDialog([&](HWND dialog) {
            EXPECT_EQ(Joined(ItemText(dialog, IdEditLeftName)), hostile);
            SendMessage(dialog, WM_COMMAND, IdEditLeft, 0);
        });
        EXPECT_EQ(editor.Arguments(), (std::vector<std::string> {hostile, "/g1"}));
        EXPECT_FALSE(fs::exists(TestFolder() + "/pwned"));
        EXPECT_FALSE(fs::exists("pwned2"));
    });
}

// Another editor is told the name alone; a start that fails names the whole command line, and
// says why when the platform knows it.
TEST(EditDialog, OtherEditorsGetTheNameAndFailuresAreReported)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", "one\n");
    std::string right = WriteTestFile("right.txt", "two\n");
    RunProgram({left, right}, [&] {
        {
            RecordingEditor editor("notepad");
            lstrcpy(app.editorCommand, "notepad.exe ");
            RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IdEditRight, 0); });
            EXPECT_EQ(editor.Arguments(), (std::vector<std::string> {right}));
        }
        fs::remove(TestFolder() + "/bin/notepad");
        RecordingEditor failing("failing");
        std::ofstream(TestFolder() + "/bin/failing") << "#!/bin/sh\nexit 4\n";
        // The desktop would open text files with this program: its opener is not started.
        RecordingEditor opener("xdg-open");
        opener.Clear();
        fs::create_directories(TestFolder() + "/data/applications");
        std::ofstream(TestFolder() + "/config/mimeapps.list") << "[Default Applications]\ntext/plain=twinlook.desktop\n";
        std::ofstream(TestFolder() + "/data/applications/twinlook.desktop")
            << "[Desktop Entry]\nType=Application\nName=Twinlook\nExec=failing %F\n";
        const struct {
            const char* editor;
            std::string box;
        } cases[] = {
            {"no-such-editor", "Не удалось запустить no-such-editor " + left + "."},
            {"no-such-editor +%l %f", "Не удалось запустить no-such-editor +1 " + left + "."},
            {"failing %f", "Не удалось запустить failing " + left + ": программа сразу завершилась с ошибкой."},
            {"notepad.exe ", "Не удалось запустить notepad.exe  " + left + " : такие файлы по умолчанию открывает "
                             "сам Twinlook. Выберите для них другое приложение или задайте редактор в переменной "
                             "TWINLOOK_EDITOR."},
        };
        for (const auto& c : cases) {
            platform::TestClearMessageBoxLog();
            lstrcpy(app.editorCommand, c.editor);
            EXPECT_EQ(RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IdEditLeft, 0); }), 1);
            ASSERT_EQ(BoxTexts().size(), 1u) << c.editor;
            EXPECT_EQ(BoxTexts()[0], c.box);
        }
        EXPECT_FALSE(opener.Started());

        // No editor found at start-up: the command ends without a word.
        platform::TestClearMessageBoxLog();
        app.editorCommand[0] = 0;
        EXPECT_EQ(RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IdEditLeft, 0); }), 1);
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); }), 0);
    });
}

// The user's editor: %f is the file as one argument of the command however the name is spelled
// (quotes, backslashes, blanks, a shell's characters, a backslash at its end), wherever %f stands;
// %l is the line at the top of the pane.
TEST(EditDialog, TheUsersEditorGetsTheFileAndTheLineWhereItsCommandSaysSo)
{
    const struct {
        const char* editor;
        std::vector<std::string> arguments;  // "{f}" stands for the file's name
    } cases[] = {
        {"myedit +%l %f", {"+5", "{f}"}},
        {"myedit --line %l \"%f\"", {"--line", "5", "{f}"}},
        {"myedit -g %f:%l", {"-g", "{f}:5"}},
        {"myedit \"-x %f\" 100%% \\\"%f", {"-x {f}", "100%", "\"{f}"}},
        {"myedit", {"{f}"}},
    };
    const char* const names[] = {"it's \"a\" $(touch pwned) \\\"b\\ c;`x`.txt", "ends in \\"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        FreshProgram();
        RecordingEditor editor("myedit");
        std::string left = WriteTestFile(name, Lines(1, 40));
        std::string right = WriteTestFile("right.txt", Lines(1, 40));
        RunProgram({left, right}, [&] {
            SendMessage(fileSides[0].paneWindow, LB_SETTOPINDEX, 4, 0);
            for (const auto& c : cases) {
                SCOPED_TRACE(c.editor);
                editor.Clear();
                lstrcpy(app.editorCommand, c.editor);
                RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IdEditLeft, 0); });
                std::vector<std::string> expected;
                for (std::string argument : c.arguments) {
                    size_t at = argument.find("{f}");
                    if (at != std::string::npos)
                        argument.replace(at, 3, left);
                    expected.push_back(argument);
                }
                EXPECT_EQ(editor.Arguments(), expected);
            }
            EXPECT_TRUE(BoxTexts().empty());
        });
        EXPECT_FALSE(fs::exists("pwned"));
        EXPECT_FALSE(fs::exists(TestFolder() + "/pwned"));
    }
}

// The editor search: TWINLOOK_EDITOR when it holds a command, then the companion editor, then the
// system's editor, which stands for the desktop's opener; the edit button follows.
TEST(EditorSearch, TheUsersEditorComesFirst)
{
    const struct {
        const char* variable;  // null: not set
        std::vector<std::string> programs;  // on PATH, which holds nothing else
        const char* found;
    } cases[] = {
        {"myedit +%l %f", {"quillpad", "xdg-open"}, "myedit +%l %f"},
        {"  ", {"quillpad", "xdg-open"}, "quillpad.exe "},
        {nullptr, {"xdg-open"}, "notepad.exe "},
        {nullptr, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable ? c.variable : "(not set)");
        FreshProgram();
        std::string bin = TestFolder() + "/bin";
        fs::create_directories(bin);
        for (const std::string& program : c.programs) {
            std::ofstream(bin + "/" + program) << "#!/bin/sh\n";
            chmod((bin + "/" + program).c_str(), 0700);
        }
        std::string oldPath = std::getenv("PATH");
        setenv("PATH", bin.c_str(), 1);
        if (c.variable)
            setenv("TWINLOOK_EDITOR", c.variable, 1);
        std::string left = WriteTestFile("left.txt", "one\n");
        std::string right = WriteTestFile("right.txt", "two\n");
        RunProgram({left, right}, [&] {
            EXPECT_STREQ(app.editorCommand, c.found);
            ASSERT_TRUE(app.buttonBar);
            EXPECT_EQ(BarOf(app.buttonBar)->buttons[ButtonIndexOf(CmdEdit)].enabled != 0, c.found[0] != 0);
        });
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("TWINLOOK_EDITOR");
    }
}

// The companion editor's frame, as far as this program sees it: a window that takes the help
// file's name through the registered message.
std::string helpFileTold;
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == RegisterWindowMessage("QUILLPAD_HELP_FILENAME") && wParam == 0)
        helpFileTold = (const char*)lParam;
    return DefWindowProc(window, message, wParam, lParam);
}

TEST(EditDialog, TheCompanionEditorIsToldTheHelpFile)
{
    FreshProgram();
    RecordingEditor editor("quillpad");
    std::string left = WriteTestFile("left.txt", "one\n");
    std::string right = WriteTestFile("right.txt", "two\n");
    RunProgram({left, right}, [&] {
        lstrcpy(app.editorCommand, "quillpad.exe ");
        WNDCLASS frameClass = {};
        frameClass.lpfnWndProc = FrameProc;
        frameClass.hInstance = app.instance;
        frameClass.lpszClassName = "QuillFrame";
        ASSERT_TRUE(RegisterClass(&frameClass));
        HWND frame = CreateWindow("QuillFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, app.instance,
                                  nullptr);
        helpFileTold.clear();
        RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
        EXPECT_EQ(helpFileTold, helpRecord.helpFile);
        EXPECT_NE(helpFileTold, "");
        editor.Arguments();
        DestroyWindow(frame);
    });
}

TEST(EditDialog, ServerModeShowsCaptionsWithTheRealNamesBelow)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", "one\n");
    std::string right = WriteTestFile("right.txt", "two\n");
    RunProgram({left, right}, [&] {
        app.serverMode = 1;
        lstrcpy(fileSides[0].caption, "Version 3");
        lstrcpy(fileSides[1].caption, "Version 4");
        RunEditDialog([&](HWND dialog) {
            EXPECT_EQ(ItemText(dialog, IdEditLeftName), "Version 3");
            EXPECT_EQ(ItemText(dialog, IdEditLeftReal), "(left.txt)");
            EXPECT_EQ(ItemText(dialog, IdEditRightName), "Version 4");
            EXPECT_EQ(ItemText(dialog, IdEditRightReal), "(right.txt)");
            std::string path = std::string(TWINLOOK_TEST_OUT) + "/edit_dialog_server.png";
            EXPECT_TRUE(TestWriteWindowPng(dialog, path.c_str())) << path;
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        app.serverMode = 0;
    });
}

}  // namespace
