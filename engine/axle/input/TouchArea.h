#pragma once
// How much of the screen a small finger's touch answers in. Every target answers within an
// area at least kMinTouchSide points on each side, grown about its picture's centre, and at
// least kMinTouchMillimetres on a screen whose physical size the host knows. Where grown
// areas overlap, the target whose picture lies nearest the finger takes the touch.

#include "axle/base/Geometry.h"

namespace axle {

inline constexpr float kMinTouchSide = 100;
inline constexpr float kMinTouchMillimetres = 12;

// The least side of a touch area on the running view, points.
float minTouchSide();
// Millimetres on the running view's screen as points; 0 when its physical size is unknown.
float millimetresToPoints(float millimetres);
// The picture grown about its centre to at least minTouchSide() each way.
Rect touchArea(const Rect& picture);
// How far the point lies from the rectangle (0 inside it).
float distanceToRect(const Rect& rect, Vec2 point);

}  // namespace axle
