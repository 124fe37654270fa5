// fonts.h: fonts as realised for drawing. A LOGFONT's face name is matched through fontconfig with
// our own configuration (the data file fonts.conf, from src/resources/fonts), which sees only the Liberation and DejaVu
// fonts, so the same LOGFONT gives the same font on every machine. A FontFace is one font file at one
// pixel size; it caches glyphs (grey-scale coverage from FreeType) and whole-pixel advances: an
// array for the 256 Windows-1251 bytes, a map for other characters. Measuring and drawing both use
// these advances, which is why they agree to the pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/wintypes.h"

namespace platform::gdi {

struct Glyph {
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;  // whole pixels
    std::vector<uint8_t> coverage;  // width * rows grey levels, 255 = fully inked
};

// Line metrics as Windows reports them for a TrueType font.
struct FontMetrics {
    int height = 0;  // ascent + descent: the cell
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  // cell height minus the em
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 0;  // below the baseline
    int underlineThickness = 1;
    int strikeoutOffset = 0;  // above the baseline
    bool fixedPitch = false;
    bool bold = false;
    bool italic = false;
};

// Loads the font configuration now; false, after one message on stderr, when it is missing or
// cannot be read, so that a program that could draw no text does not start at all.
bool FontsReady();

class FontFace {
public:
    // The face for a LOGFONT (shared by every font that resolves to the same file and size), or a
    // face without a font file when the configuration or the fonts are missing: it measures every
    // character as a box and draws nothing, and a message on stderr says why.
    static std::shared_ptr<FontFace> Realize(const LOGFONT& font);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    const FontMetrics& Metrics() const { return metrics_; }
    const std::string& Family() const { return family_; }
    int PixelSize() const { return ppem_; }

    // The advance of a Windows-1251 byte.
    int ByteAdvance(uint8_t byte) {
        int a = byteAdvance_[byte];
        return a >= 0 ? a : FillByteAdvance(byte);
    }
    // The advance of any character: ASCII and the Cyrillic А..я (Windows-1251 0xC0..0xFF, so UTF-8
    // Russian text is measured as fast as Windows-1251) through the byte array, the rest through
    // the glyph map.
    int Advance(char32_t c) {
        if (c < 0x80) return ByteAdvance(static_cast<uint8_t>(c));
        if (c >= 0x410 && c <= 0x44F) return ByteAdvance(static_cast<uint8_t>(0xC0 + (c - 0x410)));
        return GlyphOf(c).advance;
    }
    // The glyph, from this face or, when it has none for `c`, from a fallback face of our set.
    const Glyph& GlyphOf(char32_t c);

private:
    // Realize's work for a request it has not had: the font file matched, the face opened.
    static std::shared_ptr<FontFace> RealizeFile(const LOGFONT& font, bool fixed);
    struct Impl;
    FontFace();
    int FillByteAdvance(uint8_t byte);
    bool Has(char32_t c) const;
    const Glyph& Load(char32_t c, bool notdef);

    std::unique_ptr<Impl> impl_;
    std::string family_;
    int ppem_ = 0;
    FontMetrics metrics_;
    int byteAdvance_[256];
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<FontFace>> fallbacks_;
    bool fallbacksMade_ = false;
};

}  // namespace platform::gdi
