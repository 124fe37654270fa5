// Command 125's dialog: the preview of the newer file with the selected changes taken back, the
// file it writes, and the undo test that enables the command.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/commdlg.h"
#include "platform/testing/msgbox.h"
#include "platform/testing/testing.h"
#include "tests/app/program.h"
#include "tests/file_attributes.h"
#include "tests/headless_only.h"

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

// The lines, each ended with end.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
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
            EXPECT_EQ(ReadBytes(newer), Lines({"one", "two", "three", "four", ""}));
            EXPECT_EQ(ReadBytes(older), ChangesOlder);
            EXPECT_TRUE(BoxTexts().empty());
            // The posted refresh compares the saved file.
            TestRunUntilIdle();
            EXPECT_EQ(RowTextAt(1, c.newerSide), "2: two");
        });
    }
}

// Each saved line ends as the newer file ends its lines, its first line end deciding: LF, CR LF,
// or LF for a file without any; the older file's line ends do not count.
TEST(UndoSave, LinesEndAsTheNewerFileEndsThem)
{
    const struct {
        const char* what;
        const char* older;
        const char* newer;
        const char* saved;  // the older file's lines taken back into the newer one
    } cases[] = {
        {"LF and LF", "one\ntwo\n", "one\nTWO 2\n", "one\ntwo\n"},
        {"an older file with LF, a newer with CR LF", "one\ntwo\n", "one\r\nTWO 2\r\n", "one\r\ntwo\r\n"},
        {"an older file with CR LF, a newer with LF", "one\r\ntwo\r\n", "one\nTWO 2\n", "one\ntwo\n"},
        {"no line end after the last line", "one\ntwo", "one\r\nTWO 2", "one\r\ntwo\r\n"},
        {"a newer file of one line without a line end", "two\r\n", "TWO 2", "two\n"},
        {"mixed: the first line end decides", "one\ntwo\nthree\n", "one\r\nTWO 2\nthree\n", "one\r\ntwo\r\nthree\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string older = WriteTestFile("older.txt", c.older, OlderAge);
        std::string newer = WriteTestFile("newer.txt", c.newer, NewerAge);
        RunProgram({newer, older}, [&] {
            ASSERT_EQ(NewerSide(), 0);
            SendMessage(fileSides[0].paneWindow, LB_SETSEL, TRUE, -1);
            EXPECT_EQ(RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSave); }), 1);
        });
        EXPECT_EQ(ReadBytes(newer), c.saved);
    }
}

