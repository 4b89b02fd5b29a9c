/*
 * Steps all running actions with the same frame time and counts down _unfinished as they end. An
 * action's target doubles as its running mark: one without a target has ended and is passed over
 * by step and stop.
 */
#include "axle/actions/Spawn.h"

#include <algorithm>

#include "axle/actions/DelayTime.h"
#include "axle/actions/Sequence.h"

namespace axle {
namespace {
float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    // Starting from zero gives a spawn without actions a duration of zero.
    float longest = 0;
    for (FiniteTimeAction* a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}
}  // namespace

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(longestDuration(actions)) {
    for (FiniteTimeAction* a : actions) {
        // One object cannot run twice at once.
        if (_actions.contains(a)) a = dynamic_cast<FiniteTimeAction*>(a->clone());
        _actions.pushBack(a);
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) return nullptr;
    return adopt(new Spawn(actions));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _unfinished = _actions.size();
    _leftover = 0;
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (FiniteTimeAction* a : _actions) {
        if (a->getTarget()) a->stop();
    }
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    const unsigned run = runCount();
    _elapsed += dt;
    // With nothing left to run, as in an empty spawn, the whole step is left over.
    if (_unfinished == 0) {
        _leftover = dt;
        return;
    }
    // The last to finish has the least time left over; that is the spawn's.
    float least = dt;
    for (FiniteTimeAction* a : _actions) {
        if (!a->getTarget()) continue;
        a->step(dt);
        // An action may stop or restart the spawn from inside its step; the counters must then not
        // be touched by this older run.
        if (interrupted(run)) return;
        if (!a->isDone()) continue;
        // For actions of 0.3 s and 0.5 s, a first step of 0.6 s leaves 0.3 s and 0.1 s, so the
        // spawn reports 0.1 s.
        least = std::min(least, a->leftover());
        a->stop();
        --_unfinished;
    }
    if (_unfinished == 0) _leftover = least;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(dynamic_cast<FiniteTimeAction*>(a->clone()));
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : _actions) {
        auto* back = dynamic_cast<FiniteTimeAction*>(a->reverse());
        // A 1 s action beside a 3 s one ended 2 s early, so its reverse waits 2 s first. A null
        // reverse goes into the list unchanged and makes create return null.
        if (back && back->getDuration() < _duration) {
            back = Sequence::create(DelayTime::create(_duration - back->getDuration()), back);
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace axle
