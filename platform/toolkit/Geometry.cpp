/*
 * Rectangle arithmetic on edge values; apart from intersectRect, nothing here normalises an empty
 * or inverted result.
 */
#include "platform/toolkit/Geometry.h"

#include <algorithm>

namespace platform {

Rect offsetRect(const Rect& r, int dx, int dy) {
    return Rect{r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}

// Not clamped: insetting a width of 10 by 6 puts left at 6 and right at 4, which empty() reports.
Rect insetRect(const Rect& r, int dx, int dy) {
    return Rect{r.top + dy, r.left + dx, r.bottom - dy, r.right - dx};
}

Rect unionRect(const Rect& a, const Rect& b) {
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

Rect intersectRect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
           std::min(a.right, b.right)};
    // Edges 0 to 10 and 20 to 30 give 20 to 10, which becomes all zeros.
    return r.empty() ? Rect{} : r;
}

bool pointInRect(const Point& p, const Rect& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace platform
