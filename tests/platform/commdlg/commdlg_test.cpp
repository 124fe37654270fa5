// The common dialogs driven by input on the headless backend, as a user would: the open and save
// dialogs over a small folder tree, the colour dialog and the font dialog. Each test writes a
// picture of its dialog into the build tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/commdlg.h"
#include "platform/commdlg/dlgs.h"
#include "platform/commdlg/hls.h"
#include "platform/commdlg/widgets.h"
#include "platform/testing/testing.h"
#include "platform/testing/msgbox.h"
#include "tests/ansi.h"

namespace {

// Steps run one by one, each when the queue has become empty after the one before: the first
// when the dialog has shown itself and waits for input.
class Script {
public:
    // The idle hook holds `this`, so a Script has to stay where it was built for as long as the
    // hook is set. Tests create it before they call the dialog function, since that call does not
    // return until the dialog is closed and the steps run inside it.
    explicit Script(std::initializer_list<std::function<void()>> steps) : steps_(steps) {
        TestOnIdle([this] {
            // With the steps used up the hook does nothing, so the last step has to lead to the
            // dialog being closed.
            if (steps_.empty()) return;
            // The step is copied and taken off the queue before it runs. If it brings about
            // another idle moment itself, the following step runs then, not the same one again.
            std::function<void()> step = steps_.front();
            steps_.pop_front();
            step();
        });
    }
    // The hook would otherwise point at a Script that is gone. This clears whatever hook is set,
    // not just the one this Script installed.
    ~Script() { TestOnIdle(nullptr); }
    // True as soon as the last step has been taken off the queue, which is just before it runs.
    // After the dialog has returned it tells that no step was left over.
    bool finished() const { return steps_.empty(); }

private:
    std::deque<std::function<void()>> steps_;
};

// The dialog or box in front: the active window.
HWND Front() { return GetActiveWindow(); }

// A control's text as the dialog gives it, in the program's own encoding and cut at 511
// characters; the buffer starts out empty.
std::string Text(HWND dialog, int id) {
    char text[512] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Types into the control that has the focus and then presses `then`, Enter unless told otherwise.
// With 0 no key follows, for fields that must react to the typing alone while the dialog stays
// open.
void Type(const char* ansi, int then = VK_RETURN) {
    TestTypeAnsi(ansi);
    if (then) TestKey(then);
}

// A click in the middle of a list box's row that shows `text`.
void ClickRow(HWND dialog, int list, const std::string& text, bool twice = false) {
    HWND hwnd = GetDlgItem(dialog, list);
    // The search starts at -1, that is before the first row, and compares whole rows, so "alpha"
    // would not find "alpha.txt".
    LRESULT row = SendMessage(hwnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(text.c_str()));
    // A failed ASSERT leaves this helper but not the step or the test: the click is skipped and
    // the script goes on.
    ASSERT_GE(row, 0) << text;
    RECT rect, client;
    // The row's rectangle is in the list's client coordinates, so a row scrolled out of sight lies
    // partly or wholly outside the client rectangle, where a click would miss it.
    SendMessage(hwnd, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    GetClientRect(hwnd, &client);
    if (rect.top < client.top || rect.bottom > client.bottom) {
        // Scrolled out of sight (a deep folder's list of folders): scroll to it as a user would.
        SendMessage(hwnd, LB_SETTOPINDEX, row, 0);
        // Scrolling has moved the row, so the rectangle asked for before is out of date.
        SendMessage(hwnd, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    }
    // Twenty pixels in from the left edge and halfway down the row: for a row from 32 to 48 that
    // is y = 40.
    int x = rect.left + 20, y = (rect.top + rect.bottom) / 2;
    if (twice)
        TestDoubleClick(hwnd, x, y);
    else
        TestClick(hwnd, x, y);
}

// Presses a button by clicking near its top left corner, at (5, 5) in its own coordinates, so the
// size of the button does not matter.
void ClickButton(HWND dialog, int id) { TestClick(GetDlgItem(dialog, id), 5, 5); }

void WritePicture(HWND dialog, const char* name) {
    std::string path = std::string(TWINLOOK_TEST_OUT) + "/" + name;
    EXPECT_TRUE(TestWriteWindowPng(dialog, path.c_str())) << path;
}

// What the owner window has heard of the Help button. These are globals because a window procedure
// has no access to the fixture; SetUp clears them for each test.
UINT g_helpMessages = 0;
LPARAM g_helpRecord = 0;

// The owner's window procedure counts help messages and keeps the record sent with the last one.
// The message number is handed out at run time by RegisterWindowMessage, so it is compared here
// and cannot be a case label.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static UINT help = RegisterWindowMessage(HELPMSGSTRING);
    if (message == help) {
        ++g_helpMessages;
        g_helpRecord = lParam;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives each test a started platform, an empty message box log and a visible owner window for the
// dialogs.
class CommonDialogTest : public testing::Test {
protected:
    void SetUp() override {
        TestPlatformInit();
        platform::TestClearMessageBoxLog();
        g_helpMessages = 0;
        g_helpRecord = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = "DialogOwner";
        ASSERT_TRUE(RegisterClass(&wc));
        owner_ = CreateWindow("DialogOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                              0, 0, 0, nullptr);
        // The owner's own messages are handled here, before a test installs its Script, so that
        // the first step does not have to reckon with them.
        TestRunUntilIdle();
    }
    // An answer function may refer to local variables of the test that gave it, as in
    // SaveAsAsksBeforeReplacing, so it must not outlive that test.
    void TearDown() override { platform::TestMessageBoxAnswer(nullptr); }

    HWND owner_ = 0;
};

// Each dialog refuses a record that is missing or of another size, and a hook flag without a hook.
TEST_F(CommonDialogTest, RecordsOfAnotherSizeAndHookFlagsWithoutAHookAreRefused) {
    char file[64] = "";
    LOGFONT font{};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // The records are otherwise filled in, and lpfnHook stays null: the flag without a hook is
    // what the first check in the loop is about.
    ofn.Flags = OFN_ENABLEHOOK;
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.Flags = CC_ENABLEHOOK;
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &font;
    cf.Flags = CF_ENABLEHOOK;
    struct Case {
        const char* dialog;
        // Points at the size field inside the record that `run` passes on, so the loop can spoil
        // the size and put it back.
        DWORD* structSize;
        std::function<BOOL(bool given)> run;
    };
    // Open and save share one record, which works because the loop restores its size before the
    // next case.
    const Case cases[] = {
        {"open", &ofn.lStructSize, [&](bool given) { return GetOpenFileName(given ? &ofn : nullptr); }},
        {"save", &ofn.lStructSize, [&](bool given) { return GetSaveFileName(given ? &ofn : nullptr); }},
        {"colour", &cc.lStructSize, [&](bool given) { return ChooseColor(given ? &cc : nullptr); }},
        {"font", &cf.lStructSize, [&](bool given) { return ChooseFont(given ? &cf : nullptr); }},
    };
    for (const Case& c : cases) {
        // The size is still right here, so the refusal comes from the missing hook.
        EXPECT_FALSE(c.run(true)) << c.dialog;
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK)) << c.dialog;
        DWORD size = *c.structSize;
        // One byte too few and one too many. The hook flag is still set, so the expected error
        // also fixes the order of the checks: the size is looked at before the hook.
        for (DWORD other : {size - 1, size + 1}) {
            *c.structSize = other;
            EXPECT_FALSE(c.run(true)) << c.dialog << " " << other;
            EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE)) << c.dialog << " " << other;
        }
        *c.structSize = size;
        // No record at all gives the same error as a record of the wrong size.
        EXPECT_FALSE(c.run(false)) << c.dialog;
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE)) << c.dialog;
    }
}

