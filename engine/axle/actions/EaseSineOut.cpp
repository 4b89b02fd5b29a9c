/*
 * Plays an action along sin(t * pi / 2), so a third of the time already covers half the way.
 * reverse() gives the reversed inner action to EaseSineIn, or null if it has no reverse.
 */
#include "axle/actions/EaseSineOut.h"

#include <cmath>

#include "axle/actions/EaseSineIn.h"
#include "axle/base/Geometry.h"

namespace axle {

EaseSineOut::EaseSineOut(ActionInterval* action) : ActionEase(action, [](float t) { return std::sin(t * kPi / 2); }) {}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    if (!action) return nullptr;
    return adopt(new EaseSineOut(action));
}

EaseSineOut* EaseSineOut::clone() const { return create(dynamic_cast<ActionInterval*>(_inner->clone())); }

ActionEase* EaseSineOut::reverse() const {
    return EaseSineIn::create(dynamic_cast<ActionInterval*>(_inner->reverse()));
}

}  // namespace axle
