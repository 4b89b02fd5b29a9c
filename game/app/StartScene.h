#pragma once
// A stand-in first scene until the main menu exists: an empty scene node named
// "StartScene" with the scene base's behaviour.

#include "core/AScene.h"

class StartScene : public AScene {
public:
    static axle::Scene* createScene();
    bool init() override;
};
