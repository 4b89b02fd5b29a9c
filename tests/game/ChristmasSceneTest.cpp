/*
 * Plays the Christmas level with touches and stepped frames and checks its states, the power
 * cells, the carried toy, the sounds and what is drawn over what. The base fixture's helpers take
 * a new level through TipperArrive to GrabJar, feed it toys until PressStart, then press start and
 * wait for GiftShown, after which a tap leads to Done and the balloons. Tests depend on that
 * order, since a tap or a press does something else in another state. Nodes are looked up afresh
 * in the running level, so a level must have been started before the helpers are used.
 */
#include <string>
#include <vector>

#include "FactoryTest.h"
#include "ScreenSizes.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/actions/Sequence.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/ui/Button.h"
#include "core/AUtils.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"

namespace {

using axle::Vec2;

class ChristmasSceneTest : public vroomly::testing::FactoryTest {
protected:
    ChristmasScene* startChristmas() {
        run(ChristmasScene::createScene());
        return christmas();
    }
    // Gives null when the running level is of another type, so a caller can't end up with a
    // wrongly typed pointer.
    ChristmasScene* christmas() const { return dynamic_cast<ChristmasScene*>(runningLevel()); }

    // A fresh level with the tipper parked and the arrow pointing at it.
    ChristmasScene* startAtGrabJar() {
        ChristmasScene* level = startChristmas();
        // EXPECT is used because the fatal ASSERT macros return without a value, which a function
        // returning the level can't do. A missed state is recorded and the steps go on.
        EXPECT_TRUE(waitForState(TipperArrive, 1));
        tap(kClear);
        EXPECT_TRUE(waitForState(GrabJar, 2.1f));
        return level;
    }

    Vec2 tipper() const { return centreOf(layerChild("Tipper")); }
    // A toy from the tipper dropped into the machine: its fall and the intake's 0.6 s.
    void deliverToy() {
        // With the intake's 0.6 s taken off, 0.2 s of the wait below is left for the fall. Callers
        // read the state and the lit cells straight afterwards, so a shorter wait could have them
        // look too early.
        drag(tipper(), {kJarIntake});
        stepSeconds(0.8f);
    }
    axle::Button* startButton() const { return dynamic_cast<axle::Button*>(layerChild("Autoclave/StartBtn")); }
    // A cell's number is its place among the children of the power node, and visible means lit.
    // The numbers come out in ascending order, which callers rely on when they compare whole
    // lists.
    std::vector<int> litCells() const {
        std::vector<int> lit;
        const axle::RefVector<axle::Node>& cells = layerChild("Autoclave/power")->getChildren();
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells.at(i)->isVisible()) lit.push_back(static_cast<int>(i));
        return lit;
    }
    int toysOut() const {
        int count = 0;
        // The comparison adds 1 or 0. Only direct children of the layer are looked at, so a node
        // of that name deeper in the tree doesn't count.
        for (axle::Node* node : christmas()->getLayerNode()->getChildren()) count += node->getName() == "EmptyJar";
        return count;
    }
    // From the start button to the end of the raccoon's return, with the gift opened.
    void makeOpenAndHandOverTheGift() {
        pressStart();
        // A failure here leaves this helper but not the test that called it. The loop further down
        // gives up silently after 480 frames, so callers have to check the balloons themselves.
        ASSERT_TRUE(waitForState(GiftShown, 10));
        tap(kClear);
        for (int frame = 0; frame < 8 * 60 && !balloonsStarted(); ++frame) stepFrames(1);
    }
};

TEST_F(ChristmasSceneTest, ABoxOfNToysLightsCellsNMinusOneDownToZeroAndStartFlashesAfterTheLast) {
    ChristmasScene* level = startAtGrabJar();
    const int toys = static_cast<int>(level->getCurrentBox()->getChildrenCount());
    ASSERT_EQ(toys, 3);
    EXPECT_TRUE(litCells().empty());
    // Counted before the first delivery, so that the difference at the end holds only the sounds
    // of these toys.
    const int sucked = plays("JamScene/suck.wav");
    std::vector<int> expected;
    for (int i = 0; i < toys; ++i) {
        EXPECT_FALSE(startButton()->isEnabled()) << "before toy " << i;
        deliverToy();
        // Putting the new number in front keeps the list ascending like litCells: with three toys
        // it grows from {2} to {1, 2} to {0, 1, 2}.
        expected.insert(expected.begin(), toys - 1 - i);
        EXPECT_EQ(litCells(), expected) << "after toy " << i;
    }
    EXPECT_EQ(level->getState(), PressStart);
    EXPECT_TRUE(startButton()->isEnabled());
    EXPECT_GT(startButton()->getNumberOfRunningActions(), 0u) << "flashing";
    EXPECT_EQ(plays("JamScene/suck.wav") - sucked, toys);
}

