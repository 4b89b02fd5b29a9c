/*
 * Drives the shipped scenes the way a player would and reports what the running level shows and
 * which analytics calls it made. Lookups go from the running scene to its AScene layer, then to
 * that layer's scene node, then down a path of names; taps aim at the world-space centre of what
 * was found. Input and frame steps go through the base fixture, so a result is visible only after
 * enough frames have been stepped.
 */
#include "ShippedContentTest.h"

#include "TestScene.h"
#include "axle/core/Engine.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/PageView.h"
#include "core/ACustomObjectReader.h"
#include "core/AScene.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"
#include "shell/BalloonLayer.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace vroomly::testing {

void ShippedContentTest::SetUp() {
    GameTest::SetUp();
    axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
    axle::FileSystem::getInstance()->setSearchPaths({"res", "res/FireScene"});
    useScreen(1136, 640);
}

void ShippedContentTest::useScreen(float width, float height) {
    axle::View* view = axle::View::create("Test", axle::Rect(0, 0, width, height));
    // FixedHeight keeps 640 units of height and lets the width follow the screen's shape:
    // 2340x1080 shows 2340 * 640 / 1080, about 1386.7 units across.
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
    // ADD_FAILURE marks the test as failed but does not leave it, so null still reaches the
    // caller, which has to check before using the node.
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
        // Moves in quarters of the way, the last one landing exactly on `to`: from x 800 to x 400
        // the touch passes 700, 600, 500 and 400.
        touchMove(from + (to - from) * (static_cast<float>(i) / kSteps));
    }
    touchUp(to);
    // The page turn runs on after the release, so its whole duration is stepped, plus two frames,
    // before the caller looks at the result.
    stepSeconds(axle::PageView::kTurnSeconds);
    stepFrames(2);
}

std::vector<std::string> ShippedContentTest::analyticsTrail() const {
    std::vector<std::string> trail;
    for (const axle::ServiceCall& call : serviceCalls()) {
        if (call.type != "screen" && call.type != "event" && call.type != "timing") continue;
        std::string line = describe(call);
        if (call.type == "timing") {
            // "timing Time On Scene|33000|TaxiScene|More10Sec"
            std::size_t first = line.find('|');
            // Erases from the first bar up to, but not including, the second, which leaves "timing
            // Time On Scene|TaxiScene|More10Sec", the form playthroughTrail() lists.
            line.erase(first, line.find('|', first + 1) - first);
        }
        trail.push_back(line);
    }
    return trail;
}

bool ShippedContentTest::popABalloon() {
    auto* layer = find<BalloonLayer>("BalloonLayer");
    if (!layer) return false;
    const float height = engine()->getVisibleSize().height;
    for (axle::Node* balloon : layer->getBalloons()) {
        axle::Node* picture = nodeAtPath(balloon, "BaloonAnimationNode/Balloon");
        // Hidden balloons and those without the picture node are passed over, since a tap on them
        // would count as a pop that never happened.
        if (!balloon->isVisible() || !picture) continue;
        axle::Vec2 at = centreOf(picture);
        // Only the height is tested: a balloon whose centre is still below the screen or already
        // above it is left alone.
        if (at.y < 0 || at.y > height) continue;
        tap(at);
        return true;
    }
    return false;
}

int ShippedContentTest::popBalloonsUntilTheNextLevel(float seconds) {
    // The name is copied before the first tap, because the level it came from may be replaced
    // during the loop.
    const std::string level = runningSceneName();
    int taps = 0;
    // The limit counts passes at 60 to the second, so 2 seconds allow 120. A pass that taps uses
    // one up just as a pass that steps a frame does.
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && runningSceneName() == level; ++frame) {
        if (popABalloon())
            ++taps;
        else
            stepFrames(1);
    }
    return taps;
}

std::vector<std::string> ShippedContentTest::playthroughTrail(const std::string& level, const std::string& next) {
    return {"screen StartApp",
            "event runScene|MenuScene| new|0",
            "screen MenuScene",
            "screen GameScene",
            "timing Time On Scene|MenuScene|Less10sec",
            "event runScene|" + level + "| new|0",
            "screen BalloonsStart",
            "event All balloons blasted|" + level + "||0",
            "screen BalloonsEnd",
            "screen GameScene",
            "timing Time On Scene|" + level + "|More10Sec",
            "event runScene|" + next + "| new|0"};
}

void ShippedContentTest::registerShellReaders() {
    ACustomObjectReader<StarsPanelLayer>::registerReader("StarsPanelLayer");
    ACustomObjectReader<SunCloudLayer>::registerReader("SunCloudLayer");
    ACustomObjectReader<GameMenuLayer>::registerReader("GameMenuLayer");
}

}  // namespace vroomly::testing
