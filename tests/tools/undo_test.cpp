// Command 125's dialog: the preview of the newer file with the selected changes taken back, the
// file it writes, and the undo test that enables the command.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/commdlg.h"
#include "platform/testing/testing.h"
#include "tests/app/program.h"

namespace {

namespace fs = std::filesystem;

// A changed line (row 1), a line only the older file has (row 3), an empty line and a line only
// the newer file has (rows 5 and 6).
const char ChangesOlder[] = "one\ntwo\nthree\nold only\nfour\n";
const char ChangesNewer[] = "one\nTWO 2\nthree\nfour\n\nnew only\n";
// A line that moved up: its new place is row 1, its old place row 4.
const char MovedOlder[] = "the first line of text\nthe second line of text\nthe third line of text\n"
                          "the line that moves around\nthe last line of text\n";
const char MovedNewer[] = "the first line of text\nthe line that moves around\nthe second line of text\n"
                          "the third line of text\nthe last line of text\n";

// Ages: the older file was written earlier.
const int OlderAge = 300;
const int NewerAge = 100;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string CrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void Select(int side, const std::vector<int>& items)
{
    HWND pane = fileSides[side].paneWindow;
    SendMessage(pane, LB_SETSEL, FALSE, -1);
    for (int item : items)
        SendMessage(pane, LB_SETSEL, TRUE, item);
}

HWND UndoDialogWindow()
{
    return FindWindow("#32770", Ansi("Отмена выбранных изменений").c_str());
}

struct Preview {
    std::vector<std::string> lines;
    std::vector<int> reverted;  // indexes of the entries marked as taken from the older file
};

Preview PreviewOf(HWND dialog)
{
    Preview preview;
    HWND list = GetDlgItem(dialog, IdUndoList);
    int count = (int)SendMessage(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        preview.lines.push_back((const char*)SendMessage(list, LB_GETITEMDATA, i, 0));
        if ((UINT)i < tools.undo.markCount && tools.undo.markBase[i])
            preview.reverted.push_back(i);
    }
    return preview;
}

// Runs dialog 20 as command 125 does; act works in it once it shows (by default: Cancel). The
// preview is read first. Returns the dialog's result.
int RunUndo(Preview* preview, const std::function<void(HWND)>& act = nullptr)
{
    bool acted = false;
    WhileModal([&] {
        HWND dialog = UndoDialogWindow();
        if (!dialog || acted)
            return;
        acted = true;
        if (preview)
            *preview = PreviewOf(dialog);
        if (act)
            act(dialog);
        else
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    int result = DialogBox(app.instance, MAKEINTRESOURCE(DlgUndo), app.mainWindow, UNDOPROC);
    WhileModal(nullptr);
    return result;
}

void Press(HWND dialog, int button)
{
    SendMessage(dialog, WM_COMMAND, button, 0);
}

TEST(UndoPreview, SelectedRowsTakeTheOlderLines)
{
    struct Case {
        const char* what;
        const char* older;
        const char* newer;
        std::vector<int> selected;  // items of the newer (left) pane
        std::vector<std::string> lines;
        std::vector<int> reverted;
        std::vector<int> markedRows;  // rows whose output line comes from the older file
    };
    const Case cases[] = {
        {"nothing selected: the newer file", ChangesOlder, ChangesNewer, {},
         {"one", "TWO 2", "three", "four", "", "new only"}, {}, {}},
        {"every row: the older file", ChangesOlder, ChangesNewer, {0, 1, 2, 3, 4, 5, 6},
         {"one", "two", "three", "old only", "four"}, {1, 3}, {1, 3}},
        {"a changed line", ChangesOlder, ChangesNewer, {1},
         {"one", "two", "three", "four", "", "new only"}, {1}, {1}},
        {"a gap where only the older file has a line", ChangesOlder, ChangesNewer, {3},
         {"one", "TWO 2", "three", "old only", "four", "", "new only"}, {3}, {3}},
        {"lines only the newer file has", ChangesOlder, ChangesNewer, {5, 6},
         {"one", "TWO 2", "three", "four"}, {}, {}},
        {"nothing selected: no placeholder becomes a line", MovedOlder, MovedNewer, {},
         {"the first line of text", "the line that moves around", "the second line of text",
          "the third line of text", "the last line of text"}, {}, {}},
        {"the new place of a moved line: it goes back", MovedOlder, MovedNewer, {1},
         {"the first line of text", "the second line of text", "the third line of text",
          "the line that moves around", "the last line of text"}, {3}, {4}},
        {"both places of a moved line", MovedOlder, MovedNewer, {1, 4},
         {"the first line of text", "the second line of text", "the third line of text",
          "the line that moves around", "the last line of text"}, {3}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string older = WriteTestFile("older.txt", c.older, OlderAge);
        std::string newer = WriteTestFile("newer.txt", c.newer, NewerAge);
        RunProgram({newer, older}, [&] {
            ASSERT_EQ(model.leftIsNewer, 1);
            Select(0, c.selected);
            Select(1, {0, 1, 2, 3, 4});  // the older pane's selection plays no part
            Preview preview;
            EXPECT_EQ(RunUndo(&preview), 0);
            std::vector<std::string> expected;
            for (const std::string& line : c.lines)
                expected.push_back(Ansi(line));
            EXPECT_EQ(preview.lines, expected);
            EXPECT_EQ(preview.reverted, c.reverted);
            std::vector<int> marked;
            for (int r = 0; r < model.rowCount; r++)
                if (model.RowTable[r].flags[0] & RowReverted)
                    marked.push_back(r);
            EXPECT_EQ(marked, c.markedRows);
        });
    }
}

// While only differences are shown, pane items are DiffList positions: item 1 is row 3.
TEST(UndoPreview, OnlyDifferencesShownMapsItemsToTheirRows)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    std::string newer = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
    RunProgram({newer, older}, [&] {
        SendMessage(app.mainWindow, WM_COMMAND, CmdShowDiffs, 0);
        ASSERT_EQ(settings.ShowDiffs, 1);
        ASSERT_EQ(PaneItems(0), 4);
        Select(0, {1});
        Preview preview;
        RunUndo(&preview);
        EXPECT_EQ(preview.lines, (std::vector<std::string> {"one", "TWO 2", "three", "old only", "four", "",
                                                            "new only"}));
        EXPECT_EQ(preview.reverted, (std::vector<int> {3}));
    });
}

// Save writes the newer file whichever side it is on; with equal dates the left one counts as
// newer. The file holds exactly the preview's lines with CR LF, shorter than before.
TEST(UndoSave, SaveOverwritesTheNewerFileExactly)
{
    struct Case {
        const char* what;
        int leftAge;
        int rightAge;
        int newerSide;
    };
    const Case cases[] = {
        {"left newer", NewerAge, OlderAge, 0},
        {"right newer", OlderAge, NewerAge, 1},
        {"equal dates: the left", NewerAge, NewerAge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        const char* texts[2] = {c.newerSide == 0 ? ChangesNewer : ChangesOlder,
                                c.newerSide == 1 ? ChangesNewer : ChangesOlder};
        std::string left = WriteTestFile("left.txt", texts[0], c.leftAge);
        std::string right = WriteTestFile("right.txt", texts[1], c.rightAge);
        const std::string& newer = c.newerSide == 0 ? left : right;
        const std::string& older = c.newerSide == 0 ? right : left;
        RunProgram({left, right}, [&] {
            ASSERT_EQ(NewerSide(), c.newerSide);
            Select(c.newerSide, {1, 6});
            EXPECT_EQ(RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSave); }), 1);
            EXPECT_EQ(ReadBytes(newer), CrLf({"one", "two", "three", "four", ""}));
            EXPECT_EQ(ReadBytes(older), ChangesOlder);
            EXPECT_TRUE(BoxTexts().empty());
            // The posted refresh compares the saved file.
            TestRunUntilIdle();
            EXPECT_EQ(RowTextAt(1, c.newerSide), "2: two");
        });
    }
}

// The saved file keeps its access and stays behind its link; no copy is left beside it.
TEST(UndoSave, SaveKeepsTheFilesAccessAndLinks)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    std::string real = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string link = TestFolder() + "/link.txt";
    fs::create_symlink(real, link);
    fs::last_write_time(link, fs::last_write_time(real));
    RunProgram({link, older}, [&] {
        ASSERT_EQ(NewerSide(), 0);
        RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSave); });
    });
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), CrLf({"one", "TWO 2", "three", "four", "", "new only"}));
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const fs::directory_entry& entry : fs::directory_iterator(TestFolder()))
        EXPECT_EQ(entry.path().filename().string().find("~qv"), std::string::npos) << entry.path();
}

