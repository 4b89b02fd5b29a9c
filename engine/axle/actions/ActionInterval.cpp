/*
 * Turns frame times into progress from 0 to 1. step() adds up the time and calls update();
 * isDone() and leftover() read the same total.
 */
#include "axle/actions/ActionInterval.h"

#include <algorithm>

namespace axle {

ActionInterval::ActionInterval(float duration) { _duration = std::max(0.0f, duration); }

// The tolerance is 1e-6 s up to a duration of 1 s and grows with it beyond: 10 s counts as reached
// at 9.99999.
bool ActionInterval::reaches(double elapsed, double duration) {
    return elapsed >= duration - 1e-6 * std::max(1.0, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // A duration of 0 is reached at once, which keeps it from the division below.
    if (reaches(_elapsed, _duration)) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0)));
}

bool ActionInterval::isDone() const { return reaches(_elapsed, _duration); }

float ActionInterval::leftover() const {
    if (!isDone()) return 0;
    return static_cast<float>(std::max(0.0, _elapsed - _duration));
}

void ActionInterval::seekTo(float t) {
    double goal = std::clamp(static_cast<double>(t), 0.0, 1.0) * _duration;
    // With 2 s and 1.5 s elapsed, t = 0.5 asks for 1 s and is ignored; t = 1 steps 0.5 s.
    if (goal > _elapsed) step(static_cast<float>(goal - _elapsed));
}

}  // namespace axle
