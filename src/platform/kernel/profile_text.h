// profile_text.h: the text of a profile (INI) file held as its lines, with the lookups and edits
// of the profile functions. Lines the profile functions do not understand (comments, blank lines,
// anything else) are kept as they are, in their places, through every edit.
#pragma once

#include <string>
#include <vector>

namespace platform {

class ProfileText {
public:
    // Reads a file's bytes. Lines may end in "\n" or "\r\n"; the file's first line ending is kept
    // for the lines written back.
    explicit ProfileText(const std::string& bytes = "");
    std::string Bytes() const;

    // Section and key names match without regard to case (Windows-1251 letters) and to blanks
    // around them. The first section of a name is the one read and written.
    bool Find(const std::string& section, const std::string& key, std::string* value) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(const std::string& section) const;

    // Each returns true when the text changed.
    bool Set(const std::string& section, const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& section, const std::string& key);
    bool DeleteSection(const std::string& section);

private:
    enum Kind { kOther, kSection, kKey };
    struct Line {
        std::string text;  // the line as in the file, without its ending
        Kind kind;
        std::string name;   // section or key name, trimmed
        std::string value;  // key lines: the value, trimmed and unquoted
    };
    static Line Parse(const std::string& text);
    int FindSection(const std::string& name) const;  // index of the header line, or -1
    size_t SectionEnd(int header) const;             // index of the next header, or the end
    int FindKey(int header, const std::string& key) const;

    std::vector<Line> lines_;
    std::string lineEnd_ = "\n";
};

}  // namespace platform
