#include <string>
#include <vector>

#include "TaxiTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/TouchArea.h"
#include "axle/physics/PhysicsBody.h"
#include "core/AUtils.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/TaxiScene.h"
#include "shell/ChildHelp.h"

namespace {

using axle::Vec2;
using vroomly::testing::TaxiTest;

constexpr const char* kPlaneSound = "TaxiScene/plane01.wav";
constexpr const char* kClickSound = "TaxiScene/click.wav";
constexpr const char* kLoadedSound = "TaxiScene/hedgehogOut.wav";
constexpr const char* kNudgeSound = "TaxiScene/nudge.wav";
// MoveOutPlane and MoveInPlane.
constexpr int kPlaneTripFrames = 160 + 180;

class TaxiSceneTest : public TaxiTest {
protected:
    bool lightsOn() const { return find("RightPinNode/Taxi/yellowtaxilight")->isVisible(); }
    bool dragging() const { return level()->getChildByName("mouse") != nullptr; }
    // A child taps the empty sky once a second, touching no suitcase.
    void playElsewhere(float seconds) {
        for (float t = 0; t < seconds; t += 1) {
            tap(Vec2(600, 560));
            stepSeconds(std::min(1.0f, seconds - t));
        }
    }
    Vec2 planeCentre() const { return centreOf(find("Plane")); }
    Vec2 taxiCentre() const { return centreOf(find("RightPinNode/Taxi/yellowtaxi_1")); }
};

TEST_F(TaxiSceneTest, TouchesBeforeTheTrunkOpensDoNothingButANudge) {
    TaxiScene* taxi = startLevel();
    ASSERT_NE(taxi, nullptr);
    // The plane is parked and the taxi is on its way, then parked with the lid opening.
    for (int frame : {260, 370, kIntroFrames - 15}) {
        SCOPED_TRACE(frame);
        stepFrames(frame - static_cast<int>(engine()->getTotalFrames()));
        Suitcase* suitcase = suitcases().front();
        Vec2 before = centreOf(suitcase);
        for (Vec2 at : {planeCentre(), taxiCentre(), before}) tap(at);
        EXPECT_EQ(taxi->getState(), TaxiScene::kIntro);
        EXPECT_TRUE(taxi->isPlaneAtGate());
        EXPECT_FALSE(lightsOn());
        EXPECT_NEAR(centreOf(suitcase).distance(before), 0, 1);
    }
    EXPECT_EQ(plays(kPlaneSound) + plays(kClickSound), 0);
    // Each burst of taps is answered softly, not with a clatter of sounds.
    EXPECT_EQ(plays(kNudgeSound), 3);
    stepFrames(10);
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive);
}

