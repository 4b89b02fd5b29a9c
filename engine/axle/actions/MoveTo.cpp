/*
 * Reads the target's position once at the start and places the node between it and the fixed end
 * on each update, so a position set by anything else in between is overwritten.
 */
#include "axle/actions/MoveTo.h"

#include <cmath>

#include "axle/core/Node.h"

namespace axle {

MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), _end(position) {}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return adopt(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    _target->setPosition(Vec2(std::lerp(_start.x, _end.x, t), std::lerp(_start.y, _end.y, t)));
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

}  // namespace axle
