#pragma once
// Eases out along a quarter sine: full speed at the start, a slow end. Reverses to EaseSineIn.

#include "axle/actions/EaseSine.h"

namespace axle {

using EaseSineOut = EaseSine<SineShape::Out>;

}  // namespace axle
