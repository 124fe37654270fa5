// barpaint.cpp: how the button bar looks. Each button is a grey face inside a black line, raised by
// a light upper-left edge and a dark lower-right edge two pixels deep, and drawn sunken with its
// contents one pixel lower and further right while it is held down. It shows its picture, its
// caption, or its picture above its caption, by the bar's style. A disabled button shows its
// caption embossed and its silhouette embossed in place of its picture. Pictures are copied as they
// are, so they are drawn on the button face colour.
#include "support/gui/bar.h"

// A button's edge: the black line and the two-pixel bevel inside it.
static const int EdgeWidth = 3;
// Room between the edge and the contents: the family's 65-pixel button around its longest caption
// leaves about this much at each side.
static const int PaddingX = 6;
static const int PaddingY = 3;
// The raster operation that paints the brush where the source is black and leaves the destination
// where it is white (the documented "PSDPxax"), for embossing a silhouette.
static const DWORD RopBrushWhereBlack = 0x00B8074AL;
static const UINT CaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

void BarButtonRect(HWND bar, const BarState* state, int index, RECT* rect)
{
    RECT client;
    GetClientRect(bar, &client);
    int border = (state->styleWord & BBS_BORDER) ? 1 : 0;
    int vertical = client.bottom - client.top > client.right - client.left;
    int left = border + (vertical ? 0 : index * state->buttonWidth);
    int top = border + (vertical ? index * state->buttonHeight : 0);
    SetRect(rect, left, top, left + state->buttonWidth, top + state->buttonHeight);
}

static void FillLine(HDC dc, int left, int top, int right, int bottom, int colour)
{
    RECT line = {left, top, right, bottom};
    FillRect(dc, &line, GuiSysBrush(colour));
}

