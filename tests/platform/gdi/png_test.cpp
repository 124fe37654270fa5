// GdiWritePng writes a file that reads back with the same pixels.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "canvas.h"

namespace {

// Colours each pixel by its position, writes an off-origin part of the canvas, and decodes it with
// libpng, so a shifted or wrongly sized part would fail the comparison.
TEST(Png, WrittenPartReadsBack) {
    Canvas canvas(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) SetPixel(canvas.dc, x, y, RGB(x * 10, y * 20, 7));
    std::string path = std::string(TWINLOOK_TEST_OUT) + "/png_part.png";
    // Right and bottom are exclusive: 14 - 4 gives 10 columns, 8 - 2 gives 6 rows.
    RECT part{4, 2, 14, 8};
    ASSERT_TRUE(platform::GdiWritePng(canvas.surface, &part, path.c_str()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 10u);
    EXPECT_EQ(image.height, 6u);
    // Must precede PNG_IMAGE_SIZE, which depends on the format: 10 * 6 * 3 = 180 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            const png_byte* p = &rgb[static_cast<size_t>(y * 10 + x) * 3];
            // File pixel (0, 0) is canvas pixel (4, 2), so red and green are both 40.
            EXPECT_EQ(p[0], (x + 4) * 10);
            EXPECT_EQ(p[1], (y + 2) * 20);
            EXPECT_EQ(p[2], 7);
        }
    std::string inNoFolder = std::string(TWINLOOK_TEST_OUT) + "/no such folder/x.png";
    EXPECT_FALSE(platform::GdiWritePng(canvas.surface, nullptr, inNoFolder.c_str()));
}

}  // namespace
