#pragma once
// Points, sizes and rectangles in device pixels. A rectangle includes Left and Top and excludes
// Right and Bottom, as everywhere in the window system.

#include <base/Types.h>

#include <algorithm>

// A point in device pixels.
struct TPoint {
    // The horizontal coordinate.
    Integer X = 0;
    // The vertical coordinate.
    Integer Y = 0;
    // Whether two points are the same.
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A size in device pixels.
struct TSize {
    // The width.
    Integer cx = 0;
    // The height.
    Integer cy = 0;
    // Whether two sizes are the same.
    friend bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle in device pixels, Right and Bottom excluded.
struct TRect {
    // The left edge.
    Integer Left = 0;
    // The top edge.
    Integer Top = 0;
    // The right edge, excluded.
    Integer Right = 0;
    // The bottom edge, excluded.
    Integer Bottom = 0;

    // The width.
    Integer Width() const { return Right - Left; }
    // The height.
    Integer Height() const { return Bottom - Top; }
    // Whether the rectangle covers no pixel.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Whether the point lies inside.
    bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    // The top-left corner.
    TPoint TopLeft() const { return {Left, Top}; }
    // The bottom-right corner, just outside.
    TPoint BottomRight() const { return {Right, Bottom}; }
    // Whether two rectangles are the same.
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The window system's names for the same records.
using POINT = TPoint;
// The window system's name of TSize.
using SIZE = TSize;
// The window system's name of TRect.
using RECT = TRect;

// The point x, y.
inline TPoint Point(Integer x, Integer y) {
    return {x, y};
}
// The rectangle of the four edges.
inline TRect Rect(Integer left, Integer top, Integer right, Integer bottom) {
    return {left, top, right, bottom};
}
// The rectangle at left, top of width by height.
inline TRect Bounds(Integer left, Integer top, Integer width, Integer height) {
    return {left, top, left + width, top + height};
}

// Whether the point lies inside the rectangle.
inline bool PtInRect(const TRect& r, TPoint p) {
    return r.Contains(p);
}
// Whether the rectangle covers no pixel.
inline bool IsRectEmpty(const TRect& r) {
    return r.IsEmpty();
}
// Moves the rectangle by dx, dy.
inline void OffsetRect(TRect& r, Integer dx, Integer dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}
// Grows the rectangle by dx on the left and right and dy at the top and bottom.
inline void InflateRect(TRect& r, Integer dx, Integer dy) {
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
}
// Returns false and an empty rectangle when the two do not overlap.
inline bool IntersectRect(TRect& out, const TRect& a, const TRect& b) {
    out = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
           std::min(a.Bottom, b.Bottom)};
    if (out.IsEmpty()) {
        out = {};
        return false;
    }
    return true;
}
// An empty rectangle does not widen the union.
inline bool UnionRect(TRect& out, const TRect& a, const TRect& b) {
    if (a.IsEmpty()) {
        out = b;
    } else if (b.IsEmpty()) {
        out = a;
    } else {
        out = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
    }
    return !out.IsEmpty();
}
