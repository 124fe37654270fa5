// msgbox_icons.cpp: the four message box icons, drawn as Windows 3.1 showed them at 32 x 32
// pixels: a red stop sign with "STOP" for MB_ICONHAND, a black exclamation mark on a yellow disc, a
// green question mark and a blue "i" on white discs. Shapes are computed; the marks are small text
// art, '#' for a pixel of the mark.
#include <cmath>

#include "platform/user/msgbox/msgbox_internal.h"

namespace platform {
namespace {

constexpr int kIconSize = 32;
constexpr double kCentre = (kIconSize - 1) / 2.0;
constexpr double kOuterRadius = 15.5;  // the shape's edge
constexpr double kOutline = 1.0;       // width of the black edge
constexpr double kStopBorder = 1.5;    // width of the stop sign's white border inside the edge

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

struct Mark {
    const char* const* rows;
    int height;
    int left, top;  // where the mark's first row starts in the icon
    COLORREF color;
};

constexpr const char* kBang[] = {
    ".##.", "####", "####", "####", "####", "####", ".##.", ".##.", ".##.",
    ".##.", ".##.", "....", "....", ".##.", "####", "####", ".##.",
};
constexpr const char* kInfo[] = {
    "..###.", "..###.", "..###.", "......", "......", ".####.", "..###.", "..###.",
    "..###.", "..###.", "..###.", "..###.", "..###.", ".#####", ".#####",
};
constexpr const char* kQuestion[] = {
    "..####..", ".######.", "###..###", "##....##", "......##", ".....###", "....###.",
    "...###..", "...##...", "...##...", "........", "........", "...##...", "...##...",
};
constexpr const char* kStop[] = {
    ".###.####..##..###.", "#.....##..#..#.#..#", "#.....##..#..#.#..#", ".##...##..#..#.###.",
    "...#..##..#..#.#...", "...#..##..#..#.#...", "###...##...##..#...",
};

double CircleDistance(int x, int y) {
    return std::hypot(x - kCentre, y - kCentre);
}

// The distance that makes a regular octagon with flat sides up, down, left and right.
double OctagonDistance(int x, int y) {
    double dx = std::fabs(x - kCentre), dy = std::fabs(y - kCentre);
    return max(max(dx, dy), (dx + dy) / std::sqrt(2.0));
}

// The shape's colour at a pixel, or false outside it.
bool ShapePixel(int kind, int x, int y, COLORREF* color) {
    bool stop = kind == MB_ICONHAND;
    double d = stop ? OctagonDistance(x, y) : CircleDistance(x, y);
    if (d > kOuterRadius) return false;
    if (d > kOuterRadius - kOutline) {
        *color = kBlack;
    } else if (stop) {
        *color = d > kOuterRadius - kOutline - kStopBorder ? kWhite : kRed;
    } else {
        *color = kind == MB_ICONEXCLAMATION ? kYellow : kWhite;
    }
    return true;
}

Mark MarkOf(int kind) {
    switch (kind) {
        case MB_ICONHAND: return Mark{kStop, 7, 6, 12, kWhite};
        case MB_ICONEXCLAMATION: return Mark{kBang, 17, 14, 7, kBlack};
        case MB_ICONQUESTION: return Mark{kQuestion, 14, 12, 9, kGreen};
        default: return Mark{kInfo, 15, 13, 8, kBlue};
    }
}

}  // namespace

int MessageBoxIconSize() {
    return kIconSize;
}

void DrawMessageBoxIcon(HDC dc, int x, int y, int kind) {
    for (int row = 0; row < kIconSize; ++row)
        for (int col = 0; col < kIconSize; ++col) {
            COLORREF color;
            if (ShapePixel(kind, col, row, &color)) SetPixel(dc, x + col, y + row, color);
        }
    Mark mark = MarkOf(kind);
    for (int row = 0; row < mark.height; ++row)
        for (int col = 0; mark.rows[row][col]; ++col)
            if (mark.rows[row][col] == '#')
                SetPixel(dc, x + mark.left + col, y + mark.top + row, mark.color);
}

}  // namespace platform
