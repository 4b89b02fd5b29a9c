#include "ShippedContentTest.h"

#include "TestScene.h"
#include "axle/core/Engine.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/PageView.h"
#include "core/AScene.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"

namespace vroomly::testing {

void ShippedContentTest::SetUp() {
    GameTest::SetUp();
    axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
    axle::FileSystem::getInstance()->setSearchPaths({"res", "res/FireScene"});
    useScreen(1136, 640);
}

void ShippedContentTest::useScreen(float width, float height) {
    axle::View* view = axle::View::create("Test", axle::Rect(0, 0, width, height));
    view->setDesignResolutionSize(1136, 640, axle::ResolutionPolicy::FixedHeight);
    engine()->setView(view);
}

void ShippedContentTest::expectOnScreen(const axle::Rect& box, const std::string& what) const {
    const axle::Size visible = engine()->getVisibleSize();
    constexpr float kSlack = 0.01f;
    EXPECT_GE(box.getMinX(), -kSlack) << what << " is cut off on the left";
    EXPECT_LE(box.getMaxX(), visible.width + kSlack) << what << " is cut off on the right";
    EXPECT_GE(box.getMinY(), -kSlack) << what << " is cut off at the bottom";
    EXPECT_LE(box.getMaxY(), visible.height + kSlack) << what << " is cut off at the top";
}

void ShippedContentTest::standInForEveryLevel() {
    for (const char* name : {"TaxiScene", "FireScene", "DemolitionScene", "ConstructionScene", "IcecreamScene",
                             "JamScene", "ChristmassScene"})
        MenuScene::setLevelFactoryForTesting(name, [name] { return TestScene::createScene(name); });
}

void ShippedContentTest::run(axle::Scene* scene) {
    engine()->runWithScene(scene);
    stepFrames(1);
}

AScene* ShippedContentTest::runningLevel() const {
    // Levels with physics put their ground beside the layer.
    axle::Scene* scene = engine()->getRunningScene();
    if (!scene) return nullptr;
    for (axle::Node* child : scene->getChildren())
        if (auto* level = dynamic_cast<AScene*>(child)) return level;
    return nullptr;
}

std::string ShippedContentTest::runningSceneName() const {
    AScene* level = runningLevel();
    return level ? level->getSceneName() : std::string();
}

axle::Node* ShippedContentTest::find(const std::string& path) const {
    AScene* level = runningLevel();
    axle::Node* node = level ? nodeAtPath(level->getSceneNode(), path) : nullptr;
    if (!node) ADD_FAILURE() << "no node \"" << path << "\" in the running scene \"" << runningSceneName() << "\"";
    return node;
}

axle::Vec2 ShippedContentTest::centreOf(const axle::Node* node) {
    axle::Rect box = AUtils::convertNodeToWorldSpaceRect(node);
    return axle::Vec2(box.getMidX(), box.getMidY());
}

void ShippedContentTest::tapNode(const std::string& path) {
    if (axle::Node* node = find(path)) tap(centreOf(node));
}

void ShippedContentTest::swipe(axle::Vec2 from, axle::Vec2 to) {
    touchDown(from);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        stepFrames(1);
        touchMove(from + (to - from) * (static_cast<float>(i) / kSteps));
    }
    touchUp(to);
    stepSeconds(axle::PageView::kTurnSeconds);
    stepFrames(2);
}

}  // namespace vroomly::testing
