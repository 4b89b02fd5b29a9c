#include "axle/actions/MoveBy.h"

#include "axle/core/Node.h"

namespace axle {

MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return adopt(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    // Whatever moved the node since our last update shifts our path along with it.
    _start += _target->getPosition() - _previous;
    _previous = _start + _delta * t;
    _target->setPosition(_previous);
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

}  // namespace axle