// ---- Open and save -------------------------------------------------------------------------

const char kFilter[] = "Text (*.txt)\0*.txt\0INI (*.ini)\0*.ini\0All (*.*)\0*.*\0";

// Adds a fresh folder with a few empty files and an open record that starts in it. Tests change
// flags or fields of `ofn_` before they call the dialog.
class FileDialogTest : public CommonDialogTest {
protected:
    void SetUp() override {
        CommonDialogTest::SetUp();
        std::string folder = std::string(TWINLOOK_TEST_OUT) + "/filedlg-XXXXXX";
        // mkdtemp writes the name it has chosen over the six X's in the string itself, so `folder`
        // holds the real path afterwards.
        ASSERT_TRUE(mkdtemp(folder.data()));
        folder_ = folder;
        // The names are picked for the filters: two match *.txt, one of them in capitals, one
        // matches *.ini, one is hidden, and one *.ini file lies in a folder below.
        for (const char* name : {"alpha.txt", "beta.ini", "Gamma.TXT", ".hidden.txt", "sub/inner.ini"}) {
            std::filesystem::create_directories(std::filesystem::path(folder_ + "/" + name).parent_path());
            FILE* file = fopen((folder_ + "/" + name).c_str(), "w");
            ASSERT_TRUE(file);
            fclose(file);
        }
        ofn_.lStructSize = sizeof ofn_;
        ofn_.hwndOwner = owner_;
        // The filter is a row of description and pattern pairs that ends with an empty string; the
        // closing zero of the literal supplies that end.
        ofn_.lpstrFilter = kFilter;
        ofn_.lpstrCustomFilter = custom_;
        ofn_.nMaxCustFilter = sizeof custom_;
        // Filters are counted from 1, so this is the *.txt pair.
        ofn_.nFilterIndex = 1;
        ofn_.lpstrFile = file_;
        ofn_.nMaxFile = sizeof file_;
        ofn_.lpstrFileTitle = title_;
        ofn_.nMaxFileTitle = sizeof title_;
        // The record keeps a pointer into `folder_`, so the string must not change while a dialog
        // uses the record.
        ofn_.lpstrInitialDir = folder_.c_str();
        ofn_.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    }
    void TearDown() override {
        CommonDialogTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    // The number of rows in the list of files; folders are listed apart, in lst2.
    int Files(HWND dialog) { return static_cast<int>(SendDlgItemMessage(dialog, lst1, LB_GETCOUNT, 0, 0)); }

    std::string folder_;
    OPENFILENAME ofn_{};
    char file_[256] = "";
    char title_[64] = "";
    // Room for the custom filter, which is two strings one after the other, a description and a
    // pattern. It starts out empty.
    char custom_[96] = "";
};

TEST_F(FileDialogTest, ChoosesAFileByTyping) {
    ofn_.Flags &= ~OFN_NOCHANGEDIR;  // the process stays in its folder even without the flag
    const std::string before = std::filesystem::current_path();
    HWND dialog = 0;
    Script script{
        [&] {
            dialog = Front();
            EXPECT_EQ(Text(dialog, edt1), "*.txt");  // the name field starts with the filter
            EXPECT_EQ(Files(dialog), 2);             // alpha.txt, Gamma.TXT; not the hidden one
            // The flags ask for the read-only box to be hidden and do not ask for a Help button,
            // so neither control may show.
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, chx1)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, psh15)));
            WritePicture(dialog, "open_dialog.png");
            Type("sub");
        },
        [&] {
            EXPECT_EQ(Files(dialog), 0);  // a folder typed is entered
            EXPECT_NE(Text(dialog, stc1).find("sub"), std::string::npos);
            Type("..");
        },
        [&] {
            EXPECT_EQ(Files(dialog), 2);
            Type("beta.ini");
        },
    };
    // The call blocks until the dialog closes, with the steps above running inside it; the checks
    // below read the finished record.
    ASSERT_TRUE(GetOpenFileName(&ofn_));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(std::string(file_), folder_ + "/beta.ini");
    EXPECT_STREQ(title_, "beta.ini");
    // The offset counts the folder and the slash after it. With a folder "/t" the path is
    // "/t/beta.ini" and the name starts at 3.
    EXPECT_EQ(ofn_.nFileOffset, folder_.size() + 1);
    // The extension's offset points past the dot.
    EXPECT_STREQ(file_ + ofn_.nFileExtension, "ini");
    EXPECT_EQ(ofn_.nFilterIndex, 1u);
    EXPECT_TRUE(IsWindowEnabled(owner_));  // the owner is enabled again
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(FileDialogTest, ChoosesAFileThroughPatternAndLists) {
    HWND dialog = 0;
    Script script{
        [&] {
            dialog = Front();
            Type("*.ini");
        },
        [&] {
            EXPECT_EQ(Files(dialog), 1);  // the typed pattern is the filter now
            EXPECT_EQ(Text(dialog, edt1), "*.ini");
            // A double click enters the folder. The typed pattern has to stay in force there, or
            // inner.ini would not be listed for the next step.
            ClickRow(dialog, lst2, "sub", true);
        },
        [&] { ClickRow(dialog, lst1, "inner.ini"); },
        [&] {
            // A single click puts the name into the field and leaves the dialog open, so the OK
            // button is still needed.
            EXPECT_EQ(Text(dialog, edt1), "inner.ini");
            ClickButton(dialog, IDOK);
        },
    };
    ASSERT_TRUE(GetOpenFileName(&ofn_));
    EXPECT_EQ(std::string(file_), folder_ + "/sub/inner.ini");
    // Skips the first string and its zero to reach the second one, the pattern.
    EXPECT_STREQ(custom_ + strlen(custom_) + 1, "*.ini");  // the typed pattern is kept
}