// A newer file that another program changed since the compare (wrote, replaced by another file of
// the same size and time, removed) is overwritten only when the user says so to a question that
// names it; No writes nothing and leaves the dialog open, where a second Save and Yes then write.
TEST(UndoSave, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo)
{
    enum Change { Unchanged, Rewritten, Replaced, Removed };
    const struct {
        const char* what;
        Change change;
        int answer;
        bool asked;
    } cases[] = {
        {"unchanged: no question", Unchanged, IDYES, false},
        {"rewritten, and No", Rewritten, IDNO, true},
        {"rewritten, and Yes", Rewritten, IDYES, true},
        {"replaced by a file of the same size and time, and No", Replaced, IDNO, true},
        {"removed, and Yes: made anew", Removed, IDYES, true},
    };
    const std::string othersText = "another program's text\n";
    const std::string savedText = Lines({"one", "two", "three", "four", "", "new only"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
        std::string newer = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
        int answer = c.answer;
        platform::TestMessageBoxAnswer([&](const char*, const char*, UINT style) {
            return (style & MB_YESNO) == MB_YESNO ? answer : IDOK;
        });
        std::string afterFirstSave;
        int ended = -1;
        RunProgram({newer, older}, [&] {
            Select(0, {1});
            if (c.change == Rewritten) {
                std::ofstream(newer, std::ios::binary) << othersText;
            } else if (c.change == Replaced) {
                std::string twin = TestFolder() + "/twin.txt";
                std::ofstream(twin, std::ios::binary) << ChangesNewer;
                fs::last_write_time(twin, fs::last_write_time(newer));
                fs::rename(twin, newer);
            } else if (c.change == Removed) {
                fs::remove(newer);
            }
            ended = RunUndo(nullptr, [&](HWND dialog) {
                Press(dialog, IdUndoSave);
                afterFirstSave = fs::exists(newer) ? ReadBytes(newer) : "(none)";
                if (answer == IDNO) {
                    answer = IDYES;
                    Press(dialog, IdUndoSave);
                }
            });
        });
        std::string question = "Файл " + newer + " изменён на диске после сравнения. Записать новый текст поверх него?";
        std::vector<std::string> boxes;
        if (c.asked)
            boxes.assign(c.answer == IDNO ? 2 : 1, question);
        EXPECT_EQ(BoxTexts(), boxes);
        std::string left = c.change == Rewritten ? othersText : c.change == Removed ? "(none)" : ChangesNewer;
        EXPECT_EQ(afterFirstSave, c.answer == IDNO && c.asked ? left : savedText);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(ReadBytes(newer), savedText);
    }
}

using testfiles::Attributes;
using testfiles::RunTool;

// The saved file keeps its access (its ACL and extended attributes and exactly its mode) and stays
// behind its link; no copy is left beside it.
TEST(UndoSave, SaveKeepsTheFilesAccessAndLinks)
{
    FreshProgram();
    std::string older = WriteTestFile("older.txt", ChangesOlder, OlderAge);
    std::string real = WriteTestFile("newer.txt", ChangesNewer, NewerAge);
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (RunTool({"setfacl", "-m", "u:nobody:r", real}) != 0 || RunTool({"setfattr", "-n", "user.origin", "-v", "mail", real}) != 0)
        GTEST_SKIP() << "the file system of " << TestFolder() << " takes no ACLs or user.* attributes (or acl and attr are missing)";
    std::map<std::string, std::string> attributes = Attributes(real);
    ASSERT_EQ(attributes.count("system.posix_acl_access"), 1u);
    struct stat before;
    ASSERT_EQ(stat(real.c_str(), &before), 0);
    std::string link = TestFolder() + "/link.txt";
    fs::create_symlink(real, link);
    fs::last_write_time(link, fs::last_write_time(real));
    RunProgram({link, older}, [&] {
        ASSERT_EQ(NewerSide(), 0);
        RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSave); });
    });
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), Lines({"one", "TWO 2", "three", "four", "", "new only"}));
    struct stat after;
    ASSERT_EQ(stat(real.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // the rename path
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(Attributes(real), attributes);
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
            // The first box is shown as a user sees it: the dialog's own, which takes no input
            // while the box is up.
            HWND owner = 0;
            BOOL dialogTakesInput = TRUE;
            platform::TestMessageBoxAnswer(nullptr);
            WhileModal([&] {
                HWND box = platform::TestMessageBoxWindow();
                if (!box)
                    return;
                owner = GetWindow(box, GW_OWNER);
                dialogTakesInput = IsWindowEnabled(dialog);
                SendMessage(box, WM_COMMAND, IDOK, 0);
            });
            Press(dialog, IdUndoSave);          // its folder is gone
            WhileModal(nullptr);
            platform::TestMessageBoxAnswer([](const char*, const char*, UINT) { return IDOK; });
            EXPECT_EQ(owner, dialog);
            EXPECT_FALSE(dialogTakesInput);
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
    EXPECT_EQ(ReadBytes(elsewhere), Lines({"one", "two", "three", "four", "", "new only"}));
}

// chattr +i or -i; false when the file system keeps no such mark.
bool MarkImmutable(const std::string& path, bool on)
{
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        close(fd);
    return done;
}

// Save as a user who may not do everything (the superuser passes every access check): a file
// that cannot be replaced by a new one is written in place, keeping its owner, access and links,
// and whatever fails leaves its text as it was; a file that no one may write says why, and the
// dialog stays open. The files lie in a folder the user can reach whatever folder the build is in.
TEST(UndoSave, SaveWritesInPlaceWhenItCannotReplaceAndLosesNothing)
{
    if (!SuperuserPowers())
        GTEST_SKIP() << "needs the superuser to make another user's files and folders closed to that user";
    enum Setup {
        WritableFolder, ReadOnlyFolder, TwoLinks, ReadOnlyFile, NoJournal, FullDisk, OthersFile, Immutable, ReadOnlyFs
    };
    const struct {
        const char* what;
        Setup setup;
        bool asUser;         // saved by the unprivileged user (else by the superuser)
        bool sameFile;       // written in place: the same file, not a new one renamed over it
        const char* cause;   // the message's cause, null when the save succeeds
    } cases[] = {
        {"one name in a writable folder: replaced", WritableFolder, true, false, nullptr},
        {"a read-only folder: in place", ReadOnlyFolder, true, true, nullptr},
        {"two hard links: in place, both names see it", TwoLinks, true, true, nullptr},
        {"a read-only file", ReadOnlyFile, true, true, "нет права записи в файл или в его папку."},
        {"no folder for the journal of the save in place", NoJournal, true, true,
         "негде сохранить копию прежнего текста, а без неё файл не переписывается."},
        {"a full disk in place: the old text comes back", FullDisk, true, true,
         "запись не удалась (возможно, на диске нет места). Прежний текст файла сохранён."},
        {"another user's file, saved by the superuser: in place, still the user's", OthersFile, false, true, nullptr},
        {"an immutable file, which not even the superuser may change", Immutable, false, true,
         "файл помечен как неизменяемый, и менять его нельзя, пока метка не снята."},
        {"a read-only file system", ReadOnlyFs, false, true,
         "файловая система, на которой он лежит, доступна только для чтения."},
    };
    // Long lines, so that the saved text (every older line) needs more room than the file has.
    std::string line(100, 'n');
    std::string newerText, olderText;
    for (int i = 0; i < 30; i++)
        newerText += line + std::to_string(i) + "\n";
    for (int i = 0; i < 90; i++)
        olderText += std::string(100, 'o') + std::to_string(i) + "\n";
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string base = ReachableFolder();
        ASSERT_FALSE(base.empty());
        std::string folder = base + "/files";
        std::string tmp = base + "/tmp";
        std::string state = base + "/state";
        fs::create_directories(tmp);
        fs::create_directories(state);
        if ((c.setup == FullDisk || c.setup == ReadOnlyFs) && !MountTinyFolder(folder, 65536)) {
            skipped.push_back(std::string(c.what) + ": a small file system cannot be mounted here");
            continue;
        }
        fs::create_directories(folder);
        // The older file too: the save's refresh compares it again, as the user.
        std::string older = base + "/older.txt";
        std::ofstream(older, std::ios::binary) << olderText;
        fs::last_write_time(older, fs::last_write_time(TestFolder()) - std::chrono::seconds(OlderAge));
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
        ASSERT_EQ(chown(state.c_str(), user, group), 0);
        chmod(folder.c_str(), c.setup == FullDisk ? 01777 : 0755);
        setenv("TMP", tmp.c_str(), 1);
        unsetenv("TMPDIR");  // the work folders after it belong to the superuser: closed to the user
        // The superuser's folder, which the user may not add to.
        setenv("XDG_STATE_HOME", c.setup == NoJournal ? folder.c_str() : state.c_str(), 1);
        if (c.setup == Immutable && !MarkImmutable(newer, true)) {
            skipped.push_back(std::string(c.what) + ": the file system of " + folder + " marks no file immutable");
            continue;
        }
        if (c.setup == ReadOnlyFs && !RemountReadOnly(folder)) {
            skipped.push_back(std::string(c.what) + ": " + folder + " cannot be made read-only");
            UnmountFolder(folder);
            continue;
        }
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
            int result = c.asUser ? AsUnprivileged(save) : save();
            EXPECT_EQ(result, 0);
        });
        unsetenv("TMP");
        if (c.setup == Immutable)
            MarkImmutable(newer, false);
        struct stat after;
        ASSERT_EQ(stat(newer.c_str(), &after), 0);
        std::string expected = newerText;
        if (!c.cause) {
            expected.clear();
            for (int i = 0; i < 90; i++)
                expected += std::string(100, 'o') + std::to_string(i) + "\n";
        }
        EXPECT_EQ(ReadBytes(newer), expected);
        EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (c.setup == TwoLinks || c.setup == FullDisk) {
            EXPECT_EQ(after.st_nlink, 2u);
            EXPECT_EQ(ReadBytes(otherName), expected);
        }
        // Nothing is left behind: no work file beside the file, no copy in the journal.
        for (const std::string& dir : {folder, tmp, state + "/twinlook"}) {
            if (!fs::exists(dir))
                continue;
            for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
                std::string name = entry.path().filename();
                EXPECT_TRUE(name == "newer.txt" || name == "other-name.txt" || name == "fill") << entry.path();
            }
        }
        if (c.setup == FullDisk || c.setup == ReadOnlyFs)
            UnmountFolder(folder);
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped.size() << " cases could not be set up here, first: " << skipped[0];
}

