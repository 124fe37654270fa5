// icons.h: icon objects, for the window system. LoadIcon finds a picture in the resource tables and
// makes an icon of it here; DrawIcon (declared in user.h) draws it; the icon lives in the GDI
// object table like every other drawing object.
#pragma once

#include "platform/internal/surface.h"
#include "platform/resources.h"
#include "platform/wintypes.h"

namespace platform {

// An icon of the picture's pixels (0xAARRGGBB: alpha 0 transparent, RES_INVERT inverting), or 0
// when the picture is empty.
HICON GdiCreateIconFromPicture(const ResPicture* picture);
// Frees an icon made above; FALSE when the handle is not an icon. DestroyIcon calls this.
BOOL GdiDestroyIcon(HICON icon);
// The icon's pixels (for a window's icon on the desktop), or null.
const Surface* GdiIconImage(HICON icon);

}  // namespace platform
