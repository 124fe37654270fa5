// The help file against the program: every help context the program hands to the help library
// opens a topic named as the program names that command or window, and the contents lead to every
// topic.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/app.h"
#include "platform/testing/testing.h"
#include "resources/twinres.h"
#include "support/gui/guidlg.h"
#include "support/util/helpfile.h"
#include "tests/ansi.h"

namespace {

HelpFile ProgramHelp()
{
    std::ifstream in(std::string(TWINLOOK_SOURCE_DIR) + "/src/resources/twinlook.hlp", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    HelpFile file;
    UtlReadHelpText(all.data(), all.size(), &file);
    return file;
}

std::string TopicText(const HelpTopic& topic)
{
    std::string text;
    for (const HelpParagraph& paragraph : topic.paragraphs)
        for (const std::vector<HelpRun>* runs : {&paragraph.term, &paragraph.runs})
            for (const HelpRun& run : *runs)
                text += run.text + " ";
    return text;
}

// A menu item's text as the help speaks of it: without "&" and without the closing "...".
std::string MenuName(HMENU menu, UINT command)
{
    char text[128] = "";
    GetMenuString(menu, command, text, sizeof(text), MF_BYCOMMAND);
    std::string name;
    for (const char* c = text; *c; c++)
        if (*c != '&')
            name += *c;
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "...") == 0)
        name.resize(name.size() - 3);
    return name;
}

std::string LoadedString(UINT id)
{
    char text[256] = "";
    LoadString(PROGRAM_INSTANCE, id, text, sizeof(text));
    return text;
}

TEST(ProgramHelp, EveryContextOpensATopicOnItsCommandOrWindow)
{
    TestPlatformInit(&TwinlookResources);
    HelpFile help = ProgramHelp();
    HMENU menu = LoadMenu(PROGRAM_INSTANCE, MAKEINTRESOURCE(MenuMain));
    // The windows of the help contexts, by the names the program shows for them.
    struct WindowName {
        uint16_t id;
        std::vector<std::string> names;
    };
    const WindowName windows[] = {
        {DlgOptions, {Ansi(GuiSheetTemplate.caption)}},
        {DlgSearch, {Ansi(FindResDialog(PROGRAM_INSTANCE, MAKEINTRESOURCE(DlgSearch))->caption)}},
        {DlgEditFile, {Ansi(FindResDialog(PROGRAM_INSTANCE, MAKEINTRESOURCE(DlgEditFile))->caption)}},
        {DlgUndo, {Ansi(FindResDialog(PROGRAM_INSTANCE, MAKEINTRESOURCE(DlgUndo))->caption)}},
        {DlgOpenFile, {LoadedString(StrOpenLeftTitle), LoadedString(StrOpenRightTitle)}},
    };
    for (const UtlHelpContext* entry = HelpContextTable; entry->id; entry++) {
        SCOPED_TRACE(entry->id);
        const HelpTopic* topic = UtlFindHelpTopic(help, entry->context);
        ASSERT_TRUE(topic);
        std::string name = MenuName(menu, entry->id);
        if (!name.empty()) {
            // The help menu's items share one topic, which speaks of each of them.
            EXPECT_TRUE(topic->title == name || TopicText(*topic).find(Ansi("«") + name) != std::string::npos) << name;
            continue;
        }
        const WindowName* window = nullptr;
        for (const WindowName& w : windows)
            if (w.id == entry->id)
                window = &w;
        ASSERT_TRUE(window);
        for (const std::string& caption : window->names)
            EXPECT_NE(topic->title.find(caption), std::string::npos) << caption;
    }
    // Contexts handed over outside the table: the contents, the options sheet's own page, help
    // on using help.
    const struct {
        uint32_t context;
        std::string name;
    } others[] = {
        {HelpContents, MenuName(menu, CmdHelpContents)},
        {2050, LoadedString(StrComparePage)},
        {CmdHelpHowTo, MenuName(menu, CmdHelpHowTo)},
    };
    for (const auto& other : others) {
        const HelpTopic* topic = UtlFindHelpTopic(help, other.context);
        ASSERT_TRUE(topic) << other.context;
        EXPECT_NE(topic->title.find(other.name), std::string::npos) << other.context;
    }
    DestroyMenu(menu);
}

TEST(ProgramHelp, TheContentsLinkEveryTopicAndEveryLinkLeadsToOne)
{
    HelpFile help = ProgramHelp();
    std::set<uint32_t> topics, linked;
    for (const HelpTopic& topic : help.topics) {
        topics.insert(topic.context);
        for (const HelpParagraph& paragraph : topic.paragraphs)
            for (const std::vector<HelpRun>* runs : {&paragraph.term, &paragraph.runs})
                for (const HelpRun& run : *runs)
                    if (run.link) {
                        EXPECT_TRUE(UtlFindHelpTopic(help, run.link)) << topic.context << " -> " << run.link;
                        if (topic.context == HelpContents)
                            linked.insert(run.link);
                    }
    }
    topics.erase(HelpContents);
    EXPECT_EQ(linked, topics);
}

// The switches the usage names ("-s", "--newer", "--help", "--version") are each explained in the
// help's topic on the command line, so that help and terminal do not tell two stories.
TEST(ProgramHelp, TheCommandLineTopicNamesEverySwitchOfTheUsage)
{
    TestPlatformInit(&TwinlookResources);
    HelpFile help = ProgramHelp();
    const HelpTopic* topic = UtlFindHelpTopic(help, 1002);
    ASSERT_TRUE(topic);
    std::string text = TopicText(*topic);
    std::string usage = LoadedString(StrUsage);
    std::set<std::string> switches;
    for (size_t i = 0; i < usage.size(); i++) {
        if (usage[i] != '-' || (i > 0 && usage[i - 1] != ' ' && usage[i - 1] != '['))
            continue;
        size_t end = i;
        while (end < usage.size() && usage[end] == '-')
            end++;
        size_t name = end;
        while (end < usage.size() && usage[end] >= 'a' && usage[end] <= 'z')
            end++;
        if (end > name)
            switches.insert(usage.substr(i, end - i));
    }
    EXPECT_EQ(switches, (std::set<std::string> {"-s", "--help", "--newer", "--version"}));
    for (const std::string& name : switches)
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
