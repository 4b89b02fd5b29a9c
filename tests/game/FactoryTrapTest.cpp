// What a small child's hand does that could leave a factory waiting: an item let go away
// from its intake, one let go just above it, a second finger while one carries, a press
// that slides off the start button, a tap while the machinery is busy.

#include <algorithm>
#include <functional>
#include <string>

#include "FactoryTest.h"
#include "axle/physics/PhysicsBody.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"

namespace {

using axle::Vec2;

constexpr const char* kRefusedSound = "JamScene/boop.wav";
// Off the mouth of each intake by more than an item's half width, still over its funnel.
constexpr Vec2 kBesideAppleIntake{655 + 72, 500};
constexpr Vec2 kBesideJarIntake{795 - 72, 500};
constexpr Vec2 kFloor{450, 120};

class FactoryTrapTest : public vroomly::testing::FactoryTest {
public:
    using FactoryTest::centreOf;
    using FactoryTest::deliverJar;
    using FactoryTest::layerChild;
    using FactoryTest::tap;
    static constexpr Vec2 kAppleMouth = kAppleIntake;
    static constexpr Vec2 kJarMouth = kJarIntake;

    // The first apple in the list and another one.
    axle::Node* apple(int index) const { return level()->getApples().at(index); }
    void carryAppleTo(Vec2 to) { drag(centreOf(apple(0)), {to}); }
    void carryJarTo(Vec2 to) { drag(centreOf(layerChild("Cupboard/EmptyJar")), {to}); }
    void carryToyTo(Vec2 to) { drag(centreOf(layerChild("Tipper")), {to}); }

    // A press on the lit start button that slides off it before the finger lifts.
    void pressStartAndSlideOff() {
        const Vec2 start = centreOf(layerChild("Autoclave/StartBtn"));
        touchDown(start);
        stepFrames(2);
        touchMove(start + Vec2(-150, 0));
        stepFrames(2);
        touchUp(start + Vec2(-150, 0));
        stepFrames(1);
    }

    // A toddler's press on the start button: held `seconds`, wandering `slide` points.
    void pressStartSlowly(float seconds, float slide) {
        const Vec2 start = centreOf(layerChild("Autoclave/StartBtn"));
        touchDown(start);
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 1; i <= frames; ++i) {
            touchMove(start + Vec2(slide * i / frames, 0));
            stepFrames(1);
        }
        touchUp(start + Vec2(slide, 0));
        stepFrames(1);
    }

    // Three fingers of a palm on the start button, lifted together.
    void palmOnStart() {
        const Vec2 start = centreOf(layerChild("Autoclave/StartBtn"));
        const Vec2 fingers[] = {start, start + Vec2(25, 10), start + Vec2(-20, 15)};
        for (int id = 0; id < 3; ++id) {
            touchDown(fingers[id], id);
            stepFrames(1);
        }
        stepFrames(20);
        for (int id = 2; id >= 0; --id) {
            touchUp(fingers[id], id);
            stepFrames(1);
        }
    }

    // Finger 0 takes the item under `from`; finger 1 presses `other` and drags on while
    // finger 0 carries its item to `to` and lets go; then finger 1 lifts.
    void twoFingers(Vec2 from, Vec2 other, Vec2 to) {
        touchDown(from, 0);
        stepFrames(2);
        touchDown(other, 1);
        stepFrames(2);
        for (int i = 1; i <= 20; ++i) {
            touchMove(other + Vec2(0, 8.0f * i), 1);
            touchMove(from + (to - from) * (i / 20.0f), 0);
            stepFrames(1);
        }
        stepFrames(10);
        touchUp(to, 0);
        stepFrames(2);
        touchMove(other + Vec2(-100, 0), 1);
        stepFrames(2);
        touchUp(other + Vec2(-100, 0), 1);
        stepFrames(1);
    }

    // No apple or jar hangs outside the machine with its body switched off.
    void expectNothingFrozen() const {
        for (axle::Node* apple : level()->getApples())
            EXPECT_TRUE(axle::PhysicsBody::of(apple)->isEnabled()) << "an apple hangs at " << apple->getPositionX();
        for (axle::Node* jar : level()->getLooseJars())
            EXPECT_TRUE(axle::PhysicsBody::of(jar)->isEnabled()) << "a jar hangs at " << jar->getPositionX();
    }
};

struct JamTrap {
    const char* name;
    // From the washed apples on the raised platform, or from the apple in the machine.
    bool fromGrabJar;
    std::function<void(FactoryTrapTest&)> hand;
    float seconds;
    int expected;
};

class JamTrapTest : public FactoryTrapTest, public ::testing::WithParamInterface<JamTrap> {};

