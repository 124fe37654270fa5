// pictures.cpp: bitmaps and icons from the program's pictures (text art in the resource tables),
// LoadBitmap, and the icon objects the window system's LoadIcon makes through icons.h.
#include <algorithm>

#include "platform/gdi/objects.h"
#include "platform/gdi/icons.h"
#include "platform/resources.h"
#include "platform/gdi/gdi.h"
#include "platform/metrics/metrics.h"

namespace platform::gdi {
namespace {

// Windows 3.1 draws every icon at the display's icon size, 32 x 32 on VGA.
constexpr int kIconSize = 32;

// Each character of a row is a key into the palette; a key the palette lacks, or a row shorter
// than the width, is transparent.
void PictureToSurface(const ResPicture& picture, Surface& out) {
    out.Resize(picture.width, picture.height, 0);
    for (int y = 0; y < picture.height && picture.rows && picture.rows[y]; ++y) {
        const char* row = picture.rows[y];
        for (int x = 0; x < picture.width && row[x]; ++x) {
            for (int k = 0; k < picture.paletteSize; ++k) {
                if (picture.palette[k].key == row[x]) {
                    out.Row(y)[x] = picture.palette[k].argb;
                    break;
                }
            }
        }
    }
}

uint32_t Blend(uint32_t dst, uint32_t src) {
    unsigned a = src >> 24;
    auto mix = [a](uint32_t d, uint32_t s) { return (d * (255 - a) + s * a + 127) / 255; };
    return 0xFF000000u | (mix((dst >> 16) & 0xFF, (src >> 16) & 0xFF) << 16) |
           (mix((dst >> 8) & 0xFF, (src >> 8) & 0xFF) << 8) | mix(dst & 0xFF, src & 0xFF);
}

}  // namespace

}  // namespace platform::gdi

namespace platform {

HICON GdiCreateIconFromPicture(const ResPicture* picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return 0;
    auto o = std::make_unique<gdi::GdiObject>();
    o->kind = gdi::ObjectKind::Icon;
    gdi::PictureToSurface(*picture, o->image);
    return gdi::Objects().Add(std::move(o));
}

BOOL GdiDestroyIcon(HICON icon) {
    if (!gdi::Object(icon, gdi::ObjectKind::Icon)) return FALSE;
    gdi::Objects().Remove(icon);
    return TRUE;
}

const Surface* GdiIconImage(HICON icon) {
    gdi::GdiObject* o = gdi::Object(icon, gdi::ObjectKind::Icon);
    return o ? &o->image : nullptr;
}

}  // namespace platform

using namespace platform::gdi;

BOOL WINAPI PlatformSaveIcon(HICON icon, int size, LPCSTR path) {
    const platform::Surface* image = platform::GdiIconImage(icon);
    return image && platform::GdiWriteIconPng(*image, size, path) ? TRUE : FALSE;
}

// Pixels with alpha 0 leave the screen alone, RES_INVERT pixels invert it, others are blended by
// their alpha; a picture of another size is stretched to the icon size.
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
    GdiObject* o = Object(icon, ObjectKind::Icon);
    Target t = TargetOf(dc);
    if (!o || !t.surface) return FALSE;
    const platform::Surface& image = o->image;
    RECT area = Intersect(RECT{x + t.dx, y + t.dy, x + t.dx + kIconSize, y + t.dy + kIconSize}, t.clip);
    for (int py = area.top; py < area.bottom; ++py) {
        int iy = (py - y - t.dy) * image.height / kIconSize;
        for (int px = area.left; px < area.right; ++px) {
            int ix = (px - x - t.dx) * image.width / kIconSize;
            uint32_t p = image.Row(iy)[ix];
            uint32_t& d = t.surface->Row(py)[px];
            if ((p & 0xFF000000u) == RES_INVERT) d ^= 0x00FFFFFFu;
            else if (p >> 24) d = Blend(d, p);
        }
    }
    return TRUE;
}

// A bitmap picture's transparent pixels take the button face colour: the program's bitmaps are
// drawn on buttons.
HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name) {
    const ResPicture* picture = FindResPicture(instance, name, RES_BITMAP);
    if (!picture || picture->width <= 0 || picture->height <= 0) return 0;
    platform::Surface image;
    PictureToSurface(*picture, image);
    uint32_t face = ToPixel(GetSysColor(COLOR_BTNFACE));
    for (uint32_t& p : image.pixels) p = Blend(face, p);
    return CreateBitmapFromSurface(image);
}
