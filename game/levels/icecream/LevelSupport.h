#pragma once
// What the two ice-cream scenes share: timelines of a scene file started on one node.

#include <string>

#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"

namespace icecream {

// A fresh timeline of `file` playing `animation` on `node`, or null when either is missing.
inline axle::Timeline* playTimeline(axle::Node* node, const char* file, const std::string& animation, bool loop) {
    if (!node) return nullptr;
    axle::Timeline* timeline = axle::SceneReader::createTimeline(file);
    if (!timeline) return nullptr;
    node->runAction(timeline);
    timeline->play(animation, loop);
    return timeline;
}

}  // namespace icecream
