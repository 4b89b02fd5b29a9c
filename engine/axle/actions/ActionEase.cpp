/*
 * Wraps an interval action and feeds it curved progress. The wrapper alone keeps time: its step()
 * leads to update(), which hands the curve's value to the inner update() without going through the
 * inner step().
 */
#include "axle/actions/ActionEase.h"

namespace axle {

ActionEase::ActionEase(ActionInterval* action, Curve curve)
    : ActionInterval(action->getDuration()), _inner(action), _curve(std::move(curve)) {}

ActionEase* ActionEase::create(ActionInterval* action, Curve curve) {
    if (!action || !curve) return nullptr;
    return adopt(new ActionEase(action, std::move(curve)));
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Skips an inner action that is not bound, so it is not stopped twice.
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are exact whatever the curve's rounding, so an eased action lands on its goal.
    _inner->update(t <= 0 ? 0.0f : (t >= 1 ? 1.0f : _curve(t)));
}

ActionEase* ActionEase::clone() const { return create(dynamic_cast<ActionInterval*>(_inner->clone()), _curve); }

ActionEase* ActionEase::reverse() const {
    Curve forward = _curve;
    // With a curve of t * t, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return create(dynamic_cast<ActionInterval*>(_inner->reverse()), [forward](float t) { return 1 - forward(1 - t); });
}

}  // namespace axle
