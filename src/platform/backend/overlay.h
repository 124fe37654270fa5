// overlay.h: popups drawn into the picture of the top-level window they belong to. A Wayland
// client is never told where its windows are, so it cannot put a window of its own at a screen
// position; the sdl backend then shows a popup (a menu, a combo list, the divider's tracking bar)
// as an overlay: a picture of its own laid over its host's framebuffer at the popup's place, moved
// to lie within the host where it would reach past it, and the pointer over it belongs to the
// popup. Plain pixel work, without SDL, so that the tests can check it.
#pragma once

#include <vector>

#include "platform/internal/surface.h"

namespace platform::backend {

struct Overlay {
    const Surface* pixels = nullptr;
    POINT at{};  // the popup's top-left pixel in the host's framebuffer
};

// The host's pixels in `r`, clipped to the host, with the overlays laid over them (each later one
// above the earlier ones), row after row into `out`. Returns the clipped rectangle (empty when
// nothing of `r` lies in the host).
RECT ComposeOverlays(const Surface& host, const std::vector<Overlay>& overlays, RECT r,
                     std::vector<uint32_t>* out);

// The topmost overlay that shows host pixel `p`, or -1 when none does.
int OverlayAt(const std::vector<Overlay>& overlays, POINT p);

// Where a popup at `popup` goes to lie within `host` (both in screen pixels), as a compositor keeps
// a popup on the screen: one reaching past the host's right or bottom edge slides left or up, but
// never past its left or top edge; one larger than the host is cut at its right or bottom edge.
RECT KeepWithin(RECT popup, RECT host);

// Brings `to` up to date with the rectangles of `from`; a copy of another size takes all of it.
void CopyRects(const Surface& from, const std::vector<RECT>& rects, Surface* to);

}  // namespace platform::backend