// Once the trunk is open a touch that nothing else answers gets the nudge and the help's arrow
// shows a suitcase to take; touches that do something get no nudge; a suitcase let go beside
// the taxi shows the level's arrow over the trunk again.
TEST_F(TaxiSceneTest, ATouchOnNothingIsAnsweredByTheNudgeAndTheArrow) {
    const struct {
        const char* name;
        bool nudged, arrow;
    } rows[] = {{"the apron", true, false},
                {"the empty sky", true, false},
                {"the plane", false, false},
                {"the taxi", false, false},
                {"a suitcase", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startLevelWithTrunkOpen();
        stepSeconds(6);
        ASSERT_FALSE(find("arrow")->isVisible()) << "the first hint is over";
        const std::string name = row.name;
        const Vec2 at = name == "the apron"       ? Vec2(550, 60)
                        : name == "the empty sky" ? Vec2(600, 560)
                        : name == "the plane"     ? planeCentre()
                        : name == "the taxi"      ? taxiCentre()
                                                  : centreOf(suitcases()[2]);
        const int before = plays(kNudgeSound);
        tap(at);
        EXPECT_EQ(plays(kNudgeSound) - before, row.nudged ? 1 : 0);
        EXPECT_EQ(find("arrow")->isVisible(), row.arrow);
        TaxiScene* taxi = level();
        if (row.nudged) {
            ASSERT_TRUE(taxi->help().isArrowShown());
            const axle::Node* next = taxi->nextThing();
            ASSERT_NE(next, nullptr);
            EXPECT_NEAR(taxi->help().arrow()->getPositionX(), centreOf(next).x, 2) << "over a suitcase to take";
        }
    }
}

TEST_F(TaxiSceneTest, SuitcasesLieOnTheApronWhereTheyFellUntilDragged) {
    startLevelWithTrunkOpen();
    std::vector<Suitcase*> all = suitcases();
    ASSERT_EQ(all.size(), 5u);
    std::vector<Vec2> landed;
    for (Suitcase* suitcase : all) {
        landed.push_back(centreOf(suitcase));
        // Upright, as they fell out of the hold.
        EXPECT_NEAR(bottomOf(suitcase), kGround, 1.5f);
        EXPECT_NEAR(suitcase->getRotation(), 0, 2);
        EXPECT_TRUE(suitcase->isVisible());
    }
    stepSeconds(3);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_NEAR(centreOf(all[i]).distance(landed[i]), 0, 1) << i;
        // Sleep shows that the body has really come to rest; a slow creep could stay within one
        // point over three seconds.
        EXPECT_TRUE(axle::PhysicsBody::of(all[i])->isSleeping()) << i;
    }

    // Lifted straight up to a height of 300 first and then carried across, so the sideways part of
    // the path runs well above the ground.
    drag(landed[0], {Vec2(landed[0].x, 300), Vec2(600, 300)});
    stepSeconds(2);
    Vec2 dropped = centreOf(all[0]);
    EXPECT_NEAR(dropped.x, 600, 30);
    EXPECT_NEAR(bottomOf(all[0]), kGround, 1.5f);
    stepSeconds(2);
    EXPECT_NEAR(centreOf(all[0]).distance(dropped), 0, 1);
    // After a drag the body has to settle and fall asleep again, just as it did after the first
    // landing.
    EXPECT_TRUE(axle::PhysicsBody::of(all[0])->isSleeping());
    EXPECT_EQ(litStars(), 0);
}

