// fonts.cpp: matching LOGFONTs through fontconfig, opening faces with FreeType, line metrics as
// Windows computes them from a TrueType font's tables, and the glyph and advance cache.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/gdi/decode.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/libraries.h"
#include "platform/kernel/paths.h"
#include "platform/winconst.h"

namespace platform::gdi {
namespace {

// Our font configuration, one of the program's data files: which folders are scanned and how
// Windows face names map to our fonts.
constexpr const char* kFontsConf = "fonts.conf";

// lfHeight 0 asks for "a reasonable default"; Windows gives about 12 points, 16 pixels at 96 dpi.
constexpr int kDefaultPixelSize = 16;
// Heights beyond this many pixels are taken as this; no screen needs larger text, and FreeType's
// rendering time and glyph memory grow with the square of the size.
constexpr int kMaxPixelSize = 512;

// tmAveCharWidth: the weights of lower-case letters and the space in English text (per thousand)
// that the first version of the TrueType OS/2 table prescribes for xAvgCharWidth. Computing it from
// our own hinted advances keeps the value (and dialog units with it) the same for every version of
// a font file; later font versions store the mean of all glyphs there instead, which is wider.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                    56, 56, 17, 4, 49, 56, 71, 31, 10, 18, 3, 18, 2};
constexpr int kSpaceWeight = 166;

struct FontSystem {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;

