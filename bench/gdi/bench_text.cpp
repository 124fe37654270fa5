// Measuring 32,767 rows of 60 characters (the most rows a pane holds) in Courier New, in
// Windows-1251 and in UTF-8. The advance cache makes this a few milliseconds; without it each
// character would go through FreeType and take seconds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/internal/surface.h"
#include "platform/platform.h"

namespace {

constexpr int kRows = 32767;
constexpr int kColumns = 60;

// The UTF-8 form of a Windows-1251 string whose letters are ASCII or the Cyrillic А..я
// (0xC0..0xFF, U+0410..U+044F).
std::string ToUtf8(const std::string& ansi) {
    std::string out;
    for (unsigned char c : ansi) {
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        char32_t u = 0x0410 + (c - 0xC0);
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

// Rows of exactly 60 characters, Latin and Cyrillic words mixed; `utf8` writes them in UTF-8.
std::vector<std::string> MakeRows(bool utf8) {
    const char* words[] = {"int ", "return ", "value", "; ", "(x)", " == ", "for ", "{ ",
                           "\xf1\xf2\xf0\xee\xea\xe0 ", "\xf4\xe0\xe9\xeb ", "\xd1\xf0\xe0\xe2\xed\xe5\xed\xe8\xe5 "};
    constexpr unsigned kWords = sizeof words / sizeof words[0];
    std::vector<std::string> rows(kRows);
    unsigned seed = 12345;
    for (std::string& row : rows) {
        while (row.size() < kColumns) {
            seed = seed * 1103515245u + 12345u;
            row += words[(seed >> 16) % kWords];
        }
        row.resize(kColumns);
        if (utf8) row = ToUtf8(row);
    }
    return rows;
}

void MeasureRows(benchmark::State& state, bool utf8) {
    platform::Surface surface;
    surface.Resize(16, 16, 0xFFFFFFFFu);
    HDC dc = platform::GdiCreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, 16, 16}, 0);
    LOGFONT lf{};
    lf.lfHeight = -13;
    lstrcpy(lf.lfFaceName, "Courier New");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(dc, font);
    std::vector<std::string> rows = MakeRows(utf8);
    for (auto _ : state) {
        long widest = 0;
        for (const std::string& row : rows) {
            DWORD extent = GetTextExtent(dc, row.data(), static_cast<int>(row.size()));
            widest = LOWORD(extent) > widest ? LOWORD(extent) : widest;
        }
        benchmark::DoNotOptimize(widest);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    DeleteObject(font);
    platform::GdiReleaseSurfaceDC(dc);
}

void BM_Measure32767RowsAnsi(benchmark::State& state) { MeasureRows(state, false); }
void BM_Measure32767RowsUtf8(benchmark::State& state) { MeasureRows(state, true); }

BENCHMARK(BM_Measure32767RowsAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Measure32767RowsUtf8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
