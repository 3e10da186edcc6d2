#pragma once

// Points and rectangles in the toolkit's coordinates: whole points (one point is
// one pixel), the vertical axis pointing down. A control's bounds are in its
// window's content coordinates (0,0 is the top-left corner of the content); a
// window's content bounds are in screen coordinates.
//
// A rectangle holds its edges (top, left, bottom, right). It contains the points
// with left <= x < right and top <= y < bottom, so its width is right - left.

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // No point inside: width or height is 0 or negative.
    bool empty() const { return right <= left || bottom <= top; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle of the given width and height whose top-left corner is (left, top).
inline Rect makeRect(int left, int top, int width, int height) {
    return Rect{top, left, top + height, left + width};
}

// r moved right by dx and down by dy.
Rect offsetRect(const Rect& r, int dx, int dy);

// r with dx taken from each side and dy from the top and the bottom (negative values
// grow it).
Rect insetRect(const Rect& r, int dx, int dy);

// The smallest rectangle holding the edges of both: the least top and left, the
// greatest bottom and right. An empty rectangle counts like any other.
Rect unionRect(const Rect& a, const Rect& b);

// The common part of a and b; an empty rectangle (all edges 0) when they do not meet.
Rect intersectRect(const Rect& a, const Rect& b);

// Whether p lies inside r (left and top edges included, right and bottom excluded).
bool pointInRect(const Point& p, const Rect& r);

} // namespace platform
