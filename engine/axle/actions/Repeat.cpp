/*
 * Runs one inner action pass after pass inside step, while _passes counts the completed ones.
 * Several short passes can finish in one frame.
 */
#include "axle/actions/Repeat.h"

namespace axle {

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      _inner(action),
      _times(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return adopt(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _passes = 0;
    _leftover = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last pass step has already stopped the inner action, so it must not be stopped
    // again.
    if (_passes < _times && _inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    const unsigned run = runCount();
    _elapsed += dt;
    float time = dt;
    // With an inner action of 0.5 s, a step of 1.2 s ends one pass with 0.7 s left, a second with
    // 0.2 s left, and gives that to the third.
    while (_passes < _times) {
        _inner->step(time);
        if (interrupted(run)) return;
        if (!_inner->isDone()) return;
        time = _inner->leftover();
        _inner->stop();
        if (++_passes < _times) _inner->startWithTarget(_target);
    }
    _leftover = time;
}

Repeat* Repeat::clone() const { return create(dynamic_cast<FiniteTimeAction*>(_inner->clone()), _times); }

Repeat* Repeat::reverse() const { return create(dynamic_cast<FiniteTimeAction*>(_inner->reverse()), _times); }

}  // namespace axle
