/*
 * Blends the target's opacity from the value read at the start to a fixed end, so a rerun begins
 * from whatever opacity the node has by then.
 */
#include "axle/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "axle/core/Node.h"

namespace axle {

FadeTo::FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), _end(opacity) {}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return adopt(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    // An overshooting ease needs the clamp: 0 to 255 at t = 1.2 gives 306, which does not fit the
    // cast below.
    float value = std::clamp(std::round(std::lerp(_start, _end, t)), 0.0f, 255.0f);
    _target->setOpacity(static_cast<std::uint8_t>(value));
}

FadeTo* FadeTo::clone() const { return create(_duration, static_cast<std::uint8_t>(_end)); }

}  // namespace axle