// A file that cannot be written leaves the newer file as it was, says so, and keeps the dialog
// open so that the user can save elsewhere.
TEST(UndoSave, AFailedSaveLosesNothingAndKeepsTheDialogOpen)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    std::string newer = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
    std::string elsewhere = TestFolder() + "/elsewhere.txt";
    std::vector<std::string> answers = {TestFolder() + "/missing/x.txt", TestFolder(), elsewhere};
    size_t asked = 0;
    platform::SetFileDialogAnswer([&](OPENFILENAME* ofn, bool) {
        return platform::FillFileResult(ofn, answers[asked++].c_str());
    });
    RunProgram({newer, older}, [&] {
        Select(0, {1});
        lstrcpy(fileSides[0].chosenName, (TestFolder() + "/missing/newer.txt").c_str());
        int result = RunUndo(nullptr, [&](HWND dialog) {
            Press(dialog, IdUndoSave);          // its folder is gone
            Press(dialog, IdUndoSaveAs);        // a folder that does not exist
            Press(dialog, IdUndoSaveAs);        // a folder, not a file
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_EQ(BoxTexts().size(), 3u);
            Press(dialog, IdUndoSaveAs);
        });
        EXPECT_EQ(result, 1);
    });
    platform::SetFileDialogAnswer(nullptr);
    // Each message names the file and says why.
    const std::string causes[] = {
        "Файл " + TestFolder() + "/missing/newer.txt не сохранён: такой папки нет.",
        "Файл " + TestFolder() + "/missing/x.txt не сохранён: такой папки нет.",
        "Файл " + TestFolder() + " не сохранён: это не обычный файл.",
    };
    ASSERT_EQ(BoxTexts().size(), 3u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(BoxTexts()[i], causes[i]);
    EXPECT_EQ(ReadBytes(newer), ChangesNewer);
    EXPECT_FALSE(fs::exists(TestFolder() + "/missing"));
    EXPECT_EQ(ReadBytes(elsewhere), CrLf({"one", "two", "three", "four", "", "new only"}));
}

