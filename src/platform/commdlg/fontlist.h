// fontlist.h: the font families the font dialog offers: those fontconfig knows on this machine,
// and the Windows names our font configuration maps onto them ("Courier New", "Helv",
// "MS Sans Serif", "System").
#pragma once

#include <string>
#include <vector>

namespace platform::commdlg {

struct FontFamily {
    std::string name;
    bool fixedPitch = false;
};

// In name order without regard to case, each name once; read from fontconfig on first use.
const std::vector<FontFamily>& FontFamilies();
// The family of that name (any letter case), or null.
const FontFamily* FindFontFamily(const std::string& name);

}  // namespace platform::commdlg
