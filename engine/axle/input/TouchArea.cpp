/*
 * Converts the minimum finger size to points and grows small pictures to it; the result follows
 * the running view's physical scale.
 */
#include "axle/input/TouchArea.h"

#include <algorithm>

#include "axle/core/Engine.h"

namespace axle {

float millimetresToPoints(float millimetres) {
    const Engine* engine = Engine::current();
    const View* view = engine ? engine->getView() : nullptr;
    const float millimetresPerPoint = view ? view->getMillimetresPerPoint() : 0;
    return millimetresPerPoint > 0 ? millimetres / millimetresPerPoint : 0;
}

// With an unknown screen size the conversion gives 0 and the minimum in points wins; at 0.1 mm per
// point, 12 mm become 120 points and exceed it.
float minTouchSide() { return std::max(kMinTouchSide, millimetresToPoints(kMinTouchMillimetres)); }

Rect touchArea(const Rect& picture) {
    const float side = minTouchSide();
    const float width = std::max(picture.size.width, side);
    const float height = std::max(picture.size.height, side);
    return Rect(picture.getMidX() - width / 2, picture.getMidY() - height / 2, width, height);
}

float distanceToRect(const Rect& rect, Vec2 point) {
    const float dx = std::max({rect.getMinX() - point.x, 0.0f, point.x - rect.getMaxX()});
    const float dy = std::max({rect.getMinY() - point.y, 0.0f, point.y - rect.getMaxY()});
    return Vec2(dx, dy).length();
}

}  // namespace axle
