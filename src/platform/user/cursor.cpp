// cursor.cpp: cursors, the cursor position and ClipCursor. The standard cursors are drawn here
// in the look of Windows 3.1 (black outlines filled white, the I-beam inverting the screen);
// a program's cursors come from its pictures (ResPicture). SetCursor hands the image to the
// backend; WM_SETCURSOR (DefWindowProc) sets the class cursor on each move of the mouse.
#include <algorithm>
#include <map>
#include <memory>

#include "platform/user/window.h"
#include "platform/backend/backend.h"
#include "platform/gdi/icons.h"
#include "platform/kernel/kernel.h"

namespace platform::user {
namespace {

// Cursor handles start at 0xB000, apart from windows, DCs and GDI objects.
constexpr uint16_t kFirstCursor = 0xB000;

// The table is built on first use and owns every image through unique_ptr. Nothing here removes an
// entry, so the raw pointers that Get returns stay usable after the call.
HandleTable<backend::CursorImage>& Cursors() {
    static HandleTable<backend::CursorImage> table(kFirstCursor);
    return table;
}

// A cursor drawn as text, one character per pixel. Rows may differ in length: FromArt takes the
// longest as the width and leaves the rest of a shorter row transparent.
struct Art {
    int id;
    int hotX, hotY;
    std::vector<const char*> rows;  // 'B' black, 'W' white, 'I' inverting, others transparent
};

const std::vector<Art>& StandardArt() {
    static const std::vector<Art> art = {
        {32512, 0, 0,  // IDC_ARROW
         {"B", "BB", "BWB", "BWWB", "BWWWB", "BWWWWB", "BWWWWWB", "BWWWWWWB", "BWWWWWWWB",
          "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB", "BWB BWWB", "BB  BWWB", "B    BWWB",
          "     BWWB", "      BWWB", "      BWWB", "       BB"}},
        {32513, 4, 8,  // IDC_IBEAM
         {"III III", "   I", "   I", "   I", "   I", "   I", "   I", "   I", "   I", "   I",
          "   I", "   I", "   I", "   I", "   I", "III III"}},
        {32514, 7, 10,  // IDC_WAIT: the hourglass
         {"BBBBBBBBBBBBBBB", "BWWWWWWWWWWWWWB", "BBBBBBBBBBBBBBB", " BWWWWWWWWWWWB ",
          " BWBBBBBBBBBWB ", " BWWBBBBBBBWWB ", "  BWWBBBBBWWB  ", "   BWWBBBWWB   ",
          "    BWWBWWB    ", "     BWWWB     ", "     BWBWB     ", "    BWWWWWB    ",
          "   BWWWBWWWB   ", "  BWWWWWWWWWB  ", " BWWWWWBWWWWWB ", " BWWWWBBBWWWWB ",
          " BWWWBBBBBWWWB ", " BWWBBBBBBBWWB ", "BBBBBBBBBBBBBBB", "BWWWWWWWWWWWWWB",
          "BBBBBBBBBBBBBBB"}},
        {32516, 4, 0,  // IDC_UPARROW
         {"    B    ", "   BWB   ", "  BWWWB  ", " BWWWWWB ", "BWWWWWWWB", "BBBWWWBBB",
          "  BWWWB  ", "  BWWWB  ", "  BWWWB  ", "  BWWWB  ", "  BWWWB  ", "  BBBBB  "}},
        {32642, 4, 4,  // IDC_SIZENWSE
         {"BBBBB    ", "BWWB     ", "BWWB     ", "BBBWB    ", "B  BWB   ", "    BWB  B",
          "     BWBBB", "      BWWB", "      BWWB", "     BBBBB"}},
        {32644, 9, 4,  // IDC_SIZEWE
         {"    B        B    ", "   BB        BB   ", "  BWB        BWB  ",
          " BWWBBBBBBBBBBWWB ", "BWWWWWWWWWWWWWWWWB", " BWWBBBBBBBBBBWWB ",
          "  BWB        BWB  ", "   BB        BB   ", "    B        B    "}},
    };
    return art;
}

// Turns art into pixels, optionally flipped left to right or with x and y swapped, so that one
// drawing serves two cursors. Transposing the 18 by 9 IDC_SIZEWE art with hot spot (9, 4) gives an
// image 9 wide and 18 high with hot spot (4, 9).
backend::CursorImage FromArt(const Art& a, bool mirror = false, bool transpose = false) {
    int h = static_cast<int>(a.rows.size()), w = 0;
    for (const char* r : a.rows) w = (std::max)(w, static_cast<int>(std::char_traits<char>::length(r)));
    backend::CursorImage image;
    image.width = transpose ? h : w;
    image.height = transpose ? w : h;
    image.hotX = transpose ? a.hotY : a.hotX;
    image.hotY = transpose ? a.hotX : a.hotY;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (int y = 0; y < h; ++y) {
        int len = static_cast<int>(std::char_traits<char>::length(a.rows[y]));
        for (int x = 0; x < len; ++x) {
            char c = a.rows[y][x];
            // Black carries full alpha, so it differs from 0, the transparent value. Overlay
            // depends on that when it skips zero pixels.
            uint32_t p = c == 'B' ? 0xFF000000u : c == 'W' ? 0xFFFFFFFFu : c == 'I' ? backend::kInvertPixel : 0;
            // Mirrors about the full width w, not the length of this row, so that short rows stay
            // aligned with the long ones.
            int tx = mirror ? w - 1 - x : x, ty = y;
            if (transpose) std::swap(tx, ty);
            image.pixels[static_cast<size_t>(ty) * image.width + tx] = p;
        }
    }
    // The hot spot has to follow the flipped pixels: IDC_SIZENWSE is 10 wide with hotX 4, so its
    // mirror image gets 10 - 1 - 4 = 5.
    if (mirror) image.hotX = image.width - 1 - image.hotX;
    return image;
}

const Art* ArtOf(int id) {
    for (const Art& a : StandardArt())
        if (a.id == id) return &a;
    return nullptr;
}

// Two images laid over each other, centred on their hot spots (the four-way sizing cursor is
// both double arrows).
backend::CursorImage Overlay(const backend::CursorImage& a, const backend::CursorImage& b) {
    backend::CursorImage out;
    // The larger hot spot offset on each axis becomes the common one, which keeps every
    // destination index below from going negative. For the double arrows, 18 by 9 at (9, 4) and 9
    // by 18 at (4, 9), the result is 18 by 18 with hot spot (9, 9).
    int left = (std::max)(a.hotX, b.hotX), top = (std::max)(a.hotY, b.hotY);
    out.width = left + (std::max)(a.width - a.hotX, b.width - b.hotX);
    out.height = top + (std::max)(a.height - a.hotY, b.height - b.hotY);
    out.hotX = left;
    out.hotY = top;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const auto* img : {&a, &b})
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                uint32_t p = img->pixels[static_cast<size_t>(y) * img->width + x];
                // Only drawn pixels are copied, so the transparent parts of b do not wipe out a;
                // where both are drawn, b wins because it comes second.
                if (p) out.pixels[static_cast<size_t>(y + top - img->hotY) * out.width + x + left - img->hotX] = p;
            }
    return out;
}

