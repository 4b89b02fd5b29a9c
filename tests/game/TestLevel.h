#pragma once
// A stand-in level: an empty scene node with the level's name and the scene base's
// behaviour, for tests of the level sequence before the real levels exist.

#include <string>

#include "axle/base/Ref.h"
#include "core/AScene.h"
#include "menu/MenuScene.h"

namespace vroomly::testing {

class TestLevel : public AScene {
public:
    explicit TestLevel(std::string name) : _name(std::move(name)) {}

    static axle::Scene* createScene(const std::string& name) {
        axle::Scene* scene = axle::Scene::create();
        if (auto* level = axle::makeAutoreleased<TestLevel>(name)) scene->addChild(level);
        return scene;
    }

    // Makes each of the menu's level names open a TestLevel of that name.
    static void standInForEveryLevel() {
        for (const char* name : {"TaxiScene", "FireScene", "DemolitionScene", "ConstructionScene", "IcecreamScene",
                                 "JamScene", "ChristmassScene"})
            MenuScene::setLevelFactoryForTesting(name, [name] { return createScene(name); });
    }

    bool init() override {
        if (!AScene::init()) return false;
        axle::Node* root = axle::Node::create();
        root->setName(_name);
        setSceneNode(root);
        return true;
    }

private:
    std::string _name;
};

}  // namespace vroomly::testing
