// The help file reader: each case is a help text and the topics it gives, written back in a short
// form: "@CONTEXT TITLE" for a topic, then one line a paragraph ("P:" running text, "B:" a list
// item, "T:" a term and "=" its description), links as <TEXT:CONTEXT>.
#include <gtest/gtest.h>

#include <string>

#include "support/util/helpfile.h"

namespace {

std::string RunsText(const std::vector<HelpRun>& runs)
{
    std::string text;
    for (const HelpRun& run : runs)
        text += run.link ? "<" + run.text + ":" + std::to_string(run.link) + ">" : run.text;
    return text;
}

std::string Written(const HelpFile& file)
{
    const char* kinds[] = {"P:", "B:", "T:"};
    std::string out;
    for (const HelpTopic& topic : file.topics) {
        out += "@" + std::to_string(topic.context) + " " + topic.title + "\n";
        for (const HelpParagraph& paragraph : topic.paragraphs) {
            out += kinds[paragraph.kind];
            if (paragraph.kind == HelpTerm)
                out += RunsText(paragraph.term) + "=";
            out += RunsText(paragraph.runs) + "\n";
        }
    }
    return out;
}

struct ReaderCase {
    const char* name;
    const char* text;
    const char* topics;
};

const ReaderCase ReaderCases[] = {
    {"lines join into a paragraph until an empty line", "@1 One\nab\ncd\n\nef\n", "@1 One\nP:ab cd\nP:ef\n"},
    {"remarks, text before the first topic and CR are left out", "lost\n# remark\r\n@2 Two\r\nx\r\n# more\ny\n",
     "@2 Two\nP:x y\n"},
    {"items and terms open paragraphs of their own", "@3 T\nintro\n- one\ngoes on\n- two\nkey\tvalue\nmore\n",
     "@3 T\nP:intro\nB:one goes on\nB:two\nT:key=value more\n"},
    {"several tabs stand for one", "@3 T\nkey\t\tvalue\n", "@3 T\nT:key=value\n"},
    {"links", "@4 L\nsee {the other|5}, then {x|6}.\n", "@4 L\nP:see <the other:5>, then <x:6>.\n"},
    {"braces that are no link stay text", "@4 L\n{a|x} {|5} {a|0} {b|5 {c{d|7}\n",
     "@4 L\nP:{a|x} {|5} {a|0} {b|5 {c<d:7>\n"},
    {"a link in a term", "@4 L\n{Alt+L|10}\topens\n", "@4 L\nT:<Alt+L:10>=opens\n"},
    {"a topic line without a number, or with one beyond 32 bits, is text",
     "@1 A\n@x y\n@4294967296 big\n@4294967295 Last\n", "@1 A\nP:@x y @4294967296 big\n@4294967295 Last\n"},
    {"a topic without a title or text", "@7\n@8 Eight", "@7 \n@8 Eight\n"},
    {"Cyrillic becomes Windows-1251", "@1 \xd0\xaf\n\xd1\x8f\n", "@1 \xdf\nP:\xff\n"},
};

TEST(UtlHelpFile, ReadsTopicsParagraphsAndLinks)
{
    for (const ReaderCase& c : ReaderCases) {
        SCOPED_TRACE(c.name);
        HelpFile file;
        std::string text = c.text;
        UtlReadHelpText(text.data(), text.size(), &file);
        EXPECT_EQ(Written(file), c.topics);
    }
}

TEST(UtlHelpFile, TheFirstTopicOfAContextCountsAndReadingAgainReplaces)
{
    HelpFile file;
    std::string text = "@1 first\n@1 second\n@2 other\n";
    UtlReadHelpText(text.data(), text.size(), &file);
    ASSERT_TRUE(UtlFindHelpTopic(file, 1));
    EXPECT_EQ(UtlFindHelpTopic(file, 1)->title, "first");
    EXPECT_FALSE(UtlFindHelpTopic(file, 3));
    std::string again = "@3 three\n";
    UtlReadHelpText(again.data(), again.size(), &file);
    EXPECT_EQ(Written(file), "@3 three\n");
}

}  // namespace
