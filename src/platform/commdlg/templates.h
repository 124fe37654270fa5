// templates.h: the dialog templates of the common dialogs, in dialog units of their font, laid
// out as Windows 3.1 lays out its own, with Russian texts (UTF-8, as resource texts are).
#pragma once

#include "platform/resources.h"

namespace platform::commdlg {

const ResDialog& FileDialogTemplate();
const ResDialog& ColorDialogTemplate();
const ResDialog& FontDialogTemplate();

}  // namespace platform::commdlg
