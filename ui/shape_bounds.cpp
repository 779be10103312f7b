/*
 * Computes a shape object's bounding box from its transformed polygon points, and clips a
 * rectangle to a picture's extent.
 */
#include "ui/shape_bounds.h"

#include <algorithm>

#include "data/shapes/sob.h"

std::optional<SRectI> ShapeBounds(const CSob& sob) {
    const CPolygonShape* shape = sob.Shape();
    if (!shape) return std::nullopt;
    std::vector<SPointI> points = shape->TransformedPoints(1, 1);
    if (points.empty()) return std::nullopt;
    SRectI r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const SPointI& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

SRectI ClipToPicture(const SRectI& r, int32_t width, int32_t height) {
    SRectI c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
             std::min(r.bottom, height)};
    // Example: left -5, right 3 with width 10 gives 0..3, while left 12 gives right 10, so 12 >=
    // 10 and the result is empty.
    if (c.left >= c.right || c.top >= c.bottom) return {};
    return c;
}
