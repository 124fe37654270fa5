// The utility support library: the help window and its topics, help on a menu item, the note box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/testing/testing.h"
#include "platform/testing/msgbox.h"
#include "resources/twinres.h"
#include "support/util/util.h"
#include "tests/ansi.h"

namespace {

const UtlHelpContext contexts[] = {{100, 1010}, {17, 2000}, {0, 0}};

std::string HelpCaption()
{
    char caption[256] = "";
    GetWindowText(FindWindow("OBHelpWindow:3", nullptr), caption, sizeof(caption));
    return caption;
}

// The help record of a test; the help window keeps its place in a settings folder of the test's own.
UtlHelpRecord* Record()
{
    setenv("XDG_CONFIG_HOME", (std::string(TWINLOOK_TEST_OUT) + "/config-util").c_str(), 1);
    static UtlHelpRecord record;
    record = UtlHelpRecord {};
    lstrcpy(record.helpFile, "twinlook.hlp");
    record.instance = PROGRAM_INSTANCE;
    record.contexts = contexts;
    return &record;
}

TEST(UtlHelp, ShowsATopicAndSaysWhenThereIsNone)
{
    TestPlatformInit(&TwinlookResources);
    UtlHelpRecord* record = Record();
    UtlHelpInit(record);
    EXPECT_EQ(UtlHelpTopic(record, 1000), 0);
    EXPECT_EQ(HelpCaption(), Ansi("Справка: Содержание"));
    EXPECT_EQ(UtlHelpTopic(record, 424242), -1);
    EXPECT_EQ(HelpCaption(), Ansi("Справка: нет раздела"));
    UtlDialogHelp(0, 17);
    EXPECT_EQ(HelpCaption(), Ansi("Справка: Открыть левый файл, Открыть правый файл"));
    UtlWindowDestroyed(record->mainWindow);
    EXPECT_FALSE(FindWindow("OBHelpWindow:3", nullptr));
}

TEST(UtlHelp, F1InAMenuOrADialogShowsItsTopic)
{
    TestPlatformInit(&TwinlookResources);
    UtlHelpRecord* record = Record();
    UtlHelpInit(record);
    UtlDefaultMessage(0, WM_MENUSELECT, 100, MAKELPARAM(0, 0));
    UtlDefaultMessage(0, WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_FALSE(FindWindow("OBHelpWindow:3", nullptr));  // F1 is not held
    TestKeyDown(VK_F1);
    TestRunUntilIdle();
    UtlDefaultMessage(0, WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_EQ(HelpCaption(), Ansi("Справка: Открыть левое окно"));
    // One press shows the topic once, however often the menu waits meanwhile.
    DestroyWindow(FindWindow("OBHelpWindow:3", nullptr));
    UtlDefaultMessage(0, WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_FALSE(FindWindow("OBHelpWindow:3", nullptr));
    TestKeyUp(VK_F1);
    TestRunUntilIdle();
    UtlDefaultMessage(0, WM_ENTERIDLE, MSGF_MENU, 0);

    // F1 in a dialog opens the dialog's context.
    UtlContextHelp(20, 2060);
    TestKeyDown(VK_F1);
    TestRunUntilIdle();
    UtlDefaultMessage(0, WM_ENTERIDLE, MSGF_DIALOGBOX, 0);
    EXPECT_EQ(HelpCaption(), Ansi("Справка: Отмена выбранных изменений"));
    TestKeyUp(VK_F1);
    TestRunUntilIdle();
    UtlWindowDestroyed(record->mainWindow);
}

TEST(UtlNoteBox, TrueOnlyWhenConfirmed)
{
    TestPlatformInit(&TwinlookResources);
    for (int answer : {IDOK, IDCANCEL}) {
        platform::TestClearMessageBoxLog();
        platform::TestMessageBoxAnswer([&](const char*, const char*, UINT) { return answer; });
        EXPECT_EQ(UtlNoteBox(PROGRAM_INSTANCE, 0, 344, 345, MB_OKCANCEL | MB_ICONINFORMATION, 0, 0),
                  answer == IDOK ? 1 : 0);
        ASSERT_EQ(platform::TestMessageBoxLog().size(), 1u);
        EXPECT_EQ(platform::TestMessageBoxLog()[0].caption, Ansi("Примечание:"));
    }
    platform::TestMessageBoxAnswer(nullptr);
}

}  // namespace
