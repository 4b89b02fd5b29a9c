/*
 * Applies a turn as an offset from a start angle that follows changes made by others between
 * updates.
 */
#include "axle/actions/RotateBy.h"

#include "axle/core/Node.h"

namespace axle {

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), _turn(degrees) {}

RotateBy* RotateBy::create(float duration, float degrees) { return adopt(new RotateBy(duration, degrees)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getRotation();
}

void RotateBy::update(float t) {
    // From 0 with a turn of 90, t = 0.5 sets 45; if another action adds 10, _start becomes 10 and
    // the end 100.
    _start += _target->getRotation() - _previous;
    _previous = _start + _turn * t;
    _target->setRotation(_previous);
}

RotateBy* RotateBy::clone() const { return create(_duration, _turn); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_turn); }

}  // namespace axle
