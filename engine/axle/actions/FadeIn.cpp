/*
 * Makes fades to opacity 255; the reverse goes to 0, not back to the opacity it started from.
 */
#include "axle/actions/FadeIn.h"

#include "axle/actions/FadeOut.h"

namespace axle {

FadeIn* FadeIn::create(float duration) { return adopt(new FadeIn(duration)); }

FadeIn* FadeIn::clone() const { return create(_duration); }

Action* FadeIn::reverse() const { return FadeOut::create(_duration); }

}  // namespace axle