TEST_F(ChristmasSceneTest, ACarriedToyStopsFollowingWithinAHundredPointsOfAnEdge) {
    ChristmasScene* level = startAtGrabJar();
    const axle::Size screen = engine()->getVisibleSize();
    touchDown(tipper());
    stepFrames(1);
    axle::Node* toy = level->getDraggedNode();
    ASSERT_NE(toy, nullptr);
    const Vec2 inside(400, 300);
    touchMove(inside);
    stepFrames(1);
    ASSERT_NEAR(toy->getPosition().distance(inside), 0, 0.5f);
    // A distance of exactly 100 is already too near, as (100, 300) and (400, 100) show, so the
    // limit itself belongs to the refused band. The toy has to stay at (400, 300) through all
    // these moves.
    for (Vec2 edge : {Vec2(100, 300), Vec2(60, 300), Vec2(400, 100), Vec2(400, screen.height - 100),
                      Vec2(screen.width - 100, 300), Vec2(screen.width - 20, 600)}) {
        SCOPED_TRACE(testing::Message() << edge.x << "," << edge.y);
        touchMove(edge);
        stepFrames(1);
        EXPECT_NEAR(toy->getPosition().distance(inside), 0, 0.5f);
    }
    // Back in the open the same touch carries the toy on, so the refused moves did not end the
    // drag.
    touchMove(Vec2(500, 420));
    stepFrames(1);
    EXPECT_NEAR(toy->getPosition().distance(Vec2(500, 420)), 0, 0.5f);
    touchUp(Vec2(500, 420));
    stepFrames(1);
}

TEST_F(ChristmasSceneTest, ATapTakesAToyOnlyOnTheTipperAndOnlyInGrabJarButSetsTheNextStateFirst) {
    ChristmasScene* level = startAtGrabJar();
    deliverToy();
    deliverToy();
    ASSERT_EQ(level->getCurrentBox()->getChildrenCount(), 1u);

    // This tap misses the tipper while one toy is left: no toy comes out and the state stays, yet
    // the next state is already PressStart and the arrow is gone.
    tap(kClear);
    EXPECT_EQ(toysOut(), 0);
    EXPECT_EQ(level->getState(), GrabJar);
    EXPECT_EQ(level->getNextState(), PressStart);
    EXPECT_FALSE(layerChild("arrow")->isVisible());

    // The last toy can still be delivered after the stray tap, and only its arrival makes
    // PressStart the current state.
    deliverToy();
    ASSERT_EQ(level->getState(), PressStart);
    tap(tipper());
    EXPECT_EQ(toysOut(), 0);
    EXPECT_EQ(level->getDraggedNode(), nullptr);
}