// Let go anywhere over the taxi, carried straight there across the other suitcases, at a
// child's pace or in a flick, a suitcase goes into the trunk.
TEST_F(TaxiSceneTest, ASuitcaseLetGoOverTheTaxiGoesIntoTheTrunk) {
    const struct {
        const char* name;
        Vec2 inTaxi;  // in the taxi's own points; (-1, -1): the arrow's middle
        bool flick;
    } rows[] = {{"arrow", Vec2(-1, -1), false},        {"trunk centre", Vec2(318, 106), false},
                {"taxi centre", Vec2(180, 70), false}, {"roof", Vec2(192, 160), false},
                {"bonnet", Vec2(30, 60), false},       {"taxi centre in a flick", Vec2(180, 70), true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TaxiScene* taxi = startLevelWithTrunkOpen();
        Suitcase* suitcase = suitcases().front();
        const Vec2 to = row.inTaxi.x < 0 ? centreOf(find("arrow")) : taxi->getTaxi()->convertToWorldSpace(row.inTaxi);
        const Vec2 from = centreOf(suitcase);
        const int loadedSounds = plays(kLoadedSound);
        if (row.flick) {
            touchDown(from);
            stepFrames(1);
            for (int i = 1; i <= 4; ++i) {
                touchMove(from + (to - from) * (i / 4.0f));
                stepFrames(1);
            }
            touchUp(to);
        } else {
            drag(from, {to});
        }
        stepSeconds(1);
        EXPECT_EQ(taxi->getLoadedSuitcases(), 1);
        EXPECT_EQ(litStars(), 1);
        EXPECT_FALSE(suitcase->isVisible());
        EXPECT_EQ(plays(kLoadedSound), loadedSounds + 1);
        for (Suitcase* other : suitcases()) {
            if (other == suitcase) continue;
            EXPECT_NEAR(bottomOf(other), kGround, 1.5f) << "the others lie where they fell";
        }
    }
}

// Let go where it does nothing, a suitcase lies where a finger takes it again, even after a
// flick along the ground or a drag below the apron's edge.
TEST_F(TaxiSceneTest, ASuitcaseLetGoBesideTheTaxiLiesWhereItCanBeTakenAgain) {
    const struct {
        const char* name;
        Vec2 to;
        bool flick;
    } rows[] = {{"on the apron", Vec2(600, 300), false},
                {"along the ground in a flick", Vec2(600, 100), true},
                {"below the apron's edge", Vec2(500, 20), false},
                {"high up at the left", Vec2(20, 620), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TaxiScene* taxi = startLevelWithTrunkOpen();
        Suitcase* suitcase = suitcases().front();
        const Vec2 from = centreOf(suitcase);
        if (row.flick) {
            touchDown(from);
            stepFrames(1);
            for (int i = 1; i <= 5; ++i) {
                touchMove(from + (row.to - from) * (i / 5.0f));
                stepFrames(1);
            }
            touchUp(row.to);
        } else {
            drag(from, {row.to});
        }
        stepSeconds(2);
        EXPECT_NEAR(centreOf(suitcase).x, row.to.x, 40) << "followed the finger";
        EXPECT_NEAR(bottomOf(suitcase), kGround, 1.5f);
        EXPECT_TRUE(suitcase->isVisible());
        EXPECT_EQ(taxi->getLoadedSuitcases(), 0);
        EXPECT_TRUE(find("arrow")->isVisible()) << "the arrow shows the trunk again";

        loadIntoTrunk(suitcase);
        EXPECT_EQ(taxi->getLoadedSuitcases(), 1);
    }
}

// A finger that lands just beside a suitcase, within a small finger's size of its middle,
// takes it along.
TEST_F(TaxiSceneTest, AFingerBesideASuitcaseTakesIt) {
    startLevelWithTrunkOpen();
    Suitcase* suitcase = suitcases().front();
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(suitcase);
    const Vec2 beside(box.getMidX(), box.getMaxY() + 12);
    ASSERT_LT(box.size.height / 2 + 12, axle::kMinTouchSide / 2);
    const Vec2 to(600, 300);
    drag(beside, {to});
    stepSeconds(2);
    EXPECT_NEAR(centreOf(suitcase).x, to.x, 40) << "followed the finger";
}

// A suitcase left lying where no finger gets it, or on the taxi, finds its own way.
TEST_F(TaxiSceneTest, ASuitcaseLeftWhereItDoesNothingFindsItsOwnWay) {
    const struct {
        const char* name;
        Vec2 inTaxi;  // where it is put, in the taxi's own points
        bool loads;
    } rows[] = {{"on the roof", Vec2(200, 134 + 22), true},
                {"on the bonnet", Vec2(40, 90 + 22), true},
                {"below the ground", Vec2(-300, -60), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TaxiScene* taxi = startLevelWithTrunkOpen();
        Suitcase* suitcase = suitcases()[0];
        const Vec2 centre = taxi->getTaxi()->convertToWorldSpace(row.inTaxi);
        suitcase->setPosition(suitcase->getParent()->convertToNodeSpace(centre));
        axle::PhysicsBody::of(suitcase)->setVelocity(Vec2(0, 0));
        if (!row.loads) axle::PhysicsBody::of(suitcase)->setGravityEnable(false);
        playElsewhere(TaxiScene::kFindWaySeconds + 2);
        EXPECT_EQ(taxi->getLoadedSuitcases(), row.loads ? 1 : 0);
        if (row.loads) continue;
        EXPECT_NEAR(bottomOf(suitcase), kGround, 1.5f) << "back on the apron";
        EXPECT_LT(centreOf(suitcase).x, parkedTaxiX());
        loadIntoTrunk(suitcase);
        EXPECT_EQ(taxi->getLoadedSuitcases(), 1);
    }
}

// A child who touches everything but the suitcases still sees them go in: one suitcase at a
// time hops into the waiting trunk when nobody has taken any for a while.
TEST_F(TaxiSceneTest, SuitcasesNobodyTakesHopIntoTheTrunkOneAtATimeWhileAChildPlays) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    playElsewhere(TaxiScene::kOnIntoTrunkSeconds - 1);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 0) << "not too soon";
    playElsewhere(2);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 1);
    playElsewhere(TaxiScene::kOnIntoTrunkSeconds - 2);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 1) << "one at a time";
    playElsewhere(3);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 2);
}

// A child who only watches is not played for: the trunk waits, a suitcase pointed at.
TEST_F(TaxiSceneTest, NoSuitcaseGoesInWhileNobodyTouches) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    stepSeconds(ChildHelp::kPromptSeconds + 1);
    EXPECT_TRUE(taxi->help().isArrowShown()) << "the next suitcase is pointed at";
    stepSeconds(120);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 0);
    EXPECT_TRUE(taxi->help().isArrowShown());
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive);
}

