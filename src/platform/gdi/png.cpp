// png.cpp: writing a surface (or part of it) as an RGB PNG, for snapshots and tests, each pixel
// as a block of scale x scale as the screen shows it; and an icon as an RGBA PNG for the desktop.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/libraries.h"
#include "platform/resources.h"

namespace platform {
namespace {

// A snapshot is written at zlib's fastest level and without PNG's row filters, which libpng
// would otherwise try five of on every row: on a window's picture, flat colours and text, that
// takes a third of the time of the default and gives a file a tenth larger. Icons, installed
// once, keep libpng's defaults, which give the smallest files.
constexpr int kSnapshotLevel = 1;

// One row of 0xAARRGGBB pixels as PNG's bytes, R G B (and A), each pixel `scale` times. A snapshot
// goes through here pixel by pixel, so the usual case (RGB, scale 1) has a loop of its own.
void PackRow(const uint32_t* pixels, int width, int scale, bool alpha, png_byte* out) {
    if (!alpha && scale == 1) {
        for (int x = 0; x < width; ++x, out += 3) {
            uint32_t pixel = pixels[x];
            out[0] = static_cast<png_byte>(pixel >> 16);
            out[1] = static_cast<png_byte>(pixel >> 8);
            out[2] = static_cast<png_byte>(pixel);
        }
        return;
    }
    for (int x = 0; x < width * scale; ++x) {
        uint32_t pixel = pixels[x / scale];
        out[0] = static_cast<png_byte>(pixel >> 16);
        out[1] = static_cast<png_byte>(pixel >> 8);
        out[2] = static_cast<png_byte>(pixel);
        if (alpha) out[3] = static_cast<png_byte>(pixel >> 24);
        out += alpha ? 4 : 3;
    }
}

// Writes rectangle r of a surface as 8-bit RGB, or RGBA with the surface's alpha, each pixel a
// block of scale x scale; quick for a snapshot. Returns false, leaving no file behind, when the
// file cannot be written.
bool WritePng(const Surface& surface, RECT r, int scale, bool alpha, bool quick, const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    int width = r.right - r.left;
    size_t channels = alpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(width) * scale * channels);
    // libpng reports errors by longjmp; nothing below owns memory that a jump would leak besides
    // what the cleanup after the block frees.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale),
                     static_cast<png_uint_32>((r.bottom - r.top) * scale), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (quick) {
            png_set_compression_level(png, kSnapshotLevel);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        }
        png_write_info(png, info);
        for (int y = r.top; y < r.bottom; ++y) {
            PackRow(surface.Row(y) + r.left, width, scale, alpha, row.data());
            for (int copy = 0; copy < scale; ++copy) png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) std::remove(path);
    return ok;
}

}  // namespace

bool GdiWritePng(const Surface& surface, const RECT* part, const char* path, int scale) {
    RECT r = gdi::Intersect(part ? *part : RECT{0, 0, surface.width, surface.height},
                            RECT{0, 0, surface.width, surface.height});
    if (!path || gdi::Empty(r) || scale < 1) return false;
    return WritePng(surface, r, scale, false, true, path);
}

bool GdiWriteIconPng(const Surface& image, int size, const char* path) {
    if (!path || image.width <= 0 || image.height <= 0) return false;
    int scale = size / (image.width > image.height ? image.width : image.height);
    if (scale < 1) return false;
    // Each pixel a whole block, the blocks centred in the square and clear around them; a desktop
    // cannot invert what lies under an icon, so inverting pixels stay clear too.
    Surface square;
    square.width = size;
    square.height = size;
    square.pixels.assign(static_cast<size_t>(size) * size, 0);
    int left = (size - image.width * scale) / 2, top = (size - image.height * scale) / 2;
    for (int y = 0; y < image.height * scale; ++y)
        for (int x = 0; x < image.width * scale; ++x) {
            uint32_t pixel = image.Row(y / scale)[x / scale];
            square.Row(top + y)[left + x] = pixel == RES_INVERT ? 0 : pixel;
        }
    return WritePng(square, RECT{0, 0, size, size}, 1, true, false, path);
}

}  // namespace platform
