// Pictures from the resource tables: LoadBitmap and icons (made for LoadIcon, drawn by DrawIcon).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "platform/gdi/icons.h"

namespace {

// A 4 x 2 bitmap (red, green, blue, transparent) and a 32 x 32 icon: a transparent frame two
// pixels wide around black, with one inverting pixel.
const ResColorKey kPalette[] = {{'r', 0xFFFF0000u}, {'g', 0xFF00FF00u}, {'b', 0xFF0000FFu},
                                {'.', 0x00000000u}, {'k', 0xFF000000u}, {'i', RES_INVERT}};
const char* const kBitmapRows[] = {"rgb.", "...."};

std::vector<std::string> IconRows() {
    std::vector<std::string> rows(32, std::string(32, '.'));
    for (int y = 2; y < 30; ++y) rows[y] = ".." + std::string(28, 'k') + "..";
    rows[16][16] = 'i';
    return rows;
}

TEST(Pictures, LoadBitmapFromTheProgramsResources) {
    const ResPicture pictures[] = {{33, RES_BITMAP, 4, 2, 0, 0, kBitmapRows, kPalette, 6}};
    ResourceSet set{};
    set.pictures = pictures;
    set.pictureCount = 1;
    PlatformSetResources(&set);
    EXPECT_EQ(LoadBitmap(PROGRAM_INSTANCE, MAKEINTRESOURCE(34)), 0);
    HBITMAP bitmap = LoadBitmap(PROGRAM_INSTANCE, MAKEINTRESOURCE(33));
    ASSERT_NE(bitmap, 0);
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);

    // Drawn on a button face: stretched to the item rectangle, transparent pixels in button grey.
    Canvas screen(40, 20);
    HDC mem = CreateCompatibleDC(screen.dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    StretchBlt(screen.dc, 0, 0, 40, 20, mem, 0, 0, 4, 2, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    PlatformSetResources(nullptr);
    EXPECT_EQ(screen.At(5, 5), 0xFF0000u);
    EXPECT_EQ(screen.At(15, 5), 0x00FF00u);
    EXPECT_EQ(screen.At(25, 5), 0x0000FFu);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(screen.At(35, 5), (uint32_t{GetRValue(face)} << 16) | (GetGValue(face) << 8) | GetBValue(face));
    EXPECT_EQ(screen.At(5, 15), screen.At(35, 5));
}

TEST(Pictures, IconsDrawWithTransparencyAndInversion) {
    std::vector<std::string> rows = IconRows();
    std::vector<const char*> rowPointers;
    for (const std::string& r : rows) rowPointers.push_back(r.c_str());
    ResPicture picture{10, RES_ICON, 32, 32, 0, 0, rowPointers.data(), kPalette, 6};
    HICON icon = platform::GdiCreateIconFromPicture(&picture);
    ASSERT_NE(icon, 0);
    ASSERT_NE(platform::GdiIconImage(icon), nullptr);
    EXPECT_EQ(platform::GdiIconImage(icon)->width, 32);

    Canvas screen(50, 50, 0xFF808000u);
    ASSERT_TRUE(DrawIcon(screen.dc, 5, 6, icon));
    EXPECT_EQ(screen.At(5, 6), 0x808000u);    // transparent corner
    EXPECT_EQ(screen.At(6, 7), 0x808000u);
    EXPECT_EQ(screen.At(7, 8), 0x000000u);    // first black pixel
    EXPECT_EQ(screen.At(34, 35), 0x000000u);
    EXPECT_EQ(screen.At(35, 36), 0x808000u);
    EXPECT_EQ(screen.At(21, 22), 0x7F7FFFu);  // the inverting pixel: the screen inverted
    RECT ink = screen.Inked(0x808000), inside{7, 8, 35, 36};
    EXPECT_TRUE(EqualRect(&ink, &inside));

    EXPECT_TRUE(platform::GdiDestroyIcon(icon));
    EXPECT_FALSE(platform::GdiDestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(screen.dc, 0, 0, icon));
}

}  // namespace
