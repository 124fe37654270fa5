// caps.cpp: GetDeviceCaps. Every DC describes the screen: 96 dots per inch, true colour, and the
// screen size the window system reports.
#include "platform/gdi/objects.h"
#include "platform/gdi/gdi.h"
#include "platform/metrics/metrics.h"

namespace {

constexpr int kDotsPerInch = 96;
constexpr int kWindows31DriverVersion = 0x030A;
// RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT: what our DCs can do with bitmaps.
constexpr int kRasterCaps = 0x0001 | 0x0008 | 0x0800;

int Millimetres(int pixels) { return pixels * 254 / (kDotsPerInch * 10); }

}  // namespace

int WINAPI GetDeviceCaps(HDC dc, int index) {
    if (!platform::gdi::Dcs().Get(dc)) return 0;
    switch (index) {
    case DRIVERVERSION: return kWindows31DriverVersion;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return Millimetres(GetSystemMetrics(SM_CXSCREEN));
    case VERTSIZE: return Millimetres(GetSystemMetrics(SM_CYSCREEN));
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;  // more than a palette's worth, as Windows says for true colour
    case RASTERCAPS: return kRasterCaps;
    case SIZEPALETTE: return 0;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDotsPerInch;
    default: return 0;
    }
}
