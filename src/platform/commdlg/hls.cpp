// hls.cpp: RGB to HLS and back in integers (see hls.h). Luminance is the middle of the largest and
// smallest component; saturation their spread relative to it; hue the angle of the colour wheel,
// in sixths of the scale between the primaries. A grey has no hue: it gets two thirds of the scale
// (blue's), as the Windows colour dialog shows it.
#include "platform/commdlg/hls.h"

namespace platform::commdlg {
namespace {

constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// One component of an HLS colour: the hue's place on the ramp between the two magic values.
int HueToComponent(int low, int high, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return low + ((high - low) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2) return high;
    if (hue < kHlsMax * 2 / 3)
        return low + ((high - low) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return low;
}

int ToByte(int component) { return (component * kRgbMax + kHlsMax / 2) / kHlsMax; }

}  // namespace

Hls HlsFromRgb(COLORREF color) {
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    int high = max(max(r, g), b), low = min(min(r, g), b);
    Hls hls;
    hls.lum = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (high == low) {
        hls.hue = kUndefinedHue;
        return hls;
    }
    int spread = high - low;
    int sum = high + low;
    if (hls.lum <= kHlsMax / 2)
        hls.sat = (spread * kHlsMax + sum / 2) / sum;
    else
        hls.sat = (spread * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    auto delta = [&](int c) { return ((high - c) * (kHlsMax / 6) + spread / 2) / spread; };
    if (r == high)
        hls.hue = delta(b) - delta(g);
    else if (g == high)
        hls.hue = kHlsMax / 3 + delta(r) - delta(b);
    else
        hls.hue = kHlsMax * 2 / 3 + delta(g) - delta(r);
    if (hls.hue < 0) hls.hue += kHlsMax;
    if (hls.hue >= kHlsMax) hls.hue -= kHlsMax;
    return hls;
}

COLORREF RgbFromHls(Hls hls) {
    if (hls.sat == 0) {
        int grey = hls.lum * kRgbMax / kHlsMax;
        return RGB(grey, grey, grey);
    }
    int high = hls.lum <= kHlsMax / 2 ? (hls.lum * (kHlsMax + hls.sat) + kHlsMax / 2) / kHlsMax
                                      : hls.lum + hls.sat - (hls.lum * hls.sat + kHlsMax / 2) / kHlsMax;
    int low = 2 * hls.lum - high;
    return RGB(ToByte(HueToComponent(low, high, hls.hue + kHlsMax / 3)),
               ToByte(HueToComponent(low, high, hls.hue)),
               ToByte(HueToComponent(low, high, hls.hue - kHlsMax / 3)));
}

}  // namespace platform::commdlg