// Set down anywhere on the rear deck it counts; set down on the roof it rests there.
TEST_F(TaxiSceneTest, ASuitcaseRestingOnTheRearDeckCountsOneOnTheRoofDoesNot) {
    const struct {
        float x;  // the suitcase's centre in the taxi's own points
        // Height of the surface under the suitcase, also in the taxi's points: 90 for the rear
        // deck and 134 for the roof.
        float standsOn;
        bool counts;
    } rows[] = {{300, 90, true}, {325, 90, true}, {345, 90, true}, {200, 134, false}, {150, 134, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE("at " + std::to_string(row.x));
        // A new level for each row, since a suitcase that counted stays loaded and hidden and
        // would spoil the next row's count.
        TaxiScene* taxi = startLevelWithTrunkOpen();
        Suitcase* suitcase = suitcases()[0];
        // The centre goes 22 points above the surface, so on the deck it is at 90 + 22 = 112. The
        // point passes through world space because setPosition() expects the coordinates of the
        // suitcase's own parent.
        const Vec2 centre = taxi->getTaxi()->convertToWorldSpace(Vec2(row.x, row.standsOn + 22));
        suitcase->setPosition(suitcase->getParent()->convertToNodeSpace(centre));
        // Starts the suitcase from rest, so speed left from earlier does not carry it off the
        // chosen spot.
        axle::PhysicsBody::of(suitcase)->setVelocity(Vec2(0, 0));
        stepSeconds(1);
        EXPECT_EQ(taxi->getLoadedSuitcases(), row.counts ? 1 : 0);
        EXPECT_EQ(suitcase->isVisible(), !row.counts);
    }
}

TEST_F(TaxiSceneTest, LoadedSuitcaseIsIgnoredByTheTrunkAndPassesThroughEverything) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    Suitcase* loaded = suitcases()[2];
    loadIntoTrunk(loaded);
    ASSERT_EQ(taxi->getLoadedSuitcases(), 1);
    // With an empty collision mask nothing stops the body any more. Contacts are still reported,
    // which the second drop below relies on.
    EXPECT_EQ(axle::PhysicsBody::of(loaded)->getCollisionBitmask(), 0);
    stepSeconds(1);
    EXPECT_LT(loaded->getPositionY(), 0) << "fell through the taxi and the ground";

    // Dropped through the open trunk again, it is reported and ignored.
    int contacts = 0;
    // The first loading has already logged contacts, so they are counted now and compared after
    // the second drop. Each matching line adds one.
    for (const auto& line : logLines()) contacts += line.text == "contact";
    loaded->setPosition(trunk() + Vec2(0, 80));
    axle::PhysicsBody::of(loaded)->setVelocity(Vec2(0, 0));
    stepSeconds(1);
    int contactsAfter = 0;
    for (const auto& line : logLines()) contactsAfter += line.text == "contact";
    // Proves that the suitcase did meet something on its second fall; without it the unchanged
    // count, stars and sound below would mean little.
    EXPECT_GT(contactsAfter, contacts);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 1);
    EXPECT_EQ(litStars(), 1);
    EXPECT_EQ(plays(kLoadedSound), 1);

    // Hidden, it cannot be grabbed: an unseen drag would refuse the child's next touches.
    loaded->setPosition(loaded->getParent()->convertToNodeSpace(Vec2(500, 400)));
    axle::PhysicsBody::of(loaded)->setVelocity(Vec2(0, 0));
    stepFrames(1);
    // Read after the frame step, as the suitcase is falling again and the touch has to land where
    // it is now.
    const Vec2 spot = centreOf(loaded);
    touchDown(spot);
    stepFrames(1);
    // A grab would have turned the state to kDragging.
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive);
    touchUp(spot);
    stepFrames(1);
}