TEST_F(FileDialogTest, TypeListChangesTheFilter) {
    HWND dialog = 0;
    Script script{
        [&] {
            dialog = Front();
            SetFocus(GetDlgItem(dialog, cmb1));
            // The arrow key moves the selection of the type list without opening it, and that
            // alone has to change the filter.
            TestKey(VK_DOWN);  // the next type: *.ini
        },
        [&] {
            EXPECT_EQ(Text(dialog, edt1), "*.ini");
            EXPECT_EQ(Files(dialog), 1);
            ClickRow(dialog, lst1, "beta.ini", true);
        },
    };
    ASSERT_TRUE(GetOpenFileName(&ofn_));
    EXPECT_EQ(std::string(file_), folder_ + "/beta.ini");
    // The chosen type is handed back in the record, counted from 1.
    EXPECT_EQ(ofn_.nFilterIndex, 2u);
}

// A typed name opens the file the list would: a name that holds double quotes as it is, and a name
// in double quotes, as a user quotes a name with blanks, without its quotes.
TEST_F(FileDialogTest, TypedNamesWithDoubleQuotesOpenTheListedFile) {
    // `onDisk` is a path relative to the test's folder, `typed` the text entered for it, quotes
    // and blanks included.
    struct QuoteCase {
        const char* onDisk;
        const char* typed;
    };
    const QuoteCase cases[] = {
        {"say \"hi\".txt", "say \"hi\".txt"},
        {"\"quoted\".txt", "\"quoted\".txt"},
        {"two words.txt", "\"two words.txt\""},
        {"two words.txt", "  \"two words.txt\"  "},
        {"sub/inner.ini", "\"sub/inner.ini\""},
        {"sub/inner.ini", "sub/\"inner.ini\""},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Files from earlier cases stay in the folder, and a name that comes up twice is just
        // written again.
        FILE* file = fopen((folder_ + "/" + c.onDisk).c_str(), "w");
        ASSERT_TRUE(file);
        fclose(file);
        platform::TestClearMessageBoxLog();
        // Should the name be refused, the box is closed and the dialog cancelled.
        Script script{[&] { Type(c.typed); }, [] { TestKey(VK_RETURN); }, [] { TestKey(VK_ESCAPE); }};
        // The same record serves each case, and the path chosen last would otherwise be the name
        // the next dialog starts with.
        file_[0] = '\0';
        EXPECT_TRUE(GetOpenFileName(&ofn_));
        EXPECT_EQ(std::string(file_), folder_ + "/" + c.onDisk);
        // A box means the name was refused; its text becomes the failure message and tells why.
        for (const auto& box : platform::TestMessageBoxLog())
            ADD_FAILURE() << box.text;
    }
}

