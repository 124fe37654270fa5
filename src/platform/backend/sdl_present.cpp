// sdl_present.cpp: putting the changed rectangles of a window's framebuffer on the screen, through
// the window's surface (SDL_UpdateWindowSurfaceRects; the framebuffer acceleration hint is off,
// since SDL would otherwise re-create windows through OpenGL, slowly, and lose their owner links).
// At a scale above 1 each pixel is drawn as a block of scale x scale display pixels.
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

}  // namespace

void Present(HWND hwnd, const Surface& fb, const std::vector<RECT>& rects) {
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
