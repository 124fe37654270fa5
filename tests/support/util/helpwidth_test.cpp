// The help window is wide enough for the help file's lines: the file is written with line breaks
// of its own, so a line the window had to wrap would leave a stub of a word on a line of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "resources/twinres.h"
#include "support/util/util.h"

namespace {

const UtlHelpContext noContexts[] = {{0, 0}};

// The contexts of every topic of the help file, from its "@CONTEXT TITLE" lines.
std::vector<uint32_t> TopicContexts()
{
    std::vector<uint32_t> contexts;
    std::ifstream file(std::string(TWINLOOK_SOURCE_DIR) + "/src/resources/twinlook.hlp");
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] == '@')
            contexts.push_back((uint32_t)std::stoul(line.substr(1)));
    return contexts;
}

TEST(UtlHelpWindow, EveryLineOfEveryTopicFitsTheWindow)
{
    TestPlatformInit(&TwinlookResources);
    static UtlHelpRecord record;
    lstrcpy(record.helpFile, "twinlook.hlp");
    record.instance = PROGRAM_INSTANCE;
    record.contexts = noContexts;
    UtlHelpInit(&record);
    std::vector<uint32_t> contexts = TopicContexts();
    ASSERT_FALSE(contexts.empty());
    for (uint32_t context : contexts) {
        SCOPED_TRACE(context);
        ASSERT_EQ(UtlHelpTopic(&record, context), 0);
        HWND help = FindWindow("OBHelpWindow:3", nullptr);
        HWND edit = GetWindow(help, GW_CHILD);
        ASSERT_TRUE(edit);
        RECT client;
        GetClientRect(edit, &client);
        int length = GetWindowTextLength(edit);
        std::string text(length + 1, '\0');
        GetWindowText(edit, text.data(), length + 1);
        text.resize(length);
        HDC dc = GetDC(edit);
        HFONT font = (HFONT)SendMessage(edit, WM_GETFONT, 0, 0);
        HGDIOBJ previous = font ? SelectObject(dc, font) : 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            DWORD extent = GetTextExtent(dc, text.c_str() + start, (int)(end - start));
            EXPECT_LT((int)LOWORD(extent), client.right) << text.substr(start, end - start);
            start = end + 2;
        }
        if (previous)
            SelectObject(dc, previous);
        ReleaseDC(edit, dc);
    }
    DestroyWindow(FindWindow("OBHelpWindow:3", nullptr));
}

}  // namespace
