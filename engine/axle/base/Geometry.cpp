/*
 * Box and transform arithmetic: the union of two rectangles, the inverse of an affine map, and the
 * upright box around a mapped rectangle.
 */
#include "axle/base/Geometry.h"

#include <algorithm>

namespace axle {

Rect Rect::unionWith(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A map that flattens an axis, such as a scale of 0, has no inverse; the identity stands in.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
    // A turn can make any corner the extreme one, so all four are mapped.
    Vec2 p[4] = {apply(r.origin), apply(Vec2(r.getMaxX(), r.getMinY())), apply(Vec2(r.getMinX(), r.getMaxY())),
                 apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace axle
