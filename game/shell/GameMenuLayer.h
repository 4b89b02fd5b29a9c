#pragma once
// Placeholder so start-up can register this layer's scene-file reader; the level
// shell gives it its behaviour.

#include "axle/core/Scene.h"

class GameMenuLayer : public axle::Layer {
public:
    GameMenuLayer() = default;
};
