// The GUI support library's drawing and fonts.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "support/gui/gui.h"

namespace {

struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    Canvas()
    {
        dc = CreateCompatibleDC(0);
        HDC screen = GetDC(0);
        bitmap = CreateCompatibleBitmap(screen ? screen : dc, 40, 20);
        if (screen)
            ReleaseDC(0, screen);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(GuiDrawing, RaisedFaceStripAndGroove)
{
    TestPlatformInit();
    Canvas canvas;
    RECT rect = {0, 0, 40, 20};
    GuiDrawFrame(0, canvas.dc, &rect, GUI_FRAME_RAISED);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 39, 19), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(canvas.dc, 38, 18), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(canvas.dc, 20, 10), GetSysColor(COLOR_BTNFACE));

    GuiDrawFrame(0, canvas.dc, &rect, GUI_FRAME_STRIP);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), GetSysColor(COLOR_BTNFACE));

    RECT groove = {10, 2, 12, 18};
    GuiDrawGroove(0, canvas.dc, &groove, 8, 1, 1);
    EXPECT_EQ(GetPixel(canvas.dc, 10, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(canvas.dc, 11, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 1), GetSysColor(COLOR_BTNFACE));

    SetBkColor(canvas.dc, RGB(255, 255, 255));
    GuiDrawField(0, canvas.dc, &rect, 1, 1);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(canvas.dc, 20, 10), RGB(255, 255, 255));
}

TEST(GuiFonts, TheLibraryKeepsOneFontOfEachKind)
{
    TestPlatformInit();
    GuiBegin();
    HFONT normal = 0, again = 0, button = 0;
    EXPECT_EQ(GuiGetFont(0, &normal, FW_NORMAL, 0), 0);
    GuiGetFont(0, &again, FW_NORMAL, 0);
    GuiGetFont(0, &button, 0, 0);
    EXPECT_TRUE(normal);
    EXPECT_EQ(normal, again);
    EXPECT_NE(normal, button);
    LOGFONT font = {};
    GetObject(button, sizeof(font), &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    GuiEnd();
}

}  // namespace
