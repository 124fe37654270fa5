// The error box, the common dialogs' hook and the about box.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "platform/testing/msgbox.h"
#include "tests/app/program.h"

namespace {

TEST(ErrorBox, ShowsTheStringWithTheProgramCaption)
{
    FreshProgram();
    RunProgram({}, [] {
        ReportError(StrCannotStart, "quillpad.exe /home/anna/a.txt");
        ReportError(StrNoMemory, nullptr);
        // No text is found for 1005, so the box falls back to the caption and the number, as
        // texts[2] shows.
        ReportError(1005, nullptr);
        std::string tooLong(600, 'x');
        ReportError(StrCannotStart, tooLong.c_str());
    });
    std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Не удалось запустить quillpad.exe /home/anna/a.txt.");
    EXPECT_EQ(texts[1], "Недостаточно памяти");
    EXPECT_EQ(texts[2], "Twinlook: 1005");
    // The 600-character argument does not fit: the whole message is cut to 255 characters.
    EXPECT_EQ(platform::TestMessageBoxLog()[3].text.size(), 255u);
    for (const platform::MessageBoxRecord& box : platform::TestMessageBoxLog()) {
        EXPECT_EQ(box.caption, "Twinlook");
        EXPECT_EQ(box.type, (UINT)(MB_OK | MB_ICONEXCLAMATION));
    }
}

HWND HelpWindow()
{
    return FindWindow("OBHelpWindow:3", nullptr);
}

TEST(CommonDialogHook, HelpButtonShowsTheOpenDialogsTopic)
{
    FreshProgram();
    RunProgram({}, [] {
        EXPECT_EQ(THREEDHOOK(0, WM_INITDIALOG, 0, 0), 1u);
        EXPECT_EQ(THREEDHOOK(0, WM_COMMAND, IDOK, 0), 0u);
        EXPECT_FALSE(HelpWindow());
        // The hook returns 0 here just as for IDOK, so only the window that appears tells the two
        // commands apart.
        EXPECT_EQ(THREEDHOOK(0, WM_COMMAND, 1038, 0), 0u);
        ASSERT_TRUE(HelpWindow());
        EXPECT_EQ(WindowTextOf(HelpWindow()), Ansi("Справка: Открыть левый файл, Открыть правый файл"));
    });
}

TEST(AboutBox, ShowsTheProgramAndClosesWithEnter)
{
    FreshProgram();
    RunProgram({}, [] {
        HWND seen = 0;
        // ShowAboutBox returns only once the box is closed, so the callback that closes it has to
        // be set first.
        WhileModal([&] {
            HWND box = FindWindow("OBAboutBox:3", nullptr);
            // The callback can run again while the box is up; seen keeps the checks and the Enter
            // key to one time.
            if (box && !seen) {
                seen = box;
                EXPECT_FALSE(IsWindowEnabled(app.mainWindow));
                EXPECT_EQ(WindowTextOf(box), Ansi("О программе Twinlook"));
                TestKey(VK_RETURN);
            }
        });
        ShowAboutBox();
        WhileModal(nullptr);
        // A box that never appeared would otherwise pass: the callback's checks would not have
        // run, and IsWindow(0) is false.
        EXPECT_TRUE(seen);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_TRUE(IsWindowEnabled(app.mainWindow));
    });
}

}  // namespace