TEST_F(TaxiSceneTest, TheFifthSuitcaseEndsTheLevelWithFiveStars) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    std::vector<Suitcase*> all = suitcases();
    for (int i = 0; i < 4; ++i) loadIntoTrunk(all[i]);
    stepSeconds(1);
    EXPECT_EQ(litStars(), 4);
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive);
    EXPECT_NEAR(taxi->getTaxi()->getPositionX(), parkedTaxiX(), 0.5f);

    Vec2 from = centreOf(all[4]);
    touchDown(from);
    for (Vec2 to : {Vec2(from.x, kCarryHeight), Vec2(trunk().x, kCarryHeight), trunk()}) {
        Vec2 at = from;
        for (int i = 1; i <= 40; ++i) {
            touchMove(at + (to - at) * (i / 40.0f));
            stepFrames(1);
        }
        from = to;
    }
    EXPECT_EQ(taxi->getState(), TaxiScene::kEnding);
    touchUp(trunk());
    stepFrames(1);
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive) << "taps keep working while the taxi leaves";
    EXPECT_EQ(litStars(), 5);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 5);

    // While it leaves a touch on nothing gets the nudge, and no arrow.
    const int nudges = plays(kNudgeSound);
    tap(Vec2(550, 60));
    EXPECT_EQ(plays(kNudgeSound), nudges + 1);
    EXPECT_FALSE(find("arrow")->isVisible());

    // The lid closes (40 frames), then the taxi drives off to the left (3 s) and the balloons start.
    EXPECT_TRUE(serviceLines("screen").empty() || serviceLines("screen").back() != "screen BalloonsStart");
    stepFrames(40 + 180);
    EXPECT_LT(taxi->getTaxi()->getPositionX(), -360);
    EXPECT_EQ(serviceLines("screen").back(), "screen BalloonsStart");
    EXPECT_EQ(plays("TaxiScene/taxiCar.wav"), 2);
}

// With sound switched off the whole level is silent: taxi, plane, lights, suitcases, stars, balloons.
TEST_F(TaxiSceneTest, WithSoundOffNothingIsHeardFromStartToBalloons) {
    ComAudioEffectWrapper::disableSound();
    startLevel();
    tap(Vec2(550, 60));
    TaxiScene* taxi = startLevelWithTrunkOpen();
    tap(planeCentre());
    tap(centreOf(taxi->getTaxi()->getChildByName("yellowtaxi_1")));
    tap(Vec2(550, 60));
    for (Suitcase* suitcase : suitcases()) loadIntoTrunk(suitcase);
    stepSeconds(8);
    ASSERT_EQ(serviceLines("screen").back(), "screen BalloonsStart");
    int started = 0;
    for (const axle::AudioCall& call : audio().calls())
        started += call.kind == axle::AudioCall::Kind::Effect && call.action == "play";
    EXPECT_EQ(started, 0);
}

TEST_F(TaxiSceneTest, PlaneTapSendsItAwayOnceAndItAnswersAgainWhenBack) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    Vec2 parked = planeCentre();
    tap(parked);
    EXPECT_FALSE(taxi->isPlaneAtGate());
    EXPECT_EQ(plays(kPlaneSound), 1);

    stepFrames(60);
    // One tap goes to the empty parking place and the next to the plane itself on its way out.
    // Neither may start a second trip.
    tap(parked);
    tap(planeCentre());
    EXPECT_EQ(plays(kPlaneSound), 1);

    // The whole trip is 160 + 180 = 340 frames, of which 60 have been stepped, leaving 280.
    stepFrames(kPlaneTripFrames - 60);
    EXPECT_TRUE(taxi->isPlaneAtGate());
    // The plane has to return to its old place, or the tap on `parked` below would miss it.
    EXPECT_NEAR(planeCentre().distance(parked), 0, 0.5f);
    tap(parked);
    EXPECT_EQ(plays(kPlaneSound), 2);
}

TEST_F(TaxiSceneTest, TaxiTapSwitchesItsLightsAndItsSparkle) {
    startLevelWithTrunkOpen();
    axle::Node* sparkle = find("RightPinNode/Taxi/taxi_light");
    axle::Node* tail = find("RightPinNode/Taxi/yellowtaxilightred_53");
    // Each tap reverses the last one, and the front light, the tail light and the sparkle must
    // change together.
    for (bool on : {true, false, true}) {
        tap(taxiCentre());
        EXPECT_EQ(lightsOn(), on);
        EXPECT_EQ(tail->isVisible(), on);
        EXPECT_EQ(sparkle->isVisible(), on);
    }
    // The click is heard when switching off as well as on.
    EXPECT_EQ(plays(kClickSound), 3);
}

