/*
 * Walks through the steps with _current as the index of the running one. startWithTarget starts
 * the first; step then stops each finished step, starts the next and passes on the spare time. An
 * empty sequence is done at once and leaves over all the time it is given.
 */
#include "axle/actions/Sequence.h"

#include <algorithm>

namespace axle {
namespace {
float totalDuration(const std::vector<FiniteTimeAction*>& steps) {
    // Summing in double keeps rounding errors from building up over many short steps.
    double sum = 0;
    for (FiniteTimeAction* s : steps) sum += s->getDuration();
    return static_cast<float>(sum);
}
}  // namespace

Sequence::Sequence(const std::vector<FiniteTimeAction*>& steps) : ActionInterval(totalDuration(steps)) {
    for (FiniteTimeAction* s : steps) _steps.pushBack(s);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    if (std::find(steps.begin(), steps.end(), nullptr) != steps.end()) return nullptr;
    return adopt(new Sequence(steps));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return create(std::vector<FiniteTimeAction*>(steps));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _leftover = 0;
    if (!_steps.empty()) _steps[0]->startWithTarget(target);
}

void Sequence::stop() {
    // Past the last step there is nothing to stop, and a step without a target is not running.
    if (_current < _steps.size() && _steps[_current]->getTarget()) _steps[_current]->stop();
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    const unsigned run = runCount();
    _elapsed += dt;
    float time = dt;
    // With steps of 0.3 s and 0.5 s, a frame of 1 s leaves 0.7 s after the first and 0.2 s after
    // the second, which becomes the sequence's own leftover.
    while (_current < _steps.size()) {
        FiniteTimeAction* current = _steps[_current];
        current->step(time);
        if (interrupted(run)) return;
        if (!current->isDone()) return;
        time = current->leftover();
        // Stopping comes before the next start because the same object may be the next step too.
        current->stop();
        if (++_current < _steps.size()) _steps[_current]->startWithTarget(_target);
    }
    _leftover = time;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* s : _steps) copies.push_back(dynamic_cast<FiniteTimeAction*>(s->clone()));
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _steps.raw().rbegin(); it != _steps.raw().rend(); ++it) {
        reversed.push_back(dynamic_cast<FiniteTimeAction*>((*it)->reverse()));
    }
    return create(reversed);
}

}  // namespace axle
