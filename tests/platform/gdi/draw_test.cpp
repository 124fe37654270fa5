// Drawing: fills, frames, lines and pens, inversion, pixels, and the DC state around them
// (selection, stock objects, clip, viewport origin, SaveDC).
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000;

TEST(Draw, FillFrameAndRectangleCoverTheirPixels) {
    Canvas canvas(30, 30);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{5, 5, 15, 12};
    FillRect(canvas.dc, &r, red);
    RECT ink = canvas.Inked();
    EXPECT_TRUE(EqualRect(&ink, &r));

    canvas.surface.Resize(30, 30, 0xFFFFFFFFu);
    FrameRect(canvas.dc, &r, red);
    EXPECT_EQ(canvas.At(5, 5), kRed);
    EXPECT_EQ(canvas.At(14, 11), kRed);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    ink = canvas.Inked();
    EXPECT_TRUE(EqualRect(&ink, &r));

    // Rectangle: pen outline on the edges, brush inside, right and bottom edges included in the
    // outline at right - 1 and bottom - 1.
    canvas.surface.Resize(30, 30, 0xFFFFFFFFu);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
    Rectangle(canvas.dc, 5, 5, 15, 12);
    EXPECT_EQ(canvas.At(5, 5), kBlack);
    EXPECT_EQ(canvas.At(14, 11), kBlack);
    EXPECT_EQ(canvas.At(6, 6), kRed);
    EXPECT_EQ(canvas.At(13, 10), kRed);
    ink = canvas.Inked();
    EXPECT_TRUE(EqualRect(&ink, &r));
    // Without a pen the filled area is one pixel smaller at the right and bottom.
    canvas.surface.Resize(30, 30, 0xFFFFFFFFu);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 5, 5, 15, 12);
    ink = canvas.Inked();
    RECT smaller{5, 5, 14, 11};
    EXPECT_TRUE(EqualRect(&ink, &smaller));
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(red);

    // A system colour index plus one stands for that colour's brush.
    canvas.surface.Resize(30, 30, 0xFFFFFFFFu);
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(COLOR_BTNSHADOW + 1));
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(canvas.At(6, 6), (uint32_t{GetRValue(shadow)} << 16) | (GetGValue(shadow) << 8) | GetBValue(shadow));
}

TEST(Draw, InvertAndFocusRectUndoThemselves) {
    Canvas canvas(30, 30);
    RECT r{3, 4, 20, 15};
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    std::vector<uint32_t> before = canvas.surface.pixels;
    RECT inner{5, 5, 10, 10};
    InvertRect(canvas.dc, &inner);
    EXPECT_EQ(canvas.At(5, 5), 0x3F3F3Fu);  // 0xC0C0C0 inverted
    EXPECT_EQ(canvas.At(10, 10), 0xC0C0C0u);
    InvertRect(canvas.dc, &inner);
    EXPECT_TRUE(canvas.surface.pixels == before);

    DrawFocusRect(canvas.dc, &r);
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += canvas.surface.pixels[i] != before[i];
    int perimeter = 2 * (17 + 11) - 4;
    EXPECT_GE(changed, perimeter / 2 - 2);  // dotted: about every other pixel of the frame
    EXPECT_LE(changed, perimeter / 2 + 2);
    EXPECT_EQ(canvas.At(8, 8), 0xC0C0C0u);  // the inside is untouched
    DrawFocusRect(canvas.dc, &r);
    EXPECT_TRUE(canvas.surface.pixels == before);
}

