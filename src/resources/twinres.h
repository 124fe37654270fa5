// twinres.h: the program's resource set and the tables it is made of. main() hands TwinlookResources
// to the platform; the tables are defined one kind to a file in this folder.
#pragma once

#include "platform/platform.h"

extern const ResString TwinlookStrings[];
extern const int TwinlookStringCount;
extern const ResMenu TwinlookMenus[];
extern const int TwinlookMenuCount;
extern const ResAccelTable TwinlookAccelerators[];
extern const int TwinlookAcceleratorCount;
extern const ResPicture TwinlookPictures[];
extern const int TwinlookPictureCount;

// Everything above, as one record for PlatformMain and for the tests.
extern const ResourceSet TwinlookResources;