// Two inverting lines of 15 pixels that cross at (7, 7), with the middle pixel left out so that
// the point under the hot spot stays visible.
backend::CursorImage Cross() {
    constexpr int kSize = 15, kMid = 7;
    backend::CursorImage image;
    image.width = image.height = kSize;
    image.hotX = image.hotY = kMid;
    image.pixels.assign(kSize * kSize, 0);
    for (int i = 0; i < kSize; ++i) {
        if (i == kMid) continue;
        image.pixels[static_cast<size_t>(kMid) * kSize + i] = backend::kInvertPixel;
        image.pixels[static_cast<size_t>(i) * kSize + kMid] = backend::kInvertPixel;
    }
    return image;
}

// Builds the image of a standard cursor. The switch handles the ids made from other art or by
// code, and the rest are looked up in the table. For an unknown id it returns false and leaves
// *out untouched.
bool StandardImage(int id, backend::CursorImage* out) {
    switch (id) {
        case 32515: *out = Cross(); return true;                                 // IDC_CROSS
        // ArtOf is dereferenced unchecked here and in the cases below, so ids 32512, 32642 and
        // 32644 must stay in StandardArt.
        case 32643: *out = FromArt(*ArtOf(32642), true); return true;            // IDC_SIZENESW
        case 32645: *out = FromArt(*ArtOf(32644), false, true); return true;     // IDC_SIZENS
        case 32640:                                                              // IDC_SIZE
            *out = Overlay(FromArt(*ArtOf(32644)), FromArt(*ArtOf(32644), false, true));
            return true;
        case 32641: *out = FromArt(*ArtOf(32512)); return true;                  // IDC_ICON
    }
    if (const Art* a = ArtOf(id)) {
        *out = FromArt(*a);
        return true;
    }
    return false;
}

