// sdl_overlays.cpp: popups as overlays, where the display cannot place a window of its own (SDL's
// wayland driver; overlay.h says how they are drawn). Such a popup has no SDL window: the backend
// keeps its frame and a copy of its pixels, draws it into its host (the top-level window that owns
// it, or its owner's host when the owner is an overlay too) above the host's earlier overlays, and
// hands it the pointer events over it. A popup that would reach past its host (a combo box's list
// at the bottom of a dialog) is moved within it, and the window system hears of the move as of a
// desktop's, at the next wait.
#include <algorithm>
#include <cstdio>

#include "platform/backend/sdl_internal.h"

namespace platform::backend::sdl {

namespace {

// The top-level window a popup of `owner` is drawn into: for a popup without an owner, the active
// window, else any.
HWND HostFor(HWND owner) {
    for (HWND candidate : {owner, state->focus}) {
        auto it = state->windows.find(candidate);
        if (it == state->windows.end()) continue;
        if (it->second.window) return candidate;
        if (state->windows.count(it->second.host)) return it->second.host;
    }
    for (const auto& [hwnd, w] : state->windows)
        if (w.window) return hwnd;
    return 0;
}

// Draws the parts of `host` at the screen rectangles `areas` (program pixels) again.
void RedrawHost(HWND host, const std::vector<RECT>& areas) {
    auto it = state->windows.find(host);
    if (it == state->windows.end() || state->displayGone) return;
    const RECT& h = it->second.frame;
    std::vector<RECT> rects;
    for (const RECT& a : areas) rects.push_back(RECT{a.left - h.left, a.top - h.top, a.right - h.left, a.bottom - h.top});
    Redraw(host, it->second, rects);
}

// The overlay's frame kept within its host; a frame that had to move is reported as moved.
RECT Placed(HWND hwnd, HWND host, RECT frame) {
    auto it = state->windows.find(host);
    if (it == state->windows.end()) return frame;
    RECT placed = KeepWithin(frame, it->second.frame);
    if (placed.left != frame.left || placed.top != frame.top) {
        Event e;
        e.type = Event::Moved;
        e.window = hwnd;
        e.x = placed.left;
        e.y = placed.top;
        state->pendingMoves.push_back(e);
    }
    return placed;
}

}  // namespace

void SendOverlayMoves() {
    std::vector<Event> moves;
    moves.swap(state->pendingMoves);
    for (const Event& e : moves)
        if (state->windows.count(e.window)) Send(e);
}

std::vector<std::pair<HWND, Overlay>> OverlaysOf(HWND host) {
    std::vector<std::pair<HWND, const SdlWindow*>> shown;
    for (const auto& [hwnd, w] : state->windows)
        if (w.host == host && w.visible && w.pixels.width > 0) shown.emplace_back(hwnd, &w);
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    std::vector<std::pair<HWND, Overlay>> out;
    auto it = state->windows.find(host);
    if (it == state->windows.end()) return out;
    const RECT& h = it->second.frame;
    for (const auto& [hwnd, w] : shown)
        out.emplace_back(hwnd, Overlay{&w->pixels, POINT{w->frame.left - h.left, w->frame.top - h.top}});
    return out;
}

bool CreateOverlay(HWND hwnd, const WindowDesc& desc) {
    HWND host = HostFor(desc.owner);
    if (!host) {
        std::fprintf(stderr, "twinlook: всплывающее окно не создаётся: нет окна, в котором его показать\n");
        return false;
    }
    SdlWindow record;
    record.popup = true;
    record.host = host;
    record.frame = Placed(hwnd, host, desc.frame);
    state->windows[hwnd] = record;
    return true;
}

void DestroyOverlay(HWND hwnd) {
    auto it = state->windows.find(hwnd);
    if (it == state->windows.end()) return;
    SdlWindow gone = std::move(it->second);
    state->windows.erase(it);
    if (gone.visible) RedrawHost(gone.host, {gone.frame});
}

void PlaceOverlay(HWND hwnd, SdlWindow& overlay, RECT frame) {
    RECT was = overlay.frame;
    overlay.frame = Placed(hwnd, overlay.host, frame);
    if (overlay.visible) RedrawHost(overlay.host, {was, overlay.frame});
}

void ShowOverlay(SdlWindow& overlay, bool visible) {
    if (visible == overlay.visible) return;
    overlay.visible = visible;
    if (visible) overlay.order = ++state->overlayOrder;
    RedrawHost(overlay.host, {overlay.frame});
}

void RaiseOverlay(SdlWindow& overlay) {
    overlay.order = ++state->overlayOrder;
    if (overlay.visible) RedrawHost(overlay.host, {overlay.frame});
}

void PresentOverlay(SdlWindow& overlay, const Surface& fb, const std::vector<RECT>& rects) {
    bool resized = overlay.pixels.width != fb.width || overlay.pixels.height != fb.height;
    CopyRects(fb, rects, &overlay.pixels);
    if (!overlay.visible) return;
    const RECT& f = overlay.frame;
    std::vector<RECT> areas;
    if (resized) areas.push_back(RECT{f.left, f.top, f.left + fb.width, f.top + fb.height});
    else
        for (const RECT& r : rects) areas.push_back(RECT{r.left + f.left, r.top + f.top, r.right + f.left, r.bottom + f.top});
    RedrawHost(overlay.host, areas);
}

bool PopupArea(HWND hwnd, RECT* area) {
    if (!state || !state->wayland) return false;
    auto it = state->windows.find(HostFor(hwnd));
    if (it == state->windows.end()) return false;
    *area = it->second.frame;
    return true;
}

void RouteToOverlay(Event* e) {
    std::vector<std::pair<HWND, Overlay>> shown = OverlaysOf(e->window);
    std::vector<Overlay> overlays;
    for (const auto& [hwnd, overlay] : shown) overlays.push_back(overlay);
    int i = OverlayAt(overlays, POINT{e->x, e->y});
    if (i < 0) return;
    e->window = shown[i].first;
    e->x -= overlays[i].at.x;
    e->y -= overlays[i].at.y;
}

}  // namespace platform::backend::sdl
