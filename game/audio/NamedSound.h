#pragma once
// The game's sound convention: sound X of a node is the audio component X of its child X.

#include <string>

#include "audio/ComAudioEffectWrapper.h"
#include "axle/core/Node.h"
#include "axle/scene/AudioComponent.h"

// Sound `name` of `node`, or null when the child or its component is missing.
inline axle::AudioComponent* namedSound(const axle::Node* node, const std::string& name) {
    axle::Node* holder = node ? node->getChildByName(name) : nullptr;
    return holder ? holder->getComponent<axle::AudioComponent>(name) : nullptr;
}

// Starts sound `name` of `node` straight from its component, nobody keeping its id, so it
// plays out even when its node goes. Nothing starts while sound is off. Returns the id (0: none).
inline unsigned startNamedSound(const axle::Node* node, const std::string& name) {
    if (ComAudioEffectWrapper::isSoundDisabled()) return 0;
    axle::AudioComponent* audio = namedSound(node, name);
    return audio ? audio->playEffect() : 0;
}
