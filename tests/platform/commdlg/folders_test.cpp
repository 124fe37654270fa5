// The file dialogs' view of the file system: filter lists, patterns and paths.
#include <gtest/gtest.h>

#include <string>

#include "platform/commdlg/folders.h"
#include "platform/kernel/paths.h"

namespace {

using namespace platform::commdlg;

TEST(FileDialogFolders, FilterListGivesItsPairs) {
    // The literal holds embedded NULs, and the compiler's own terminator supplies the second NUL
    // in a row that ends the list. "Dangling" has no pattern after it, so five strings give two
    // pairs.
    const char list[] = "Text (*.TXT)\0*.txt\0All files\0*.*\0Dangling\0";
    std::vector<FilterPair> pairs = ParseFilterList(list);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].description, "Text (*.TXT)");
    EXPECT_EQ(pairs[0].pattern, "*.txt");
    EXPECT_EQ(pairs[1].pattern, "*.*");
    EXPECT_TRUE(ParseFilterList(nullptr).empty());
}

TEST(FileDialogFolders, PatternsMatchAsOnWindows) {
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // A semicolon separates alternatives, and one match is enough. A "?" stands for exactly one
    // character, so "a?.bat" takes a1.bat but not a12.bat. A name with a leading dot needs a
    // pattern that starts with one.
    const Case cases[] = {
        {"WIN.INI", "*.ini", true},        // letter case is ignored
        {"readme", "*.*", true},           // "*.*" takes names without an extension too
        {"notes.txt", "*.ini;*.txt", true},
        {"notes.txt", "*.ini; *.bat", false},
        {".profile.ini", "*.ini", false},  // hidden files stay hidden
        {".profile.ini", ".*", true},
        {"a1.bat", "a?.bat", true},
        {"a12.bat", "a?.bat", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPatterns(c.name, c.patterns), c.matches) << c.name << " / " << c.patterns;
}

TEST(FileDialogFolders, PathsAreMadeAbsoluteAndPlain) {
    struct Case {
        const char* folder;
        const char* typed;
        const char* path;
    };
    // From /home/u two ".." steps reach the root and the third stays there. In "./a//b/../c" the
    // "." and the empty part vanish and ".." cancels b, leaving a/c. An absolute typed path
    // ignores the folder.
    const Case cases[] = {
        {"/home/u", "notes.txt", "/home/u/notes.txt"},
        {"/home/u", "..", "/home"},
        {"/home/u", "../../..", "/"},
        {"/home/u", "./a//b/../c", "/home/u/a/c"},
        {"/home/u", "/etc/hosts", "/etc/hosts"},
        {"/", "tmp", "/tmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.folder, c.typed), c.path) << c.typed;
    EXPECT_EQ(platform::FolderOf("/etc/hosts"), "/etc");
    // The root keeps its slash rather than becoming empty.
    EXPECT_EQ(platform::FolderOf("/hosts"), "/");
    EXPECT_EQ(platform::FolderOf("hosts"), ".");
    EXPECT_EQ(platform::NameOf("/etc/hosts"), "hosts");
}

}  // namespace