// A typed name reaches the file system in UTF-8, as names on disk are spelled, though the field
// holds Windows-1251; an old name written in Windows-1251 is found as well. Each step types its
// text as the desktop's text input gives it (UTF-8) and presses Enter.
TEST_F(FileDialogTest, TypedNamesFindTheirFilesInUtf8AndOldWindows1251) {
    const std::string folder = "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";  // Папка
    const std::string report = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt";  // Отчёт.txt
    const std::string peter = "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80.txt";  // Пётр.txt, "ё" after "П"
    const std::string oldPeter = "\xCF\xB8\xF2\xF0.txt";  // the same name in Windows-1251
    // The literal is in two parts because a hexadecimal escape takes in as many hex digits as
    // follow it: without the break, the "b" and "e" of "ber" would belong to the escape.
    const std::string uber = "\xC3\xBC" "ber.txt";  // über.txt
    // "~" is the home folder, here a folder of the test's own.
    const std::string home = "home";
    const std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (folder_ + "/" + home).c_str(), 1);
    // Puts HOME back when the test ends, also when an ASSERT leaves it early.
    struct HomeBack {
        std::string value;
        ~HomeBack() { setenv("HOME", value.c_str(), 1); }
    } homeBack{previousHome};
    // The UTF-8 spelling of Пётр.txt exists in the two subfolders but not in the top folder. There
    // only the Windows-1251 spelling lies, so typing the name can find no other file.
    for (const std::string& name : {folder + "/" + report, uber, oldPeter, folder + "/" + peter,
                                    home + "/" + report, home + "/" + peter}) {
        std::filesystem::create_directories(std::filesystem::path(folder_ + "/" + name).parent_path());
        FILE* file = fopen((folder_ + "/" + name).c_str(), "w");
        ASSERT_TRUE(file);
        fclose(file);
    }
    struct TypedCase {
        const char* name;
        // The texts to type, one for each time the dialog waits for input.
        std::vector<std::string> steps;
        std::string chosen;  // relative to the dialog's folder
    };
    const TypedCase cases[] = {
        {"ASCII", {"alpha.txt"}, "alpha.txt"},
        {"Cyrillic path", {folder_ + "/" + folder + "/" + report}, folder + "/" + report},
        {"Cyrillic folder, then the name", {folder, report}, folder + "/" + report},
        {"a wildcard in a Cyrillic folder", {folder + "/*.txt", report}, folder + "/" + report},
        {"a letter Windows-1251 lacks", {uber}, uber},
        {"a letter written apart in the field", {folder + "/" + peter}, folder + "/" + peter},
        {"an old Windows-1251 name", {peter}, oldPeter},
        {"a name in the home folder", {"~/" + report}, home + "/" + report},
        {"the home folder, then the name", {"~", report}, home + "/" + report},
        {"a wildcard in the home folder", {"~/*.txt", report}, home + "/" + report},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TestClearMessageBoxLog();
        HWND dialog = 0;
        size_t step = 0;
        // Stays -1 if the dialog closed at the first text, so a pattern that was never listed
        // cannot pass for a count.
        int listedAfterPattern = -1;
        // The same function is used for each step of the Script, and `step` tells it how far the
        // case has come. It refers to local variables, which live until the dialog has returned.
        std::function<void()> next = [&] {
            dialog = Front();
            // At this point the first text has been entered and its effect can be seen. For the
            // wildcard cases the list should now hold Отчёт.txt and Пётр.txt.
            if (step == 1) listedAfterPattern = Files(dialog);
            if (step == 1 && c.steps[0].find('*') != std::string::npos)
                WritePicture(dialog, "open_dialog_typed_pattern.png");
            if (step < c.steps.size()) {
                // `step` moves on before the Enter key is sent, so an idle moment that comes with
                // the key already finds the next text.
                TestTypeUtf8(c.steps[step++].c_str());
                TestKey(VK_RETURN);
            } else {
                TestKey(VK_ESCAPE);  // a box or the dialog still there: the case failed
            }
        };
        // Four steps are enough for each case: two texts at most, then Escape for a message box
        // and Escape for the dialog behind it.
        Script script{next, next, next, next};
        file_[0] = '\0';
        EXPECT_TRUE(GetOpenFileName(&ofn_));
        EXPECT_EQ(std::string(file_), folder_ + "/" + c.chosen);
        if (c.steps[0].find('*') != std::string::npos) {
            EXPECT_EQ(listedAfterPattern, 2);  // both files there
        }
        for (const auto& box : platform::TestMessageBoxLog())
            ADD_FAILURE() << box.text;
    }
}

