/*
 * Makes pauses; a clone starts afresh with the same duration.
 */
#include "axle/actions/DelayTime.h"

namespace axle {

DelayTime* DelayTime::create(float duration) { return adopt(new DelayTime(duration)); }

DelayTime* DelayTime::clone() const { return create(_duration); }

}  // namespace axle