TEST_P(JamTrapTest, PlayGoesOn) {
    startLevel();
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    bringApplesUp();
    if (GetParam().fromGrabJar) deliverApple();
    GetParam().hand(*this);
    EXPECT_TRUE(waitForState(GetParam().expected, GetParam().seconds))
        << "state " << level()->getState() << " after " << GetParam().seconds << " s";
    expectNothingFrozen();
}

INSTANTIATE_TEST_SUITE_P(
    Hands, JamTrapTest,
    ::testing::Values(JamTrap{"AppleLetGoOnTheFloorFindsItsWayIn", false,
                              [](FactoryTrapTest& hand) { hand.carryAppleTo(kFloor); }, 5, GrabJar},
                      JamTrap{"AppleLetGoJustBesideTheIntakeMouthIsTakenIn", false,
                              [](FactoryTrapTest& hand) { hand.carryAppleTo(kBesideAppleIntake); }, 0.7f, GrabJar},
                      JamTrap{"JarLetGoOnTheFloorFindsItsWayIn", true,
                              [](FactoryTrapTest& hand) { hand.carryJarTo(kFloor); }, 5, PressStart},
                      JamTrap{"JarLetGoJustBesideTheIntakeMouthIsTakenIn", true,
                              [](FactoryTrapTest& hand) { hand.carryJarTo(kBesideJarIntake); }, 0.7f, PressStart},
                      JamTrap{"ASecondFingerNeitherFreezesNorTakesTheCarriedApple", false,
                              [](FactoryTrapTest& hand) {
                                  hand.twoFingers(hand.centreOf(hand.apple(0)), hand.centreOf(hand.apple(1)),
                                                  FactoryTrapTest::kAppleMouth);
                              },
                              2, GrabJar},
                      JamTrap{"APressThatSlidesOffTheStartButtonStartsTheMachine", true,
                              [](FactoryTrapTest& hand) {
                                  hand.deliverJar();
                                  hand.pressStartAndSlideOff();
                              },
                              0.1f, Busy},
                      JamTrap{"APressHeldFourSecondsSlidingFortyPointsStartsTheMachine", true,
                              [](FactoryTrapTest& hand) {
                                  hand.deliverJar();
                                  hand.pressStartSlowly(4, 40);
                              },
                              0.1f, Busy},
                      JamTrap{"APressAnywhereOnTheWaitingMachineStartsIt", true,
                              [](FactoryTrapTest& hand) {
                                  hand.deliverJar();
                                  hand.tap(hand.centreOf(hand.layerChild("Autoclave/Drum")));
                              },
                              0.1f, Busy}),
    [](const ::testing::TestParamInfo<JamTrap>& row) { return std::string(row.param.name); });

struct ChristmasTrap {
    const char* name;
    std::function<void(FactoryTrapTest&)> hand;
    float seconds;
    // Power cells lit at the end.
    int lit;
};

class ChristmasTrapTest : public FactoryTrapTest, public ::testing::WithParamInterface<ChristmasTrap> {
public:
    int litCells() const {
        int lit = 0;
        for (axle::Node* cell : layerChild("Autoclave/power")->getChildren()) lit += cell->isVisible();
        return lit;
    }
};

