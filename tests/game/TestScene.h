#pragma once
// Scenes for the game tests: an AScene whose scene node is built in code or loaded from a file.

#include <string>

#include "core/AScene.h"

namespace vroomly::testing {

class TestScene : public AScene {
public:
    // An engine scene holding a TestScene whose scene node is named `name`, with `child` under it.
    static axle::Scene* createScene(const std::string& name, axle::Node* child = nullptr);
    // The same with the scene node loaded from `file`; an empty scene when it cannot be loaded.
    static axle::Scene* createSceneFromFile(const std::string& file);
    // The TestScene inside an engine scene made above.
    static TestScene* layerOf(axle::Scene* scene);
};

}  // namespace vroomly::testing
