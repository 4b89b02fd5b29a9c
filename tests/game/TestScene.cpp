/*
 * Builds engine scenes whose first child is a TestScene layer, the place where layerOf looks for
 * it. When a file cannot be loaded the scene stays without children, and layerOf answers null,
 * which a test can check.
 */
#include "TestScene.h"

namespace vroomly::testing {

axle::Scene* TestScene::createScene(const std::string& name, axle::Node* child) {
    axle::Scene* scene = axle::Scene::create();
    auto* layer = axle::makeAutoreleased<TestScene>();
    axle::Node* root = axle::Node::create();
    root->setName(name);
    if (child) root->addChild(child);
    layer->setSceneNode(root);
    scene->addChild(layer);
    return scene;
}

axle::Scene* TestScene::createSceneFromFile(const std::string& file) {
    axle::Scene* scene = axle::Scene::create();
    auto* layer = axle::makeAutoreleased<TestScene>();
    if (layer->loadSceneFile(file)) scene->addChild(layer);
    return scene;
}

TestScene* TestScene::layerOf(axle::Scene* scene) {
    return scene->getChildrenCount() ? dynamic_cast<TestScene*>(scene->getChildren().front()) : nullptr;
}

}  // namespace vroomly::testing
