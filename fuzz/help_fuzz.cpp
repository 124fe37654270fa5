// The help file reader on arbitrary text: it takes anything, and every topic it reads is found by
// its context (the first topic of a context when several share it).
#include <cstdio>
#include <cstdlib>

#include "fuzz/check.h"
#include "support/util/helpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HelpFile file;
    UtlReadHelpText(reinterpret_cast<const char*>(data), size, &file);
    for (const HelpTopic& topic : file.topics) {
        const HelpTopic* found = UtlFindHelpTopic(file, topic.context);
        CHECK(found && found->context == topic.context);
        for (const HelpParagraph& paragraph : topic.paragraphs)
            CHECK(paragraph.kind == HelpPlain || paragraph.kind == HelpBullet || paragraph.kind == HelpTerm);
    }
    return 0;
}
