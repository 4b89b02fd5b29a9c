#pragma once
// Eases in along a quarter sine: a slow start, full speed at the end. Reverses to EaseSineOut.

#include "axle/actions/EaseSine.h"

namespace axle {

using EaseSineIn = EaseSine<SineShape::In>;

}  // namespace axle
