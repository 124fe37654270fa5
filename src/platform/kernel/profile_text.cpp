// profile_text.cpp: parsing and editing profile text. A line is a section header ("[name]",
// blanks allowed around it), a key line ("key=value", not starting with ";"), or anything else.
// New keys go after the last key line of their section, so blank lines and comments that end a
// section stay between it and the next one. A new section follows the last line of the file
// directly, so a file written from nothing lists its sections back to back.
#include "platform/kernel/profile_text.h"

#include "platform/kernel/codepage.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

// A value in matching double or single quotes is given without them, as Windows does.
std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AnsiUpperChar(static_cast<unsigned char>(a[i])) != AnsiUpperChar(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& known : names)
        if (SameName(known, name)) return;
    names.push_back(name);
}

}  // namespace

ProfileText::ProfileText(const std::string& bytes) {
    size_t firstEnd = bytes.find('\n');
    if (firstEnd != std::string::npos && firstEnd > 0 && bytes[firstEnd - 1] == '\r') lineEnd_ = "\r\n";
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines_.push_back(Parse(text));
        start = end + 1;
    }
}

std::string ProfileText::Bytes() const {
    std::string bytes;
    for (const Line& line : lines_) bytes += line.text + lineEnd_;
    return bytes;
}

ProfileText::Line ProfileText::Parse(const std::string& text) {
    std::string trimmed = Trim(text);
    if (!trimmed.empty() && trimmed[0] == '[') {
        // A line that ends in "]" is all name, brackets inside included, as a name holding them is
        // written; otherwise the name ends at the first "]" and a comment may follow.
        size_t close = trimmed.back() == ']' ? trimmed.size() - 1 : trimmed.find(']');
        return {text, kSection, Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1)), ""};
    }
    size_t equals = trimmed.find('=');
    if (trimmed.empty() || trimmed[0] == ';' || equals == std::string::npos || equals == 0)
        return {text, kOther, "", ""};
    return {text, kKey, Trim(trimmed.substr(0, equals)), Unquote(Trim(trimmed.substr(equals + 1)))};
}

int ProfileText::FindSection(const std::string& name) const {
    std::string wanted = Trim(name);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == kSection && SameName(lines_[i].name, wanted)) return static_cast<int>(i);
    return -1;
}

size_t ProfileText::SectionEnd(int header) const {
    size_t i = static_cast<size_t>(header) + 1;
    while (i < lines_.size() && lines_[i].kind != kSection) ++i;
    return i;
}

int ProfileText::FindKey(int header, const std::string& key) const {
    std::string wanted = Trim(key);
    for (size_t i = static_cast<size_t>(header) + 1; i < SectionEnd(header); ++i)
        if (lines_[i].kind == kKey && SameName(lines_[i].name, wanted)) return static_cast<int>(i);
    return -1;
}

bool ProfileText::Find(const std::string& section, const std::string& key, std::string* value) const {
    int header = FindSection(section);
    int line = header < 0 ? -1 : FindKey(header, key);
    if (line < 0) return false;
    *value = lines_[static_cast<size_t>(line)].value;
    return true;
}

std::vector<std::string> ProfileText::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.kind == kSection) AddOnce(names, line.name);
    return names;
}

std::vector<std::string> ProfileText::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    int header = FindSection(section);
    if (header < 0) return names;
    for (size_t i = static_cast<size_t>(header) + 1; i < SectionEnd(header); ++i)
        if (lines_[i].kind == kKey) AddOnce(names, lines_[i].name);
    return names;
}

bool ProfileText::Set(const std::string& section, const std::string& key, const std::string& value) {
    int header = FindSection(section);
    if (header < 0) {
        lines_.push_back(Parse("[" + Trim(section) + "]"));
        lines_.push_back(Parse(Trim(key) + "=" + value));
        return true;
    }
    int line = FindKey(header, key);
    if (line >= 0) {
        Line& old = lines_[static_cast<size_t>(line)];
        std::string text = old.name + "=" + value;
        if (text == old.text) return false;
        old = Parse(text);
        return true;
    }
    size_t insertAt = static_cast<size_t>(header) + 1;
    for (size_t i = insertAt; i < SectionEnd(header); ++i)
        if (lines_[i].kind == kKey) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<long>(insertAt), Parse(Trim(key) + "=" + value));
    return true;
}

bool ProfileText::DeleteKey(const std::string& section, const std::string& key) {
    int header = FindSection(section);
    int line = header < 0 ? -1 : FindKey(header, key);
    if (line < 0) return false;
    lines_.erase(lines_.begin() + line);
    return true;
}

// Removes the header and every line up to the next section, for every section of the name.
// Blank lines left at the end of the file by removing the last section go too.
bool ProfileText::DeleteSection(const std::string& section) {
    bool changed = false;
    for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
        size_t end = SectionEnd(header);
        bool wasLast = end == lines_.size();
        lines_.erase(lines_.begin() + header, lines_.begin() + static_cast<long>(end));
        while (wasLast && !lines_.empty() && Trim(lines_.back().text).empty()) lines_.pop_back();
        changed = true;
    }
    return changed;
}

}  // namespace platform
