// Rectangle helpers with Windows' rules for empty results.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

TEST(Rects, IntersectUnionSubtract) {
    const RECT zero{0, 0, 0, 0};
    struct Case {
        RECT a, b;
        BOOL intersects;
        RECT intersection;
        RECT unionRect;
        BOOL subtracts;  // SubtractRect's result
        RECT difference;
    } cases[] = {
        // overlapping corners: the difference is no rectangle, so a is left whole
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}, TRUE, {0, 0, 10, 10}},
        // apart: nothing in common
        {{0, 0, 10, 10}, {20, 0, 30, 10}, FALSE, zero, {0, 0, 30, 10}, TRUE, {0, 0, 10, 10}},
        // touching edges do not intersect
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, zero, {0, 0, 20, 10}, TRUE, {0, 0, 10, 10}},
        // b covers the bottom of a across its width
        {{0, 0, 10, 10}, {-5, 6, 15, 20}, TRUE, {0, 6, 10, 10}, {-5, 0, 15, 20}, TRUE, {0, 0, 10, 6}},
        // b covers the top
        {{0, 0, 10, 10}, {0, -3, 10, 4}, TRUE, {0, 0, 10, 4}, {0, -3, 10, 10}, TRUE, {0, 4, 10, 10}},
        // b covers the left and the right end
        {{0, 0, 10, 10}, {-1, -1, 3, 11}, TRUE, {0, 0, 3, 10}, {-1, -1, 10, 11}, TRUE, {3, 0, 10, 10}},
        {{0, 0, 10, 10}, {7, 0, 12, 10}, TRUE, {7, 0, 10, 10}, {0, 0, 12, 10}, TRUE, {0, 0, 7, 10}},
        // a strip through the middle would leave two pieces: a stays whole
        {{0, 0, 10, 10}, {0, 4, 10, 6}, TRUE, {0, 4, 10, 6}, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}},
        // b covers a entirely
        {{2, 2, 8, 8}, {0, 0, 10, 10}, TRUE, {2, 2, 8, 8}, {0, 0, 10, 10}, FALSE, zero},
        // an empty rectangle: no intersection, and the union is the other one
        {{5, 5, 5, 9}, {0, 0, 10, 10}, FALSE, zero, {0, 0, 10, 10}, FALSE, zero},
        {{0, 0, 10, 10}, {3, 3, 3, 3}, FALSE, zero, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}},
        // two dividing bars of equal height moved down: the uncovered strip of the old one
        {{0, 10, 100, 14}, {0, 12, 100, 16}, TRUE, {0, 12, 100, 14}, {0, 10, 100, 16}, TRUE, {0, 10, 100, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom
                                          << " / " << c.b.left << "," << c.b.top << "," << c.b.right << ","
                                          << c.b.bottom);
        RECT r{-1, -1, -1, -1};
        EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.intersects);
        EXPECT_TRUE(Same(r, c.intersection));
        EXPECT_EQ(UnionRect(&r, &c.a, &c.b), TRUE);
        EXPECT_TRUE(Same(r, c.unionRect));
        r = RECT{-1, -1, -1, -1};
        EXPECT_EQ(SubtractRect(&r, &c.a, &c.b), c.subtracts);
        EXPECT_TRUE(Same(r, c.difference));
    }
    RECT r{-1, -1, -1, -1}, empty{4, 4, 2, 9};
    EXPECT_FALSE(UnionRect(&r, &empty, &empty));
    EXPECT_TRUE(Same(r, zero));
}

TEST(Rects, SmallHelpers) {
    RECT r;
    SetRect(&r, 1, 2, 11, 22);
    InflateRect(&r, 2, -3);
    EXPECT_TRUE(Same(r, RECT{-1, 5, 13, 19}));
    OffsetRect(&r, 1, -5);
    EXPECT_TRUE(Same(r, RECT{0, 0, 14, 14}));
    RECT copy;
    CopyRect(&copy, &r);
    EXPECT_TRUE(EqualRect(&copy, &r));
    // PtInRect includes the left and top edges, not the right and bottom ones.
    struct {
        POINT p;
        BOOL in;
    } points[] = {{{0, 0}, TRUE}, {{13, 13}, TRUE}, {{14, 5}, FALSE}, {{5, 14}, FALSE}, {{-1, 5}, FALSE}};
    for (auto& c : points) EXPECT_EQ(PtInRect(&r, c.p), c.in) << c.p.x << "," << c.p.y;
    struct {
        RECT r;
        BOOL empty;
    } empties[] = {{{0, 0, 0, 0}, TRUE}, {{0, 0, 1, 0}, TRUE}, {{5, 0, 4, 9}, TRUE}, {{0, 0, 1, 1}, FALSE}};
    for (auto& c : empties) EXPECT_EQ(IsRectEmpty(&c.r), c.empty);
    SetRectEmpty(&r);
    EXPECT_TRUE(Same(r, RECT{0, 0, 0, 0}));
}

}  // namespace