TEST_F(TaxiSceneTest, TouchOnASuitcaseOnTheTaxiBothSwitchesTheLightsAndGrabsIt) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    Suitcase* suitcase = suitcases()[0];
    const Vec2 onRoof = taxi->getTaxi()->convertToWorldSpace(Vec2(200, 134 + 22));
    suitcase->setPosition(suitcase->getParent()->convertToNodeSpace(onRoof));
    stepSeconds(1);
    Vec2 on = centreOf(suitcase);
    ASSERT_TRUE(AUtils::convertNodeToWorldSpaceRect(find("RightPinNode/Taxi/yellowtaxi_1")).containsPoint(on));

    touchDown(on);
    stepFrames(1);
    EXPECT_TRUE(lightsOn());
    EXPECT_EQ(taxi->getState(), TaxiScene::kDragging);
    EXPECT_TRUE(dragging());
    touchUp(on);
    stepFrames(1);
    EXPECT_FALSE(dragging());
}

TEST_F(TaxiSceneTest, SecondFingerDuringADragNeitherGrabsNorTaps) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    std::vector<Suitcase*> all = suitcases();
    Vec2 held = centreOf(all[0]);
    Vec2 other = centreOf(all[3]);
    touchDown(held, 0);
    stepFrames(1);
    for (Vec2 at : {other, planeCentre(), taxiCentre()}) {
        touchDown(at, 1);
        stepFrames(1);
        touchMove(at + Vec2(0, 150), 1);
        stepFrames(20);
        touchUp(at + Vec2(0, 150), 1);
        stepFrames(1);
    }
    EXPECT_NEAR(centreOf(all[3]).distance(other), 0, 1);
    EXPECT_TRUE(taxi->isPlaneAtGate());
    EXPECT_FALSE(lightsOn());
    EXPECT_EQ(plays(kPlaneSound) + plays(kClickSound), 0);
    EXPECT_EQ(plays(kNudgeSound), 3) << "each refused finger is answered softly";
    EXPECT_EQ(taxi->getState(), TaxiScene::kDragging);

    // The first finger still carries its suitcase, and only it: up, and over to the trunk.
    const Vec2 up = held + Vec2(0, 200);
    touchMove(up, 0);
    stepFrames(2);
    EXPECT_NEAR(centreOf(all[0]).distance(up), 0, 2);
    touchMove(trunk() + Vec2(0, 100), 0);
    stepFrames(2);
    touchUp(trunk() + Vec2(0, 100), 0);
    stepFrames(1);
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive);
    stepSeconds(1);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 1);
    EXPECT_FALSE(all[0]->isVisible());
}

TEST_F(TaxiSceneTest, CancelledDragEndsLikeALiftedOne) {
    TaxiScene* taxi = startLevelWithTrunkOpen();
    Suitcase* suitcase = suitcases()[1];
    // The same suitcase is used in both rounds, so the second also shows that a cancelled drag
    // leaves it free to be grabbed again.
    for (bool wholeApp : {false, true}) {
        SCOPED_TRACE(wholeApp ? "app sent to the background" : "finger cancelled");
        Vec2 from = centreOf(suitcase);
        touchDown(from);
        stepFrames(1);
        touchMove(from + Vec2(0, 100));
        stepFrames(10);
        ASSERT_EQ(taxi->getState(), TaxiScene::kDragging);
        // One way cancels every touch at once, the other just finger 0 at the place it was last
        // moved to. Both have to end the drag as lifting the finger does.
        if (wholeApp)
            engine()->getEventDispatcher()->cancelAllTouches();
        else
            engine()->getEventDispatcher()->touchCancelled(0, from + Vec2(0, 100));
        stepFrames(1);
        EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive);
        EXPECT_FALSE(dragging());
        stepSeconds(1);
        EXPECT_NEAR(bottomOf(suitcase), kGround, 1.5f) << "let go, it falls back";
    }
    // After two cancelled drags the suitcase must still load and count as usual.
    loadIntoTrunk(suitcase);
    EXPECT_EQ(taxi->getLoadedSuitcases(), 1);
}

}  // namespace
