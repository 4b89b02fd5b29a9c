/*
 * Tests a single fire without the level around it: how spraying adds up until it goes out, which
 * touches count as spraying, and when it crackles. The fires come from a small scene file under a
 * node that stays at hand, so a test can slide them off the screen. Spraying is driven either by
 * real touches or by the fake ones, and sounds are judged from the recorded audio calls.
 */
#include <string>

#include "GameTest.h"
#include "SceneContract.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/input/EventDispatcher.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/ParticleSystem.h"
#include "core/ACustomObjectReader.h"
#include "levels/fire/Fire.h"

namespace {

using axle::Vec2;
constexpr const char* kCrackle = "Fire/crackle.wav";
// Spraying time is counted in frames of 1/60 second, so five seconds are 300 frames.
constexpr int kFramesToPutOut = 5 * 60;

// Two fires from a scene file: "Near" on screen, "Hidden" hidden, under a node that can slide them.
class FireTest : public vroomly::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The reader has to be registered before the file is read, because the nodes are built
        // during the reading and the casts below need real Fire objects.
        ACustomObjectReader<Fire>::registerReader("Fire");
        _town = axle::SceneReader::createNodeWithFile("Fire/Fires.csb");
        ASSERT_TRUE(_town);
        runScene()->addChild(_town.get());
        near = dynamic_cast<Fire*>(vroomly::testing::nodeAtPath(_town.get(), "Near"));
        hidden = dynamic_cast<Fire*>(vroomly::testing::nodeAtPath(_town.get(), "Hidden"));
        ASSERT_TRUE(near && hidden);
        near->setExtinguishedCallback([this] { ++outs; });
    }

    int count(const std::string& action) const {
        int n = 0;
        for (const axle::AudioCall& call : audio().calls())
            if (call.kind == axle::AudioCall::Kind::Effect && call.action == action && call.file == kCrackle) ++n;
        return n;
    }
    // The file is not compared, so this counts stops of any effect; a result of 1 means a single
    // sound was stopped in the whole test.
    int stops() const {
        int n = 0;
        for (const axle::AudioCall& call : audio().calls())
            if (call.kind == axle::AudioCall::Kind::Effect && call.action == "stop") ++n;
        return n;
    }
    // Crackles playing right now.
    int playing() const {
        // Past plays stay in the recording, so each one's present state decides whether it counts.
        int n = 0;
        for (const axle::AudioCall& call : audio().calls())
            if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == kCrackle)
                n += audio().state(call.id) == axle::RecordingAudioBackend::State::Playing;
        return n;
    }
    // Converted on each call from the fire's own coordinates, so the point follows the fire when
    // its parent has moved.
    Vec2 areaCentre() const { return near->convertToWorldSpace(Vec2(50, 50)); }
    float smokeSize() const { return near->getChildByName<axle::ParticleSystem*>("SmokeEmitter")->getStartSize(); }

    axle::RefPtr<axle::Node> _town;
    Fire* near = nullptr;
    Fire* hidden = nullptr;
    int outs = 0;
};

TEST_F(FireTest, FiveSecondsOfSprayingInTotalPutItOutOnTheFrameTheTotalIsReached) {
    near->setTouchEmulationEnabled(true);
    near->onFakeTouchBegan();
    stepFrames(3 * 60);
    near->onFakeTouchEnded();
    stepFrames(90);
    EXPECT_NEAR(near->getSprayedTime(), 3, 1e-3);
    // The smoke shrinks with the time that is left: it starts at 60, and after three of five
    // seconds two fifths remain, 24. At the end it reaches 0.
    EXPECT_NEAR(smokeSize(), 60 * 2 / 5.0f, 0.01);
    near->onFakeTouchBegan();
    // 300 - 180 - 1 = 119 frames leave the fire just short of its total. The 90 frames without
    // spraying before that must not have counted.
    stepFrames(kFramesToPutOut - 3 * 60 - 1);
    EXPECT_TRUE(near->isVisible());
    EXPECT_EQ(outs, 0);
    stepFrames(1);
    EXPECT_FALSE(near->isVisible());
    EXPECT_EQ(outs, 1);
    EXPECT_NEAR(smokeSize(), 0, 0.01);
    // A fire that is out holds no sound: its id is back to 0, and the crackle was stopped exactly
    // once.
    EXPECT_EQ(near->getFireSound().getSoundId(), 0u);
    EXPECT_EQ(stops(), 1);
    // Out for good: more spraying calls nothing again.
    stepFrames(60);
    // The fake finger was never lifted, so this checks that a longer hold does not report the same
    // fire twice.
    EXPECT_EQ(outs, 1);
}

