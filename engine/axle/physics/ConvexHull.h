#pragma once
// The convex hull the physics library computes for a polygon's outline.
//
// The library's hull writes into a caller's buffer and, while it partitions the points, reads
// one point past the end of the output (when the points left over all lie on one side of a
// split); a buffer of exactly the input's size is read out of bounds, usually unnoticed and
// sometimes into an unmapped page.

#include <cstddef>
#include <vector>

#include "axle/base/Geometry.h"

struct cpVect;

namespace axle {

// Points of room the hull of `count` outline points needs.
std::size_t hullScratchPoints(std::size_t count);

// The hull of `points`, counter-clockwise, in the first points of `scratch`, which holds
// hullScratchPoints(points.size()) points. Returns how many (0 for no points).
int convexHull(const std::vector<Vec2>& points, cpVect* scratch);

}  // namespace axle
