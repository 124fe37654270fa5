// hls.h: hue, luminance and saturation, as the colour dialog shows them: each on Windows' scale of
// 0 to 240 (hue 240 is hue 0 again), converted to and from RGB.
#pragma once

#include "platform/wintypes.h"

namespace platform::commdlg {

inline constexpr int kHlsMax = 240;

struct Hls {
    int hue = 0;
    int lum = 0;
    int sat = 0;
};

Hls HlsFromRgb(COLORREF color);
COLORREF RgbFromHls(Hls hls);

}  // namespace platform::commdlg