// A name picked from the list is that file, byte for byte, even where the typed rule would find
// another file of the same letters; a wildcard in a folder that is not there says so.
TEST_F(FileDialogTest, PickedNamesKeepTheirBytesAndAMissingFolderIsTold) {
    const std::string utf8 = "\xD0\xA1\xD1\x82\xD0\xB0\xD1\x80\xD1\x8B\xD0\xB9.txt";  // Старый.txt
    // The same name as above, spelled in Windows-1251, so that two files of the same letters lie
    // side by side.
    const std::string old = "\xD1\xF2\xE0\xF0\xFB\xE9.txt";
    for (const std::string& name : {utf8, old}) {
        FILE* file = fopen((folder_ + "/" + name).c_str(), "w");
        ASSERT_TRUE(file);
        fclose(file);
    }
    Script script{
        [&] {
            TestTypeUtf8("\xD0\x9D\xD0\xB5\xD1\x82/*.txt");  // Нет/*.txt
            TestKey(VK_RETURN);
        },
        [&] { TestKey(VK_RETURN); },  // the box's OK
        [&] { ClickRow(Front(), lst1, old, true); },
    };
    ASSERT_TRUE(GetOpenFileName(&ofn_));
    EXPECT_EQ(std::string(file_), folder_ + "/" + old);
    const auto& boxes = platform::TestMessageBoxLog();
    // The checks below read boxes[0], so the test has to stop here when the log is empty.
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the folder in the UTF-8 bytes it was typed in, while the words around it are
    // in the program's encoding.
    EXPECT_NE(boxes[0].text.find(folder_ + "/\xD0\x9D\xD0\xB5\xD1\x82"), std::string::npos);
    EXPECT_NE(boxes[0].text.find(Ansi("Путь не найден")), std::string::npos);
}

// A new name typed into Save As is a UTF-8 name.
TEST_F(FileDialogTest, SaveAsGivesANewTypedNameInUtf8) {
    // OFN_FILEMUSTEXIST is left out because the name is that of a new file; the folder still has
    // to exist.
    ofn_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    Script script{[&] {
        TestTypeUtf8("\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9.txt");  // Новый.txt
        TestKey(VK_RETURN);
    }};
    ASSERT_TRUE(GetSaveFileName(&ofn_));
    EXPECT_EQ(std::string(file_), folder_ + "/\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9.txt");
}

TEST_F(FileDialogTest, RefusesAMissingFile) {
    HWND dialog = 0;
    Script script{
        [&] {
            dialog = Front();
            Type("missing.txt");
        },
        [&] {
            ASSERT_TRUE(platform::TestMessageBoxWindow());
            TestKey(VK_RETURN);  // the box's OK
        },
        [&] {
            EXPECT_TRUE(IsWindow(dialog));  // still choosing
            EXPECT_EQ(Front(), dialog);
            TestKey(VK_ESCAPE);
        },
    };
    strcpy(file_, "untouched");
    EXPECT_FALSE(GetOpenFileName(&ofn_));
    // No error code: this is how a caller tells a cancelled dialog from one that failed.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    const auto& boxes = platform::TestMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(folder_ + "/missing.txt"), std::string::npos);
    EXPECT_NE(boxes[0].text.find(Ansi("Файл не найден")), std::string::npos);
    // The box bears the default caption of the open dialog, as the record gives no title.
    EXPECT_EQ(boxes[0].caption, Ansi("Открыть"));
}

