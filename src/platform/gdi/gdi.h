// gdi.h: the GDI services of the platform: device contexts, fonts and text, brushes, pens,
// bitmaps and rectangles. Implemented in src/platform/gdi/. Start with objects.h (the records behind
// GDI handles and DCs) and dc.cpp (DCs on the window system's surfaces, memory DCs, SaveDC); then
// fonts.h (fontconfig with our own configuration in src/resources/fonts, FreeType, the glyph and
// advance cache), text.cpp and drawtext.cpp (text output and measuring), decode.h (UTF-8 or
// Windows-1251), draw.cpp (rectangles, lines, pixels), blit.cpp (bitmaps and raster operations),
// pictures.cpp (LoadBitmap, icons; icons.h is the window system's entry), caps.cpp, rects.cpp and
// png.cpp.
#pragma once

#include "platform/wintypes.h"
#include "platform/winconst.h"

// Values this part uses beyond winconst.h.
#define DEFAULT_GUI_FONT 17
#define NULLREGION 1
#define SIMPLEREGION 2
#define CLR_INVALID 0xFFFFFFFFu
#define DT_RASDISPLAY 1
#define RASTERCAPS 38
#define SIZEPALETTE 104
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15

// Objects.
HGDIOBJ WINAPI GetStockObject(int index);
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
int WINAPI GetObject(HGDIOBJ object, int size, void FAR* buffer);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* brush);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* font);
HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight,
                        BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                        BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                        LPCSTR face);

// Device contexts.
HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
int WINAPI SaveDC(HDC dc);
BOOL WINAPI RestoreDC(HDC dc, int saved);
int WINAPI GetDeviceCaps(HDC dc, int index);
COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC dc);
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
UINT WINAPI SetTextAlign(HDC dc, UINT align);
int WINAPI SetROP2(HDC dc, int mode);
int WINAPI GetROP2(HDC dc);
UINT WINAPI GetTextAlign(HDC dc);
int WINAPI GetClipBox(HDC dc, RECT FAR* rect);
DWORD WINAPI GetViewportOrg(HDC dc);
DWORD WINAPI GetCurrentPosition(HDC dc);
int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
DWORD WINAPI SetViewportOrg(HDC dc, int x, int y);

// Text.
BOOL WINAPI GetTextMetrics(HDC dc, TEXTMETRIC FAR* metrics);
DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count);  // LOWORD width, HIWORD height
// As GetTextExtent, tabs expanded: with no stops to every eighth average character width, with
// one to multiples of its distance, with more to those positions (from the text's start).
DWORD WINAPI GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int stopCount, const int FAR* stops);
BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE FAR* size);
int WINAPI GetTextFace(HDC dc, int size, LPSTR face);
BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count);
BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT FAR* rect, LPCSTR text,
                       UINT count, const int FAR* dx);
int WINAPI DrawText(HDC dc, LPCSTR text, int count, RECT FAR* rect, UINT format);

// Our extension, not a Windows 3.1 call: the code page in which a DC reads text bytes, for drawing
// and measuring alike (TextOut, ExtTextOut, DrawText, GetTextExtent, GetTextExtentPoint).
//   CP_ACP (the default): each valid UTF-8 multi-byte sequence is one character, every other byte
//     is Windows-1251, so a UTF-8 file name inside a Windows-1251 text reads right;
//   1251: every byte is Windows-1251, for text known to be Windows-1251 even where two of its
//     letters happen to form a valid UTF-8 sequence;
//   CP_UTF8: UTF-8, a byte that is no part of a valid sequence being Windows-1251 (so it reads as
//     CP_ACP does; the name says what the caller knows of the text).
// Returns the previous code page; GDI_ERROR, changing nothing, for a stale DC or another code page.
// SaveDC and RestoreDC keep it with the rest of the DC's state.
#define CP_ACP 0
#define CP_UTF8 65001
#define GDI_ERROR 0xFFFFFFFFu
UINT WINAPI SetTextCodePage(HDC dc, UINT codePage);

// Drawing.
int WINAPI FillRect(HDC dc, const RECT FAR* rect, HBRUSH brush);
int WINAPI FrameRect(HDC dc, const RECT FAR* rect, HBRUSH brush);
void WINAPI InvertRect(HDC dc, const RECT FAR* rect);
void WINAPI DrawFocusRect(HDC dc, const RECT FAR* rect);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
DWORD WINAPI MoveTo(HDC dc, int x, int y);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, POINT FAR* old);
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Polyline(HDC dc, const POINT FAR* points, int count);
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Bitmaps.
HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name);
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void FAR* bits);
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                       int swidth, int sheight, DWORD rop);

// Writes an icon as a size x size PNG picture with transparency for the desktop's icon theme:
// each pixel a block of the largest whole number of pixels that fits, centred, clear around it (a
// desktop cannot invert, so inverting pixels are clear too). FALSE when the handle is no icon, the
// icon is larger than size, or the file cannot be written.
BOOL WINAPI PlatformSaveIcon(HICON icon, int size, LPCSTR path);

// Rectangles and points.
void WINAPI SetRect(RECT FAR* rect, int left, int top, int right, int bottom);
void WINAPI SetRectEmpty(RECT FAR* rect);
void WINAPI CopyRect(RECT FAR* to, const RECT FAR* from);
void WINAPI InflateRect(RECT FAR* rect, int dx, int dy);
void WINAPI OffsetRect(RECT FAR* rect, int dx, int dy);
BOOL WINAPI IntersectRect(RECT FAR* result, const RECT FAR* a, const RECT FAR* b);
BOOL WINAPI SubtractRect(RECT FAR* result, const RECT FAR* a, const RECT FAR* b);
BOOL WINAPI UnionRect(RECT FAR* result, const RECT FAR* a, const RECT FAR* b);
BOOL WINAPI IsRectEmpty(const RECT FAR* rect);
BOOL WINAPI EqualRect(const RECT FAR* a, const RECT FAR* b);
BOOL WINAPI PtInRect(const RECT FAR* rect, POINT point);
