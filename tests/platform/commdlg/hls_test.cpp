// Hue, luminance and saturation on the colour dialog's scale of 0 to 240.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/commdlg/hls.h"

namespace {

using namespace platform::commdlg;

TEST(ColorDialogHls, KnownColoursHaveTheirNumbers) {
    struct Case {
        COLORREF rgb;
        Hls hls;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), {0, 120, 240}},
        {RGB(0, 255, 0), {80, 120, 240}},
        {RGB(0, 0, 255), {160, 120, 240}},
        {RGB(255, 255, 0), {40, 120, 240}},
        {RGB(255, 255, 255), {160, 240, 0}},  // a grey has no hue: it shows blue's
        {RGB(0, 0, 0), {160, 0, 0}},
        {RGB(128, 64, 64), {0, 90, 80}},
    };
    for (const Case& c : cases) {
        Hls hls = HlsFromRgb(c.rgb);
        EXPECT_EQ(hls.hue, c.hls.hue) << std::hex << c.rgb;
        EXPECT_EQ(hls.lum, c.hls.lum) << std::hex << c.rgb;
        EXPECT_EQ(hls.sat, c.hls.sat) << std::hex << c.rgb;
        EXPECT_EQ(RgbFromHls(c.hls), c.rgb) << std::hex << c.rgb;
    }
}

// Every colour survives the way there and back within the rounding of a 240 scale.
TEST(ColorDialogHls, RoundTripKeepsTheColour) {
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                COLORREF back = RgbFromHls(HlsFromRgb(RGB(r, g, b)));
                ASSERT_LE(std::abs(GetRValue(back) - r) + std::abs(GetGValue(back) - g) +
                              std::abs(GetBValue(back) - b), 6)
                    << r << "," << g << "," << b;
            }
}

}  // namespace
