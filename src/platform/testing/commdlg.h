// commdlg.h: lets a test stand in for the user of the common dialogs. While an answer is set,
// GetOpenFileName, GetSaveFileName, ChooseColor and ChooseFont call it instead of showing their
// dialog and return what it returns; the answer fills the record as the dialog would
// (FillFileResult and FillFontResult do it the dialogs' own way). Without an answer the real
// dialog runs, and a test drives it by input through testing.h; its controls have the
// identifiers of dlgs.h.
#pragma once

#include "platform/commdlg/commdlg_internal.h"

namespace platform {

// An empty function lets the dialog show itself again.
void SetFileDialogAnswer(FileDialogAnswer answer);
void SetColorDialogAnswer(ColorDialogAnswer answer);
void SetFontDialogAnswer(FontDialogAnswer answer);

}  // namespace platform
