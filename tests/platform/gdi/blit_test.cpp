// Bitmaps and block transfers: memory DCs, BitBlt raster operations, StretchBlt, monochrome
// conversion, overlapping copies.
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

// A memory DC holding a new colour bitmap filled by `paint`.
struct MemoryBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    MemoryBitmap(HDC like, int w, int h) {
        dc = CreateCompatibleDC(like);
        bitmap = CreateCompatibleBitmap(like, w, h);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryBitmap() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    void Fill(int l, int t, int r, int b, COLORREF c) {
        HBRUSH brush = CreateSolidBrush(c);
        RECT rect{l, t, r, b};
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
};

TEST(Bitmaps, BitBltCopiesAndGetObjectDescribes) {
    Canvas screen(40, 40);
    MemoryBitmap mem(screen.dc, 4, 3);
    mem.Fill(0, 0, 4, 3, RGB(255, 0, 0));
    mem.Fill(2, 1, 4, 3, RGB(0, 0, 255));
    BITMAP bm{};
    EXPECT_EQ(GetObject(mem.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_TRUE(BitBlt(screen.dc, 10, 20, 4, 3, mem.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.At(10, 20), kRed);
    EXPECT_EQ(screen.At(13, 22), kBlue);
    EXPECT_EQ(screen.At(11, 21), kRed);
    EXPECT_EQ(screen.At(12, 21), kBlue);
    EXPECT_EQ(screen.At(14, 20), kWhite);
    RECT ink = screen.Inked(), expected{10, 20, 14, 23};
    EXPECT_TRUE(EqualRect(&ink, &expected));
    // A bitmap selected into a DC cannot be deleted, nor selected into a second DC.
    EXPECT_FALSE(DeleteObject(mem.bitmap));
    HDC other = CreateCompatibleDC(screen.dc);
    EXPECT_EQ(SelectObject(other, mem.bitmap), 0);
    DeleteDC(other);
}

TEST(Bitmaps, RasterOperations) {
    // Destination white/black halves; source red; brush green.
    struct Case {
        DWORD rop;
        uint32_t onWhite, onBlack;
    } cases[] = {
        {SRCCOPY, kRed, kRed},
        {SRCAND, kRed, kBlack},
        {SRCPAINT, kWhite, kRed},
        {SRCINVERT, 0x00FFFF, kRed},
        {NOTSRCCOPY, 0x00FFFF, 0x00FFFF},
        {PATCOPY, kGreen, kGreen},
        {DSTINVERT, kBlack, kWhite},
        {BLACKNESS, kBlack, kBlack},
        {WHITENESS, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        Canvas screen(4, 2);
        RECT lower{0, 1, 4, 2};
        FillRect(screen.dc, &lower, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        MemoryBitmap src(screen.dc, 4, 2);
        src.Fill(0, 0, 4, 2, RGB(255, 0, 0));
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        HGDIOBJ old = SelectObject(screen.dc, green);
        BitBlt(screen.dc, 0, 0, 4, 2, src.dc, 0, 0, c.rop);
        SelectObject(screen.dc, old);
        DeleteObject(green);
        EXPECT_EQ(screen.At(1, 0), c.onWhite);
        EXPECT_EQ(screen.At(1, 1), c.onBlack);
    }
}

TEST(Bitmaps, StretchBltScalesAndMirrors) {
    Canvas screen(40, 40);
    MemoryBitmap mem(screen.dc, 2, 2);
    mem.Fill(0, 0, 1, 1, RGB(255, 0, 0));
    mem.Fill(1, 0, 2, 1, RGB(0, 255, 0));
    mem.Fill(0, 1, 1, 2, RGB(0, 0, 255));
    mem.Fill(1, 1, 2, 2, RGB(0, 0, 0));
    ASSERT_TRUE(StretchBlt(screen.dc, 0, 0, 20, 10, mem.dc, 0, 0, 2, 2, SRCCOPY));
    // Each source pixel becomes a 10 x 5 block.
    struct {
        int x, y;
        uint32_t color;
    } probes[] = {{0, 0, kRed}, {9, 4, kRed}, {10, 0, kGreen}, {19, 4, kGreen}, {0, 5, kBlue},
                  {9, 9, kBlue}, {10, 5, kBlack}, {19, 9, kBlack}, {20, 0, kWhite}, {0, 10, kWhite}};
    for (auto& p : probes) EXPECT_EQ(screen.At(p.x, p.y), p.color) << p.x << "," << p.y;
    // A negative destination width mirrors left to right.
    ASSERT_TRUE(StretchBlt(screen.dc, 39, 20, -4, 2, mem.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(screen.At(38, 20), kRed);
    EXPECT_EQ(screen.At(36, 20), kGreen);
    EXPECT_EQ(screen.At(35, 21), kBlack);
    // Shrinking takes the pixel under each destination pixel's centre.
    Canvas small(1, 1);
    MemoryBitmap big(small.dc, 3, 3);
    big.Fill(0, 0, 3, 3, RGB(0, 0, 0));
    big.Fill(1, 1, 2, 2, RGB(255, 0, 0));
    StretchBlt(small.dc, 0, 0, 1, 1, big.dc, 0, 0, 3, 3, SRCCOPY);
    EXPECT_EQ(small.At(0, 0), kRed);
}

// Monochrome to colour: 0 bits take the text colour, 1 bits the background colour; colour to
// monochrome: the source's background colour becomes white, all else black.
TEST(Bitmaps, MonochromeMeetsColour) {
    Canvas screen(16, 4);
    const BYTE bits[] = {0xF0, 0x00, 0x0F, 0x00};  // two rows of 8 pixels, padded to 16 bits
    HBITMAP mono = CreateBitmap(8, 2, 1, 1, bits);
    HDC mem = CreateCompatibleDC(screen.dc);
    HGDIOBJ old = SelectObject(mem, mono);
    SetTextColor(screen.dc, RGB(255, 0, 0));
    SetBkColor(screen.dc, RGB(0, 0, 255));
    BitBlt(screen.dc, 0, 0, 8, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(screen.At(0, 0), kBlue);  // a 1 bit
    EXPECT_EQ(screen.At(4, 0), kRed);   // a 0 bit
    EXPECT_EQ(screen.At(0, 1), kRed);
    EXPECT_EQ(screen.At(7, 1), kBlue);

    // A bitmap compatible with a fresh memory DC is monochrome, as in Windows.
    HDC maskDc = CreateCompatibleDC(screen.dc);
    HBITMAP mask = CreateCompatibleBitmap(maskDc, 16, 4);
    BITMAP bm{};
    GetObject(mask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    SelectObject(maskDc, mask);
    SetBkColor(screen.dc, RGB(0, 0, 255));
    BitBlt(maskDc, 0, 0, 16, 2, screen.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(maskDc, 0, 0), RGB(255, 255, 255));  // was the background colour
    EXPECT_EQ(GetPixel(maskDc, 4, 0), RGB(0, 0, 0));
    DeleteDC(maskDc);
    DeleteObject(mask);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mono);
}

TEST(Bitmaps, OverlappingCopyWithinOneSurface) {
    Canvas screen(10, 1);
    for (int x = 0; x < 10; ++x) SetPixel(screen.dc, x, 0, RGB(x, 0, 0));
    BitBlt(screen.dc, 2, 0, 6, 1, screen.dc, 0, 0, SRCCOPY);  // shift right by two
    for (int x = 2; x < 8; ++x) EXPECT_EQ(GetPixel(screen.dc, x, 0), RGB(x - 2, 0, 0)) << x;
}

TEST(Bitmaps, CreateBitmapReadsColourBits) {
    // 2 x 1 at 24 bits: blue, green, red byte order, the row padded to a 16-bit boundary.
    const BYTE bits[] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 24, bits);
    Canvas screen(2, 1);
    HDC mem = CreateCompatibleDC(screen.dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 255));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
}

}  // namespace
