// sdl_cursor.cpp: cursor images become SDL cursors, made once for each image: Windows' two-mask
// cursors (transparent, black, white, inverting pixels) as SDL's monochrome cursors, others in
// colour; at a scale above 1 drawn that many times larger, as the windows are.
#include "platform/backend/sdl_internal.h"

namespace platform::backend::sdl {

namespace {

// Windows' two-mask cursors: a pixel is transparent, black, white or inverts the screen.
bool IsTwoMask(const CursorImage& image) {
    for (uint32_t p : image.pixels)
        if (p != 0 && p != kInvertPixel && p != 0xFF000000u && p != 0xFFFFFFFFu) return false;
    return true;
}

// The cursor drawn scale times larger, as the windows are.
CursorImage ScaledCursor(const CursorImage& image) {
    int n = state->scale;
    CursorImage big;
    big.width = image.width * n;
    big.height = image.height * n;
    big.hotX = image.hotX * n;
    big.hotY = image.hotY * n;
    big.pixels.resize(static_cast<size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels[static_cast<size_t>(y) * big.width + x] = image.pixels[static_cast<size_t>(y / n) * image.width + x / n];
    return big;
}

SDL_Cursor* MakeCursor(const CursorImage& original) {
    CursorImage scaled = state->scale > 1 ? ScaledCursor(original) : CursorImage{};
    const CursorImage& image = state->scale > 1 ? scaled : original;
    if (IsTwoMask(image)) {
        // SDL takes the masks as data = ~(AND ^ XOR) and mask = ~AND, eight pixels a byte.
        int stride = (image.width + 7) / 8;
        std::vector<Uint8> data(static_cast<size_t>(stride) * image.height), mask(data.size());
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
                bool andBit = p == 0 || p == kInvertPixel;
                bool xorBit = p == 0xFFFFFFFFu || p == kInvertPixel;
                Uint8 bit = static_cast<Uint8>(0x80 >> (x % 8));
                size_t at = static_cast<size_t>(y) * stride + x / 8;
                if (!(andBit ^ xorBit)) data[at] |= bit;
                if (!andBit) mask[at] |= bit;
            }
        return SDL_CreateCursor(data.data(), mask.data(), stride * 8, image.height, image.hotX, image.hotY);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            row[x] = p == kInvertPixel ? 0xFF000000u : p;
        }
    }
    SDL_Cursor* c = SDL_CreateColorCursor(s, image.hotX, image.hotY);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

void SetCursor(const CursorImage* image) {
    if (state->displayGone) return;
    if (!image) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor*& cursor = state->cursors[image];
    if (!cursor) cursor = MakeCursor(*image);
    if (!cursor) return;
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace platform::backend::sdl
