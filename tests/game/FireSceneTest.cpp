/*
 * Drives the running fire level with fingers and frames and checks what follows from them: which
 * fire burns down, where the truck stands, which sounds play and how many stars are lit. Each test
 * starts on a fresh level with the fires listed in the order they are put out. The first two share
 * the truck's starting place, the third has a stop of its own, and the last two share the final
 * stop. Many checks depend on exact frame counts at 60 frames a second, so steps can't be added or
 * removed freely.
 */
#include <string>
#include <vector>

#include "FireLevelTest.h"
#include "TestScene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/ParticleSystem.h"
#include "levels/fire/Fire.h"
#include "levels/fire/FireScene.h"
#include "levels/fire/FireTruckAnimationHandler.h"
#include "shell/StarsPanelLayer.h"

namespace {

using axle::Vec2;
using vroomly::testing::FireLevelTest;

class FireSceneTest : public FireLevelTest {
protected:
    // The level must run before its fires can be collected. A fatal failure here keeps the test
    // body from running, so the tests may use the level and index the five fires without checking.
    void SetUp() override {
        FireLevelTest::SetUp();
        fire = startLevel();
        ASSERT_NE(fire, nullptr);
        fires = firesInOrder();
        ASSERT_EQ(fires.size(), 5u);
    }

    // Frames until the fire goes out, at most a fire's worth and a frame; the frames taken.
    int sprayUntilOut(Fire* burning) {
        int frames = 0;
        // The limit lets one frame more than 300 pass, so a fire that is still burning returns 301
        // and fails a comparison with kFramesPerFire instead of hanging the test.
        while (burning->isVisible() && frames <= kFramesPerFire) {
            stepFrames(1);
            ++frames;
        }
        return frames;
    }
    axle::Node* truck() const { return fire->getTruck()->getNode(); }
    axle::ParticleSystem* water() const { return truck()->getChildByName<axle::ParticleSystem*>("Particle_5"); }

