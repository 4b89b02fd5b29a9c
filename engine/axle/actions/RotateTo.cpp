/*
 * Fixes the signed turn at the start, then applies a linear share of it.
 */
#include "axle/actions/RotateTo.h"

#include <cmath>

#include "axle/core/Node.h"

namespace axle {

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), _goal(degrees) {}

RotateTo* RotateTo::create(float duration, float degrees) { return adopt(new RotateTo(duration, degrees)); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // From 350 to 10 the difference is -340, which becomes +20, so the node ends at 370. An exact
    // half turn keeps its sign.
    _turn = std::fmod(_goal - _start, 360.0f);
    if (_turn > 180) _turn -= 360;
    if (_turn < -180) _turn += 360;
}

void RotateTo::update(float t) { _target->setRotation(_start + _turn * t); }

RotateTo* RotateTo::clone() const { return create(_duration, _goal); }

}  // namespace axle
