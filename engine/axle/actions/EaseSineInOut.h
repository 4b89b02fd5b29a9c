#pragma once
// Eases in and out along a half cosine: slow at both ends.

#include "axle/actions/EaseSine.h"

namespace axle {

using EaseSineInOut = EaseSine<SineShape::InOut>;

}  // namespace axle
