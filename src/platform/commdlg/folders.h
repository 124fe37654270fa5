// folders.h: the file system as the file dialogs see it: filter lists, patterns, paths made
// plain, and the files and folders of one folder.
#pragma once

#include <string>
#include <vector>

namespace platform::commdlg {

struct FilterPair {
    std::string description;
    std::string pattern;  // one or more patterns separated by ";"
};
// The pairs of a filter list: zero-ended strings, description and pattern by turns, ended by an
// empty string. A description without its pattern is dropped.
std::vector<FilterPair> ParseFilterList(const char* list);

bool HasWildcards(const std::string& text);
// Whether `name` matches one of the ";"-separated patterns. Matching ignores letter case, as on
// Windows; "*.*" matches every name, with or without an extension; a leading "." must be matched
// by a "." in the pattern, so hidden files stay hidden. A typed pattern matches names in each
// spelling a typed name may have on disk (TypedSpellings).
bool MatchesPatterns(const std::string& name, const std::string& patterns);

// `path` made absolute against `folder` and plain: no "." or ".." parts, no doubled "/".
std::string ResolvePath(const std::string& folder, const std::string& path);
std::string ParentFolder(const std::string& folder);
// A path's folder and name parts, and whether it is a folder: FolderOf, NameOf and IsDirectory of
// the kernel's paths.h.
bool IsFile(const std::string& path);  // anything that is not a folder

struct FolderListing {
    std::vector<std::string> files;    // matching the patterns
    std::vector<std::string> folders;  // all but hidden ones
};
// The entries of `folder`, each list in name order without regard to case.
FolderListing ListFolder(const std::string& folder, const std::string& patterns);

}  // namespace platform::commdlg