    FontSystem() {
        if (FT_Init_FreeType(&library) != 0) {
            std::fprintf(stderr, "twinlook: FreeType не запускается; текст не будет виден\n");
            library = nullptr;
            return;
        }
        std::string path = DataFile(kFontsConf);
        if (path.empty()) {
            std::fprintf(stderr, "%s\n", DataFileMissing(kFontsConf).c_str());
            return;
        }
        config = FcConfigCreate();
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
            !FcConfigBuildFonts(config)) {
            std::fprintf(stderr, "twinlook: не загружается настройка шрифтов %s\n", path.c_str());
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
};

// The font system and the face cache live as long as the process: the GDI object table, whose
// fonts share these faces, is torn down at exit in no order we control, so they are never freed.
FontSystem& Fonts() {
    static FontSystem* system = new FontSystem();
    return *system;
}

}  // namespace

bool FontsReady() { return Fonts().config != nullptr; }

namespace {

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
};

// Asks our fontconfig configuration for the file of a family (the aliases of fonts.conf turn
// Windows names into ours and add the DejaVu fallbacks). False when nothing matches at all.
bool MatchFile(const char* family, int weight, bool italic, bool fixed, FontFile& out) {
    FcConfig* config = Fonts().config;
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    if (family && *family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (fixed) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            out.family = reinterpret_cast<const char*>(name);
    }
    FcPatternDestroy(match);
    return ok;
}

bool IsFixedRequest(const LOGFONT& lf) {
    return (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
}

// A face opened once per file to read its design metrics (for sizing by cell height).
FT_Face DesignFace(const FontFile& file) {
    static auto* faces = new std::map<std::pair<std::string, int>, FT_Face>();
    auto key = std::make_pair(file.path, file.index);
    auto it = faces->find(key);
    if (it != faces->end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(Fonts().library, file.path.c_str(), file.index, &face) != 0) face = nullptr;
    (*faces)[key] = face;
    return face;
}

// The Windows cell: OS/2 usWinAscent and usWinDescent, or the hhea values of a font without them.
void WinAscentDescent(FT_Face face, long& ascent, long& descent) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -face->descender;
    }
}

int Scale(long units, int ppem, FT_Face face) {
    return static_cast<int>(std::lround(static_cast<double>(units) * ppem / face->units_per_EM));
}

// Negative heights are the em in pixels; positive ones the cell, for which we take the largest em
// whose cell does not exceed the height asked for.
int PixelSizeFor(int lfHeight, FT_Face design) {
    if (lfHeight == 0) return kDefaultPixelSize;
    if (lfHeight < 0) return (std::min)(-lfHeight, kMaxPixelSize);
    int cell = (std::min)(lfHeight, kMaxPixelSize);
    if (!design) return cell;
    long ascent, descent;
    WinAscentDescent(design, ascent, descent);
    int ppem = static_cast<int>(std::ceil(static_cast<double>(cell) * design->units_per_EM / (ascent + descent)));
    while (ppem > 1 && Scale(ascent + descent, ppem, design) > cell) --ppem;
    return (std::max)(ppem, 1);
}

using FaceKey = std::tuple<std::string, int, int>;  // path, index, pixel size

std::map<FaceKey, std::shared_ptr<FontFace>>& FaceCache() {
    static auto* cache = new std::map<FaceKey, std::shared_ptr<FontFace>>();
    return *cache;
}

// What of a logical font decides its face: a program asks for the same few fonts again and again
// (every dialog's and control's font), and each answer is kept, so that fontconfig matches each
// request once.
using FaceRequest = std::tuple<std::string, int16_t, int16_t, bool, bool>;  // face, height, weight, italic, fixed

std::map<FaceRequest, std::shared_ptr<FontFace>>& RequestCache() {
    static auto* cache = new std::map<FaceRequest, std::shared_ptr<FontFace>>();
    return *cache;
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    FontFile file;
    int weight = FW_NORMAL;
    bool italic = false;
    bool fixedRequest = false;
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {
    for (int& a : byteAdvance_) a = -1;
}

FontFace::~FontFace() {
    if (impl_->face) FT_Done_Face(impl_->face);
}

namespace {

void ComputeMetrics(FT_Face face, int ppem, FontMetrics& m) {
    long ascent, descent;
    WinAscentDescent(face, ascent, descent);
    // The cell is the rounded sum of the Windows ascent and descent; the ascent is rounded and the
    // descent is what remains, so the two always add up to the cell.
    m.height = Scale(ascent + descent, ppem, face);
    m.ascent = (std::min)(Scale(ascent, ppem, face), m.height);
    m.descent = m.height - m.ascent;
    m.internalLeading = (std::max)(m.height - ppem, 0);
    // Windows' external leading: what the hhea line gap adds beyond the Windows cell.
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) {
        long gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        m.externalLeading = (std::max)(Scale(gap, ppem, face), 0);
    }
    m.maxCharWidth = static_cast<int>(std::ceil(static_cast<double>(face->max_advance_width) * ppem / face->units_per_EM));
    m.underlineOffset = (std::max)(Scale(-face->underline_position, ppem, face), 1);
    m.underlineThickness = (std::max)(Scale(face->underline_thickness, ppem, face), 1);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    m.strikeoutOffset = os2 && os2->version != 0xFFFF ? Scale(os2->yStrikeoutPosition, ppem, face) : m.ascent / 3;
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    m.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    m.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Realize(const LOGFONT& lf) {
    bool fixed = IsFixedRequest(lf);
    FaceRequest request{std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)), lf.lfHeight, lf.lfWeight,
                        lf.lfItalic != 0, fixed};
    auto asked = RequestCache().find(request);
    if (asked != RequestCache().end()) return asked->second;
    std::shared_ptr<FontFace> face = RealizeFile(lf, fixed);
    RequestCache().emplace(request, face);
    return face;
}

std::shared_ptr<FontFace> FontFace::RealizeFile(const LOGFONT& lf, bool fixed) {
    FontFile file;
    bool found = Fonts().library && MatchFile(lf.lfFaceName, lf.lfWeight, lf.lfItalic != 0, fixed, file);
    FT_Face design = found ? DesignFace(file) : nullptr;
    int ppem = PixelSizeFor(lf.lfHeight, design);
    FaceKey key{found ? file.path : std::string(), file.index, ppem};
    auto& cache = FaceCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    std::shared_ptr<FontFace> f(new FontFace());
    f->ppem_ = ppem;
    f->impl_->file = file;
    f->impl_->weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    f->impl_->italic = lf.lfItalic != 0;
    f->impl_->fixedRequest = fixed;
    FT_Face face = nullptr;
    if (design && FT_New_Face(Fonts().library, file.path.c_str(), file.index, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) == 0) {
        f->impl_->face = face;
        f->family_ = file.family;
        ComputeMetrics(face, ppem, f->metrics_);
    } else {
        if (face) FT_Done_Face(face);
        static bool told = false;
        if (!told) std::fprintf(stderr, "twinlook: не найден файл шрифта для \"%s\"\n", lf.lfFaceName);
        told = true;
        f->metrics_.height = ppem + ppem / 4;
        f->metrics_.ascent = ppem;
        f->metrics_.descent = ppem / 4;
        f->metrics_.maxCharWidth = ppem / 2;
        f->metrics_.fixedPitch = true;
    }
    int weighted = f->Advance(' ') * kSpaceWeight;
    for (int i = 0; i < 26; ++i) weighted += f->Advance(static_cast<char32_t>('a' + i)) * kLetterWeights[i];
    f->metrics_.aveCharWidth = (weighted + 500) / 1000;
    cache.emplace(key, f);
    return f;
}

bool FontFace::Has(char32_t c) const {
    return impl_->face && FT_Get_Char_Index(impl_->face, c) != 0;
}

int FontFace::FillByteAdvance(uint8_t byte) {
    char32_t c = Cp1251ToUnicode(byte);
    int a = GlyphOf(c).advance;
    byteAdvance_[byte] = a;
    return a;
}

const Glyph& FontFace::GlyphOf(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    if (Has(c) || !impl_->face) return Load(c, false);
    if (!fallbacksMade_) {
        fallbacksMade_ = true;
        // DejaVu covers far more of Unicode than Liberation; a fixed-pitch font first tries the
        // fixed-pitch DejaVu so columns keep their shape.
        const char* families[] = {impl_->fixedRequest || metrics_.fixedPitch ? "DejaVu Sans Mono" : nullptr,
                                  "DejaVu Sans"};
        for (const char* family : families) {
            FontFile file;
            if (!family || !MatchFile(family, impl_->weight, impl_->italic, false, file)) continue;
            if (file.path == impl_->file.path) continue;
            LOGFONT lf{};
            lf.lfHeight = static_cast<int16_t>(-ppem_);
            lf.lfWeight = static_cast<int16_t>(impl_->weight);
            lf.lfItalic = impl_->italic;
            std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
            fallbacks_.push_back(Realize(lf));
        }
    }
    for (auto& fallback : fallbacks_) {
        if (fallback->Has(c)) {
            Glyph g = fallback->GlyphOf(c);
            return glyphs_.emplace(c, std::move(g)).first->second;
        }
    }
    return Load(c, true);
}

// Loads, hints and renders one glyph (the font's "missing" box when `notdef`). Hinting is the
// same for measuring and drawing: both take this record.
const Glyph& FontFace::Load(char32_t c, bool notdef) {
    Glyph g;
    FT_Face face = impl_->face;
    if (!face) {
        g.advance = ppem_ / 2;
        return glyphs_.emplace(c, std::move(g)).first->second;
    }
    FT_UInt index = notdef ? 0 : FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
        FT_GlyphSlot slot = face->glyph;
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = bm.pitch >= 0 ? bm.buffer + y * bm.pitch
                                                         : bm.buffer + (g.rows - 1 - y) * -bm.pitch;
                std::memcpy(g.coverage.data() + static_cast<size_t>(y) * g.width, row, static_cast<size_t>(g.width));
            }
        }
    }
    return glyphs_.emplace(c, std::move(g)).first->second;
}

}  // namespace platform::gdi
