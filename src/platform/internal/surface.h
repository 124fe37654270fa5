// surface.h: how the window system and GDI meet. Every top-level window owns a framebuffer of
// 32-bit pixels (0xAARRGGBB, alpha always 0xFF on screen); a device context draws into one through
// an origin and a clip rectangle. The window system makes the DCs of windows with GdiCreateSurfaceDC;
// GDI never knows about windows beyond the owner handle it is given.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, row after row

    void Resize(int w, int h, uint32_t fill);
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// A DC for drawing into `surface`: logical (0,0) maps to `origin` in surface pixels, and nothing is
// drawn outside `clip` (surface pixels). `owner` is the window whose DC this is (0 for the screen).
HDC GdiCreateSurfaceDC(Surface* surface, POINT origin, RECT clip, HWND owner);
// Narrows or widens the clip of a surface DC (BeginPaint clips to the update region's bounds).
void GdiSetSurfaceClip(HDC dc, RECT clip);
// Frees a DC made by GdiCreateSurfaceDC, with every object still selected into it left alive.
void GdiReleaseSurfaceDC(HDC dc);
HWND GdiDCOwner(HDC dc);

// Writes a surface, or a part of it, as an RGB PNG file, each pixel as a block of scale x scale.
// Returns false when the file cannot be written.
bool GdiWritePng(const Surface& surface, const RECT* part, const char* path, int scale = 1);
// Writes an icon as a size x size RGBA PNG file: each pixel a block of the largest whole number of
// pixels across that fits (so that a larger icon stays crisp, never blurred), centred and clear
// around it; inverting pixels become transparent. False when the icon is larger than size or the
// file cannot be written.
bool GdiWriteIconPng(const Surface& image, int size, const char* path);

}  // namespace platform
