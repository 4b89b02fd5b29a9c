#include "axle/actions/ActionInstant.h"

namespace axle {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _fired = false;
    _leftover = 0;
}

void ActionInstant::step(float dt) {
    if (_fired) return;
    // Marked first: execute() may stop or restart this action.
    _fired = true;
    _leftover = dt;
    execute();
}

}  // namespace axle
