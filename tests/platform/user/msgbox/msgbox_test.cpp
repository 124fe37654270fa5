// The message box: answered by a test, driven by keys, laid out to fit, and pictured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/msgbox.h"
#include "support.h"

namespace dialogs_test {
namespace {

using platform::TestMessageBoxAnswer;
using platform::TestMessageBoxLog;
using platform::TestMessageBoxWindow;

// The way out given to Script when a box stays open. It ends the box with -2, which no case
// expects as an answer, so the test that was stuck fails on the result instead of hanging.
bool CloseStuckBox() {
    HWND box = TestMessageBoxWindow();
    if (!box) return false;
    EndDialog(box, -2);
    return true;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestPlatformInit(Resources());
        // With no answer function set, boxes are really shown. A test that wants them answered
        // unseen sets its own.
        TestMessageBoxAnswer(nullptr);
        platform::TestClearMessageBoxLog();
        main_ = CreateLoggingWindow(0);
    }
    // An answer function may refer to the locals of its test, as the one below does with seen, so
    // it must not outlive the test.
    void TearDown() override { TestMessageBoxAnswer(nullptr); }
    HWND main_ = 0;
};

TEST_F(MessageBoxTest, AnAnswerFunctionRepliesWithoutShowingAndTheLogKeepsWhatWasSaid) {
    std::string seen;
    TestMessageBoxAnswer([&](const char* text, const char*, UINT type) {
        seen = text;
        // The mask leaves the kind of buttons and drops the icon: MB_OKCANCEL with
        // MB_ICONEXCLAMATION compares equal to plain MB_OKCANCEL.
        return (type & MB_TYPEMASK) == MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    std::string text = Ansi("Файл не найден.");
    EXPECT_EQ(MessageBox(main_, text.c_str(), "Twinlook", MB_OKCANCEL | MB_ICONEXCLAMATION),
              IDCANCEL);
    EXPECT_EQ(MessageBox(main_, text.c_str(), nullptr, MB_OK), IDOK);
    EXPECT_EQ(seen, text);
    const auto& log = TestMessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].caption, "Twinlook");
    EXPECT_EQ(log[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(log[0].result, IDCANCEL);
    // The second call passed a null caption, and the log shows the one put in its place.
    EXPECT_EQ(log[1].caption, Ansi("Ошибка")) << "a box without a caption says so";
}

TEST_F(MessageBoxTest, KeysAnswerAShownBoxOverItsDisabledOwner) {
    const struct {
        const char* name;
        UINT type;
        std::vector<std::function<void()>> keys;
        int result;
    } cases[] = {
        {"Enter: OK", MB_OKCANCEL, {[] { TestKey(VK_RETURN); }}, IDOK},
        {"Esc: Cancel", MB_OKCANCEL | MB_ICONINFORMATION, {[] { TestKey(VK_ESCAPE); }}, IDCANCEL},
        {"Esc in a box with only OK", MB_OK, {[] { TestKey(VK_ESCAPE); }}, IDOK},
        {"Tab to Cancel, Enter",
         MB_OKCANCEL,
         {[] { TestKey(VK_TAB); }, [] { TestKey(VK_RETURN); }},
         IDCANCEL},
        {"the second button as default",
         MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION,
         {[] { TestKey(VK_RETURN); }},
         IDNO},
        {"Esc does nothing without Cancel; Alt+Д is Yes",
         MB_YESNO,
         {[] { TestKey(VK_ESCAPE); },
          [] {
              // The box is still there after Esc, as it has no Cancel button for Esc to stand for.
              EXPECT_TRUE(TestMessageBoxWindow());
              PostAltChar("д");
          }},
         IDYES},
        {"Alt+L under a Latin layout: the key of Д, Yes",
         MB_YESNO,
         {[] {
             // The key types l, which is no button's mnemonic, and its letter in the other layout,
             // 0xE4, is the д of Yes.
             TestKeyCharacters('L', 'l', 0xE4);
             TestKey('L', TEST_ALT);
         }},
         IDYES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script script(CloseStuckBox);
        // MessageBox returns only when the box is answered, so the checks and keys are queued
        // before the call.
        script.Then([&] {
            HWND box = TestMessageBoxWindow();
            ASSERT_TRUE(box);
            EXPECT_FALSE(IsWindowEnabled(main_));
            char caption[32];
            GetWindowText(box, caption, sizeof caption);
            EXPECT_STREQ(caption, "Twinlook");
            c.keys[0]();
        });
        // The first key is pressed at the end of the step above, after its checks, so this loop
        // starts from 1.
        for (size_t i = 1; i < c.keys.size(); ++i) script.Then(c.keys[i]);
        EXPECT_EQ(MessageBox(main_, "Continue?", "Twinlook", c.type), c.result);
        EXPECT_EQ(script.Done(), script.Size());
        EXPECT_TRUE(IsWindowEnabled(main_));
        EXPECT_EQ(TestMessageBoxWindow(), 0);
    }
}

// Everything in a box stands inside it, nothing overlaps, and the buttons are below the text.
void ExpectLaidOut(HWND box) {
    RECT client;
    GetClientRect(box, &client);
    POINT origin{0, 0};
    ClientToScreen(box, &origin);
    std::vector<RECT> parts;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        OffsetRect(&r, -origin.x, -origin.y);
        RECT inside;
        IntersectRect(&inside, &r, &client);
        // A control lies wholly inside exactly when cutting it to the client area changes nothing.
        EXPECT_TRUE(EqualRect(&inside, &r)) << "control " << GetDlgCtrlID(c) << " inside the box";
        // Comparing with the parts before it covers each pair once. Parts that merely touch don't
        // count as overlapping. The variable inside only receives the result here and isn't read
        // again.
        for (const RECT& other : parts) EXPECT_FALSE(IntersectRect(&inside, &r, &other));
        parts.push_back(r);
    }
    ASSERT_GE(parts.size(), 2u);
    for (size_t i = 1; i < parts.size(); ++i) EXPECT_GE(parts[i].top, parts[0].bottom);
}

TEST_F(MessageBoxTest, LongCyrillicTextWrapsAndTheBoxFitsIt) {
    std::string text = Ansi(
        "Невозможно открыть временный файл для сортировки или отмены изменений. Проверьте, "
        "что в папке временных файлов есть свободное место и права на запись, и повторите "
        "сравнение.");
    // Stays 0 if the step never measures the box, which the check for more than 0 catches.
    int boxWidth = 0;
    Script script(CloseStuckBox);
    script.Then([&] {
        HWND box = TestMessageBoxWindow();
        ASSERT_TRUE(box);
        ExpectLaidOut(box);
        RECT r;
        GetWindowRect(box, &r);
        boxWidth = r.right - r.left;
        EXPECT_TRUE(TestWriteWindowPng(box, OutPath("msgbox_cyrillic.png").c_str()));
        // Enter presses the default button, so the call below returns IDOK although the box also
        // has Cancel.
        TestKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(main_, text.c_str(), "Twinlook", MB_OKCANCEL | MB_ICONEXCLAMATION), IDOK);
    EXPECT_GT(boxWidth, 0);
    EXPECT_LE(boxWidth, GetSystemMetrics(SM_CXSCREEN)) << "the text wrapped instead of running off";

    Script stop(CloseStuckBox);
    stop.Then([&] {
        EXPECT_TRUE(TestWriteWindowPng(TestMessageBoxWindow(), OutPath("msgbox_stop.png").c_str()));
        TestKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(main_, Ansi("Не удалось запустить notepad.exe.").c_str(), nullptr,
                         MB_OK | MB_ICONHAND),
              IDOK);
}

}  // namespace
}  // namespace dialogs_test
