#pragma once
// Placeholder so start-up can register this layer's scene-file reader; the level
// shell gives it its behaviour.

#include "axle/core/Scene.h"

class SunCloudLayer : public axle::Layer {
public:
    SunCloudLayer() = default;
};
