/*
 * Takes the target's scale at the start and interpolates each axis on its own towards the end
 * scale.
 */
#include "axle/actions/ScaleTo.h"

#include <cmath>

#include "axle/core/Node.h"

namespace axle {

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), _endX(scaleX), _endY(scaleY) {}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return adopt(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

// At t = 1 std::lerp returns exactly the end value, so no rounding error remains.
void ScaleTo::update(float t) { _target->setScale(std::lerp(_startX, _endX, t), std::lerp(_startY, _endY, t)); }

// ScaleBy changes the end values on start, so it needs its own clone.
ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

}  // namespace axle