TEST_P(ChristmasTrapTest, PlayGoesOn) {
    run(ChristmasScene::createScene());
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    tap(kClear);
    ASSERT_TRUE(waitForState(GrabJar, 2.1f));
    GetParam().hand(*this);
    for (int frame = 0; frame < GetParam().seconds * 60 && litCells() < GetParam().lit; ++frame) stepFrames(1);
    EXPECT_EQ(litCells(), GetParam().lit);
    stepSeconds(0.7f);
    EXPECT_EQ(factory()->getState(), GrabJar);
    EXPECT_EQ(factory()->getDraggedNode(), nullptr);
    // The arrow is back on the tipper, where the next toy is.
    EXPECT_TRUE(layerChild("arrow")->isVisible());
    EXPECT_NEAR(layerChild("arrow")->getPositionX(), 190, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ChristmasTrapTest,
    ::testing::Values(ChristmasTrap{"AToyLetGoOnTheFloorFindsItsWayIn",
                                    [](FactoryTrapTest& hand) { hand.carryToyTo(kFloor); }, 5, 1},
                      ChristmasTrap{"AToyLetGoJustBesideTheIntakeMouthIsTakenIn",
                                    [](FactoryTrapTest& hand) { hand.carryToyTo(kBesideJarIntake); }, 0.7f, 1},
                      ChristmasTrap{"ASecondFingerLeavesTheCarriedToyToTheFirst",
                                    [](FactoryTrapTest& hand) {
                                        const Vec2 tipper = hand.centreOf(hand.layerChild("Tipper"));
                                        hand.twoFingers(tipper, tipper + Vec2(30, 0), FactoryTrapTest::kJarMouth);
                                    },
                                    2, 1}),
    [](const ::testing::TestParamInfo<ChristmasTrap>& row) { return std::string(row.param.name); });

// However slow the child, an apple of the load waits on the belt until one has been taken.
TEST_F(FactoryTrapTest, TheBeltKeepsTheLastAppleUntilOneIsTaken) {
    JamScene* jam = startLevel();
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    bringApplesUp();
    stepSeconds(20);
    ASSERT_EQ(jam->getApples().size(), 1u);
    const Vec2 at = centreOf(jam->getApples().front());
    EXPECT_GT(at.x, 0);
    EXPECT_GT(at.y, 250);
    carryAppleTo(kAppleIntake);
    EXPECT_TRUE(waitForState(GrabJar, 1));
}

// A palm laid on the lit start button presses nothing and is answered; a finger then does.
TEST_F(FactoryTrapTest, APalmOnTheStartButtonStartsNothing) {
    startLevel();
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    bringApplesUp();
    deliverApple();
    deliverJar();
    ASSERT_EQ(level()->getState(), PressStart);
    const int before = plays(kRefusedSound);
    palmOnStart();
    stepSeconds(0.5f);
    EXPECT_EQ(level()->getState(), PressStart);
    EXPECT_GT(plays(kRefusedSound), before);
    expectNothingFrozen();
    pressStartSlowly(0.2f, 0);
    EXPECT_EQ(level()->getState(), Busy);
}

// Two apples let go beside the machine: one goes in, the other back onto the belt and away, so
// the level does not wait for a jar per apple a child has scattered.
TEST_F(FactoryTrapTest, AnAppleLetGoWhenTheMachineHasOneGoesBackToTheBelt) {
    JamScene* jam = startLevel();
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    bringApplesUp();
    carryAppleTo(kFloor);
    axle::RefPtr<axle::Node> second;
    for (axle::Node* apple : jam->getApples())
        if (apple->getPositionY() > 250) second = apple;
    ASSERT_NE(second.get(), nullptr);
    drag(centreOf(second.get()), {kFloor + Vec2(80, 0)});
    ASSERT_TRUE(waitForState(GrabJar, 5));
    bool gone = false;
    for (int frame = 0; frame < 15 * 60 && !gone; ++frame) {
        stepFrames(1);
        gone = std::find(jam->getApples().begin(), jam->getApples().end(), second.get()) == jam->getApples().end();
    }
    EXPECT_TRUE(gone) << "the second apple still lies at " << second->getPositionX() << "," << second->getPositionY();
}

// While a toy lies loose the arrow points at it, not at the tipper, which gives nothing then.
TEST_F(FactoryTrapTest, TheArrowPointsAtAToyLyingLoose) {
    run(ChristmasScene::createScene());
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    tap(kClear);
    ASSERT_TRUE(waitForState(GrabJar, 2.1f));
    carryToyTo(kFloor);
    stepSeconds(1);
    axle::Node* toy = factory()->getDraggedNode();
    ASSERT_NE(toy, nullptr);
    axle::Node* arrow = layerChild("arrow");
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_NEAR(arrow->getPositionX(), toy->getPositionX(), 1);
    EXPECT_GT(arrow->getPositionY(), toy->getPositionY());
}

struct RefusedTap {
    const char* name;
    bool christmas;
    Vec2 at;
};

class RefusedTapTest : public FactoryTrapTest, public ::testing::WithParamInterface<RefusedTap> {};

// The tipper is on its way: a tap then is answered, not ignored.
TEST_P(RefusedTapTest, ATapWhileTheTipperDrivesIsAnswered) {
    run(GetParam().christmas ? ChristmasScene::createScene() : JamScene::createScene());
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    tap(kClear);
    stepSeconds(0.5f);
    ASSERT_EQ(factory()->getState(), Busy);
    tap(GetParam().at);
    EXPECT_EQ(plays(kRefusedSound), 1);
    // Not a clatter: a second tap straight after is not answered twice over.
    tap(GetParam().at);
    EXPECT_EQ(plays(kRefusedSound), 1);
    stepSeconds(0.5f);
    tap(GetParam().at);
    EXPECT_EQ(plays(kRefusedSound), 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, RefusedTapTest,
                         ::testing::Values(RefusedTap{"JamAnywhere", false, {400, 300}},
                                           RefusedTap{"JamOnTheStartButton", false, {725, 102}},
                                           RefusedTap{"ChristmasAnywhere", true, {400, 300}},
                                           RefusedTap{"ChristmasOnTheStartButton", true, {725, 102}}),
                         [](const ::testing::TestParamInfo<RefusedTap>& row) { return std::string(row.param.name); });

}  // namespace
