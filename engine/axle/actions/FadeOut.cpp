/*
 * Makes fades to opacity 0; the reverse goes to 255, not back to the opacity it started from.
 */
#include "axle/actions/FadeOut.h"

#include "axle/actions/FadeIn.h"

namespace axle {

FadeOut* FadeOut::create(float duration) { return adopt(new FadeOut(duration)); }

FadeOut* FadeOut::clone() const { return create(_duration); }

Action* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace axle
