// twinlook-icon: writes the program's icon (icon resource 10) as a PNG picture for the desktop:
//     twinlook-icon SCALE FILE.png
// SCALE 1 gives the icon's own 32 x 32 pixels, 2 a crisp 64 x 64 picture of the same pixels. The
// build runs it, so the installed pictures always show the icon the program's windows carry.
#include <cstdio>
#include <cstdlib>

#include "resources/resid.h"
#include "resources/twinres.h"

// A desktop's icon theme has no use for pictures beyond 256 x 256 pixels.
static const int MaxScale = 8;

int main(int argc, char** argv)
{
    int scale = argc == 3 ? atoi(argv[1]) : 0;
    if (scale < 1 || scale > MaxScale) {
        fprintf(stderr, "usage: twinlook-icon SCALE FILE.png   (SCALE 1 to %d)\n", MaxScale);
        return 2;
    }
    PlatformSetResources(&TwinlookResources);
    HICON icon = LoadIcon(PROGRAM_INSTANCE, MAKEINTRESOURCE(IconProgram));
    if (!PlatformSaveIcon(icon, scale, argv[2])) {
        fprintf(stderr, "twinlook-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
