// twinlook-icon: writes the program's icon as a PNG picture for the desktop's icon theme:
//     twinlook-icon SIZE FILE.png
// The picture is icon resource 10 (32 x 32) at the largest whole scale that fits SIZE, so 32, 64
// and 128 are its pixels doubled and doubled again and 48 is its own pixels with a margin; below 32
// it is icon 11, the same picture drawn at 16 x 16, with a margin at 24. A pixel is never blurred
// into its neighbours. The build runs it, so the installed pictures always show the icon the
// program's windows carry.
#include <cstdio>
#include <cstdlib>

#include "resources/resid.h"
#include "resources/twinres.h"

// A desktop's icon theme has no use for pictures beyond 256 x 256 pixels.
static const int MaxSize = 256;
// Below this the large icon does not fit and the small one is drawn.
static const int LargeIconSize = 32;

int main(int argc, char** argv)
{
    int size = argc == 3 ? atoi(argv[1]) : 0;
    if (size < 16 || size > MaxSize) {
        fprintf(stderr, "usage: twinlook-icon SIZE FILE.png   (SIZE 16 to %d)\n", MaxSize);
        return 2;
    }
    PlatformSetResources(&TwinlookResources);
    int id = size >= LargeIconSize ? IconProgram : IconProgramSmall;
    HICON icon = LoadIcon(PROGRAM_INSTANCE, MAKEINTRESOURCE(id));
    if (!PlatformSaveIcon(icon, size, argv[2])) {
        fprintf(stderr, "twinlook-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