// Save as a user who may not do everything (the superuser passes every access check): a file
// that cannot be replaced by a new one is written in place, keeping its owner, access and links,
// and whatever fails leaves its text as it was.
TEST(UndoSave, SaveWritesInPlaceWhenItCannotReplaceAndLosesNothing)
{
    enum Setup { WritableFolder, ReadOnlyFolder, TwoLinks, ReadOnlyFile, NoWorkFolder, FullDisk, OthersFile };
    const struct {
        const char* what;
        Setup setup;
        bool sameFile;       // written in place: the same file, not a new one renamed over it
        const char* cause;   // the message's cause, null when the save succeeds
    } cases[] = {
        {"one name in a writable folder: replaced", WritableFolder, false, nullptr},
        {"a read-only folder: in place", ReadOnlyFolder, true, nullptr},
        {"two hard links: in place, both names see it", TwoLinks, true, nullptr},
        {"a read-only file", ReadOnlyFile, true, "нет права записи в файл или в его папку."},
        {"no work folder for the private copy", NoWorkFolder, true,
         "негде сохранить копию прежнего текста, а без неё файл не переписывается."},
        {"a full disk in place: the old text comes back", FullDisk, true,
         "запись не удалась (возможно, на диске нет места). Прежний текст файла сохранён."},
        {"another user's file, saved by the superuser: in place, still the user's", OthersFile, true, nullptr},
    };
    // Long lines, so that the saved text (every older line) needs more room than the file has.
    std::string line(100, 'n');
    std::string newerText, olderText;
    for (int i = 0; i < 30; i++)
        newerText += line + std::to_string(i) + "\n";
    for (int i = 0; i < 90; i++)
        olderText += std::string(100, 'o') + std::to_string(i) + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string folder = TestFolder() + "/files";
        std::string tmp = TestFolder() + "/tmp";
        fs::create_directories(tmp);
        if (c.setup == OthersFile && geteuid() != 0)
            continue;  // only the superuser may save another user's file
        if (c.setup == FullDisk && !MountTinyFolder(folder, 8192))
            GTEST_SKIP() << "a full file system cannot be mounted here";
        fs::create_directories(folder);
        std::string older = WriteTestFile("older.txt", olderText, OlderAge);
        std::string newer = folder + "/newer.txt";
        std::ofstream(newer, std::ios::binary) << newerText;
        fs::last_write_time(newer, fs::last_write_time(older) + std::chrono::seconds(OlderAge - NewerAge));
        std::string otherName = folder + "/other-name.txt";
        if (c.setup == TwoLinks || c.setup == FullDisk)
            fs::create_hard_link(newer, otherName);
        if (c.setup == FullDisk)
            FillFolder(folder);
        unsigned user = UnprivilegedUser(), group = UnprivilegedGroup();
        bool folderIsTheUsers = c.setup == WritableFolder || c.setup == TwoLinks;
        ASSERT_EQ(chown(newer.c_str(), user, group), 0);
        ASSERT_EQ(chmod(newer.c_str(), c.setup == ReadOnlyFile ? 0440 : 0640), 0);
        ASSERT_EQ(chown(folder.c_str(), folderIsTheUsers ? user : 0, folderIsTheUsers ? group : 0), 0);
        ASSERT_EQ(chown(tmp.c_str(), user, group), 0);
        chmod(folder.c_str(), c.setup == FullDisk ? 01777 : 0755);
        setenv("TMP", c.setup == NoWorkFolder ? folder.c_str() : tmp.c_str(), 1);
        unsetenv("TMPDIR");  // the work folders after it belong to the superuser: closed to the user
        if (geteuid() != 0 && c.setup == NoWorkFolder)
            GTEST_SKIP() << "every other work folder may be the user's own";
        struct stat before;
        ASSERT_EQ(stat(newer.c_str(), &before), 0);

        std::string expectedBox = c.cause ? "Файл " + newer + " не сохранён: " + c.cause : "";
        RunProgram({newer, older}, [&] {
            ASSERT_EQ(NewerSide(), 0);
            SendMessage(fileSides[0].paneWindow, LB_SETSEL, TRUE, -1);
            // 0: as expected; 1: a message other than the one expected; 2: the dialog ended by
            // Save after a failure, or was left open after a save.
            auto save = [&] {
                int ended = RunUndo(nullptr, [&](HWND dialog) {
                    Press(dialog, IdUndoSave);
                    if (!BoxTexts().empty())
                        Press(dialog, IDCANCEL);
                });
                std::string box = BoxTexts().empty() ? "" : BoxTexts()[0];
                if (box != expectedBox)
                    return 1;
                return ended == (c.cause ? 0 : 1) ? 0 : 2;
            };
            int result = c.setup == OthersFile ? save() : AsUnprivileged(save);
            EXPECT_EQ(result, 0);
        });
        unsetenv("TMP");
        struct stat after;
        ASSERT_EQ(stat(newer.c_str(), &after), 0);
        std::string expected = newerText;
        if (!c.cause) {
            expected.clear();
            for (int i = 0; i < 90; i++)
                expected += std::string(100, 'o') + std::to_string(i) + "\r\n";
        }
        EXPECT_EQ(ReadBytes(newer), expected);
        EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (c.setup == TwoLinks || c.setup == FullDisk) {
            EXPECT_EQ(after.st_nlink, 2u);
            EXPECT_EQ(ReadBytes(otherName), expected);
        }
        for (const std::string& dir : {folder, tmp})
            for (const fs::directory_entry& entry : fs::directory_iterator(dir))
                EXPECT_EQ(entry.path().filename().string().find("~qv"), std::string::npos) << entry.path();
        if (c.setup == FullDisk)
            UnmountFolder(folder);
    }
}

