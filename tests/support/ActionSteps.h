#pragma once
// Steps the action tests build their sequences from.

#include <cstdint>
#include <vector>

#include "axle/actions/CallFunc.h"
#include "axle/actions/MoveBy.h"
#include "axle/core/Engine.h"

namespace axle::testing {

using Frames = std::vector<std::uint64_t>;

// A call-back step that records the frame it fires in, counting frames from 1.
inline CallFunc* mark(Frames& frames) {
    return CallFunc::create([&frames] { frames.push_back(Engine::getInstance()->getTotalFrames() + 1); });
}

inline MoveBy* right(float duration) { return MoveBy::create(duration, Vec2(100, 0)); }

}  // namespace axle::testing
