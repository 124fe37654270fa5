// resources.cpp: the program's resources: the string table (strings.cpp), menu 18 (menu.cpp), the
// accelerator tables (accel.cpp) and the pictures (pictures.cpp), gathered into the one resource set
// that main() hands to the platform. Start reading at resid.h, which numbers them all.
#include "resources/twinres.h"

const ResourceSet TwinlookResources = {
    TwinlookStrings,      TwinlookStringCount,
    TwinlookMenus,        TwinlookMenuCount,
    nullptr,              0,
    TwinlookAccelerators, TwinlookAcceleratorCount,
    TwinlookPictures,     TwinlookPictureCount,
};
