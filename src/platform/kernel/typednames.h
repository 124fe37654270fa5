// typednames.h: how a name the user typed finds the file it means. Typed text is program text
// (Windows-1251 that may hold UTF-8 sequences, as edit controls keep it), while names on disk are
// UTF-8, or now and then the Windows-1251 bytes an old program wrote. Names picked from a list
// never come here: they keep their exact bytes.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The spellings one typed name may have on disk, each once, in the order they are looked for: its
// UTF-8 form (each valid UTF-8 sequence as it is, every other byte read as Windows-1251), the bytes
// as typed, and its Windows-1251 form when the code page has every character of it.
std::vector<std::string> TypedSpellings(const std::string& typed);

// The file system's name for a typed path, joined to `folder` (an absolute path as the file system
// spells it) when relative, or to the home folder when it begins with "~/" (or is "~"), its "."
// and ".." parts resolved by the text. Each part is the first of
// its spellings that names something in the folder reached so far; a part found in no spelling
// takes the UTF-8 one, so that a new name is a UTF-8 name.
std::string TypedPath(const std::string& folder, const std::string& typed);

}  // namespace platform
