/*
 * Plays an action along 1 - cos(t * pi / 2), so half the time covers about 0.293 of the way.
 * reverse() gives the reversed inner action to EaseSineOut, or null if it has no reverse.
 */
#include "axle/actions/EaseSineIn.h"

#include <cmath>

#include "axle/actions/EaseSineOut.h"
#include "axle/base/Geometry.h"

namespace axle {

EaseSineIn::EaseSineIn(ActionInterval* action)
    : ActionEase(action, [](float t) { return 1 - std::cos(t * kPi / 2); }) {}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    if (!action) return nullptr;
    return adopt(new EaseSineIn(action));
}

EaseSineIn* EaseSineIn::clone() const { return create(dynamic_cast<ActionInterval*>(_inner->clone())); }

ActionEase* EaseSineIn::reverse() const {
    return EaseSineOut::create(dynamic_cast<ActionInterval*>(_inner->reverse()));
}

}  // namespace axle
