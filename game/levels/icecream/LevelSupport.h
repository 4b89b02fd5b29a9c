#pragma once
// What the two ice-cream scenes share: sounds that keep to the game-wide switch, and
// timelines of a scene file started on one node.

#include <string>

#include "audio/ComAudioEffectWrapper.h"
#include "audio/NamedSound.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"

namespace icecream {

// Starts sound `name` of `node` (its child `name`, that child's component `name`) with the
// component's own loop setting, unless sound is switched off.
inline void playSound(const axle::Node* node, const std::string& name) {
    if (ComAudioEffectWrapper::isSoundDisabled()) return;
    if (axle::AudioComponent* audio = namedSound(node, name)) audio->playEffect();
}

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