// A pipe's text comes from its work copy; Save cannot write into the pipe and says so, Save as
// writes the preview elsewhere.
TEST(UndoSave, APipeIsNotOverwrittenAndItsTextCanBeSavedElsewhere)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], ChangesNewer, sizeof(ChangesNewer) - 1), (ssize_t)sizeof(ChangesNewer) - 1);
    close(ends[1]);
    std::string pipeName = "/dev/fd/" + std::to_string(ends[0]);
    std::string elsewhere = TestFolder() + "/elsewhere.txt";
    platform::SetFileDialogAnswer([&](OPENFILENAME* ofn, bool) { return platform::FillFileResult(ofn, elsewhere.c_str()); });
    RunProgram({pipeName, older}, [&] {
        ASSERT_EQ(NewerSide(), 0);
        Select(0, {1});
        int result = RunUndo(nullptr, [&](HWND dialog) {
            Press(dialog, IdUndoSave);
            EXPECT_EQ(BoxTexts().size(), 1u);
            Press(dialog, IdUndoSaveAs);
        });
        EXPECT_EQ(result, 1);
    });
    platform::SetFileDialogAnswer(nullptr);
    close(ends[0]);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Файл " + pipeName + " не сохранён: это не обычный файл.");
    EXPECT_EQ(ReadBytes(elsewhere), CrLf({"one", "two", "three", "four", "", "new only"}));
}

