// overlay.cpp: composing popups over their host's framebuffer, and finding the one under a point.
#include <algorithm>
#include <cstring>

#include "platform/backend/overlay.h"

namespace platform::backend {
namespace {

RECT Intersect(RECT a, RECT b) {
    RECT r{(std::max)(a.left, b.left), (std::max)(a.top, b.top), (std::min)(a.right, b.right),
           (std::min)(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return RECT{};
    return r;
}

bool IsEmpty(RECT r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Bounds(const Overlay& o) {
    return RECT{o.at.x, o.at.y, o.at.x + o.pixels->width, o.at.y + o.pixels->height};
}

// Copies the part `r` (in `to`'s coordinates, `origin` being `from`'s top-left there) of `from`
// into the block `to` of width `width` whose top-left is `corner`.
void Blit(const Surface& from, POINT origin, RECT r, uint32_t* to, int width, POINT corner) {
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(to + static_cast<size_t>(y - corner.y) * width + (r.left - corner.x),
                    from.Row(y - origin.y) + (r.left - origin.x), sizeof(uint32_t) * (r.right - r.left));
}

}  // namespace

RECT ComposeOverlays(const Surface& host, const std::vector<Overlay>& overlays, RECT r,
                     std::vector<uint32_t>* out) {
    RECT area = Intersect(r, RECT{0, 0, host.width, host.height});
    out->clear();
    if (IsEmpty(area)) return RECT{};
    int width = area.right - area.left;
    out->resize(static_cast<size_t>(width) * (area.bottom - area.top));
    POINT corner{area.left, area.top};
    Blit(host, POINT{0, 0}, area, out->data(), width, corner);
    for (const Overlay& o : overlays) {
        if (!o.pixels) continue;
        RECT part = Intersect(area, Bounds(o));
        if (!IsEmpty(part)) Blit(*o.pixels, o.at, part, out->data(), width, corner);
    }
    return area;
}

int OverlayAt(const std::vector<Overlay>& overlays, POINT p) {
    for (int i = static_cast<int>(overlays.size()) - 1; i >= 0; --i) {
        if (!overlays[i].pixels) continue;
        RECT b = Bounds(overlays[i]);
        if (p.x >= b.left && p.y >= b.top && p.x < b.right && p.y < b.bottom) return i;
    }
    return -1;
}

RECT KeepWithin(RECT popup, RECT host) {
    int dx = 0, dy = 0;
    if (popup.right > host.right) dx = host.right - popup.right;
    if (popup.left + dx < host.left) dx = host.left - popup.left;
    if (popup.bottom > host.bottom) dy = host.bottom - popup.bottom;
    if (popup.top + dy < host.top) dy = host.top - popup.top;
    return RECT{popup.left + dx, popup.top + dy, popup.right + dx, popup.bottom + dy};
}

void CopyRects(const Surface& from, const std::vector<RECT>& rects, Surface* to) {
    if (to->width != from.width || to->height != from.height) {
        *to = from;
        return;
    }
    for (const RECT& r : rects) {
        RECT part = Intersect(r, RECT{0, 0, from.width, from.height});
        if (!IsEmpty(part)) Blit(from, POINT{0, 0}, part, to->Row(0), to->width, POINT{0, 0});
    }
}

}  // namespace platform::backend