// Runs the program's start-up once more (the probe, on the headless backend, with this process's
// settings and state folders) on two files; what it printed, message boxes included.
std::string StartAgain(const std::string& left, const std::string& right)
{
    std::string line = std::string("'") + TWINLOOK_STARTUP_PROBE + "' '" + left + "' '" + right + "'";
    FILE* pipe = popen(line.c_str(), "r");
    std::string out;
    char buffer[1024];
    while (pipe && fgets(buffer, sizeof(buffer), pipe))
        out += buffer;
    if (pipe)
        pclose(pipe);
    return out;
}

// Kills the process at once, as a power loss or kill -9 would, with nothing tidied up.
void DieAtOnce(int)
{
    kill(getpid(), SIGKILL);
}

// A save cut short by the death of its process (here in the middle of writing the file, where
// the file size limit stops it) is settled at the next start, or before the next save: a file
// written in place gets its old text back and a message names it; the work file of a save by rename
// is removed without a word. Either way the journal is empty afterwards.
TEST(UndoSave, ASaveCutShortIsSettledAtTheNextStartOrBeforeTheNextSave)
{
    const struct {
        const char* what;
        bool twoLinks;    // written in place (else by rename)
        bool nextStart;   // settled by the next start (else by the next save)
    } cases[] = {
        {"in place, the next start", true, true},
        {"in place, the next save", true, false},
        {"by rename, the next start", false, true},
    };
    std::string newerText, olderText;
    for (int i = 0; i < 30; i++)
        newerText += std::string(100, 'n') + std::to_string(i) + "\n";
    for (int i = 0; i < 90; i++)
        olderText += std::string(100, 'o') + std::to_string(i) + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        std::string older = WriteTestFile("older.txt", olderText, OlderAge);
        std::string newer = WriteTestFile("newer.txt", newerText, NewerAge);
        if (c.twoLinks)
            fs::create_hard_link(newer, TestFolder() + "/other-name.txt");
        int died = 0;
        RunProgram({newer, older}, [&] {
            SendMessage(fileSides[0].paneWindow, LB_SETSEL, TRUE, -1);
            pid_t child = fork();
            if (child == 0) {
                // Room for the journal's copy of the old text, not for the whole new text.
                rlimit limit = {newerText.size() + 1000, newerText.size() + 1000};
                setrlimit(RLIMIT_FSIZE, &limit);
                signal(SIGXFSZ, DieAtOnce);
                RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSave); });
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            died = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(died);
            // The save was cut while writing: the file in place, or the work file beside it.
            std::string written = newer;
            for (const fs::directory_entry& entry : fs::directory_iterator(TestFolder()))
                if (!c.twoLinks && entry.path().filename().string().find("~qvs" + std::to_string(child) + "-") == 0)
                    written = entry.path();
            EXPECT_EQ(fs::file_size(written), newerText.size() + 1000);
            if (!c.nextStart)
                RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSave); });
        });
        if (!died)
            continue;
        std::vector<std::string> boxes;
        if (c.twoLinks)
            boxes.push_back("Сохранение файла " + newer + " было прервано. Файлу возвращён прежний текст.");
        if (c.nextStart) {
            std::string told = StartAgain(newer, older);
            std::string shown;
            for (const std::string& box : boxes)
                shown += "box: " + Ansi(box) + "\n";
            EXPECT_EQ(told.substr(0, shown.size()), shown);
            EXPECT_EQ(ReadBytes(newer), newerText);
        } else {
            EXPECT_EQ(BoxTexts(), boxes);
            EXPECT_EQ(ReadBytes(newer).substr(0, 100), std::string(100, 'o'));  // then saved at last
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(TestFolder()))
            EXPECT_EQ(entry.path().filename().string().find("~qv"), std::string::npos) << entry.path();
        EXPECT_TRUE(fs::is_empty(TestFolder() + "/state/twinlook"));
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
    EXPECT_EQ(ReadBytes(elsewhere), Lines({"one", "two", "three", "four", "", "new only"}));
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
    EXPECT_EQ(ReadBytes(chosen), Lines({"one", "TWO 2", "three", "old only", "four", "", "new only"}));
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

