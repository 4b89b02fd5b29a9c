/*
 * Drives the jam level for its tests: starts it, makes a child's touches, and steps frames until a
 * stage comes, the raccoon is done or the apples are gone. The level is looked up again on each
 * use, because another scene may replace it while frames run. The actions build on each other,
 * from TipperArrive through bringApplesUp, deliverApple and deliverJar to pressStart.
 */
#include "JamTest.h"

#include "core/ACustomObjectReader.h"
#include "levels/jamfactory/JamScene.h"
#include "shell/GameMenuLayer.h"

namespace vroomly::testing {

void JamTest::SetUp() {
    ShippedContentTest::SetUp();
    ACustomObjectReader<GameMenuLayer>::registerReader("GameMenuLayer");
}

JamScene* JamTest::startLevel() {
    run(JamScene::createScene());
    return level();
}

// Gives null when the running level is of another type.
JamScene* JamTest::level() const { return dynamic_cast<JamScene*>(runningLevel()); }

bool JamTest::waitForState(int state, float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        JamScene* jam = level();
        if (!jam) return false;
        if (jam->getState() == state) return true;
        stepFrames(1);
    }
    // The last step of the loop may have brought the stage, so it is checked once more.
    return level() && level()->getState() == state;
}

void JamTest::tapToNextStage(int expected) {
    tap(kClear);
    EXPECT_TRUE(waitForState(expected)) << "stage " << expected << " never came";
}

void JamTest::bringApplesUp() {
    for (int stage : {TipperUnload, TipperLeave, Wash, PlatformUp, GrabApple}) tapToNextStage(stage);
}

void JamTest::deliverApple() {
    JamScene* jam = level();
    axle::Node* chosen = nullptr;
    // Takes the rightmost apple, the one farthest from the end the belt runs to.
    for (axle::Node* apple : jam->getApples())
        if (!chosen || apple->getPositionX() > chosen->getPositionX()) chosen = apple;
    ASSERT_NE(chosen, nullptr) << "no apple to carry";
    drag(centreOf(chosen), {kAppleIntake});
    EXPECT_TRUE(waitForState(GrabJar, 2));
}

void JamTest::deliverJar() {
    axle::Node* jar = layerChild("Cupboard/EmptyJar");
    ASSERT_NE(jar, nullptr);
    drag(centreOf(jar), {kJarIntake});
    EXPECT_TRUE(waitForState(PressStart, 2));
}

void JamTest::pressStart() { tapNode("JamLayer/Autoclave/StartBtn"); }

bool JamTest::waitForRaccoon(float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        // Any stage but Busy ends the wait, so call this only after the start button has made the
        // level Busy.
        if (level() && level()->getState() != Busy) return true;
        stepFrames(1);
    }
    return false;
}

bool JamTest::waitForApplesGone(float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (level() && level()->getApples().empty()) return true;
        stepFrames(1);
    }
    return false;
}

}  // namespace vroomly::testing
