/*
 * Builds a scene around an empty node, whose name the scene base then reports to analytics.
 */
#include "app/StartScene.h"

axle::Scene* StartScene::createScene() { return AScene::wrapInScene<StartScene>(); }

bool StartScene::init() {
    if (!AScene::init()) return false;
    axle::Node* root = axle::Node::create();
    root->setName("StartScene");
    setSceneNode(root);
    return true;
}