    FireScene* fire = nullptr;
    std::vector<Fire*> fires;
};

// The frames add up to the limit: 180 sprayed, 60 idle ones that must not count, then 119 that
// leave the fire one frame short, and the last one puts it out.
TEST_F(FireSceneTest, SprayingThreeSecondsThenTwoMorePutsTheFireOutWhenTheTotalReachesFive) {
    EXPECT_EQ(fire->getFireTotal(), 5);
    press();
    stepFrames(3 * 60);
    lift();
    stepFrames(60);
    EXPECT_NEAR(fires[0]->getSprayedTime(), 3, 1e-3);
    EXPECT_FALSE(fires[0]->isBeingSprayed());

    press();
    stepFrames(2 * 60 - 1);
    EXPECT_TRUE(fires[0]->isVisible());
    EXPECT_EQ(litStars(), 0);
    stepFrames(1);
    EXPECT_FALSE(fires[0]->isVisible());
    EXPECT_EQ(litStars(), 1);
    // The finger is still down: the next fire burns down at once.
    EXPECT_TRUE(fires[1]->isBeingSprayed());
    for (const char* line : {"On Fire Touched Event", "On Fire Touch Ended Event", "On fire extinguished",
                             "Star lighted", "Fake touch done"})
        EXPECT_TRUE(logged(line)) << line;
    // The second fire is at the same place as the first, so there is nowhere to drive yet.
    EXPECT_FALSE(logged("Moving To Next Fire"));
}

TEST_F(FireSceneTest, RealFingersOnAFireAreIgnoredOnlyTheCurrentFireIsSprayed) {
    for (Fire* each : fires) {
        // With emulation on, a fire's own touch listener is off; the scene tells the current fire
        // when spraying starts and ends.
        EXPECT_TRUE(each->isTouchEmulationEnabled());
        ASSERT_NE(each->getTouchListener(), nullptr);
        EXPECT_FALSE(each->getTouchListener()->isEnabled());
    }
    // A finger right on the second fire sprays, but the first fire is the one burning down.
    press(centreOf(fires[1]->getChildByName("TouchArea")));
    stepFrames(30);
    EXPECT_TRUE(fires[0]->isBeingSprayed());
    EXPECT_FALSE(fires[1]->isBeingSprayed());
    EXPECT_EQ(fires[1]->getSprayedTime(), 0);
    lift(centreOf(fires[1]->getChildByName("TouchArea")));
    EXPECT_FALSE(fires[0]->isBeingSprayed());
}

TEST_F(FireSceneTest, OneHeldFingerPutsOutFireAfterFireAndTheTruckDrivesToEachPlace) {
    const Vec2 start = truck()->getPosition();
    const Vec2 stops[] = {find("World/TruckArrivalPoint2")->getPosition(),
                          find("World/TruckArrivalPoint3")->getPosition()};
    // Where the truck must stand for each fire: two at the start, one at the first stop and two at
    // the second.
    const Vec2 expectedStop[] = {start, start, stops[0], stops[1], stops[1]};
    press();
    for (std::size_t i = 0; i < fires.size(); ++i) {
        SCOPED_TRACE("fire " + std::to_string(i + 1));
        // At the top of each round any drive has ended, because the round before waited 181 frames
        // for it.
        EXPECT_NEAR(truck()->getPosition().distance(expectedStop[i]), 0, 0.5f);
        EXPECT_TRUE(fires[i]->isOnScreen());
        EXPECT_LE(sprayUntilOut(fires[i]), kFramesPerFire);
        EXPECT_EQ(litStars(), static_cast<int>(i) + 1);
        // A drive, when this was a place's last fire, is over before the next fire is.
        stepFrames(kDriveFrames / 2);
        // Together 90 + 91 = 181 frames, one more than a drive. The next fire has been sprayed all
        // that time and has about 119 frames left, so it still burns when the following round
        // looks at it.
        stepFrames(kDriveFrames / 2 + 1);
        if (i + 1 < fires.size()) {
            EXPECT_TRUE(fires[i + 1]->isBeingSprayed());
        }
    }
    EXPECT_EQ(fire->getFiresOut(), 5);
    EXPECT_NEAR(truck()->getPosition().distance(stops[1]), 0, 0.5f);
}

TEST_F(FireSceneTest, TheTrucksSoundsFollowTheWaterAndTheDrives) {
    const FireTruckAnimationHandler* handler = fire->getTruck();
    EXPECT_EQ(playing(kEngineSound), 1);
    EXPECT_EQ(playing(kWaterSound), 0);
    EXPECT_EQ(water()->getEmissionRate(), 0);

    // The truck starts with its engine running; the first press swaps the engine for the water,
    // and the second finger must not start another water sound.
    press();
    touchDown(Vec2(600, 40), 1);
    EXPECT_EQ(plays(kWaterSound), 1) << "a second finger keeps one water sound";
    EXPECT_EQ(playing(kEngineSound), 0);
    EXPECT_GT(water()->getEmissionRate(), 0);
    stepFrames(30);
    touchUp(Vec2(600, 40), 1);
    lift();
    EXPECT_EQ(playing(kWaterSound), 0);
    EXPECT_EQ(playing(kEngineSound), 0) << "lifting the finger leaves silence";
    EXPECT_EQ(water()->getEmissionRate(), 0);
    // Drops in the air finish their flight.
    std::size_t inTheAir = water()->getParticleCount();
    EXPECT_GT(inTheAir, 0u);
    // Lifting only stops new drops. Half a second later some are still flying, and after two
    // seconds in total none is left.
    stepFrames(30);
    EXPECT_GT(water()->getParticleCount(), 0u);
    stepSeconds(1.5f);
    EXPECT_EQ(water()->getParticleCount(), 0u);

    // The skyscraper's two fires out: the truck drives on with its engine and its wheels.
    press();
    sprayUntilOut(fires[0]);
    sprayUntilOut(fires[1]);
    // A couple of frames let the drive begin. The finger is still down, so the engine now joins
    // the water instead of replacing it.
    stepFrames(2);
    EXPECT_EQ(playing(kEngineSound), 1);
    EXPECT_EQ(playing(kWaterSound), 1);
    ASSERT_NE(handler->getWheelTimeline(), nullptr);
    EXPECT_TRUE(handler->getWheelTimeline()->isPlaying());
    const float wheel = find("World/FireTruck/wheel_1")->getRotation();
    stepFrames(10);
    EXPECT_NE(find("World/FireTruck/wheel_1")->getRotation(), wheel);
    // Twelve frames of the drive have already passed, so another 180 take the truck safely past
    // its arrival.
    stepFrames(kDriveFrames);
    EXPECT_FALSE(handler->getWheelTimeline()->isPlaying());
    EXPECT_EQ(playing(kEngineSound), 1) << "the engine runs on after arriving";
    // The earlier lift left silence because the press had stopped the engine. This time the drive
    // has started it again during the spray, so it outlasts the lift and stops at the next press.
    lift();
    EXPECT_EQ(playing(kEngineSound), 1);
    press();
    EXPECT_EQ(playing(kEngineSound), 0);
    EXPECT_EQ(playing(kWaterSound), 1);
}

TEST_F(FireSceneTest, TheWaterRunsUntilTheLastFingerLifts) {
    press();
    touchDown(Vec2(600, 40), 1);
    stepFrames(30);
    touchUp(Vec2(600, 40), 1);
    stepFrames(30);
    EXPECT_EQ(playing(kWaterSound), 1) << "a hand still holds";
    EXPECT_GT(water()->getEmissionRate(), 0);
    EXPECT_TRUE(fires[0]->isBeingSprayed());
    // Thirty frames with two fingers and thirty with one make exactly one second: a second finger
    // neither doubles the spraying nor interrupts it.
    EXPECT_NEAR(fires[0]->getSprayedTime(), 1, 1e-3);

    // The system taking the last finger away lifts it.
    engine()->getEventDispatcher()->touchCancelled(0, kAnywhere);
    EXPECT_EQ(playing(kWaterSound), 0);
    EXPECT_EQ(water()->getEmissionRate(), 0);
    EXPECT_FALSE(fires[0]->isBeingSprayed());
    // Pressing and lifting once more shows that the cancelled finger is no longer held; if it
    // still counted, this lift would not stop the water.
    press();
    EXPECT_EQ(playing(kWaterSound), 1);
    lift();
    EXPECT_EQ(playing(kWaterSound), 0);
}

TEST_F(FireSceneTest, LeavingMidDriveWithTheWaterOnSilencesTheTruckAndTheFires) {
    press();
    sprayUntilOut(fires[0]);
    sprayUntilOut(fires[1]);
    // Halfway through the drive both looping situations are active at once, engine and water,
    // which is the hardest moment to leave the level.
    stepFrames(kDriveFrames / 2);
    ASSERT_EQ(playing(kEngineSound), 1);
    ASSERT_EQ(playing(kWaterSound), 1);
    run(vroomly::testing::TestScene::createScene("MenuScene"));
    stepFrames(2);
    // This counts effects of any file, so a crackle left behind by a fire fails it as well.
    EXPECT_EQ(audio().activeEffectCount(), 0u);
}

TEST_F(FireSceneTest, TheRoofLightsTakeTurnsOneSecondEachInATwoSecondCycle) {
    axle::Node* first = find("World/FireTruck/taxi_light");
    axle::Node* second = find("World/FireTruck/taxi_light_0");
    int firstLitFrames = 0;
    // 240 frames cover two full cycles. In each frame exactly one light must be lit, and the first
    // must collect half of the frames, 120.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        ASSERT_NE(first->isVisible(), second->isVisible()) << "frame " << frame;
        firstLitFrames += first->isVisible();
        stepFrames(1);
    }
    EXPECT_EQ(firstLitFrames, 2 * 60);
    // Lit in the first second of each cycle.
    EXPECT_TRUE(first->isVisible());
    stepSeconds(1);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(FireSceneTest, TheStarsPanelShowsOneStarPerFireAndOnlyVisibleFiresCrackle) {
    auto* panel = find<StarsPanelLayer>("StarsPanelLayer");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getStars().size(), fires.size());
    EXPECT_EQ(panel->getLightedStarsCount(), 0);
    // The skyscraper's two fires are on a 16:9 screen, the car and the park are far away.
    stepSeconds(2);
    // Two plays after two seconds also show that a crackle is not started again while it lasts.
    EXPECT_EQ(plays(kCrackle), 2);
    EXPECT_EQ(playing(kCrackle), 2);
    EXPECT_FALSE(fires[2]->isOnScreen());
}

