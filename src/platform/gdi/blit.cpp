// blit.cpp: bitmaps and block transfers. Every raster operation is one of the 256 ternary ones:
// bit (pattern << 2 | source << 1 | dest) of the operation's code byte gives each result bit, which
// covers SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, PATCOPY, DSTINVERT, BLACKNESS and
// WHITENESS alike. Stretching samples the nearest source pixel. Monochrome bitmaps meet colour ones
// as in Windows: black becomes the destination's text colour and white its background colour;
// going the other way, the source's background colour becomes white and everything else black.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/gdi/gdi.h"

namespace platform::gdi {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return 0xFF000000u | (r & 0xFFFFFF);
}

bool UsesSource(uint8_t code) { return (((code >> 2) ^ code) & 0x33) != 0; }

bool IsMonochrome(const Target& t) {
    if (!t.dc || !t.dc->memory) return false;
    GdiObject* bitmap = Object(t.dc->state.bitmap, ObjectKind::Bitmap);
    return bitmap && bitmap->monochrome;
}

// A colour as a monochrome bitmap holds it: light colours white, dark ones black.
uint32_t ToMonochrome(uint32_t p) {
    unsigned luma = ((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11;
    return luma >= 128 * 100 ? kWhite : kBlack;
}

struct Span {
    int at;      // destination start, logical
    int length;  // destination length, positive
    int from;    // source start
    int count;   // source length, positive
    bool flip;   // the two run in opposite directions
};

// Normalises a pair of extents that may be negative (a negative one mirrors).
Span MakeSpan(int at, int length, int from, int count) {
    bool flip = (length < 0) != (count < 0);
    if (length < 0) at += length, length = -length;
    if (count < 0) from += count, count = -count;
    return Span{at, length, from, count, flip};
}

// The source index for destination index i (0 <= i < length): the source pixel under the centre
// of the destination pixel.
inline int SourceIndex(const Span& s, int i) {
    int k = static_cast<int>((2LL * i + 1) * s.count / (2LL * s.length));
    return s.from + (s.flip ? s.count - 1 - k : k);
}

BOOL Transfer(HDC dest, Span h, Span v, HDC source, DWORD rop) {
    Target d = TargetOf(dest);
    if (!d.surface || h.length == 0 || v.length == 0) return d.surface != nullptr;
    uint8_t code = static_cast<uint8_t>(rop >> 16);
    bool withSource = UsesSource(code);
    Target s;
    Surface snapshot;
    const Surface* from = nullptr;
    if (withSource) {
        s = TargetOf(source);
        if (!s.surface || h.count == 0 || v.count == 0) return FALSE;
        from = s.surface;
        if (s.surface == d.surface) {  // overlapping copies read what was there before
            snapshot = *s.surface;
            from = &snapshot;
        }
    }
    bool destMono = IsMonochrome(d), sourceMono = withSource && IsMonochrome(s);
    uint32_t pattern = kBlack;
    BrushColor(d.dc->state.brush, pattern);
    if (destMono) pattern = ToMonochrome(pattern);
    uint32_t textPixel = ToPixel(d.dc->state.textColor), bkPixel = ToPixel(d.dc->state.bkColor);
    uint32_t sourceBk = withSource ? ToPixel(s.dc->state.bkColor) : 0;

    RECT area = Intersect(RECT{h.at + d.dx, v.at + d.dy, h.at + h.length + d.dx, v.at + v.length + d.dy}, d.clip);
    bool plainCopy = code == 0xCC && h.length == h.count && v.length == v.count && !h.flip && !v.flip &&
                     destMono == sourceMono;
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = d.surface->Row(y);
        int sy = withSource ? SourceIndex(v, y - d.dy - v.at) + s.dy : 0;
        if (withSource && (sy < 0 || sy >= from->height)) continue;
        const uint32_t* srcRow = withSource ? from->Row(sy) : nullptr;
        if (plainCopy) {
            int sx0 = h.from + (area.left - d.dx - h.at) + s.dx;
            int left = area.left, right = area.right;
            if (sx0 < 0) left -= sx0, sx0 = 0;
            right = (std::min)(right, left + from->width - sx0);
            if (right > left) std::memcpy(row + left, srcRow + sx0, sizeof(uint32_t) * static_cast<size_t>(right - left));
            continue;
        }
        for (int x = area.left; x < area.right; ++x) {
            uint32_t sp = 0;
            if (withSource) {
                int sx = SourceIndex(h, x - d.dx - h.at) + s.dx;
                if (sx < 0 || sx >= from->width) continue;
                sp = srcRow[sx] | 0xFF000000u;
                if (sourceMono && !destMono) sp = sp == kWhite ? bkPixel : textPixel;
                else if (!sourceMono && destMono) sp = sp == sourceBk ? kWhite : kBlack;
            }
            row[x] = Rop3(code, pattern, sp, row[x]);
        }
    }
    return TRUE;
}

HBITMAP MakeBitmap(int width, int height, bool monochrome) {
    if (width <= 0 || height <= 0) return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Bitmap;
    o->monochrome = monochrome;
    o->image.Resize(width, height, kBlack);
    return Objects().Add(std::move(o));
}

}  // namespace

HBITMAP CreateBitmapFromSurface(const Surface& image) {
    HBITMAP bitmap = MakeBitmap(image.width, image.height, false);
    if (GdiObject* o = Object(bitmap, ObjectKind::Bitmap)) o->image = image;
    return bitmap;
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return Transfer(dest, MakeSpan(x, width, sx, width), MakeSpan(y, height, sy, height), source, rop);
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                       int swidth, int sheight, DWORD rop) {
    return Transfer(dest, MakeSpan(x, width, sx, swidth), MakeSpan(y, height, sy, sheight), source, rop);
}

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (UsesSource(static_cast<uint8_t>(rop >> 16))) return FALSE;
    return Transfer(dc, MakeSpan(x, width, 0, width), MakeSpan(y, height, 0, height), 0, rop);
}

// A colour bitmap, unless the DC is a memory DC holding a monochrome one (a fresh memory DC holds
// Windows' 1x1 monochrome bitmap, so a bitmap "compatible" with it is monochrome too).
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    Target t = TargetOf(dc);
    if (!t.dc) return 0;
    GdiObject* held = t.dc->memory ? Object(t.dc->state.bitmap, ObjectKind::Bitmap) : nullptr;
    return MakeBitmap(width, height, held && held->monochrome);
}

// Bits as Windows lays them out: rows top down, each padded to a 16-bit boundary; one plane of 1
// bit per pixel (most significant bit first, 1 = white), or 24 or 32 bits per pixel in blue,
// green, red order.
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void FAR* bits) {
    bool mono = planes * bitsPerPixel == 1;
    if (!mono && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
    HBITMAP handle = MakeBitmap(width, height, mono);
    GdiObject* o = Object(handle, ObjectKind::Bitmap);
    if (!o || !bits) return handle;
    const auto* data = static_cast<const uint8_t*>(bits);
    size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + stride * static_cast<size_t>(y);
        uint32_t* out = o->image.Row(y);
        for (int x = 0; x < width; ++x) {
            if (mono) {
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? kWhite : kBlack;
            } else {
                const uint8_t* p = row + static_cast<size_t>(x) * (bitsPerPixel / 8);
                out[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            }
        }
    }
    return handle;
}
