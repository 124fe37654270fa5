// objects.cpp: the GDI object table, stock objects, creating, selecting, deleting and describing
// brushes, pens, fonts and bitmaps.
#include <algorithm>
#include <cstring>

#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/gdi.h"

namespace platform::gdi {
namespace {

// Handle ranges of the two tables start apart so a DC passed where an object is expected (or the
// other way round) is not found instead of naming something else.
constexpr uint16_t kFirstObject = 0x4000;
constexpr uint16_t kFirstDc = 0x2000;

// GetStockObject indexes run from WHITE_BRUSH (0) to DEFAULT_GUI_FONT (17); one more slot holds the
// 1x1 monochrome bitmap a new memory DC starts with, as in Windows.
constexpr int kStockBitmap = 18;
constexpr int kStockCount = 19;

// Windows 3.1 stock fonts at 96 dpi. Heights: positive values are cell heights (SYSTEM_FONT's
// 16-pixel cell of the VGA driver), negative values point sizes turned into pixels (8 pt = 11 px,
// 10 pt = 13 px).
LOGFONT StockFont(int index) {
    LOGFONT lf{};
    auto set = [&lf](int height, int weight, BYTE pitch, const char* face) {
        lf.lfHeight = static_cast<int16_t>(height);
        lf.lfWeight = static_cast<int16_t>(weight);
        lf.lfPitchAndFamily = pitch;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    };
    switch (index) {
    case OEM_FIXED_FONT: set(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"); break;
    case ANSI_FIXED_FONT: set(-13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"); break;
    case ANSI_VAR_FONT: set(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "Helv"); break;
    case SYSTEM_FIXED_FONT: set(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"); break;
    case DEFAULT_GUI_FONT: set(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"); break;
    default: set(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"); break;  // SYSTEM_FONT, DEVICE_DEFAULT_FONT
    }
    return lf;
}

std::unique_ptr<GdiObject> MakeStock(int index) {
    auto o = std::make_unique<GdiObject>();
    o->stock = true;
    auto brush = [&o](UINT style, COLORREF color) {
        o->kind = ObjectKind::Brush;
        o->brush = LOGBRUSH{style, color, 0};
    };
    auto pen = [&o](UINT style, COLORREF color) {
        o->kind = ObjectKind::Pen;
        o->pen = LOGPEN{style, POINT{1, 0}, color};
    };
    switch (index) {
    case WHITE_BRUSH: brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: brush(BS_NULL, 0); break;
    case WHITE_PEN: pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: pen(PS_NULL, 0); break;
    case kStockBitmap:
        o->kind = ObjectKind::Bitmap;
        o->monochrome = true;
        o->image.Resize(1, 1, 0xFF000000u);
        break;
    default:
        o->kind = ObjectKind::Font;
        o->font = StockFont(index);
        break;
    }
    return o;
}

// Windows leaves index 9 unused; DEFAULT_PALETTE names a palette, which this platform has none of.
constexpr int kUnusedStockIndex = 9;

bool IsStockIndex(int index) {
    return index >= 0 && index < kStockCount && index != kUnusedStockIndex && index != DEFAULT_PALETTE;
}

}  // namespace

HandleTable<GdiObject>& Objects() {
    static HandleTable<GdiObject> table(kFirstObject);
    return table;
}

HandleTable<Dc>& Dcs() {
    static HandleTable<Dc> table(kFirstDc);
    return table;
}

GdiObject* Object(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* o = Objects().Get(handle);
    return o && o->kind == kind ? o : nullptr;
}

HGDIOBJ StockHandle(int index) {
    static HGDIOBJ handles[kStockCount] = {};
    if (!IsStockIndex(index)) return 0;
    if (!handles[index]) handles[index] = Objects().Add(MakeStock(index));
    return handles[index];
}

HGDIOBJ StockBitmap() { return StockHandle(kStockBitmap); }

const LOGBRUSH& BrushOf(const Dc& dc) {
    GdiObject* o = Object(dc.state.brush, ObjectKind::Brush);
    if (!o) o = Object(StockHandle(WHITE_BRUSH), ObjectKind::Brush);
    return o->brush;
}

const LOGPEN& PenOf(const Dc& dc) {
    GdiObject* o = Object(dc.state.pen, ObjectKind::Pen);
    if (!o) o = Object(StockHandle(BLACK_PEN), ObjectKind::Pen);
    return o->pen;
}

GdiObject& FontOf(Dc& dc) {
    GdiObject* o = Object(dc.state.font, ObjectKind::Font);
    if (!o) o = Object(StockHandle(SYSTEM_FONT), ObjectKind::Font);
    if (!o->face) o->face = FontFace::Realize(o->font);
    return *o;
}

void InitDcState(DcState& s) {
    s = DcState{};
    s.brush = StockHandle(WHITE_BRUSH);
    s.pen = StockHandle(BLACK_PEN);
    s.font = StockHandle(SYSTEM_FONT);
}

namespace {

HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ object) {
    HGDIOBJ previous = slot;
    slot = object;
    return previous;
}

HGDIOBJ SelectBitmap(Dc& dc, HGDIOBJ bitmap, GdiObject& o) {
    if (!dc.memory) return 0;  // only memory DCs hold bitmaps
    if (bitmap == dc.state.bitmap) return bitmap;
    if (o.selections > 0 && !o.stock) return 0;  // a bitmap is selected into one DC at a time
    if (GdiObject* old = Object(dc.state.bitmap, ObjectKind::Bitmap)) --old->selections;
    ++o.selections;
    HGDIOBJ previous = Swap(dc.state.bitmap, bitmap);
    dc.state.clip = RECT{0, 0, o.image.width, o.image.height};
    return previous;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ WINAPI GetStockObject(int index) { return StockHandle(index); }

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object) {
    Dc* dc = Dcs().Get(handle);
    GdiObject* o = Objects().Get(object);
    if (!dc || !o) return 0;
    switch (o->kind) {
    case ObjectKind::Brush: return Swap(dc->state.brush, object);
    case ObjectKind::Pen: return Swap(dc->state.pen, object);
    case ObjectKind::Font: return Swap(dc->state.font, object);
    case ObjectKind::Bitmap: return SelectBitmap(*dc, object, *o);
    case ObjectKind::Icon: return 0;
    }
    return 0;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    GdiObject* o = Objects().Get(object);
    if (!o || o->kind == ObjectKind::Icon) return FALSE;
    if (o->stock) return TRUE;  // deleting a stock object is harmless and does nothing
    if (o->kind == ObjectKind::Bitmap && o->selections > 0) return FALSE;
    Objects().Remove(object);
    return TRUE;
}

int WINAPI GetObject(HGDIOBJ object, int size, void FAR* buffer) {
    GdiObject* o = Objects().Get(object);
    if (!o || size < 0) return 0;
    BITMAP bm{};
    const void* from = nullptr;
    int length = 0;
    switch (o->kind) {
    case ObjectKind::Brush: from = &o->brush; length = sizeof(LOGBRUSH); break;
    case ObjectKind::Pen: from = &o->pen; length = sizeof(LOGPEN); break;
    case ObjectKind::Font: from = &o->font; length = sizeof(LOGFONT); break;
    case ObjectKind::Bitmap:
        bm.bmWidth = o->image.width;
        bm.bmHeight = o->image.height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = o->monochrome ? 1 : 24;
        bm.bmWidthBytes = (bm.bmWidth * bm.bmBitsPixel + 15) / 16 * 2;  // rows padded to words
        from = &bm;
        length = sizeof(BITMAP);
        break;
    case ObjectKind::Icon: return 0;
    }
    if (!buffer) return length;
    length = (std::min)(length, size);
    std::memcpy(buffer, from, static_cast<size_t>(length));
    return length;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* brush) {
    if (!brush) return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Brush;
    o->brush = *brush;
    return Objects().Add(std::move(o));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Pen;
    o->pen = LOGPEN{static_cast<UINT>(style), POINT{(std::max)(width, 1), 0}, color};
    return Objects().Add(std::move(o));
}

HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* font) {
    if (!font) return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Font;
    o->font = *font;
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return Objects().Add(std::move(o));
}

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight,
                        BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                        BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                        LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWidth = static_cast<int16_t>(width);
    lf.lfEscapement = static_cast<int16_t>(escapement);
    lf.lfOrientation = static_cast<int16_t>(orientation);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
