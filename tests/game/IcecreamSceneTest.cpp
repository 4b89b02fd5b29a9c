/*
 * Checks the van's arrival: taps are ignored while it drives, taps on the parked van flip its
 * lights, and the eating scene follows once the shutter is up. Time is counted in frames from
 * startVan, using kArrivalFrames and kRolletFrames, so the checks depend on no frames being
 * stepped before that.
 */
#include "IcecreamTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/core/Engine.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "levels/icecream/IcecreamScene.h"

namespace {

using axle::Vec2;
using vroomly::testing::IcecreamTest;

constexpr const char* kClick = "IcecreamScene/click.wav";
constexpr const char* kLights[] = {"icecreamcarlight", "icecreamcarlightsmall2", "icecreamcarlightsmall"};

class IcecreamSceneTest : public IcecreamTest {
protected:
    // Gives the visibility of the three lights in the order of kLights, so whole states can be
    // compared at once.
    std::vector<bool> lights() const {
        std::vector<bool> shown;
        for (const char* light : kLights) shown.push_back(find(std::string("IcecreamCar/") + light)->isVisible());
        return shown;
    }
    Vec2 vanBody() const { return centreOf(find("IcecreamCar/IcecreamCar")); }
};

TEST_F(IcecreamSceneTest, TheVanTakesNoTapUntilItHasStopped) {
    IcecreamScene* level = startVan();
    ASSERT_NE(level, nullptr);
    const std::vector<bool> atStart = lights();
    // This stops 30 frames short of the arrival. The 5 and 30 frames stepped later add up to 35,
    // enough to carry the van past its stop.
    stepFrames(kArrivalFrames - 30);
    ASSERT_TRUE(level->isArriving());
    tap(vanBody());
    EXPECT_EQ(lights(), atStart);
    EXPECT_EQ(plays(kClick), 0);
    // The wheels turn while it drives and stop with it.
    axle::Node* wheel = find("IcecreamCar/IcecreamCarWheel1");
    float turning = wheel->getRotation();
    stepFrames(5);
    EXPECT_NE(wheel->getRotation(), turning);
    stepFrames(30);
    EXPECT_FALSE(level->isArriving());
    float stopped = wheel->getRotation();
    stepFrames(10);
    EXPECT_EQ(wheel->getRotation(), stopped);
}

TEST_F(IcecreamSceneTest, TapsOnTheParkedVanFlipEachLightAndTwoRestoreThem) {
    startVan();
    stepFrames(kArrivalFrames + 2);
    const std::vector<bool> atStart = lights();
    // The lights start unequal, so one tap must flip each by itself: off, off, on becomes on, on,
    // off.
    ASSERT_EQ(atStart, (std::vector<bool>{false, false, true}));

    tap(Vec2(vanBody().x, 600));
    EXPECT_EQ(lights(), atStart) << "a tap above the van";
    EXPECT_EQ(plays(kClick), 0);

    tap(vanBody());
    EXPECT_EQ(lights(), (std::vector<bool>{true, true, false}));
    tap(vanBody());
    EXPECT_EQ(lights(), atStart);
    EXPECT_EQ(plays(kClick), 2);
}

TEST_F(IcecreamSceneTest, TheEatingSceneFollowsTheRaisedShutterWithOrWithoutSound) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        // The second pass runs on the same audio backend, so the first pass's plays are cleared
        // before counting.
        audio().clearCalls();
        if (soundOff) ComAudioEffectWrapper::disableSound();
        startVan();
        // With sound off the scene must keep the same timing: the steps are equal in both passes,
        // and only the expected play counts differ.
        stepFrames(kArrivalFrames + kRolletFrames + 2);
        EXPECT_EQ(plays("IcecreamScene/wow3.wav"), soundOff ? 0 : 1);
        EXPECT_EQ(plays("IcecreamScene/taxiCar.wav") + plays("IcecreamScene/rolletSound.wav"), soundOff ? 0 : 2);
        // The change of scene is caught between 0.1 s before and 0.1 s after the hand-over time.
        stepSeconds(IcecreamScene::kHandOverSeconds - 0.1f);
        EXPECT_EQ(runningSceneName(), "IcecreamScene");
        stepSeconds(0.2f);
        EXPECT_EQ(runningSceneName(), "IcecreamCarScene");
        EXPECT_NE(eating(), nullptr);
    }
}

}  // namespace