// The black line and the bevel; returns the rectangle inside the edge.
static RECT DrawEdge(HDC dc, RECT r, int raised, int pressed)
{
    FrameRect(dc, &r, GuiSysBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
    FillRect(dc, &r, GuiSysBrush(COLOR_BTNFACE));
    if (pressed) {
        FillLine(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNSHADOW);
        FillLine(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNSHADOW);
    } else if (raised) {
        FillLine(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
        FillLine(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
        for (int i = 0; i < EdgeWidth - 1; i++) {
            FillLine(dc, r.left + i, r.bottom - 1 - i, r.right - i, r.bottom - i, COLOR_BTNSHADOW);
            FillLine(dc, r.right - 1 - i, r.top + i, r.right - i, r.bottom - i, COLOR_BTNSHADOW);
        }
    }
    InflateRect(&r, -(EdgeWidth - 1), -(EdgeWidth - 1));
    if (pressed)
        OffsetRect(&r, 1, 1);
    return r;
}

static SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    SIZE size = {0, 0};
    if (bitmap && GetObject(bitmap, sizeof(info), &info)) {
        size.cx = info.bmWidth;
        size.cy = info.bmHeight;
    }
    return size;
}

// The picture centred in `area`; a disabled button's silhouette embossed, light below and right
// of dark, as the family draws what cannot be pressed.
static void DrawPicture(HDC dc, const BarButton* button, const RECT* area)
{
    int embossed = !button->enabled && (button->style & BB_BUTTON_SILHOUETTE) && button->silhouette;
    HBITMAP bitmap = embossed ? button->silhouette : button->picture;
    SIZE size = BitmapSize(bitmap);
    if (!size.cx)
        return;
    int x = area->left + (area->right - area->left - size.cx) / 2;
    int y = area->top + (area->bottom - area->top - size.cy) / 2;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(source, bitmap);
    if (embossed) {
        HGDIOBJ oldBrush = SelectObject(dc, GuiSysBrush(COLOR_BTNHIGHLIGHT));
        BitBlt(dc, x + 1, y + 1, size.cx, size.cy, source, 0, 0, RopBrushWhereBlack);
        SelectObject(dc, GuiSysBrush(COLOR_BTNSHADOW));
        BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, RopBrushWhereBlack);
        SelectObject(dc, oldBrush);
    } else {
        BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    }
    SelectObject(source, oldBitmap);
    DeleteDC(source);
}

static void DrawCaption(HDC dc, const BarButton* button, RECT area)
{
    if (!button->caption[0])
        return;
    SetBkMode(dc, TRANSPARENT);
    if (!button->enabled) {
        RECT lower = area;
        OffsetRect(&lower, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, button->caption, -1, &lower, CaptionFormat);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawText(dc, button->caption, -1, &area, CaptionFormat);
}

static int TextHeight(HDC dc)
{
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    return metrics.tmHeight;
}

static void PaintButton(HWND bar, HDC dc, const BarState* state, int index)
{
    const BarButton* button = &state->buttons[index];
    RECT rect;
    BarButtonRect(bar, state, index, &rect);
    int pressed = state->pressed == index && state->pressedInside;
    RECT inside = DrawEdge(dc, rect, (button->style & BB_BUTTON_RAISED) != 0, pressed);
    uint16_t content = state->styleWord & BBS_CONTENTMASK;
    int pictures = content != BBS_CAPTIONS;
    int captions = content != BBS_PICTURES;
    RECT pictureArea = inside;
    if (captions) {
        RECT captionArea = inside;
        if (pictures) {
            captionArea.top = inside.bottom - TextHeight(dc) - PaddingY;
            pictureArea.bottom = captionArea.top;
        }
        DrawCaption(dc, button, captionArea);
    }
    if (pictures)
        DrawPicture(dc, button, &pictureArea);
    if (GetFocus() == bar && state->focus == index)
        DrawFocusRect(dc, &inside);
}

void BarPaint(HWND bar, HDC dc, const BarState* state, const RECT* dirty)
{
    RECT client;
    GetClientRect(bar, &client);
    FillRect(dc, dirty, GuiSysBrush(COLOR_BTNFACE));
    if (state->styleWord & BBS_BORDER)
        FrameRect(dc, &client, GuiSysBrush(COLOR_WINDOWFRAME));
    HFONT font = 0;
    GuiGetFont(bar, &font, 0, 0);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
    for (int i = 0; i < state->count; i++) {
        RECT rect, common;
        BarButtonRect(bar, state, i, &rect);
        if (IntersectRect(&common, &rect, dirty))
            PaintButton(bar, dc, state, i);
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

void BarFitSize(HWND bar, const BarState* state, int16_t* width, int16_t* height)
{
    uint16_t content = state->styleWord & BBS_CONTENTMASK;
    int pictures = content != BBS_CAPTIONS;
    int captions = content != BBS_PICTURES;
    HDC dc = GetDC(bar);
    if (!dc)
        return;
    HFONT font = 0;
    GuiGetFont(bar, &font, 0, 0);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
    int textWidth = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    for (int i = 0; i < state->count; i++) {
        const BarButton* button = &state->buttons[i];
        RECT text = {0, 0, 0, 0};
        DrawText(dc, button->caption, -1, &text, DT_CALCRECT | DT_SINGLELINE);
        textWidth = max(textWidth, text.right - text.left);
        SIZE picture = BitmapSize(button->picture);
        pictureWidth = max(pictureWidth, (int)picture.cx);
        pictureHeight = max(pictureHeight, (int)picture.cy);
    }
    int contentWidth = max(captions ? textWidth : 0, pictures ? pictureWidth : 0);
    int contentHeight = (captions ? TextHeight(dc) : 0) + (pictures ? pictureHeight : 0);
    if (captions && pictures && pictureHeight)
        contentHeight += PaddingY;
    if (oldFont)
        SelectObject(dc, oldFont);
    ReleaseDC(bar, dc);
    *width = (int16_t)(contentWidth + 2 * (EdgeWidth + PaddingX));
    *height = (int16_t)(contentHeight + 2 * (EdgeWidth + PaddingY));
}
