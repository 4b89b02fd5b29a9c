/*
 * Drives the jam level by touches and stepped frames and checks where its apples, jars and sounds
 * end up. Taps lead from TipperArrive through TipperUnload, TipperLeave, Wash and PlatformUp to
 * GrabApple; deliveries then lead through GrabJar to PressStart. Pressing start makes the level
 * Busy, with GrabApple to follow if apples are left and Done if none are. Tests about the later
 * stages begin with startWithApplesUp and then call deliverApple, deliverJar and pressStart in
 * that order. Apples and jars are read from the level's own lists, which shrink as items are taken
 * in or lost off the screen, so a node pointer may outlive its place there.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "FactoryTest.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/ui/Button.h"
#include "core/AUtils.h"
#include "levels/jamfactory/JamScene.h"

namespace {

using axle::Vec2;

class JamSceneTest : public vroomly::testing::FactoryTest {
protected:
    // A fresh level with its washed apples on the raised platform, sounds counted from here.
    JamScene* startWithApplesUp() {
        JamScene* jam = startLevel();
        // This check is non-fatal because googletest's fatal assertions need a function that
        // returns void, and this one returns the level.
        EXPECT_TRUE(waitForState(TipperArrive, 1));
        bringApplesUp();
        audio().clearCalls();
        return jam;
    }

    bool visible(const std::string& path) const { return layerChild(path)->isVisible(); }
    // Counts lines whose whole text matches, over the log so far. A caller interested in one step
    // takes the count before it and compares afterwards.
    int logCount(const std::string& text) const {
        int count = 0;
        for (const axle::LogLine& line : logLines())
            if (line.text == text) ++count;
        return count;
    }
};

TEST_F(JamSceneTest, EachLoadPoursTenApplesATenthOfASecondApartFromOneSecondAfterTheTap) {
    JamScene* jam = startLevel();
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    tapToNextStage(TipperUnload);
    axle::Node* ladle = layerChild("Tipper/TipperLadle");
    axle::Node* spawn = layerChild("Tipper/AppleSpawnPoint");

    touchDown(kClear);
    stepFrames(1);
    touchUp(kClear);
    std::vector<int> spawnFrames;
    // Counting starts once the finger is up. Ten apples from frame 60, 6 frames apart, put the
    // last near 60 + 9 * 6 = 114, so the remaining frames up to 150 would show an eleventh.
    for (int frame = 1; frame <= 150; ++frame) {
        std::size_t before = jam->getApples().size();
        // The spawn point's position is in the ladle's space, so the ladle converts it. It is read
        // before the step because that step may create the apple.
        const Vec2 from = ladle->convertToWorldSpace(spawn->getPosition());
        stepFrames(1);
        if (jam->getApples().size() == before) continue;
        ASSERT_EQ(jam->getApples().size(), before + 1) << "frame " << frame;
        spawnFrames.push_back(frame);
        // Seen after the physics step of the frame it was made in, which may push it a little.
        const Vec2 at = jam->getApples().back()->getPosition();
        EXPECT_LE(std::abs(at.x - from.x), 20 + 2.5f) << "apple " << spawnFrames.size();
        EXPECT_NEAR(at.y, from.y, 3) << "apple " << spawnFrames.size();
    }
    ASSERT_EQ(spawnFrames.size(), 10u);
    EXPECT_NEAR(spawnFrames.front(), 60, 1);
    // A tenth of a second is 6 frames at 60 frames a second, with one frame of tolerance either
    // way.
    for (std::size_t i = 1; i < spawnFrames.size(); ++i) EXPECT_NEAR(spawnFrames[i] - spawnFrames[i - 1], 6, 1) << i;
    EXPECT_EQ(jam->getState(), TipperLeave);
    for (axle::Node* apple : jam->getApples()) EXPECT_NE(apple->getChildByName("Dirt"), nullptr);
}

TEST_F(JamSceneTest, TheWashTakesTheDirtOffAndTheRaisedPlatformCarriesApplesLeftAtAHundredPointsASecond) {
    JamScene* jam = startWithApplesUp();
    ASSERT_EQ(jam->getApples().size(), 10u);
    for (axle::Node* apple : jam->getApples()) EXPECT_EQ(apple->getChildByName("Dirt"), nullptr);
    EXPECT_TRUE(jam->isConveyorRunning());

    // The first apple to reach the belt's left half, with nothing ahead of it.
    axle::Node* onBelt = nullptr;
    // Gives up after 240 frames, or 4 s. If several apples qualify in the same frame, the last one
    // in the list is followed.
    for (int frame = 0; frame < 240 && !onBelt; ++frame) {
        for (axle::Node* apple : jam->getApples())
            if (apple->getPositionX() < 200 && apple->getPositionY() < 330) onBelt = apple;
        if (!onBelt) stepFrames(1);
    }
    ASSERT_NE(onBelt, nullptr) << "no apple reached the belt";
    // Once it has settled from its hop off the platform.
    stepFrames(20);
    const float x = onBelt->getPositionX();
    stepFrames(30);
    // Thirty frames are half a second, so the distance is doubled to get points a second: moving
    // from 150 to 100 gives -50 * 2 = -100, negative meaning left.
    EXPECT_NEAR((onBelt->getPositionX() - x) * 2, -100, 1);
}

// Nothing above the plate's way up may pinch an apple against it: a pinched apple is thrown
// out of the pile, up to the cupboard.
TEST_F(JamSceneTest, TheRisingPlatformLiftsTheApplesWithoutThrowingThem) {
    JamScene* jam = startLevel();
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    // These taps stop at PlatformUp with the plate still down; the separate tap below starts the
    // rise, so the speeds are sampled from its beginning.
    for (int stage : {TipperUnload, TipperLeave, Wash, PlatformUp}) tapToNextStage(stage);
    ASSERT_EQ(jam->getApples().size(), 10u);
    tap(kClear);
    float fastest = 0;
    // The plate climbs 150 points at 150 points a second, which takes 60 frames. The other 30 let
    // the level reach GrabApple.
    for (int frame = 0; frame < 90; ++frame) {
        for (axle::Node* apple : jam->getApples())
            fastest = std::max(fastest, axle::PhysicsBody::of(apple)->getVelocity().y);
        // Speeds are read before each step, and the maximum starts at 0, so falling apples never
        // count. The limit of 300 is twice the plate's own speed, which leaves room for ordinary
        // jostling.
        stepFrames(1);
    }
    // The plate rises at 150 points a second.
    EXPECT_LT(fastest, 300);
    EXPECT_EQ(jam->getState(), GrabApple);
}

// The miss changes only the next state: the level stays in GrabApple with nothing carried, while
// GrabJar is already lined up.
TEST_F(JamSceneTest, AMissedTapInGrabAppleAlreadyAsksForAJar) {
    JamScene* jam = startWithApplesUp();
    tap(kClear);
    EXPECT_EQ(jam->getState(), GrabApple);
    EXPECT_EQ(jam->getNextState(), GrabJar);
    EXPECT_EQ(jam->getDraggedNode(), nullptr);
}

// A finger that lands in the cupboard just beside a jar, within a small finger's size of its
// middle, takes that jar out.
TEST_F(JamSceneTest, AFingerBesideACupboardJarTakesIt) {
    JamScene* jam = startWithApplesUp();
    deliverApple();
    ASSERT_TRUE(waitForState(GrabJar, 2));
    axle::Node* model = layerChild("Cupboard/EmptyJar");
    ASSERT_NE(model, nullptr);
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(model);
    const Vec2 beside(box.getMinX() - 10, box.getMidY());
    // Without this check the finger might land on the jar itself, and the test would say nothing
    // about touches beside it.
    ASSERT_FALSE(box.containsPoint(beside));
    const std::size_t loose = jam->getLooseJars().size();
    touchDown(beside);
    stepFrames(1);
    // The jar joins the loose jars and is carried from the touch alone, before the finger moves.
    EXPECT_EQ(jam->getLooseJars().size(), loose + 1);
    EXPECT_NE(jam->getDraggedNode(), nullptr);
    touchUp(beside);
}

TEST_F(JamSceneTest, EachIntakeTakesOnlyItsOwnItemTheOtherFallsThroughOntoTheMachine) {
    JamScene* jam = startWithApplesUp();
    axle::Node* apple = jam->getApples().front();
    // The apple is let go over the wrong intake. It must stay first in the list and the state must
    // not advance.
    drag(centreOf(apple), {kJarIntake});
    stepSeconds(1);
    EXPECT_EQ(jam->getState(), GrabApple);
    ASSERT_FALSE(jam->getApples().empty());
    ASSERT_EQ(jam->getApples().front(), apple);
    // It may roll a little along the top before it comes to rest there.
    EXPECT_NEAR(apple->getPositionX(), kJarIntake.x, 80);
    // The machine's top is at 330 and the apple's centre rests 22 above it, so a height of about
    // 352 is expected. The jar further down uses 30 in the same way.
    EXPECT_NEAR(apple->getPositionY(), 330 + 22, 3) << "resting on the machine's top";

    drag(centreOf(apple), {kAppleIntake});
    EXPECT_TRUE(waitForState(GrabJar, 2));
    EXPECT_EQ(plays("JamScene/suck.wav"), 1);
    EXPECT_TRUE(visible("Autoclave/AppleBtn_active"));
    EXPECT_FALSE(visible("Autoclave/AppleBtn"));
    // The apple may already be destroyed here, so its address is compared and never followed.
    for (axle::Node* left : jam->getApples()) EXPECT_NE(left, apple);

    drag(centreOf(layerChild("Cupboard/EmptyJar")), {kAppleIntake});
    stepSeconds(1);
    EXPECT_EQ(jam->getState(), GrabJar);
    ASSERT_EQ(jam->getLooseJars().size(), 1u);
    axle::Node* jar = jam->getLooseJars().front();
    EXPECT_NEAR(jar->getPositionY(), 330 + 30, 3) << "resting on the machine's top";
    // The jar stays the dragged node after the finger lifts. That is why the tap on the cupboard
    // below adds no second loose jar.
    EXPECT_EQ(jam->getDraggedNode(), jar);

    // Only that jar can be taken now, even from the cupboard.
    tapNode("JamLayer/Cupboard/EmptyJar");
    EXPECT_EQ(jam->getLooseJars().size(), 1u);
    drag(centreOf(jar), {kJarIntake});
    EXPECT_TRUE(waitForState(PressStart, 2));
    EXPECT_TRUE(jam->getLooseJars().empty());
    EXPECT_TRUE(visible("Autoclave/JarBtn_active"));
    EXPECT_TRUE(layerChild("Autoclave/StartBtn") != nullptr &&
                static_cast<axle::Button*>(layerChild("Autoclave/StartBtn"))->isEnabled());
}

TEST_F(JamSceneTest, ATapInPressStartIsNotClaimedOnlyTheStartButtonActs) {
    JamScene* jam = startWithApplesUp();
    deliverApple();
    deliverJar();
    // The count is taken after the deliveries, which may log this line themselves, so only the
    // drag and tap below can change it.
    const int animated = logCount("IsAnimated");
    drag(centreOf(layerChild("Cupboard/EmptyJar")), {kJarIntake});
    tap(kClear);
    EXPECT_EQ(jam->getState(), PressStart);
    EXPECT_TRUE(jam->getLooseJars().empty());
    EXPECT_EQ(logCount("IsAnimated"), animated);

    pressStart();
    EXPECT_EQ(jam->getState(), Busy);
    EXPECT_TRUE(visible("Autoclave/FlasherLighted"));
    EXPECT_EQ(plays("JamScene/autoclave.wav"), 1);
}

TEST_F(JamSceneTest, TheJarOfJamRollsThroughThePoolWallsToTheRaccoonWowAfterTwoPointThreeSecondsThenYum) {
    JamScene* jam = startWithApplesUp();
    deliverApple();
    deliverJar();
    pressStart();
    ASSERT_EQ(jam->getNextState(), GrabApple);
    // The jar of jam appears some time after the start button is pressed; the wait is capped at
    // 360 frames, or 6 s.
    for (int frame = 0; frame < 6 * 60 && jam->getFullJars().empty(); ++frame) stepFrames(1);
    ASSERT_EQ(jam->getFullJars().size(), 1u);
    axle::Node* jar = jam->getFullJars().front();
    EXPECT_EQ(plays("JamScene/roll.wav"), 1);
    EXPECT_FALSE(layerChild("Autoclave/StartBtn") != nullptr &&
                 static_cast<axle::Button*>(layerChild("Autoclave/StartBtn"))->isEnabled());

    int rolled = 0;
    // A disabled body marks the end of the roll, since physics no longer moves the jar. The cap of
    // 600 frames keeps a stuck jar from hanging the test.
    while (rolled < 10 * 60 && axle::PhysicsBody::of(jar)->isEnabled()) {
        stepFrames(1);
        ++rolled;
    }
    const axle::Node* mask = layerChild("PoolMask");
    // Half the width is taken off the mask's position to get its left edge, so the jar must have
    // passed the whole mask.
    EXPECT_LE(jar->getPositionX(), mask->getPositionX() - mask->getContentSize().width / 2);
    EXPECT_NEAR(jar->getRotation(), 0, 5) << "rolled upright";
    int waited = 0;
    while (waited < 3 * 60 && plays(kWowSound) == 0) {
        stepFrames(1);
        ++waited;
    }
    // 2.3 s at 60 frames a second is 138 frames, counted from the moment the body was disabled. If
    // the sound never comes, the count stops at 180 and fails here.
    EXPECT_NEAR(waited, 138, 1);
    ASSERT_TRUE(waitForRaccoon());
    EXPECT_EQ(jam->getState(), GrabApple);
    EXPECT_EQ(plays(kYumSound), 1);
    EXPECT_TRUE(jam->getFullJars().empty());
    EXPECT_EQ(layerChild("Raccoon")->getChildByName("Jar"), nullptr);
}

// Once an apple of the load has been taken, the belt carries all the others off.
TEST_F(JamSceneTest, ApplesThatRollOffAreRemovedAndTheNextTapLowersThePlatformForANewLoad) {
    JamScene* jam = startWithApplesUp();
    // Recorded while the platform is raised, so the lowered height can be checked as 150 points
    // below it.
    const float up = layerChild("Platform")->getPositionY();
    deliverApple();
    deliverJar();
    pressStart();
    ASSERT_TRUE(waitForRaccoon());
    ASSERT_TRUE(waitForApplesGone());
    EXPECT_TRUE(logged("Appels on screen 0"));
    EXPECT_EQ(jam->getState(), GrabApple);

    tap(kClear);
    EXPECT_EQ(jam->getState(), Busy);
    ASSERT_TRUE(waitForState(TipperArrive, 1.1f));
    EXPECT_NEAR(layerChild("Platform")->getPositionY(), up - 150, 0.5f);
    EXPECT_TRUE(logged("TipperComming"));
}

// Where the stage machine would have no way forward, play goes on.
TEST_F(JamSceneTest, NoAppleLeftToTakeInGrabAppleLowersThePlatform) {
    JamScene* jam = startWithApplesUp();
    // The carried apple is lost off the screen.
    axle::Node* apple = jam->getApples().front();
    touchDown(centreOf(apple));
    stepFrames(1);
    apple->setPosition(Vec2(-100, 300));
    // Gives the level time to notice the apple off the screen and remove it while the finger is
    // still down.
    stepSeconds(0.2f);
    touchUp(Vec2(400, 400));
    stepFrames(1);
    // The lost apple still leaves GrabJar as the next state although nothing reached the machine.
    // With no apples remaining, the next tap must lower the platform instead of asking for a jar.
    ASSERT_EQ(jam->getNextState(), GrabJar);
    ASSERT_TRUE(waitForApplesGone());
    tap(kClear);
    EXPECT_TRUE(waitForState(TipperArrive, 1.1f));
}

TEST_F(JamSceneTest, AnEmptyCupboardStillLetsTheMachineStart) {
    JamScene* jam = startWithApplesUp();
    deliverApple();
    axle::Node* cupboard = layerChild("Cupboard");
    while (axle::Node* jar = cupboard->getChildByName("EmptyJar")) jar->removeFromParent();
    // The jars were removed straight from the node tree, so the level's own list has to be set up
    // again before it reads as empty.
    jam->setupEmptyJarVector();
    ASSERT_TRUE(jam->getCupboardJars().empty());

    // With no jar to fetch, a tap on a clear spot moves on to PressStart and lights the jar lamp
    // as a delivery would.
    tap(kClear);
    EXPECT_EQ(jam->getState(), PressStart);
    EXPECT_TRUE(visible("Autoclave/JarBtn_active"));
    pressStart();
    EXPECT_EQ(jam->getState(), Busy);
}

TEST_F(JamSceneTest, AJarOfJamLostBeforeTheRaccoonComesHandsPlayOn) {
    JamScene* jam = startWithApplesUp();
    deliverApple();
    deliverJar();
    // The apples must be gone before start is pressed, because that makes Done the next state;
    // with apples left it would be GrabApple.
    ASSERT_TRUE(waitForApplesGone());
    pressStart();
    ASSERT_EQ(jam->getNextState(), Done);
    for (int frame = 0; frame < 6 * 60 && jam->getFullJars().empty(); ++frame) stepFrames(1);
    ASSERT_EQ(jam->getFullJars().size(), 1u);
    // Puts the jar below the screen before it reaches the raccoon, so the ending must come without
    // the "Wow" sound.
    jam->getFullJars().front()->setPosition(Vec2(585, -100));
    stepSeconds(0.2f);
    EXPECT_TRUE(jam->getFullJars().empty());
    EXPECT_EQ(jam->getState(), Done);
    stepSeconds(0.2f);
    EXPECT_EQ(plays(kEndSound), 1);
    EXPECT_EQ(plays(kWowSound), 0);
}

TEST_F(JamSceneTest, ACarriedAppleRemovedOffScreenIsNoLongerCarried) {
    JamScene* jam = startWithApplesUp();
    axle::Node* apple = jam->getApples().front();
    const Vec2 from = centreOf(apple);
    touchDown(from);
    stepFrames(1);
    ASSERT_EQ(jam->getDraggedNode(), apple);
    apple->setPosition(Vec2(-100, 300));
    stepSeconds(0.2f);
    EXPECT_EQ(jam->getDraggedNode(), nullptr);
    EXPECT_EQ(jam->getApples().size(), 9u);
    // The finger goes on moving and lifts after its apple has gone. Neither touch may pick
    // anything up or move the level out of GrabApple.
    touchMove(Vec2(400, 400));
    stepFrames(1);
    touchUp(Vec2(400, 400));
    stepFrames(1);
    EXPECT_EQ(jam->getState(), GrabApple);
}

}  // namespace
