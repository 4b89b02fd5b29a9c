// A screen that changes size in the middle of play (a phone turned, a window resized): the
// running scene stands as a scene made at the new size would, played to the same frame.

#include <map>
#include <string>

#include "ShippedContentTest.h"
#include "ShippedScenes.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/scene/LayoutRule.h"

namespace {

using vroomly::testing::ScreenSize;

using Level = vroomly::testing::ShippedScene;
constexpr auto& kLevels = vroomly::testing::kShippedScenes;

struct Turn {
    const char* name;
    ScreenSize from, to;
    // The screen's height in millimetres before and after (0: unknown).
    float fromMillimetres = 0, toMillimetres = 0;
};

// The 6.5-inch phone is small enough sideways that the corner buttons grow to a finger's size.
const Turn kTurns[] = {
    {"PhoneTurnedToItsSide", {"Upright", 1080, 2400}, {"Sideways", 2400, 1080}},
    {"TabletToWidePhone", {"Tablet4x3", 1024, 768}, {"Phone22x10", 2400, 1080}},
    {"WideToTablet", {"Phone22x10", 2400, 1080}, {"Tablet4x3", 1024, 768}},
    {"SmallPhoneTurnedToItsSide", {"Upright", 1080, 2400}, {"Sideways", 2400, 1080}, 150.7f, 67.8f},
    {"SmallPhoneTurnedUpright", {"Sideways", 2400, 1080}, {"Upright", 1080, 2400}, 67.8f, 150.7f},
};

void PrintTo(const Turn& turn, std::ostream* out) { *out << turn.name; }

// Where every node the layout rules place stands on the screen, and its size, by path.
struct Placed {
    axle::Vec2 at;
    axle::Size size;
};

void collect(axle::Node* node, const std::string& path, std::map<std::string, Placed>& out) {
    std::map<std::string, int> seen;
    for (axle::Node* child : node->getChildren()) {
        std::string name = child->getName();
        std::string childPath = path + "/" + name + "#" + std::to_string(seen[name]++);
        if (axle::LayoutRule::find(child))
            out[childPath] = {node->convertToWorldSpace(child->getPosition()), child->getContentSize()};
        collect(child, childPath, out);
    }
}

class ScreenChangeTest : public vroomly::testing::ShippedContentTest,
                         public ::testing::WithParamInterface<std::tuple<Level, Turn>> {
protected:
    // The level made on `from`, played `frames` frames, the screen changed to `to`, one frame more.
    std::map<std::string, Placed> play(const Level& level, const ScreenSize& from, float fromMillimetres,
                                       const ScreenSize& to, float toMillimetres, int frames) {
        relaunch();
        useScreen(from);
        engine()->getView()->setPhysicalHeight(fromMillimetres);
        registerShellReaders();
        run(level.create());
        stepFrames(frames);
        engine()->getView()->setFrameSize(axle::Size(to.width, to.height));
        engine()->getView()->setPhysicalHeight(toMillimetres);
        stepFrames(1);
        std::map<std::string, Placed> placed;
        collect(engine()->getRunningScene(), "", placed);
        placed["(scene)"] = {axle::Vec2(), engine()->getRunningScene()->getContentSize()};
        return placed;
    }
};

TEST_P(ScreenChangeTest, TheSceneStandsAsOneMadeAtTheNewSize) {
    const auto& [level, turn] = GetParam();
    constexpr int kFrames = 90;  // timelines and the level's own moves under way
    const auto turned = play(level, turn.from, turn.fromMillimetres, turn.to, turn.toMillimetres, kFrames);
    const auto made = play(level, turn.to, turn.toMillimetres, turn.to, turn.toMillimetres, kFrames);
    ASSERT_GT(made.size(), 1u);
    EXPECT_EQ(turned.size(), made.size());
    for (const auto& [path, want] : made) {
        auto got = turned.find(path);
        ASSERT_NE(got, turned.end()) << path;
        EXPECT_NEAR(got->second.at.x, want.at.x, 0.5f) << path;
        EXPECT_NEAR(got->second.at.y, want.at.y, 0.5f) << path;
        EXPECT_NEAR(got->second.size.width, want.size.width, 0.5f) << path;
        EXPECT_NEAR(got->second.size.height, want.size.height, 0.5f) << path;
    }
}

using ScreenChangeMidTouchTest = vroomly::testing::ShippedContentTest;

TEST_F(ScreenChangeMidTouchTest, AFingerDownWhileThePhoneTurnsStillPressesItsButton) {
    useScreen(1080, 2400);
    registerShellReaders();
    run(MenuScene::createScene());
    stepFrames(30);
    const axle::Vec2 upright = centreOf(find("BtnPlay"));
    touchDown(upright);
    stepFrames(1);
    engine()->getView()->setFrameSize(axle::Size(2400, 1080));
    stepFrames(1);
    // The button moved to the middle of the wider screen under the finger, which follows it.
    const axle::Vec2 sideways = centreOf(find("BtnPlay"));
    ASSERT_GT(sideways.x - upright.x, 100);
    touchMove(sideways);
    stepFrames(1);
    touchUp(sideways);
    stepFrames(10);
    EXPECT_EQ(runningSceneName(), "TaxiScene");
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::ValuesIn(kTurns)),
                         [](const ::testing::TestParamInfo<std::tuple<Level, Turn>>& row) {
                             return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name;
                         });

}  // namespace
