/*
 * Copies the outline into Chipmunk vectors and has the library write its hull, with zero
 * tolerance, into the caller's buffer.
 */
#include "axle/physics/ConvexHull.h"

#include <chipmunk/chipmunk.h>

namespace axle {

std::size_t hullScratchPoints(std::size_t count) { return count + 1; }

int convexHull(const std::vector<Vec2>& points, cpVect* scratch) {
    if (points.empty()) return 0;
    std::vector<cpVect> in;
    in.reserve(points.size());
    for (Vec2 p : points) in.push_back(cpv(p.x, p.y));
    return cpConvexHull(static_cast<int>(in.size()), in.data(), scratch, nullptr, 0.0);
}

}  // namespace axle
