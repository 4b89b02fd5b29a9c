#pragma once
// Placeholder with the two calls the scene base makes; the level shell fills in
// the celebration. Virtual so tests can watch the scene base's calls.

#include "axle/core/Scene.h"

class BalloonLayer : public axle::Layer {
public:
    BalloonLayer() = default;

    // Puts `count` balloons back at their start; `node` is where they gather (null: nowhere special).
    virtual void resetBalloons(int count, axle::Node* node) {
        (void)count;
        (void)node;
    }
    // Releases the balloons: the level-end celebration.
    virtual void startBalloonsAnimation() {}
};