TEST(UndoSave, SaveAsAsksForANewNameAndCancelWritesNothing)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    std::string newer = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
    std::string chosen = TestFolder() + "/chosen.txt";
    std::vector<OPENFILENAME> seen;
    std::vector<std::string> startNames;
    bool confirm = false;
    platform::SetFileDialogAnswer([&](OPENFILENAME* ofn, bool save) {
        EXPECT_TRUE(save);
        seen.push_back(*ofn);
        startNames.push_back(ofn->lpstrFile);
        return confirm ? platform::FillFileResult(ofn, chosen.c_str()) : FALSE;
    });
    RunProgram({newer, older}, [&] {
        Select(0, {3});
        EXPECT_EQ(RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSaveAs); }), 1);
        EXPECT_FALSE(fs::exists(chosen));
        confirm = true;
        EXPECT_EQ(RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSaveAs); }), 1);
    });
    platform::SetFileDialogAnswer(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Flags & (OFN_HIDEREADONLY | OFN_PATHMUSTEXIST), (DWORD)(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST));
    EXPECT_EQ(seen[1].lpstrFilter, nullptr);
    EXPECT_EQ(startNames[1], "");
    EXPECT_EQ(ReadBytes(chosen), CrLf({"one", "TWO 2", "three", "old only", "four", "", "new only"}));
    EXPECT_EQ(ReadBytes(newer), ChangesNewer);
    EXPECT_TRUE(BoxTexts().empty());
}

