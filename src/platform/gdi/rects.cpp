// rects.cpp: the rectangle helpers, with Windows' rules for empty rectangles (right <= left or
// bottom <= top): an empty intersection or union comes back as all zeros and FALSE.
#include <algorithm>

#include "platform/gdi/gdi.h"

void WINAPI SetRect(RECT FAR* rect, int left, int top, int right, int bottom) {
    if (rect) *rect = RECT{left, top, right, bottom};
}

void WINAPI SetRectEmpty(RECT FAR* rect) { SetRect(rect, 0, 0, 0, 0); }

void WINAPI CopyRect(RECT FAR* to, const RECT FAR* from) {
    if (to && from) *to = *from;
}

void WINAPI InflateRect(RECT FAR* rect, int dx, int dy) {
    if (rect) *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
}

void WINAPI OffsetRect(RECT FAR* rect, int dx, int dy) {
    if (rect) *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
}

BOOL WINAPI IsRectEmpty(const RECT FAR* rect) {
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI EqualRect(const RECT FAR* a, const RECT FAR* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT FAR* rect, POINT p) {
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL WINAPI IntersectRect(RECT FAR* result, const RECT FAR* a, const RECT FAR* b) {
    if (!result || !a || !b) return FALSE;
    RECT r{(std::max)(a->left, b->left), (std::max)(a->top, b->top), (std::min)(a->right, b->right),
           (std::min)(a->bottom, b->bottom)};
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
        SetRectEmpty(result);
        return FALSE;
    }
    *result = r;
    return TRUE;
}

// The bounds of both; an empty rectangle adds nothing.
BOOL WINAPI UnionRect(RECT FAR* result, const RECT FAR* a, const RECT FAR* b) {
    if (!result || !a || !b) return FALSE;
    bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        SetRectEmpty(result);
        return FALSE;
    }
    if (emptyA) *result = *b;
    else if (emptyB) *result = *a;
    else
        *result = RECT{(std::min)(a->left, b->left), (std::min)(a->top, b->top), (std::max)(a->right, b->right),
                       (std::max)(a->bottom, b->bottom)};
    return TRUE;
}

// a minus b, taken away only when the difference is itself a rectangle: b must cross a from side
// to side in one direction and cover one of a's ends in the other. Otherwise the result is a.
BOOL WINAPI SubtractRect(RECT FAR* result, const RECT FAR* a, const RECT FAR* b) {
    if (!result || !a || !b) return FALSE;
    RECT r = *a;
    RECT cut;
    if (!IsRectEmpty(a) && IntersectRect(&cut, a, b)) {
        if (cut.left == a->left && cut.right == a->right) {
            if (cut.top == a->top) r.top = cut.bottom;
            else if (cut.bottom == a->bottom) r.bottom = cut.top;
        }
        if (cut.top == a->top && cut.bottom == a->bottom) {
            if (cut.left == a->left) r.left = cut.right;
            else if (cut.right == a->right) r.right = cut.left;
        }
    }
    if (IsRectEmpty(&r)) {
        SetRectEmpty(result);
        return FALSE;
    }
    *result = r;
    return TRUE;
}
