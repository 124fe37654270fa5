// canvas.h: a surface with a DC on it, for GDI tests that need no windows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/internal/surface.h"
#include "platform/platform.h"

struct Canvas {
    platform::Surface surface;
    HDC dc = 0;

    Canvas(int width, int height, uint32_t fill = 0xFFFFFFFFu) {
        surface.Resize(width, height, fill);
        dc = platform::GdiCreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, width, height}, 0);
    }
    ~Canvas() { platform::GdiReleaseSurfaceDC(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    uint32_t At(int x, int y) const { return surface.Row(y)[x] & 0xFFFFFF; }
    // The bounding box of every pixel that differs from `background` (empty when none does).
    RECT Inked(uint32_t background = 0xFFFFFF) const {
        RECT r{surface.width, surface.height, 0, 0};
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x)
                if (At(x, y) != background) {
                    r.left = r.left < x ? r.left : x;
                    r.top = r.top < y ? r.top : y;
                    r.right = r.right > x + 1 ? r.right : x + 1;
                    r.bottom = r.bottom > y + 1 ? r.bottom : y + 1;
                }
        if (r.right <= r.left) r = RECT{0, 0, 0, 0};
        return r;
    }
    bool Save(const std::string& name) const {
        return platform::GdiWritePng(surface, nullptr, (std::string(TWINLOOK_TEST_OUT) + "/" + name).c_str());
    }
};

// A font for a test, deleted at the end of the scope.
struct TestFont {
    HFONT font = 0;
    TestFont(const char* face, int height, int weight = FW_NORMAL, BYTE pitch = DEFAULT_PITCH, BYTE underline = 0) {
        LOGFONT lf{};
        lf.lfHeight = static_cast<int16_t>(height);
        lf.lfWeight = static_cast<int16_t>(weight);
        lf.lfPitchAndFamily = pitch;
        lf.lfUnderline = underline;
        for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
        font = CreateFontIndirect(&lf);
    }
    ~TestFont() { DeleteObject(font); }
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;
};
