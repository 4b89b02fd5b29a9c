#include "ShippedContentTest.h"

#include <algorithm>
#include <cmath>

#include "TestScene.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/core/Engine.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/PageView.h"
#include "core/AScene.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"

namespace vroomly::testing {

namespace {

constexpr float kFingerPointsPerFrame = 12;
constexpr int kHoldFrames = 20;

}  // namespace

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

void ShippedContentTest::drag(axle::Vec2 from, const std::vector<axle::Vec2>& path, int id) {
    touchDown(from, id);
    stepFrames(1);
    axle::Vec2 at = from;
    for (axle::Vec2 to : path) {
        int steps = std::max(1, static_cast<int>(std::ceil(at.distance(to) / kFingerPointsPerFrame)));
        for (int i = 1; i <= steps; ++i) {
            touchMove(at + (to - at) * (static_cast<float>(i) / steps), id);
            stepFrames(1);
        }
        at = to;
    }
    stepFrames(kHoldFrames);
    touchUp(at, id);
    stepFrames(1);
}

int ShippedContentTest::plays(const std::string& file) const {
    int count = 0;
    for (const axle::AudioCall& call : audio().calls())
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == file) ++count;
    return count;
}

}  // namespace vroomly::testing