TEST_F(FileDialogTest, HookSeesTheDialogAndHelpGoesToTheOwner) {
    // Static because the hook below is a plain function pointer and its lambda may capture
    // nothing. Statics keep their values between runs of the test, hence the clearing.
    static std::vector<UINT> commands;
    static LPARAM initRecord;
    commands.clear();
    initRecord = 0;
    ofn_.Flags |= OFN_ENABLEHOOK | OFN_SHOWHELP;
    ofn_.lpstrTitle = "Left file";
    ofn_.lpfnHook = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> UINT {
        if (message == WM_INITDIALOG) initRecord = lParam;
        // The whole wParam is kept. A button's click has the notification code 0 in the high word,
        // so the value equals the control's number and can be compared with psh15.
        if (message == WM_COMMAND) commands.push_back(static_cast<UINT>(wParam));
        // FALSE leaves the message to the dialog, so the hook watches without changing anything.
        return FALSE;
    };
    Script script{
        [&] {
            char caption[64];
            GetWindowText(Front(), caption, sizeof caption);
            EXPECT_STREQ(caption, "Left file");
            ClickButton(Front(), psh15);
        },
        [&] { TestKey(VK_ESCAPE); },
    };
    EXPECT_FALSE(GetOpenFileName(&ofn_));
    EXPECT_EQ(initRecord, reinterpret_cast<LPARAM>(&ofn_));
    EXPECT_NE(std::find(commands.begin(), commands.end(), static_cast<UINT>(psh15)), commands.end());
    EXPECT_EQ(g_helpMessages, 1u);
    EXPECT_EQ(g_helpRecord, reinterpret_cast<LPARAM>(&ofn_));
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacing) {
    // Taken from the front, one for each question. There must be as many as the dialog asks, since
    // taking one from an empty list is undefined.
    std::vector<int> answers{IDNO, IDYES};
    // The function answers in place of the user, so the script has no steps for the boxes. After
    // No the dialog is still open, and the second step types into it.
    platform::TestMessageBoxAnswer([&](const char*, const char*, UINT type) {
        EXPECT_EQ(type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    ofn_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    ofn_.lpstrDefExt = "txt";
    Script script{
        [&] {
            char caption[64];
            GetWindowText(Front(), caption, sizeof caption);
            EXPECT_EQ(std::string(caption), Ansi("Сохранить как"));
            Type("alpha");  // the default extension makes it alpha.txt, which exists
        },
        [&] { Type("alpha.txt"); },
    };
    ASSERT_TRUE(GetSaveFileName(&ofn_));
    // Both names lead to alpha.txt, so each is asked about once; boxes answered by the function
    // are logged as well.
    EXPECT_EQ(platform::TestMessageBoxLog().size(), 2u);
    EXPECT_EQ(std::string(file_), folder_ + "/alpha.txt");
}

TEST_F(FileDialogTest, AnswerGivenByATestReplacesTheDialog) {
    // The function stands in for the dialog: no window has to be driven, and FillFileResult fills
    // the record from a path. The file need not exist.
    platform::SetFileDialogAnswer([&](OPENFILENAME* ofn, bool save) {
        EXPECT_FALSE(save);
        return platform::FillFileResult(ofn, "/some/where/notes.txt");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn_));
    EXPECT_STREQ(file_, "/some/where/notes.txt");
    EXPECT_STREQ(title_, "notes.txt");
    // "/some/where/" has 12 characters, so the name starts at 12; "notes." adds 6, so the
    // extension starts at 18.
    EXPECT_EQ(ofn_.nFileOffset, 12u);
    EXPECT_EQ(ofn_.nFileExtension, 18u);

    char small[8];
    ofn_.lpstrFile = small;
    ofn_.nMaxFile = sizeof small;
    EXPECT_FALSE(GetOpenFileName(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // The path has 21 characters and needs one more for its zero, which makes 22. The size stands
    // in the first two bytes, low byte first; the casts keep a byte above 127 from turning
    // negative.
    EXPECT_EQ(static_cast<BYTE>(small[0]) | static_cast<BYTE>(small[1]) << 8, 22);  // the size needed
    // TearDown does not clear this answer, and left in place it would reply to the dialogs of
    // later tests.
    platform::SetFileDialogAnswer(nullptr);
}

// ---- Colour --------------------------------------------------------------------------------

class ColorDialogTest : public CommonDialogTest {
protected:
    void SetUp() override {
        CommonDialogTest::SetUp();
        for (COLORREF& c : custom_) c = RGB(255, 255, 255);
        // One cell that differs from the white ones, so that a test can tell it was picked and was
        // not overwritten.
        custom_[3] = RGB(10, 20, 30);
        cc_.lStructSize = sizeof cc_;
        cc_.hwndOwner = owner_;
        cc_.rgbResult = RGB(255, 0, 0);
        cc_.lpCustColors = custom_;
        // Makes the dialog start from the colour in rgbResult; without this flag the field is not
        // read as input.
        cc_.Flags = CC_RGBINIT;
    }
    COLORREF custom_[16];
    CHOOSECOLOR cc_{};
};

TEST_F(ColorDialogTest, StartsAtTheInitialColourAndReturnsTheChoice) {
    Script script{
        [&] {
            HWND dialog = Front();
            // Cells are counted from 0, so 8 is the ninth; the arrow key below goes on to cell 9.
            EXPECT_EQ(SendDlgItemMessage(dialog, COLOR_BOX1, GM_GETSEL, 0, 0), 8);  // red
            WritePicture(dialog, "color_dialog.png");
            TestKey(VK_RIGHT);  // the yellow beside it
        },
        [&] { TestKey(VK_RETURN); },
    };
    ASSERT_TRUE(ChooseColor(&cc_));
    EXPECT_EQ(cc_.rgbResult, RGB(255, 255, 0));
}

TEST_F(ColorDialogTest, CustomColourCanBeChosenAndCancelChangesNothing) {
    Script script{
        [&] {
            HWND grid = GetDlgItem(Front(), COLOR_CUSTOM1);
            // The grid has two rows of eight cells. The middle of the fourth cell is 3.5 / 8 =
            // 7/16 of the way across, and the middle of the first row a quarter of the way down.
            RECT client;
            GetClientRect(grid, &client);
            // The fourth cell of the first row of eight.
            TestClick(grid, client.right * 7 / 16, client.bottom / 4);
        },
        [&] {
            // Picking a custom colour takes the selection away from the basic ones; -1 means no
            // cell.
            EXPECT_EQ(SendDlgItemMessage(Front(), COLOR_BOX1, GM_GETSEL, 0, 0), -1);
            ClickButton(Front(), IDOK);
        },
    };
    ASSERT_TRUE(ChooseColor(&cc_));
    EXPECT_EQ(cc_.rgbResult, RGB(10, 20, 30));
    EXPECT_EQ(custom_[3], RGB(10, 20, 30));

    // Takes over the idle hook from `script`, which is still alive but has no steps left.
    Script cancel{[&] { TestKey(VK_ESCAPE); }};
    cc_.rgbResult = RGB(1, 1, 1);
    EXPECT_FALSE(ChooseColor(&cc_));
    EXPECT_EQ(cc_.rgbResult, RGB(1, 1, 1));
}

TEST_F(ColorDialogTest, DefinedColourIsAddedToTheCustomColours) {
    HWND dialog = 0;
    RECT basic{};
    Script script{
        [&] {
            dialog = Front();
            // Kept for the next step, which compares the widened dialog with this size.
            GetClientRect(dialog, &basic);
            // The controls of the right part exist from the start but are hidden until COLOR_MIX
            // is pressed.
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, COLOR_RAINBOW)));
            ClickButton(dialog, COLOR_MIX);
        },
        [&] {
            RECT full;
            GetClientRect(dialog, &full);
            EXPECT_GT(full.right, basic.right * 3 / 2);  // the right part is open
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, COLOR_RAINBOW)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX)));
            EXPECT_EQ(Text(dialog, COLOR_RED), "255");  // the numbers of the initial red
            // Hue and saturation run up to 240, not 255 or 360, so pure red is hue 0 with
            // saturation 240.
            EXPECT_EQ(Text(dialog, COLOR_HUE), "0");
            EXPECT_EQ(Text(dialog, COLOR_SAT), "240");
            WritePicture(dialog, "color_dialog_full.png");
            // The top of the spectrum's middle: saturated cyan-green, hue 120.
            HWND spectrum = GetDlgItem(dialog, COLOR_RAINBOW);
            RECT rect;
            GetClientRect(spectrum, &rect);
            // Hue runs across the spectrum, so half the width is 120 of 240. One pixel from the
            // top is close enough to full saturation for red to come out as 0 and green as 255.
            TestClick(spectrum, rect.right / 2, 1);
        },
        [&] {
            EXPECT_EQ(Text(dialog, COLOR_HUE), "120");
            EXPECT_EQ(Text(dialog, COLOR_RED), "0");
            EXPECT_EQ(Text(dialog, COLOR_GREEN), "255");
            SetFocus(GetDlgItem(dialog, COLOR_BLUE));
            // Selects the whole number, so that the typed digits replace it and are not added to
            // it.
            SendDlgItemMessage(dialog, COLOR_BLUE, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            // No Enter here, as that would press the default button and close the dialog before
            // the colour is added.
            Type("100", 0);  // typing a number changes the colour
        },
        [&] {
            // The expected luminance comes from the dialogs' own conversion, so this checks that
            // the fields follow each other, not the formula itself.
            EXPECT_EQ(Text(dialog, COLOR_LUM), std::to_string(platform::commdlg::HlsFromRgb(RGB(0, 255, 100)).lum));
            ClickButton(dialog, COLOR_ADD);
        },
        [&] { ClickButton(dialog, IDOK); },
    };
    cc_.Flags |= CC_RGBINIT;
    ASSERT_TRUE(ChooseColor(&cc_));
    EXPECT_EQ(cc_.rgbResult, RGB(0, 255, 100));
    EXPECT_EQ(custom_[0], RGB(0, 255, 100));  // no custom cell was selected: the first in turn
    EXPECT_EQ(custom_[3], RGB(10, 20, 30));
}

