// commdlg_testing.h: lets a test stand in for the user of the common dialogs. While an answer is
// set, GetOpenFileName, GetSaveFileName, ChooseColor and ChooseFont call it instead of showing
// their dialog and return what it returns; the answer fills the record as the dialog would
// (FillFileResult and FillFontResult do it the dialogs' own way). Without an answer the real
// dialog runs, and a test drives it by input through platform/testing.h; its controls have the
// identifiers of dlgs.h.
#pragma once

#include <functional>

#include "platform/commdlg/commdlg.h"

namespace platform {

using FileDialogAnswer = std::function<BOOL(OPENFILENAME* ofn, bool save)>;
using ColorDialogAnswer = std::function<BOOL(CHOOSECOLOR* cc)>;
using FontDialogAnswer = std::function<BOOL(CHOOSEFONT* cf)>;

// An empty function lets the dialog show itself again.
void SetFileDialogAnswer(FileDialogAnswer answer);
void SetColorDialogAnswer(ColorDialogAnswer answer);
void SetFontDialogAnswer(FontDialogAnswer answer);

// Fills lpstrFile, lpstrFileTitle, nFileOffset and nFileExtension as the dialog does when the user
// chooses `path` (an absolute path). FALSE when lpstrFile is too small for it.
BOOL FillFileResult(OPENFILENAME* ofn, const char* path);
// Fills lpLogFont, iPointSize and nFontType as the dialog does for the face, size and style.
void FillFontResult(CHOOSEFONT* cf, const char* face, int points, bool bold, bool italic);

}  // namespace platform
