// objects.h: the records behind GDI handles, shared by the files of this folder. Every GDI object
// (brush, pen, font, bitmap, icon) lives in one handle table and every device context in another.
// A DC keeps the handles of its selected objects, not pointers, so an object deleted while selected
// is simply not found and the DC falls back to the stock object of that kind.
#pragma once

#include <memory>
#include <vector>

#include "platform/internal/handles.h"
#include "platform/internal/surface.h"
#include "platform/wintypes.h"

namespace platform::gdi {

class FontFace;

enum class ObjectKind { Brush, Pen, Font, Bitmap, Icon };

struct GdiObject {
    ObjectKind kind;
    bool stock = false;  // stock objects are never deleted
    LOGBRUSH brush{};
    LOGPEN pen{};
    LOGFONT font{};
    std::shared_ptr<FontFace> face;  // fonts: realised on first use
    Surface image;                   // bitmaps and icons
    bool monochrome = false;         // bitmaps: pixels are pure black or white
    int selections = 0;              // bitmaps: how many memory DCs hold it (one at most in practice)
};

// Everything SaveDC keeps.
struct DcState {
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory DCs only
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
    UINT textAlign = 0;
    UINT textCodePage = 0;  // CP_ACP: the mixed reading of decode.h
    int rop2 = 13;  // R2_COPYPEN
    POINT penPos{0, 0};
    POINT viewportOrg{0, 0};
    RECT clip{0, 0, 0, 0};  // surface pixels
};

struct Dc {
    Surface* surface = nullptr;  // surface DCs; memory DCs draw into their selected bitmap
    bool memory = false;
    HWND owner = 0;
    POINT origin{0, 0};  // surface pixel of logical (0,0) before the viewport origin
    DcState state;
    std::vector<DcState> saved;
};

HandleTable<GdiObject>& Objects();
HandleTable<Dc>& Dcs();

// Looks an object up and checks its kind; null when the handle is stale or of another kind.
GdiObject* Object(HGDIOBJ handle, ObjectKind kind);
// The stock object used when a DC's selection of that kind is gone.
HGDIOBJ StockHandle(int index);
// The 1x1 monochrome bitmap a new memory DC holds.
HGDIOBJ StockBitmap();
// A fresh DC's state: white brush, black pen, system font, black on white, opaque.
void InitDcState(DcState& state);

// What a drawing call needs from a DC: the pixels, the mapping from logical to surface
// coordinates and the clip (already cut to the surface). `surface` is null when there is nothing
// to draw into (a memory DC with its 1x1 default bitmap still counts as a surface).
struct Target {
    Surface* surface = nullptr;
    int dx = 0, dy = 0;  // surface = logical + (dx, dy)
    RECT clip{0, 0, 0, 0};
    Dc* dc = nullptr;
};
Target TargetOf(HDC handle);

// The DC's current objects, falling back to stock ones.
const LOGBRUSH& BrushOf(const Dc& dc);
const LOGPEN& PenOf(const Dc& dc);
GdiObject& FontOf(Dc& dc);

// Colours: COLORREF is 0x00BBGGRR, pixels are 0xAARRGGBB.
inline uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

RECT Intersect(const RECT& a, const RECT& b);
inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The pixel a brush paints with: a brush handle, or a system colour index plus one (as Windows
// takes for class backgrounds). False for a null brush or a bad handle.
bool BrushColor(HBRUSH brush, uint32_t& pixel);

// A colour bitmap holding a copy of `image`.
HBITMAP CreateBitmapFromSurface(const Surface& image);

// Fills a rectangle in surface coordinates (cut to `clip`) with one pixel value.
void FillPixels(Surface& s, const RECT& clip, RECT r, uint32_t pixel);

}  // namespace platform::gdi