// ---- Font ----------------------------------------------------------------------------------

class FontDialogTest : public CommonDialogTest {
protected:
    void SetUp() override {
        CommonDialogTest::SetUp();
        // At 96 dots to the inch 16 pixels are 16 * 72 / 96 = 12 points; the minus sign asks for
        // the height of the characters, without the leading.
        font_.lfHeight = -16;  // 12 points
        font_.lfWeight = FW_NORMAL;
        strcpy(font_.lfFaceName, "Courier New");
        cf_.lStructSize = sizeof cf_;
        cf_.hwndOwner = owner_;
        cf_.lpLogFont = &font_;
        cf_.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
        // CF_ENABLEHOOK is refused without a hook, so there is one that leaves each message to the
        // dialog.
        cf_.lpfnHook = [](HWND, UINT, WPARAM, LPARAM) -> UINT { return FALSE; };
    }
    LOGFONT font_{};
    CHOOSEFONT cf_{};
};

TEST_F(FontDialogTest, StartsFromTheLogFontAndReturnsTheChoice) {
    Script script{
        [&] {
            HWND dialog = Front();
            EXPECT_EQ(Text(dialog, edt1), "Courier New");
            EXPECT_EQ(Text(dialog, edt2), Ansi("Обычный"));
            EXPECT_EQ(Text(dialog, edt3), "12");
            for (const char* face : {"Courier New", "Helv", "MS Sans Serif", "System", "DejaVu Sans"})
                EXPECT_GE(SendDlgItemMessage(dialog, lst1, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(face)), 0) << face;
            WritePicture(dialog, "font_dialog.png");
            ClickRow(dialog, lst2, Ansi("Жирный"));
        },
        [&] { ClickRow(Front(), lst3, "14"); },
        [&] {
            SetFocus(GetDlgItem(Front(), edt1));
            // Home and then Shift+End select the old face name, so that the typing replaces it.
            TestKey(VK_HOME);
            TestKey(VK_END, MK_SHIFT);
            Type("helv", 0);  // the face list follows the typing
        },
        [&] {
            // Compares row numbers: "helv" typed in small letters has to select the row "Helv".
            // The first step has checked that this row exists, so the two sides cannot agree on
            // -1.
            EXPECT_EQ(SendDlgItemMessage(Front(), lst1, LB_GETCURSEL, 0, 0),
                      SendDlgItemMessage(Front(), lst1, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>("Helv")));
            TestKey(VK_RETURN);
        },
    };
    ASSERT_TRUE(ChooseFont(&cf_));
    EXPECT_STREQ(font_.lfFaceName, "Helv");
    // 14 * 96 / 72 is 18.67, which MulDiv rounds to 19, so the height is -19.
    EXPECT_EQ(font_.lfHeight, -MulDiv(14, 96, 72));
    EXPECT_EQ(font_.lfWeight, FW_BOLD);
    EXPECT_FALSE(font_.lfItalic);
    // The size is given in tenths of a point.
    EXPECT_EQ(cf_.iPointSize, 140);
    EXPECT_EQ(cf_.nFontType, static_cast<UINT>(SCREEN_FONTTYPE | BOLD_FONTTYPE));
}

TEST_F(FontDialogTest, UnknownFaceIsRefusedWhenItMustExist) {
    // With this flag a face that is not in the list is refused with a box and the dialog stays
    // open; hence one step for the box and one to cancel.
    cf_.Flags |= CF_FORCEFONTEXIST;
    Script script{
        [&] {
            SetFocus(GetDlgItem(Front(), edt1));
            TestKey(VK_HOME);
            TestKey(VK_END, MK_SHIFT);
            Type("No Such Face");
        },
        [&] { TestKey(VK_RETURN); },  // the box's OK
        [&] { TestKey(VK_ESCAPE); },
    };
    LOGFONT before = font_;
    EXPECT_FALSE(ChooseFont(&cf_));
    ASSERT_EQ(platform::TestMessageBoxLog().size(), 1u);
    // Compares the whole record byte by byte: neither the refused name nor the cancelling may
    // leave a trace in the caller's font.
    EXPECT_EQ(memcmp(&before, &font_, sizeof font_), 0);
}

}  // namespace
