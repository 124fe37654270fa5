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

#include "platform/testing/testing.h"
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

private:
    std::string folder_;
    std::string record_;
    std::string oldPath_;
};

std::string ItemText(HWND dialog, int id)
{
    char text[NameSize] = "";
    GetDlgItemText(dialog, id, text, sizeof(text));
    return text;
}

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
    std::string left = WriteTestFile("left.txt", Lines(1, 40));
    std::string right = WriteTestFile("right.txt", Lines(1, 2) + "inserted\n" + Lines(3, 38));
    RunProgram({left, right}, [&] {
        lstrcpy(app.editorCommand, "quillpad.exe ");
        int result = RunEditDialog([&](HWND dialog) {
            EXPECT_EQ(ItemText(dialog, IdEditLeftName), left);
            EXPECT_EQ(ItemText(dialog, IdEditRightName), right);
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
    std::string left = WriteTestFile("\xd0\xbf\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0 \xce\xb1\xce\xb2.txt", Lines(1, 5));
    std::string right = WriteTestFile("\xe6\x96\x87\xe4\xbb\xb6.txt", Lines(1, 2) + "inserted\n" + Lines(3, 3));
    RunProgram({left, right}, [&] {
        EXPECT_STREQ(fileSides[0].fileName, left.c_str());
        EXPECT_STREQ(fileSides[1].fileName, right.c_str());
        EXPECT_EQ(model.addedCount + model.deletedCount, 1) << "the inserted line is the one difference";
        lstrcpy(app.editorCommand, "quillpad.exe ");
        RunEditDialog([&](HWND dialog) {
            EXPECT_EQ(ItemText(dialog, IdEditLeftName), left);
            EXPECT_EQ(ItemText(dialog, IdEditRightName), right);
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

// A name a shell would take apart: each piece must reach the editor as one argument, untouched,
// and nothing in it may run.
TEST(EditDialog, AHostileFileNameReachesTheEditorAsOneArgument)
{
    FreshProgram();
    RecordingEditor editor("quillpad");
    std::string hostile = WriteTestFile("a b;touch pwned $(touch pwned2) 'q' `x`.txt", "one\n");
    std::string right = WriteTestFile("right.txt", "two\n");
    RunProgram({hostile, right}, [&] {
        lstrcpy(app.editorCommand, "quillpad.exe ");
        RunEditDialog([&](HWND dialog) {
            EXPECT_EQ(ItemText(dialog, IdEditLeftName), hostile);
            SendMessage(dialog, WM_COMMAND, IdEditLeft, 0);
        });
        EXPECT_EQ(editor.Arguments(), (std::vector<std::string> {hostile, "/g1"}));
        EXPECT_FALSE(fs::exists(TestFolder() + "/pwned"));
        EXPECT_FALSE(fs::exists("pwned2"));
    });
}

TEST(EditDialog, ANameWithAQuoteIsRefusedRatherThanSplit)
{
    FreshProgram();
    RecordingEditor editor("quillpad");
    std::string left = WriteTestFile("left.txt", "one\n");
    std::string quoted = WriteTestFile("x\" -g9 \"y.txt", "two\n");
    RunProgram({left, quoted}, [&] {
        lstrcpy(app.editorCommand, "quillpad.exe ");
        RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IdEditRight, 0); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(editor.Started());
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "Не удалось запустить quillpad.exe " + quoted + ".");
    });
}

// Another editor is told the name alone; a start that fails names the whole command line.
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
        lstrcpy(app.editorCommand, "no-such-editor ");
        EXPECT_EQ(RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IdEditLeft, 0); }), 1);
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "Не удалось запустить no-such-editor  " + left + " .");

        // No editor found at start-up: the command ends without a word.
        app.editorCommand[0] = 0;
        EXPECT_EQ(RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IdEditLeft, 0); }), 1);
        EXPECT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(RunEditDialog([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); }), 0);
    });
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
