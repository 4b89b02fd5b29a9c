/*
 * Plays an action along a half cosine: t = 0.25 gives about 0.146 and t = 0.75 about 0.854. That
 * symmetry lets reverse() keep the curve and reverse just the inner action.
 */
#include "axle/actions/EaseSineInOut.h"

#include <cmath>

#include "axle/base/Geometry.h"

namespace axle {

EaseSineInOut::EaseSineInOut(ActionInterval* action)
    : ActionEase(action, [](float t) { return -0.5f * (std::cos(kPi * t) - 1); }) {}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    if (!action) return nullptr;
    return adopt(new EaseSineInOut(action));
}

EaseSineInOut* EaseSineInOut::clone() const { return create(dynamic_cast<ActionInterval*>(_inner->clone())); }

ActionEase* EaseSineInOut::reverse() const {
    return EaseSineInOut::create(dynamic_cast<ActionInterval*>(_inner->reverse()));
}

}  // namespace axle