// Converts a resource picture by looking up each character in its palette. A character without a
// palette entry, or a row that ends early, leaves its pixels at 0, which is transparent.
backend::CursorImage FromPicture(const ResPicture& p) {
    backend::CursorImage image;
    image.width = p.width;
    image.height = p.height;
    image.hotX = p.hotX;
    image.hotY = p.hotY;
    image.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (int y = 0; y < p.height; ++y) {
        const char* row = p.rows[y];
        for (int x = 0; x < p.width && row[x]; ++x)
            for (int k = 0; k < p.paletteSize; ++k)
                if (p.palette[k].key == row[x]) {
                    DWORD argb = p.palette[k].argb;
                    // RES_INVERT is a flag in the palette colour, not a colour to draw, so it is
                    // exchanged for the marker value the backend images use.
                    image.pixels[static_cast<size_t>(y) * p.width + x] =
                        (argb & RES_INVERT) ? backend::kInvertPixel : argb;
                }
    }
    return image;
}

struct CursorState {
    // Both maps cache handles, by standard id and by picture address, so that loading the same
    // cursor again gives the same handle.
    std::map<int, HCURSOR> standard;
    std::map<const ResPicture*, HCURSOR> loaded;
    HCURSOR current = 0;
    // The cursor is shown while this is 0 or more.
    int showCount = 0;
    bool clipped = false;
    // Meaningful only while clipped is true.
    RECT clip{};
};

CursorState& CursorShown() {
    static CursorState state;
    return state;
}

// Passes the present state to the backend, with a null image when the show count is negative.
// Without a backend it does nothing, but the state is kept.
void Apply() {
    const backend::Backend* b = backend::Current();
    if (!b) return;
    backend::CursorImage* image = CursorShown().showCount >= 0 ? Cursors().Get(CursorShown().current) : nullptr;
    b->setCursor(image);
}

}  // namespace

HCURSOR CurrentCursor() { return CursorShown().current; }

// Right and bottom are exclusive: with left 10 and right 20, x = 25 becomes 19. The inner max
// handles an empty rectangle, since std::clamp needs its low bound not to exceed the high one;
// with left and right both 10 the result is 10.
POINT ClampToClip(POINT p) {
    if (!CursorShown().clipped) return p;
    const RECT& r = CursorShown().clip;
    return POINT{std::clamp(p.x, r.left, (std::max)(r.left, r.right - 1)),
                 std::clamp(p.y, r.top, (std::max)(r.top, r.bottom - 1))};
}

// The handle caches are left alone, so cursors loaded earlier keep their handles. Only the record
// changes here; the backend is not called.
void ResetCursorState() {
    CursorShown().current = 0;
    CursorShown().showCount = 0;
    CursorShown().clipped = false;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// A number names the program's cursor of that number, else a standard cursor (IDC_ARROW ...).
HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name) {
    // The program's own picture is looked up first, so it takes precedence over a standard cursor
    // of the same number. SYSTEM_INSTANCE skips that search.
    const ResPicture* picture = instance != SYSTEM_INSTANCE ? FindResPicture(instance, name, RES_CURSOR) : nullptr;
    if (!picture && IS_INTRESOURCE(name)) {
        int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        auto it = CursorShown().standard.find(id);
        // DefWindowProc loads the arrow again on WM_SETCURSOR outside the client area; without
        // this cache each such message would add another image to the table.
        if (it != CursorShown().standard.end()) return it->second;
        backend::CursorImage image;
        if (StandardImage(id, &image)) {
            HCURSOR h = Cursors().Add(std::make_unique<backend::CursorImage>(std::move(image)));
            CursorShown().standard[id] = h;
            return h;
        }
    }
    if (!picture) return 0;
    auto it = CursorShown().loaded.find(picture);
    if (it != CursorShown().loaded.end()) return it->second;
    HCURSOR h = Cursors().Add(std::make_unique<backend::CursorImage>(FromPicture(*picture)));
    CursorShown().loaded[picture] = h;
    return h;
}

