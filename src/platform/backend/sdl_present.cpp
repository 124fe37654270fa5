// sdl_present.cpp: putting the changed rectangles of a window's framebuffer on the screen, through
// the window's surface (SDL_UpdateWindowSurfaceRects; the framebuffer acceleration hint is off,
// since SDL would otherwise re-create windows through OpenGL, slowly, and lose their owner links).
// At a scale above 1 each pixel is drawn as a block of scale x scale display pixels.
//
// Where SDL gives no surface (its wayland driver), a window is drawn through a renderer of its own:
// the backend keeps a copy of the framebuffer, composes the overlays of the window's popups over
// it into a streaming texture of the framebuffer's size, and the renderer shows the texture at the
// scale, once for all that changed before the loop waits again: one frame for the popup that
// opened and the window under it.
#include <algorithm>

#include "platform/backend/sdl_internal.h"

namespace platform::backend::sdl {

namespace {

// Presents rectangles of the framebuffer with each pixel as a block of scale x scale. A window the
// desktop made a little larger than scale times the framebuffer shows the framebuffer's last
// column and row again in that margin.
void PresentScaled(SDL_Window* w, SDL_Surface* s, const Surface& fb, const std::vector<RECT>& rects) {
    int n = state->scale;
    std::vector<SDL_Rect> out;
    std::vector<uint32_t> block;
    for (const RECT& r : rects) {
        int left = (std::max)(0, r.left) * n, top = (std::max)(0, r.top) * n;
        int right = r.right >= fb.width ? s->w : (std::min)(r.right * n, s->w);
        int bottom = r.bottom >= fb.height ? s->h : (std::min)(r.bottom * n, s->h);
        if (right <= left || bottom <= top || fb.width <= 0 || fb.height <= 0) continue;
        int width = right - left;
        block.resize(static_cast<size_t>(width) * (bottom - top));
        for (int y = top; y < bottom; ++y) {
            const uint32_t* row = fb.Row((std::min)(y / n, fb.height - 1));
            uint32_t* to = block.data() + static_cast<size_t>(y - top) * width;
            for (int x = left; x < right; ++x) to[x - left] = row[(std::min)(x / n, fb.width - 1)];
        }
        SDL_ConvertPixels(width, bottom - top, SDL_PIXELFORMAT_ARGB8888, block.data(), width * 4, s->format->format,
                          static_cast<Uint8*>(s->pixels) + top * s->pitch + left * s->format->BytesPerPixel,
                          s->pitch);
        out.push_back(SDL_Rect{left, top, width, bottom - top});
    }
    if (!out.empty()) SDL_UpdateWindowSurfaceRects(w, out.data(), static_cast<int>(out.size()));
}

// Shows a textured window: the texture at the scale and, in the margin of a window the desktop
// made a little larger, the framebuffer's last column and row again, as PresentScaled does.
void Render(const SdlWindow& w) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(w.renderer, &ow, &oh) != 0) return;
    int n = state->scale, fw = w.pixels.width, fh = w.pixels.height;
    SDL_Rect body{0, 0, fw * n, fh * n};
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &body);
    int mw = ow - body.w, mh = oh - body.h;
    if (mw > 0) {
        SDL_Rect from{fw - 1, 0, 1, fh}, to{body.w, 0, mw, body.h};
        SDL_RenderCopy(w.renderer, w.texture, &from, &to);
    }
    if (mh > 0) {
        SDL_Rect from{0, fh - 1, fw, 1}, to{0, body.h, body.w, mh};
        SDL_RenderCopy(w.renderer, w.texture, &from, &to);
    }
    if (mw > 0 && mh > 0) {
        SDL_Rect from{fw - 1, fh - 1, 1, 1}, to{body.w, body.h, mw, mh};
        SDL_RenderCopy(w.renderer, w.texture, &from, &to);
    }
    SDL_RenderPresent(w.renderer);
}

bool TextureFits(const SdlWindow& w) {
    int tw = 0, th = 0;
    return w.texture && SDL_QueryTexture(w.texture, nullptr, nullptr, &tw, &th) == 0 && tw == w.pixels.width &&
           th == w.pixels.height;
}

}  // namespace

// A texture made anew takes the whole window.
void Redraw(HWND hwnd, SdlWindow& w, const std::vector<RECT>& rects) {
    if (!w.renderer || w.pixels.width <= 0 || w.pixels.height <= 0) return;
    std::vector<RECT> all{RECT{0, 0, w.pixels.width, w.pixels.height}};
    const std::vector<RECT>* todo = &rects;
    if (!TextureFits(w)) {
        if (w.texture) SDL_DestroyTexture(w.texture);
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      w.pixels.width, w.pixels.height);
        if (!w.texture) return;
        SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_NONE);
        todo = &all;
    }
    std::vector<Overlay> overlays;
    for (const auto& [popup, overlay] : OverlaysOf(hwnd)) overlays.push_back(overlay);
    std::vector<uint32_t> block;
    for (const RECT& r : *todo) {
        RECT c = ComposeOverlays(w.pixels, overlays, r, &block);
        if (block.empty()) continue;
        SDL_Rect to{c.left, c.top, c.right - c.left, c.bottom - c.top};
        SDL_UpdateTexture(w.texture, &to, block.data(), to.w * 4);
    }
    w.redrawn = true;
}

void ShowRedrawn() {
    if (state->displayGone) return;
    for (auto& [hwnd, w] : state->windows)
        if (w.redrawn && w.renderer && w.texture) {
            w.redrawn = false;
            Render(w);
        }
}

// SDL 2.26 keeps a Wayland window's drawing buffer at the size the window had when its renderer
// was made, even when the window is sized again while hidden (a dialog is sized to its contents
// before it is shown): the renderer is made anew when a window is shown at another size.
bool MakeRenderer(SdlWindow& w) {
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    if (w.renderer && width == w.rendererSize.x && height == w.rendererSize.y) return true;
    FreeRenderer(w);
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    w.rendererSize = SDL_Point{width, height};
    return w.renderer != nullptr;
}

void FreeRenderer(SdlWindow& w) {
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    w.texture = nullptr;
    w.renderer = nullptr;
}

void Present(HWND hwnd, const Surface& fb, const std::vector<RECT>& rects) {
    auto record = state->windows.find(hwnd);
    if (record == state->windows.end() || state->displayGone) return;
    SdlWindow& own = record->second;
    if (own.host) {
        PresentOverlay(own, fb, rects);
        return;
    }
    if (state->wayland) {
        CopyRects(fb, rects, &own.pixels);
        Redraw(hwnd, own, rects);
        return;
    }
    SDL_Window* w = Of(hwnd);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s) return;
    if (state->scale > 1) {
        PresentScaled(w, s, fb, rects);
        return;
    }
    std::vector<SDL_Rect> out;
    for (const RECT& r : rects) {
        int left = (std::max)(0, r.left), top = (std::max)(0, r.top);
        int right = (std::min)({r.right, fb.width, s->w}), bottom = (std::min)({r.bottom, fb.height, s->h});
        if (right <= left || bottom <= top) continue;
        SDL_ConvertPixels(right - left, bottom - top, SDL_PIXELFORMAT_ARGB8888, fb.Row(top) + left,
                          fb.width * 4, s->format->format,
                          static_cast<Uint8*>(s->pixels) + top * s->pitch + left * s->format->BytesPerPixel,
                          s->pitch);
        out.push_back(SDL_Rect{left, top, right - left, bottom - top});
    }
    if (!out.empty()) SDL_UpdateWindowSurfaceRects(w, out.data(), static_cast<int>(out.size()));
}

}  // namespace platform::backend::sdl
