// fontlist.cpp: the font families of the font dialog (see fontlist.h).
#include "platform/commdlg/fontlist.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <map>

#include "platform/gdi/libraries.h"

namespace platform::commdlg {
namespace {

// A LOGFONT face name holds 31 characters and a zero; longer family names cannot be chosen.
constexpr size_t kMaxFaceName = 31;

// The Windows faces our font configuration gives a font to, whatever the machine has.
const FontFamily kMappedFamilies[] = {
    {"Courier New", true},
    {"Helv", false},
    {"MS Sans Serif", false},
    {"System", false},
};

// Face names are Windows-1251 text in a LOGFONT; fontconfig's are UTF-8, so only plain ASCII
// names are taken, which covers the families' usual names.
bool Usable(const std::string& name) {
    if (name.empty() || name.size() > kMaxFaceName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

struct IgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

std::vector<FontFamily> ReadFamilies() {
    std::map<std::string, bool, IgnoringCase> families;
    for (const FontFamily& mapped : kMappedFamilies) families[mapped.name] = mapped.fixedPitch;
    // A configuration of the machine's own, made and freed here: fontconfig's default one would
    // live until FcFini, which nothing in the platform calls.
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    FcFontSet* fonts = (config && pattern && objects) ? FcFontList(config, pattern, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        std::string name = reinterpret_cast<const char*>(family);
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing);
        if (Usable(name) && !families.count(name)) families[name] = spacing >= FC_MONO;
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    if (config) FcConfigDestroy(config);
    std::vector<FontFamily> list;
    for (const auto& [name, fixed] : families) list.push_back({name, fixed});
    return list;
}

}  // namespace

const std::vector<FontFamily>& FontFamilies() {
    static const std::vector<FontFamily> families = ReadFamilies();
    return families;
}

const FontFamily* FindFontFamily(const std::string& name) {
    for (const FontFamily& family : FontFamilies())
        if (strcasecmp(family.name.c_str(), name.c_str()) == 0) return &family;
    return nullptr;
}

}  // namespace platform::commdlg
