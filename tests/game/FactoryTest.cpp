/*
 * Drives the factory levels by stepping frames and tapping, then watching the level's state. The
 * waits look once a frame and fetch the running level anew, so a level that has gone away ends in
 * a false result and not in a stale pointer. The delivery helpers build on them and expect the
 * stage before their own to have been reached.
 */
#include "FactoryTest.h"

#include "axle/ui/PageView.h"
#include "core/ACustomObjectReader.h"
#include "levels/jamfactory/JamScene.h"
#include "shell/GameMenuLayer.h"

namespace vroomly::testing {

void FactoryTest::SetUp() {
    ShippedContentTest::SetUp();
    ACustomObjectReader<GameMenuLayer>::registerReader("GameMenuLayer");
}

JamScene* FactoryTest::startLevel() {
    run(JamScene::createScene());
    return level();
}

JamScene* FactoryTest::level() const { return dynamic_cast<JamScene*>(runningLevel()); }

FactoryScene* FactoryTest::factory() const { return dynamic_cast<FactoryScene*>(runningLevel()); }

void FactoryTest::playFromMenu(int pages) {
    for (int page = 0; page < pages; ++page) {
        tapNode("BtnRight");
        // Lets the page turn finish before the next tap.
        stepSeconds(axle::PageView::kTurnSeconds);
        stepFrames(1);
    }
    tapNode("BtnPlay");
    stepFrames(1);
}

bool FactoryTest::waitForState(int state, float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        FactoryScene* level = factory();
        if (!level) return false;
        if (level->getState() == state) return true;
        stepFrames(1);
    }
    // Looks once more, because the loop checks before it steps and would miss a state reached in
    // the last frame.
    return factory() && factory()->getState() == state;
}

void FactoryTest::tapToNextStage(int expected) {
    tap(kClear);
    // A stage out of order stops the playthrough here, with the stage the level is in instead.
    ASSERT_TRUE(waitForState(expected)) << "stage " << expected << " never came (the level is "
                                        << (factory() ? "at stage " + std::to_string(factory()->getState()) : "gone")
                                        << ")";
}

void FactoryTest::bringApplesUp() {
    for (int stage : {TipperUnload, TipperLeave, Wash, PlatformUp, GrabApple})
        ASSERT_NO_FATAL_FAILURE(tapToNextStage(stage));
}

void FactoryTest::deliverApple() {
    JamScene* jam = level();
    ASSERT_NE(jam, nullptr) << "the jam level is gone";
    axle::Node* chosen = nullptr;
    for (axle::Node* apple : jam->getApples())
        if (!chosen || apple->getPositionX() > chosen->getPositionX()) chosen = apple;
    ASSERT_NE(chosen, nullptr) << "no apple to carry";
    drag(centreOf(chosen), {kAppleIntake});
    EXPECT_TRUE(waitForState(GrabJar, 2));
}

void FactoryTest::deliverJar() {
    axle::Node* jar = layerChild("Cupboard/EmptyJar");
    ASSERT_NE(jar, nullptr);
    drag(centreOf(jar), {kJarIntake});
    EXPECT_TRUE(waitForState(PressStart, 2));
}

void FactoryTest::pressStart() {
    // Without the button nothing is tapped and no failure is recorded here.
    if (axle::Node* start = layerChild("Autoclave/StartBtn")) tap(centreOf(start));
}

bool FactoryTest::waitForRaccoon(float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        // Call it once the machine is Busy, as any other state counts as finished at once.
        if (factory() && factory()->getState() != Busy) return true;
        stepFrames(1);
    }
    return false;
}

bool FactoryTest::balloonsStarted() const {
    for (const std::string& line : serviceLines("screen"))
        if (line == "screen BalloonsStart") return true;
    return false;
}

bool FactoryTest::waitForApplesGone(float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        // An empty list is enough, so before the apples are poured this returns true immediately.
        if (level() && level()->getApples().empty()) return true;
        stepFrames(1);
    }
    return false;
}

}  // namespace vroomly::testing
