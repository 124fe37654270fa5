// pictures.h: the small pictures the common dialogs draw themselves: the folders of the file
// dialogs' folder list. Drawn from text art, one character per pixel.
#pragma once

#include "platform/wintypes.h"

namespace platform::commdlg {

inline constexpr int kFolderWidth = 16;
inline constexpr int kFolderHeight = 11;
// An open folder stands for the current folder and the folders above it, a closed one for the
// folders inside it, as in Windows 3.1.
void DrawFolder(HDC dc, int x, int y, bool open);

}  // namespace platform::commdlg
