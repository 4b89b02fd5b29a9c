/*
 * Binds an action to its target; each start bumps the run count that interrupted() compares.
 */
#include "axle/actions/Action.h"

namespace axle {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
    ++_runs;
}

void Action::stop() { _target = nullptr; }

}  // namespace axle