// Loaded cursors are shared, as resources are in Windows: they live as long as the program.
BOOL WINAPI DestroyCursor(HCURSOR cursor) { return Cursors().Get(cursor) != nullptr; }

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR old = CursorShown().current;
    // An unknown handle changes nothing. Zero is let through and means no cursor.
    if (cursor && !Cursors().Get(cursor)) return old;
    // WM_SETCURSOR often sets the same cursor again, and the backend need not hear of it.
    if (cursor != old) {
        CursorShown().current = cursor;
        Apply();
    }
    return old;
}

// Calls nest: from 0, two calls with FALSE give -2, and it takes two with TRUE to bring the cursor
// back. The new count is returned.
int WINAPI ShowCursor(BOOL show) {
    CursorShown().showCount += show ? 1 : -1;
    Apply();
    return CursorShown().showCount;
}

void WINAPI GetCursorPos(POINT FAR* point) {
    if (!point) return;
    const backend::Backend* b = backend::Current();
    POINT p;
    // p is read only when the backend reports success; otherwise the caller gets the last recorded
    // position.
    if (b && b->cursorPos(&p)) SetLastCursorPos(p);
    *point = LastCursorPos();
}

// The point is clamped to the clip rectangle and recorded before the backend moves the pointer, so
// the record is right even without a backend.
void WINAPI SetCursorPos(int x, int y) {
    POINT p = ClampToClip(POINT{x, y});
    SetLastCursorPos(p);
    if (backend::Current()) backend::Current()->warpCursor(p);
}

void WINAPI ClipCursor(const RECT FAR* rect) {
    // The clip state must be stored before ClampToClip is called below, because that function
    // reads it. A null rect lifts the clipping.
    CursorShown().clipped = rect != nullptr;
    if (rect) CursorShown().clip = *rect;
    if (backend::Current()) backend::Current()->clipCursor(rect);
    if (rect) {
        POINT p = LastCursorPos();
        POINT inside = ClampToClip(p);
        // A pointer outside the new rectangle is brought in at once: clipping to (100, 100)-(200,
        // 200) moves (250, 150) to (199, 150). One already inside is not warped.
        if (inside.x != p.x || inside.y != p.y) SetCursorPos(inside.x, inside.y);
    }
}

// This platform makes no sounds: a beep is silent.
void WINAPI MessageBeep(UINT) {}

// ---- Icons ------------------------------------------------------------------------------------

namespace {

// Keyed by picture address, so an icon reached through the fallback to SYSTEM_INSTANCE shares one
// handle with a direct load of it.
std::map<const ResPicture*, HICON>& LoadedIcons() {
    static std::map<const ResPicture*, HICON> icons;
    return icons;
}

}  // namespace

// An icon of the program's pictures, or of the system's (the IDI_ icons) when the program has
// none of that name. Like cursors, icons are loaded once and shared.
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name) {
    const ResPicture* picture = FindResPicture(instance, name, RES_ICON);
    if (!picture && instance != SYSTEM_INSTANCE) picture = FindResPicture(SYSTEM_INSTANCE, name, RES_ICON);
    if (!picture) return 0;
    auto it = LoadedIcons().find(picture);
    if (it != LoadedIcons().end()) return it->second;
    HICON icon = platform::GdiCreateIconFromPicture(picture);
    // A failed creation is not cached, so a later call tries again.
    if (icon) LoadedIcons()[picture] = icon;
    return icon;
}

BOOL WINAPI DestroyIcon(HICON icon) {
    // The map is keyed by picture, so finding a handle means scanning its values. Icons that
    // LoadIcon did not make fall through to GdiDestroyIcon.
    for (auto it = LoadedIcons().begin(); it != LoadedIcons().end(); ++it)
        if (it->second == icon) return TRUE;  // shared: it stays until the program ends
    return platform::GdiDestroyIcon(icon);
}
