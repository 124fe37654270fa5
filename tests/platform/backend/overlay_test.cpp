// Popups drawn into their host's picture where the display cannot place windows: composing them in
// their order, clipped to the host, keeping them within it, and finding the one under the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/overlay.h"

namespace {

using platform::Surface;
using platform::backend::Overlay;

Surface Filled(int width, int height, uint32_t value) {
    Surface s;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<size_t>(width) * height, value);
    return s;
}

// A host of 6 x 4 pixels (1) under three popups, lowest first: 4 sticking out above and to the
// left, 2 inside, and 3 over part of 2 and sticking out below and to the right.
struct Popups {
    Surface host = Filled(6, 4, 1);
    Surface c = Filled(2, 2, 4), a = Filled(3, 2, 2), b = Filled(3, 3, 3);
    std::vector<Overlay> overlays{{&c, {-1, -1}}, {&a, {1, 1}}, {&b, {3, 2}}};
};

TEST(Overlay, PopupsAreLaidOverTheHostInTheirOrderAndClippedToIt) {
    Popups p;
    std::vector<uint32_t> out;
    RECT done = platform::backend::ComposeOverlays(p.host, p.overlays, RECT{-5, -5, 20, 20}, &out);
    EXPECT_EQ(done.left, 0);
    EXPECT_EQ(done.top, 0);
    EXPECT_EQ(done.right, 6);
    EXPECT_EQ(done.bottom, 4);
    const std::vector<uint32_t> expected = {
        4, 1, 1, 1, 1, 1,
        1, 2, 2, 2, 1, 1,
        1, 2, 2, 3, 3, 3,
        1, 1, 1, 3, 3, 3,
    };
    EXPECT_EQ(out, expected);

    // A part of the host: its own rectangle, row after row.
    done = platform::backend::ComposeOverlays(p.host, p.overlays, RECT{2, 1, 5, 3}, &out);
    EXPECT_EQ(done.right - done.left, 3);
    EXPECT_EQ(out, (std::vector<uint32_t>{2, 2, 1, 2, 3, 3}));

    done = platform::backend::ComposeOverlays(p.host, p.overlays, RECT{6, 0, 9, 4}, &out);
    EXPECT_TRUE(out.empty()) << "nothing of the rectangle lies in the host";
    EXPECT_LE(done.right, done.left);
}

TEST(Overlay, ThePointerBelongsToTheTopmostPopupUnderIt) {
    Popups p;
    struct Case {
        POINT at;
        int overlay;
    };
    const Case cases[] = {
        {{3, 2}, 2}, {{2, 1}, 1}, {{0, 0}, 0}, {{5, 3}, 2}, {{5, 4}, 2},  // 3 reaches below the host
        {{0, 3}, -1}, {{4, 1}, -1}, {{1, 0}, -1}, {{6, 5}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::backend::OverlayAt(p.overlays, c.at), c.overlay) << c.at.x << " " << c.at.y;
}

TEST(Overlay, APopupIsMovedToLieWithinItsHost) {
    const RECT host{100, 50, 400, 250};
    struct Case {
        const char* what;
        RECT popup, placed;
    };
    const Case cases[] = {
        {"inside stays", {120, 60, 200, 160}, {120, 60, 200, 160}},
        {"past the bottom slides up", {120, 200, 200, 300}, {120, 150, 200, 250}},
        {"past the right slides left", {350, 60, 450, 100}, {300, 60, 400, 100}},
        {"past both corners", {380, 240, 420, 280}, {360, 210, 400, 250}},
        {"above and left slide in", {80, 40, 120, 80}, {100, 50, 140, 90}},
        {"taller than the host is cut below", {120, 100, 200, 400}, {120, 50, 200, 350}},
    };
    for (const Case& c : cases) {
        RECT r = platform::backend::KeepWithin(c.popup, host);
        EXPECT_EQ(r.left, c.placed.left) << c.what;
        EXPECT_EQ(r.top, c.placed.top) << c.what;
        EXPECT_EQ(r.right, c.placed.right) << c.what;
        EXPECT_EQ(r.bottom, c.placed.bottom) << c.what;
    }
}

TEST(Overlay, ACopyTakesTheRectanglesOrAllOfAnotherSize) {
    Surface from = Filled(4, 3, 7);
    Surface to = Filled(4, 3, 0);
    platform::backend::CopyRects(from, {RECT{1, 1, 3, 2}, RECT{3, 2, 9, 9}}, &to);
    EXPECT_EQ(to.pixels, (std::vector<uint32_t>{0, 0, 0, 0, 0, 7, 7, 0, 0, 0, 0, 7}));
    Surface small = Filled(2, 2, 0);
    platform::backend::CopyRects(from, {RECT{0, 0, 1, 1}}, &small);
    EXPECT_EQ(small.width, 4);
    EXPECT_EQ(small.height, 3);
    EXPECT_EQ(small.pixels, from.pixels);
}

}  // namespace
