// helpfile.h: a help file read into topics, paragraphs and links. The form of the file is told at
// its reader, helpfile.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A piece of a paragraph: plain text (link 0) or the text of a link to the topic of context `link`.
struct HelpRun {
    std::string text;  // Windows-1251
    uint32_t link;
};

// How a paragraph is set: as running text, as an item of a list (a bullet before it), or as a term
// and its description, the description in a column of its own.
enum HelpParagraphKind { HelpPlain, HelpBullet, HelpTerm };

struct HelpParagraph {
    HelpParagraphKind kind;
    std::vector<HelpRun> term;  // HelpTerm only
    std::vector<HelpRun> runs;
};

struct HelpTopic {
    uint32_t context;
    std::string title;  // Windows-1251
    std::vector<HelpParagraph> paragraphs;
};

struct HelpFile {
    std::vector<HelpTopic> topics;
};

// Reads a help file's text (UTF-8) into `file`, replacing what it held. Text that cannot be read as
// the form says is kept as plain text; nothing in the input is refused.
void UtlReadHelpText(const char* text, size_t size, HelpFile* file);
// The topic of a help context, or null when the file has none.
const HelpTopic* UtlFindHelpTopic(const HelpFile& file, uint32_t context);