TEST_F(FireSceneTest, AfterTheLastFireTouchesDoNothingAndTheBalloonsFly) {
    press();
    for (Fire* burning : fires) {
        sprayUntilOut(burning);
        // Waits out a possible drive. The held finger sprays the next fire meanwhile, so the
        // following round needs fewer frames.
        stepFrames(kDriveFrames + 1);
    }
    EXPECT_EQ(serviceLines("screen").back(), "screen BalloonsStart");
    // The finger has not been lifted yet: the last fire going out shuts the water off by itself.
    EXPECT_EQ(playing(kWaterSound), 0);
    EXPECT_EQ(water()->getEmissionRate(), 0);
    EXPECT_FALSE(fire->getTouchListener()->isEnabled());
    lift();

    // Noted after the end, so the extra press below has to leave the count and the position
    // unchanged.
    const int waterPlays = plays(kWaterSound);
    const Vec2 parked = truck()->getPosition();
    press(Vec2(700, 40));
    stepFrames(60);
    lift(Vec2(700, 40));
    EXPECT_EQ(plays(kWaterSound), waterPlays);
    EXPECT_EQ(water()->getEmissionRate(), 0);
    EXPECT_EQ(truck()->getPosition(), parked);
    EXPECT_EQ(litStars(), 5);
}

}  // namespace