TEST(Draw, LinesLeaveOutTheirEndPointAndFollowThePen) {
    Canvas canvas(40, 40);
    MoveTo(canvas.dc, 2, 3);
    LineTo(canvas.dc, 12, 3);
    EXPECT_EQ(canvas.At(2, 3), kBlack);
    EXPECT_EQ(canvas.At(11, 3), kBlack);
    EXPECT_EQ(canvas.At(12, 3), kWhite);
    EXPECT_EQ(LOWORD(GetCurrentPosition(canvas.dc)), 12);

    // A diagonal touches one pixel per step.
    canvas.surface.Resize(40, 40, 0xFFFFFFFFu);
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 10, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(canvas.At(i, i), kBlack);
    RECT ink = canvas.Inked(), diagonal{0, 0, 10, 10};
    EXPECT_TRUE(EqualRect(&ink, &diagonal));

    // A dotted pen: runs of ink and gaps; in TRANSPARENT mode the gaps keep what was there.
    canvas.surface.Resize(40, 40, 0xFFFFFFFFu);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc, dotted);
    SetBkMode(canvas.dc, TRANSPARENT);
    POINT line[] = {{0, 5}, {36, 5}};
    Polyline(canvas.dc, line, 2);
    int inked = 0, runs = 0;
    for (int x = 0; x < 36; ++x) {
        bool on = canvas.At(x, 5) == kRed;
        inked += on;
        runs += on && (x == 0 || canvas.At(x - 1, 5) != kRed);
        EXPECT_TRUE(on || canvas.At(x, 5) == kWhite);
    }
    EXPECT_EQ(inked, 18);
    EXPECT_EQ(runs, 6);
    // In OPAQUE mode the gaps take the background colour.
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    POINT below[] = {{0, 7}, {36, 7}};
    Polyline(canvas.dc, below, 2);
    for (int x = 0; x < 36; ++x) EXPECT_NE(canvas.At(x, 7), kWhite) << x;
    SelectObject(canvas.dc, old);
    DeleteObject(dotted);

    // R2_XORPEN twice restores the picture.
    std::vector<uint32_t> before = canvas.surface.pixels;
    SetROP2(canvas.dc, R2_XORPEN);
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    SelectObject(canvas.dc, white);
    for (int pass = 0; pass < 2; ++pass) {
        MoveTo(canvas.dc, 0, 2);
        LineTo(canvas.dc, 39, 30);
    }
    EXPECT_TRUE(canvas.surface.pixels == before);
}

TEST(DcState, ClipOriginAndSaveRestore) {
    // A surface DC whose logical origin is at (10, 10) and which may draw in (5,5)-(30,30) only.
    platform::Surface surface;
    surface.Resize(40, 40, 0xFFFFFFFFu);
    HDC dc = platform::GdiCreateSurfaceDC(&surface, POINT{10, 10}, RECT{5, 5, 30, 30}, 0x1234);
    EXPECT_EQ(platform::GdiDCOwner(dc), 0x1234);
    RECT all{-20, -20, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    auto inked = [&surface] {
        RECT r{40, 40, 0, 0};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if ((surface.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF) {
                    r.left = (std::min)(r.left, x), r.top = (std::min)(r.top, y);
                    r.right = (std::max)(r.right, x + 1), r.bottom = (std::max)(r.bottom, y + 1);
                }
        return r;
    };
    RECT clip{5, 5, 30, 30};
    RECT got = inked();
    EXPECT_TRUE(EqualRect(&got, &clip));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));          // surface (10, 10)
    EXPECT_EQ(GetPixel(dc, 25, 25), CLR_INVALID);         // outside the clip
    RECT box;
    GetClipBox(dc, &box);
    RECT logical{-5, -5, 20, 20};
    EXPECT_TRUE(EqualRect(&box, &logical));

    // SaveDC keeps the state; IntersectClipRect and SetViewportOrg change it until RestoreDC.
    surface.Resize(40, 40, 0xFFFFFFFFu);
    int level = SaveDC(dc);
    SetTextColor(dc, RGB(1, 2, 3));
    SetViewportOrg(dc, 5, 5);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 4, 4), SIMPLEREGION);  // surface (15,15)-(19,19)
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    got = inked();
    RECT narrowed{15, 15, 19, 19};
    EXPECT_TRUE(EqualRect(&got, &narrowed));
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetViewportOrg(dc), 0u);
    GetClipBox(dc, &box);
    EXPECT_TRUE(EqualRect(&box, &logical));
    EXPECT_FALSE(RestoreDC(dc, level)) << "that level is gone";

    // The window system may move the clip of a DC it made (BeginPaint's update area).
    platform::GdiSetSurfaceClip(dc, RECT{0, 0, 12, 12});
    GetClipBox(dc, &box);
    RECT moved{-10, -10, 2, 2};
    EXPECT_TRUE(EqualRect(&box, &moved));
    platform::GdiReleaseSurfaceDC(dc);
    EXPECT_EQ(GetTextColor(dc), CLR_INVALID) << "a released DC is gone";
}

TEST(DcState, ObjectsSelectDeleteAndDescribe) {
    Canvas canvas(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 1, 1));
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(canvas.dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), pen);  // each kind on its own
    EXPECT_EQ(SelectObject(canvas.dc, oldBrush), brush);
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "a stale handle";
    EXPECT_TRUE(DeleteObject(pen));

    // A font gives back its 50-byte LOGFONT.
    TestFont font("Courier New", -13, FW_BOLD);
    LOGFONT lf{};
    EXPECT_EQ(GetObject(font.font, sizeof lf, &lf), 50);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");

    // Stock objects survive DeleteObject.
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    DeleteObject(black);
    EXPECT_EQ(GetObject(black, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 0));
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSY), 96);
}

}  // namespace