// Lines from the older file are drawn in the difference colour, the others in the window text
// colour.
TEST(UndoDialog, RevertedLinesShowInTheDifferenceColour)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    std::string newer = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
    RunProgram({newer, older}, [&] {
        Select(0, {1, 3});
        RunUndo(nullptr, [](HWND dialog) {
            TestRunUntilIdle();
            HWND list = GetDlgItem(dialog, IdUndoList);
            for (int item = 0; item < 4; item++) {
                RECT rect;
                SendMessage(list, LB_GETITEMRECT, item, (LPARAM)&rect);
                bool reverted = item == 1 || item == 3;
                EXPECT_EQ(PixelsNear(list, rect, settings.differRgb) > 0, reverted) << item;
                EXPECT_EQ(PixelsNear(list, rect, GetSysColor(COLOR_WINDOWTEXT)) > 0, !reverted) << item;
            }
            std::string path = std::string(TWINLOOK_TEST_OUT) + "/undo_dialog.png";
            EXPECT_TRUE(TestWriteWindowPng(dialog, path.c_str())) << path;
            Press(dialog, IDCANCEL);
        });
    });
}

TEST(UndoTest, TheNewerPaneOrTheCurrentSideDecides)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    std::string newer = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
    RunProgram({older, newer}, [&] {
        ASSERT_EQ(NewerSide(), 1);
        Select(0, {1});
        Select(1, {});
        EXPECT_FALSE(CanUndoSelected());
        Select(1, {2});
        EXPECT_TRUE(CanUndoSelected());

        app.serverMode = 1;
        struct { int16_t current; int leftSelected; int expected; } cases[] = {
            {0, 1, 0}, {1, 1, 1}, {1, 0, 0}, {2, 0, 1}, {3, 1, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.current);
            app.currentSide = c.current;
            Select(0, c.leftSelected ? std::vector<int> {1} : std::vector<int> {});
            EXPECT_EQ(CanUndoSelected() != 0, c.expected != 0);
        }
        app.serverMode = 0;
        app.currentSide = 0;
    });
}

}  // namespace
namespace {

// INI mode: the panes show sorted work files, so the preview rewrites a copy of the real newer file.
const char IniOlder[] = "[Alpha]\nkey0=only old\nkey1=old1\nkey2=same\n[Beta]\nb1=x\n[Gamma]\ng=1\n";
const char IniNewer[] = "[Gamma]\ng=1\n[Alpha]\nkey1=new1\nkey2=same\nkey3=added\n[Delta]\nd=1\n[Beta]\nb1=y\n";

// Runs the program on the INI pair in INI mode, with work files made in a folder of the test's own.
void RunIniPair(const std::function<void(const std::string& newer)>& work)
{
    FreshProgram();
    std::string tmp = TestFolder() + "/tmp";
    fs::create_directories(tmp);
    setenv("TMP", tmp.c_str(), 1);
    std::string older = WriteTestFile("older.ini", IniOlder, OlderAge);
    std::string newer = WriteTestFile("newer.ini", IniNewer, NewerAge);
    RunProgram({newer, older}, [&] {
        ToggleIniMode(0, 1);
        TestRunUntilIdle();
        ASSERT_TRUE(app.iniModeActive);
        work(newer);
        ToggleIniMode(0, 1);
    });
    unsetenv("TMP");
    EXPECT_TRUE(fs::is_empty(tmp));  // the preview's copy is gone as well as the sorted files
}

TEST(UndoIni, SelectedKeysAndSectionsAreRewrittenInTheRealFile)
{
    // Rows of the sorted comparison: 1 [Alpha], 2 key0 (older only), 3 key1 (changed), 4 key2,
    // 5 key3 (newer only), 7 [Beta], 8 b1 (changed), 10 [Delta] and 11 d (newer only), 13 [Gamma].
    // A selected header selects its section's rows with it, as the panes link them.
    struct Case {
        const char* what;
        int showDiffs;
        std::vector<int> selected;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing selected: the newer file as it is", 0, {},
         {"[Gamma]", "g=1", "[Alpha]", "key1=new1", "key2=same", "key3=added", "[Delta]", "d=1", "[Beta]", "b1=y"}},
        {"the older value of a changed key", 0, {3},
         {"[Gamma]", "g=1", "[Alpha]", "key1=old1", "key2=same", "key3=added", "[Delta]", "d=1", "[Beta]", "b1=y"}},
        {"a key only the older file has is added", 0, {2},
         {"[Gamma]", "g=1", "[Alpha]", "key1=new1", "key2=same", "key3=added", "key0=only old", "[Delta]", "d=1",
          "[Beta]", "b1=y"}},
        {"a key only the newer file has is deleted", 0, {5},
         {"[Gamma]", "g=1", "[Alpha]", "key1=new1", "key2=same", "[Delta]", "d=1", "[Beta]", "b1=y"}},
        {"a section only the newer file has is deleted", 0, {10},
         {"[Gamma]", "g=1", "[Alpha]", "key1=new1", "key2=same", "key3=added", "[Beta]", "b1=y"}},
        {"a shared section becomes the older file's", 0, {7},
         {"[Gamma]", "g=1", "[Alpha]", "key1=new1", "key2=same", "key3=added", "[Delta]", "d=1", "[Beta]", "b1=x"}},
        // Items are DiffList positions (2, 3, 5, 8, 9, 10, 11): item 3 is b1, whose header is not
        // among the rows shown; it still belongs to [Beta].
        {"only differences shown: a key keeps its own section", 1, {3},
         {"[Gamma]", "g=1", "[Alpha]", "key1=new1", "key2=same", "key3=added", "[Delta]", "d=1", "[Beta]", "b1=x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunIniPair([&](const std::string& newer) {
            if (settings.ShowDiffs != c.showDiffs)
                SendMessage(app.mainWindow, WM_COMMAND, CmdShowDiffs, 0);
            Select(0, c.selected);
            Preview preview;
            EXPECT_EQ(RunUndo(&preview, [](HWND dialog) { Press(dialog, IdUndoSave); }), 1);
            EXPECT_TRUE(preview.reverted.empty());
            std::vector<std::string> shown;
            for (const std::string& line : preview.lines)
                if (!line.empty())
                    shown.push_back(line);
            EXPECT_EQ(shown, c.lines);
            EXPECT_EQ(ReadBytes(newer), CrLf(preview.lines));
        });
    }
}

