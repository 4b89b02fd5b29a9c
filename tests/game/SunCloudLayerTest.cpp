/*
 * Checks how the sun and the clouds of a running level answer taps: an answer shows as a running
 * action on the tapped node and as an entry among the recorded sound effects. The fixture starts a
 * level, keeps its layer in `sky` and then empties the sound record, so each test compares only
 * the effects of its own taps. The layer ignores taps until setTapEnabled() is called, which is
 * why the tests call it before they expect an answer.
 */
#include <string>
#include <vector>

#include "ShellTest.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "core/AUtils.h"
#include "shell/SunCloudLayer.h"

namespace {

using vroomly::testing::ShellTest;

constexpr const char* kSun = "Sounds/sun.wav";
constexpr const char* kRain = "Sounds/drops.wav";
constexpr int kWobbleFrames = 66;  // "SunRotate" in "SunCloudLayer.csb"

class SunCloudLayerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startLevel();
        sky = find<SunCloudLayer>("SunCloudLayer");
        ASSERT_NE(sky, nullptr);
        clearSounds();
    }

    bool wobbling(const std::string& child) const {
        // The child has to exist, as the node found is used without a check.
        return find("SunCloudLayer/" + child)->getNumberOfRunningActions() > 0;
    }

    SunCloudLayer* sky = nullptr;
};

TEST_F(SunCloudLayerTest, TapsDoNothingUntilTheLevelEnablesThem) {
    tapNode("SunCloudLayer/Sun");
    EXPECT_FALSE(wobbling("Sun"));
    EXPECT_TRUE(effectsPlayed().empty());

    sky->setTapEnabled();
    tapNode("SunCloudLayer/Sun");
    EXPECT_TRUE(wobbling("Sun"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{kSun});
}

TEST_F(SunCloudLayerTest, ATapWhereSunAndCloudOverlapAnimatesBoth) {
    sky->setTapEnabled();
    axle::Rect sun = AUtils::convertNodeToWorldSpaceRect(find("SunCloudLayer/Sun"));
    axle::Rect cloud = AUtils::convertNodeToWorldSpaceRect(find("SunCloudLayer/Cloud1"));
    ASSERT_TRUE(sun.intersectsRect(cloud));
    // The larger of the two minimums and the smaller of the two maximums bound the overlap, and
    // the tap goes halfway between them. With the sun at 100 to 200 and the cloud at 160 to 300
    // the bounds are 160 and 200, so x is 180.
    tap({(std::max(sun.getMinX(), cloud.getMinX()) + std::min(sun.getMaxX(), cloud.getMaxX())) / 2,
         (std::max(sun.getMinY(), cloud.getMinY()) + std::min(sun.getMaxY(), cloud.getMaxY())) / 2});
    EXPECT_TRUE(wobbling("Sun"));
    EXPECT_TRUE(wobbling("Cloud1"));
    EXPECT_FALSE(wobbling("Cloud2"));
    EXPECT_EQ(effectsPlayed(kSun), 1);
    EXPECT_EQ(effectsPlayed(kRain), 1);
}

TEST_F(SunCloudLayerTest, ATapDuringTheWobbleIsIgnoredAndOneAfterItStartsAgain) {
    sky->setTapEnabled();
    axle::Node* sun = find("SunCloudLayer/Sun");
    tapNode("SunCloudLayer/Sun");
    // 33 of the 66 frames, so the sun is caught in mid-swing.
    stepFrames(kWobbleFrames / 2);
    EXPECT_NE(sun->getRotation(), 0);
    tapNode("SunCloudLayer/Sun");
    EXPECT_EQ(effectsPlayed(kSun), 1);

    // This makes 99 frames since the first tap, well past its 66. A wobble restarted at frame 33
    // would be about over too, so it is the sound count above that shows the second tap was
    // ignored.
    stepFrames(kWobbleFrames);
    EXPECT_FALSE(wobbling("Sun"));
    EXPECT_FLOAT_EQ(sun->getRotation(), 0);
    EXPECT_FLOAT_EQ(sun->getScale(), 1);
    tapNode("SunCloudLayer/Sun");
    EXPECT_TRUE(wobbling("Sun"));
    EXPECT_EQ(effectsPlayed(kSun), 2);
}

TEST_F(SunCloudLayerTest, TheSoundFollowsTheChildsName) {
    struct Case {
        const char* name;
        std::vector<std::string> sounds;
    };
    // "Cloud" counts anywhere in the name, while "Sun" must be the whole name; both are
    // case-sensitive. So "xCloudy" rains and "Sunny" is silent.
    for (const Case& c :
         {Case{"Cloud2", {kRain}}, Case{"RainCloud", {kRain}}, Case{"xCloudy", {kRain}}, Case{"cloud", {}},
          Case{"Sun", {kSun}}, Case{"sun", {}}, Case{"SUN", {}}, Case{"Sunny", {}}}) {
        SCOPED_TRACE(c.name);
        // Each row needs a new level, because the last one left its child renamed and animating.
        // `sky` has to be looked up again, as the old pointer belongs to the previous level.
        startLevel();
        sky = find<SunCloudLayer>("SunCloudLayer");
        sky->setTapEnabled();
        // The same node plays every role, so the name is all that differs between rows. It is
        // found before the renaming, since its old path would not lead to it afterwards.
        axle::Node* child = find("SunCloudLayer/Cloud2");
        child->setName(c.name);
        clearSounds();
        tap(centreOf(child));
        EXPECT_GT(child->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(effectsPlayed(), c.sounds);
    }
}

TEST_F(SunCloudLayerTest, TapsGoOnToTheLevelBelow) {
    sky->setTapEnabled();
    int reached = 0;
    auto* below = axle::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&reached](axle::Touch*) {
        ++reached;
        // Returning true claims the touch for this listener, which sits on the level's own node
        // behind the layer. It is reached only if the layer did not swallow the touch.
        return true;
    };
    engine()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, runningLevel()->getSceneNode());
    tapNode("SunCloudLayer/Sun");
    EXPECT_TRUE(wobbling("Sun"));
    EXPECT_EQ(reached, 1);
}

}  // namespace
