// templates.h: the dialog templates of the common dialogs, in dialog units of their font, laid
// out as Windows 3.1 lays out its own, with Russian texts (UTF-8, as resource texts are).
#pragma once

#include "platform/resources.h"

namespace platform::commdlg {

const ResDialog& FileDialogTemplate();
const ResDialog& ColorDialogTemplate();
const ResDialog& FontDialogTemplate();

// The colour dialog shows only its left part, this wide in dialog units, until it is opened.
inline constexpr int kColorLeftPartWidth = 148;

}  // namespace platform::commdlg