// A pipe cannot be read a second time: INI mode's preview of a pipe's text starts from its copy.
TEST(UndoIni, APipesPreviewStartsFromItsCopy)
{
    FreshProgram();
    std::string tmp = TestFolder() + "/tmp";
    fs::create_directories(tmp);
    setenv("TMP", tmp.c_str(), 1);
    std::string older = WriteTestFile("older.ini", IniOlder, OlderAge);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], IniNewer, strlen(IniNewer)), (ssize_t)strlen(IniNewer));
    close(ends[1]);
    RunProgram({"/dev/fd/" + std::to_string(ends[0]), older}, [&] {
        ToggleIniMode(0, 1);
        TestRunUntilIdle();
        ASSERT_TRUE(app.iniModeActive);
        Select(0, {3});
        Preview preview;
        RunUndo(&preview);
        std::vector<std::string> shown;
        for (const std::string& line : preview.lines)
            if (!line.empty())
                shown.push_back(line);
        EXPECT_EQ(shown, (std::vector<std::string>{"[Gamma]", "g=1", "[Alpha]", "key1=old1", "key2=same",
                                                   "key3=added", "[Delta]", "d=1", "[Beta]", "b1=y"}));
        ToggleIniMode(0, 1);
    });
    close(ends[0]);
    unsetenv("TMP");
    EXPECT_TRUE(BoxTexts().empty());
}

TEST(UndoIni, ACopyThatCannotBeMadeIsReportedAndTheDialogNeverShows)
{
    RunIniPair([](const std::string& newer) {
        fs::remove(newer);
        EXPECT_EQ(RunUndo(nullptr, [](HWND) { ADD_FAILURE() << "the dialog showed"; }), 0);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string> {
                                  "Невозможно открыть временный файл для сортировки или отмены изменений."}));
        EXPECT_FALSE(fs::exists(newer));
    });
}

}  // namespace