TEST_F(FireTest, RealFingersSprayOnlyOnTheAreaAndOnlyWithoutEmulation) {
    int began = 0, ended = 0;
    near->setFireTouchCallbacks([&] { ++began; }, [&] { ++ended; });
    touchDown(areaCentre() + Vec2(200, 0));
    EXPECT_FALSE(near->isBeingSprayed());
    touchUp(areaCentre() + Vec2(200, 0));

    touchDown(areaCentre());
    EXPECT_TRUE(near->isBeingSprayed());
    // Spraying follows the finger's position: sliding off the area ends it and sliding back starts
    // it again without a new touch.
    touchMove(areaCentre() + Vec2(200, 0));
    EXPECT_FALSE(near->isBeingSprayed());
    touchMove(areaCentre());
    EXPECT_TRUE(near->isBeingSprayed());
    stepFrames(30);
    touchUp(areaCentre());
    EXPECT_FALSE(near->isBeingSprayed());
    // Two starts, by touching and by sliding back, and two ends, by sliding off and by lifting.
    EXPECT_EQ(began, 2);
    EXPECT_EQ(ended, 2);
    EXPECT_NEAR(near->getSprayedTime(), 0.5f, 1e-3);

    // A finger the system cancels stops the spray like a lifted one.
    touchDown(areaCentre());
    EXPECT_TRUE(near->isBeingSprayed());
    engine()->getEventDispatcher()->touchCancelled(0, areaCentre());
    EXPECT_FALSE(near->isBeingSprayed());
    EXPECT_EQ(ended, 3);
    stepFrames(30);
    EXPECT_NEAR(near->getSprayedTime(), 0.5f, 1e-3);

    near->setTouchEmulationEnabled(true);
    touchDown(areaCentre());
    stepFrames(30);
    touchUp(areaCentre());
    EXPECT_FALSE(near->isBeingSprayed());
    EXPECT_NEAR(near->getSprayedTime(), 0.5f, 1e-3);
    // Still three starts, the third from the cancelled finger; the touch under emulation has added
    // none.
    EXPECT_EQ(began, 3);
}

TEST_F(FireTest, AFireWithoutACallbackStillGoesOutAndAHiddenOneStaysQuiet) {
    near->setExtinguishedCallback(nullptr);
    EXPECT_EQ(count("play"), 1) << "only the visible fire crackles";
    // Even a fake touch has no effect on a hidden fire: it gathers no sprayed time and never gets
    // a sound.
    hidden->onFakeTouchBegan();
    near->onFakeTouchBegan();
    stepFrames(kFramesToPutOut);
    EXPECT_FALSE(near->isVisible());
    EXPECT_EQ(near->getFireSound().getSoundId(), 0u);
    EXPECT_EQ(hidden->getSprayedTime(), 0);
    EXPECT_EQ(hidden->getFireSound().getSoundId(), 0u);
    EXPECT_EQ(count("play"), 1);
}

TEST_F(FireTest, AFireSlidingOffScreenKeepsQuietAndIsNotRestartedEveryFrame) {
    ASSERT_TRUE(near->isOnScreen());
    stepFrames(30);
    EXPECT_EQ(count("play"), 1);
    unsigned first = near->getFireSound().getSoundId();
    EXPECT_EQ(audio().state(first), axle::RecordingAudioBackend::State::Playing);

    // The town scrolls left until the flame (x 350 in the world) is past the window's edge.
    for (int frame = 0; frame < 60; ++frame) {
        // Sixty steps of 6 points move the town 360 to the left, which puts the flame at 350 - 360
        // = -10, just outside the window.
        _town->setPositionX(_town->getPositionX() - 6);
        stepFrames(1);
    }
    EXPECT_FALSE(near->isOnScreen());
    EXPECT_EQ(audio().state(first), axle::RecordingAudioBackend::State::Stopped);
    // A second off screen must not add a play. Coming back adds exactly one, as a new sound, since
    // the first was stopped on leaving.
    stepFrames(60);
    EXPECT_EQ(count("play"), 1);

    _town->setPositionX(0);
    stepFrames(60);
    EXPECT_EQ(count("play"), 2);
    EXPECT_EQ(stops(), 1);
}

TEST_F(FireTest, AFireThatLeavesAndComesBackCracklesOnce) {
    EXPECT_EQ(playing(), 1);
    // The fire has no parent for a moment; this reference keeps it alive until it is added again.
    axle::RefPtr<Fire> keep(near);
    near->removeFromParentAndCleanup(false);
    _town->addChild(near);
    stepFrames(10);
    EXPECT_EQ(playing(), 1);
}

TEST_F(FireTest, OneReaderBuildsEveryFireOfEveryFile) {
    axle::RefPtr<axle::Node> again = axle::SceneReader::createNodeWithFile("Fire/Fires.csb");
    ASSERT_TRUE(again);
    // A second load of the same file must give a Fire again, and both calls below must return the
    // same shared reader.
    EXPECT_NE(dynamic_cast<Fire*>(again->getChildByName("Near")), nullptr);
    EXPECT_EQ(ACustomObjectReader<Fire>::getInstance(), ACustomObjectReader<Fire>::getInstance());
    EXPECT_TRUE(logged("Reader Name: FireReader"));
}

}  // namespace