TEST_F(ChristmasSceneTest, TheStartButtonStopsFlashingOnAnyRelease) {
    ChristmasScene* level = startAtGrabJar();
    for (int i = 0; i < 3; ++i) deliverToy();
    ASSERT_GT(startButton()->getNumberOfRunningActions(), 0u);
    pressStart();
    EXPECT_EQ(startButton()->getNumberOfRunningActions(), 0u);
    ASSERT_EQ(level->getState(), Busy);

    // The level is Busy by now, so the flashing is put on by hand to show that a release ends it
    // even when the press starts nothing.
    startButton()->runAction(ChristmasScene::getFlashesAnimation());
    pressStart();
    EXPECT_EQ(startButton()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(level->getState(), Busy);
}

TEST_F(ChristmasSceneTest, AnEmptyTipperEndsTheLevelWithTheBalloons) {
    ChristmasScene* level = startAtGrabJar();
    layerChild("Tipper/partsNode")->removeAllChildren();
    // The boxes have to be gathered again once the nodes are gone, or the level would still go by
    // its earlier list.
    level->setupEmptyJarVector();
    ASSERT_TRUE(level->getBoxes().empty());
    tap(tipper());
    EXPECT_EQ(level->getState(), Done);
    EXPECT_EQ(toysOut(), 0);
    EXPECT_TRUE(balloonsStarted());
}

// The name becomes the test's suffix, and plays is the count expected of the music, the laugh and
// the cheer alike.
struct SoundRow {
    const char* name;
    bool soundOff;
    int plays;
};

class ChristmasSoundTest : public ChristmasSceneTest, public ::testing::WithParamInterface<SoundRow> {};

TEST_P(ChristmasSoundTest, MusicSantasLaughAndTheRaccoonsCheerFollowTheSoundSwitch) {
    // Switched before the level is made, because the music is counted over all recorded calls and
    // a track started earlier would show up.
    if (GetParam().soundOff) ComAudioEffectWrapper::disableSound();
    startAtGrabJar();
    for (int i = 0; i < 3; ++i) deliverToy();
    makeOpenAndHandOverTheGift();
    int music = 0;
    for (const axle::AudioCall& call : audio().calls())
        music += call.kind == axle::AudioCall::Kind::Music && call.action == "play" &&
                 call.file == ChristmasScene::kMusicFile;
    EXPECT_EQ(music, GetParam().plays);
    EXPECT_EQ(plays("ChristmasScene/ohoho.wav"), GetParam().plays);
    EXPECT_EQ(plays("ChristmasScene/ugu.wav"), GetParam().plays);
    // With the sound off the level must still reach its end, so nothing in it may wait for a
    // sound.
    EXPECT_EQ(christmas()->getState(), Done);
    EXPECT_TRUE(balloonsStarted());
}

INSTANTIATE_TEST_SUITE_P(Switch, ChristmasSoundTest,
                         ::testing::Values(SoundRow{"On", false, 1}, SoundRow{"Off", true, 0}),
                         [](const ::testing::TestParamInfo<SoundRow>& row) { return row.param.name; });

// Outlines are the player's debugging aid (--physics-outlines), never a level's.
// What is drawn in front stays clear of what the child looks at: the gift shown for its tap
// hides neither Santa nor the tree, and the raccoon coming back with it passes behind the
// machine, never with its tail across the machine's face.
class ChristmasLookTest : public ChristmasSceneTest,
                          public ::testing::WithParamInterface<vroomly::testing::ScreenSize> {};

TEST_P(ChristmasLookTest, TheGiftAndTheRaccoonCoverNeitherTheTreeNorTheMachine) {
    useScreen(GetParam());
    // Toys then go in for as long as the state is GrabJar, so the number in the box doesn't matter
    // here.
    startAtGrabJar();
    while (christmas()->getState() == GrabJar) deliverToy();
    ASSERT_TRUE(waitForState(PressStart, 2));
    pressStart();
    ASSERT_TRUE(waitForState(GiftShown, 10));
    // Measured before the tap, while the gift still waits in the middle; later the raccoon carries
    // it.
    const axle::Rect gift = AUtils::convertNodeToWorldSpaceRect(layerChild("FullJar"));
    for (const char* path : {"Tree/Picture", "Santa"})
        EXPECT_FALSE(gift.intersectsRect(AUtils::convertNodeToWorldSpaceRect(layerChild(path)))) << path;
    tap(kClear);
    axle::Node* raccoon = layerChild("Raccoon");
    axle::Node* machine = layerChild("Autoclave");
    const axle::Rect face = AUtils::convertNodeToWorldSpaceRect(layerChild("Autoclave/Machine"));
    bool crossed = false;
    for (int frame = 0; frame < 12 * 60 && !balloonsStarted(); ++frame) {
        stepFrames(1);
        const bool over = AUtils::convertNodeToWorldSpaceRect(raccoon->getChildByName("Tail")).intersectsRect(face) ||
                          AUtils::convertNodeToWorldSpaceRect(raccoon->getChildByName("Figure")).intersectsRect(face);
        // Overlapping is allowed as long as the raccoon's order is lower than the machine's; an
        // equal order counts as crossing. The flag stays set, so a single bad frame is enough.
        if (over && raccoon->getLocalZOrder() >= machine->getLocalZOrder()) crossed = true;
    }
    EXPECT_TRUE(balloonsStarted());
    EXPECT_FALSE(crossed) << "the raccoon is drawn over the machine where they meet";
    // Back, it holds the gift in its arms, not up over Santa and the tree.
    axle::Node* carried = layerChild("Raccoon/Hand_R/FullJarPosition/Jar");
    // Before the tap the gift was found as FullJar on the layer; now it has to hang inside the
    // raccoon's node under the name Jar.
    ASSERT_NE(carried, nullptr);
    const axle::Rect held = AUtils::convertNodeToWorldSpaceRect(carried);
    for (const char* path : {"Tree/Picture", "Santa"})
        EXPECT_FALSE(held.intersectsRect(AUtils::convertNodeToWorldSpaceRect(layerChild(path))))
            << "held over " << path;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ChristmasLookTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

TEST_F(ChristmasSceneTest, NoFactoryAsksForPhysicsOutlines) {
    startChristmas();
    EXPECT_EQ(factory()->getPhysicsWorld()->getDebugDrawMask(), axle::PhysicsWorld::kDebugDrawNone);
    // The jam level replaces the Christmas one, so factory() now gives a different scene with a
    // physics world of its own.
    run(JamScene::createScene());
    EXPECT_EQ(factory()->getPhysicsWorld()->getDebugDrawMask(), axle::PhysicsWorld::kDebugDrawNone);
}

}  // namespace
