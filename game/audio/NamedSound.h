#pragma once
// The game's sound convention: sound X of a node is the audio component X of its child X.

#include <string>

#include "axle/core/Node.h"
#include "axle/scene/AudioComponent.h"

// Sound `name` of `node`, or null when the child or its component is missing.
inline axle::AudioComponent* namedSound(const axle::Node* node, const std::string& name) {
    axle::Node* holder = node ? node->getChildByName(name) : nullptr;
    return holder ? holder->getComponent<axle::AudioComponent>(name) : nullptr;
}
