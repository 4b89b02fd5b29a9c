/*
 * Keeps one inner action going by stopping and restarting it within step whenever it is done,
 * carrying its spare time into the next pass.
 */
#include "axle/actions/RepeatForever.h"

namespace axle {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return adopt(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->getTarget()) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    const unsigned run = runCount();
    float time = dt;
    for (;;) {
        _inner->step(time);
        if (interrupted(run)) return;
        if (!_inner->isDone()) return;
        time = _inner->leftover();
        _inner->stop();
        _inner->startWithTarget(_target);
        // An inner action without duration is done on each step, so without this return the loop
        // would never leave the frame.
        if (_inner->getDuration() <= 0) return;
    }
}

RepeatForever* RepeatForever::clone() const { return create(dynamic_cast<FiniteTimeAction*>(_inner->clone())); }

// An inner action without a reverse yields null here, which create passes on.
RepeatForever* RepeatForever::reverse() const { return create(dynamic_cast<FiniteTimeAction*>(_inner->reverse())); }

}  // namespace axle