// text with each LF made lineEnd.
std::string WithLineEnds(const std::string& text, const char* lineEnd)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string(lineEnd) : std::string(1, c);
    return out;
}

// Runs the program on the INI pair in INI mode, with work files made in a folder of the test's own,
// the files' lines ended with lineEnd.
void RunIniPair(const std::function<void(const std::string& newer)>& work, const char* lineEnd = "\n")
{
    FreshProgram();
    std::string tmp = TestFolder() + "/tmp";
    fs::create_directories(tmp);
    setenv("TMP", tmp.c_str(), 1);
    std::string older = WriteTestFile("older.ini", WithLineEnds(IniOlder, lineEnd), OlderAge);
    std::string newer = WriteTestFile("newer.ini", WithLineEnds(IniNewer, lineEnd), NewerAge);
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
            EXPECT_EQ(ReadBytes(newer), Lines(preview.lines));
        });
    }
}

// A pipe cannot be read a second time: INI mode's preview of a pipe's text starts from its copy.
// In INI mode too the saved lines end as the newer file's do, whatever the sorted work files use.
TEST(UndoIni, TheSavedLinesEndAsTheNewerFilesDo)
{
    for (const char* lineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        RunIniPair([&](const std::string& newer) {
            Select(0, {3});
            EXPECT_EQ(RunUndo(nullptr, [](HWND dialog) { Press(dialog, IdUndoSave); }), 1);
            EXPECT_EQ(ReadBytes(newer),
                      Lines({"[Gamma]", "g=1", "[Alpha]", "key1=old1", "key2=same", "key3=added", "[Delta]", "d=1",
                             "[Beta]", "b1=y"},
                            lineEnd));
        }, lineEnd);
    }
}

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
