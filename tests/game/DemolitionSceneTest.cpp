/*
 * Plays the demolition level in small steps of time and checks the digger, the bricks, the sounds
 * and the camera between steps. An accepted tap moves the anchor and swings the arm, bricks that
 * are hit join the level's broken list, and the scrolled world node follows the hull. Tests start
 * the level first, then either tap as a player would or go straight to one part, by calling
 * playAttack or moveWorld or by running an action on the anchor. Expected times count from the tap
 * or call that began the motion, so the order and length of the steps matter.
 */
#include <set>
#include <string>

#include "DemolitionTest.h"
#include "TestScene.h"
#include "axle/actions/MoveBy.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsJointMotor.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/ui/ParticleSystem.h"
#include "levels/demolition/Brick.h"
#include "levels/demolition/BrickCount.h"
#include "levels/demolition/DemolitionScene.h"
#include "levels/demolition/Digger.h"
#include "shell/StarsPanelLayer.h"

namespace {

using axle::Vec2;

class DemolitionSceneTest : public vroomly::testing::DemolitionTest {
protected:
    // Motor rates of the three arm joints, read at one moment. It stays a plain aggregate so that
    // the attack table can be written with nested braces.
    struct Rates {
        float shoulder, elbow, wrist;
    };

    static Rates ratesOf(const Digger* digger) {
        return {digger->getShoulderMotor()->getRate(), digger->getElbowMotor()->getRate(),
                digger->getWristMotor()->getRate()};
    }

    // A sound id of 0 counts as not playing, and the backend is not asked about it.
    bool playing(const ComAudioEffectWrapper& sound) const {
        return sound.getSoundId() != 0 &&
               audio().state(sound.getSoundId()) == axle::RecordingAudioBackend::State::Playing;
    }

    // Keeps the children that really are Brick objects, in child order. The pointers are borrowed
    // from the house, not owned.
    static std::vector<Brick*> bricksOf(axle::Node* house) {
        std::vector<Brick*> bricks;
        for (axle::Node* child : house->getChildren())
            if (auto* brick = dynamic_cast<Brick*>(child)) bricks.push_back(brick);
        return bricks;
    }
};

TEST_F(DemolitionSceneTest, EntersWithItsHousesOneStarEachTheArmStillAndTheEngineRunning) {
    DemolitionScene* demolition = startLevel();
    ASSERT_NE(demolition, nullptr);
    // These strings are matched against the log, so rewording the log message or changing the
    // shipped houses means changing them too.
    for (const char* line : {"Add House House1 11", "Add House House2 21", "Add House House3 24"})
        EXPECT_TRUE(logged(line)) << line;
    ASSERT_EQ(demolition->getHouses().size(), 3u);
    EXPECT_EQ(find<StarsPanelLayer>("StarsPanelLayer")->getStars().size(), 3u);
    EXPECT_EQ(litStars(), 0);

    axle::PhysicsWorld* world = demolition->getPhysicsWorld();
    EXPECT_EQ(world->getGravity().y, -1000);
    EXPECT_EQ(world->getSubsteps(), 2);

    Digger* digger = demolition->getDigger();
    // ratesOf calls through the motor pointers, so a missing wrist motor has to end the test here
    // instead of crashing it.
    ASSERT_NE(digger->getWristMotor(), nullptr);
    Rates still = ratesOf(digger);
    EXPECT_EQ(still.shoulder, 0);
    EXPECT_EQ(still.elbow, 0);
    EXPECT_EQ(still.wrist, 0);
    EXPECT_TRUE(playing(digger->getEngineSound()));
    EXPECT_FALSE(playing(digger->getMotorSound()));
    EXPECT_EQ(plays("DemolitionScene/Demolition.wav"), 0);
}

// The wait counts from the last accepted tap. Taps come at 0, 2.9 and 3.0 seconds: the second is
// refused, and the third is accepted although only 0.1 seconds have passed since the refusal, so a
// refused tap must not restart the wait. The anchor stands at 100 after the first drive and at 200
// after the next.
TEST_F(DemolitionSceneTest, ATapWithinThreeSecondsIsRefusedAndNotClaimedOneAtThreeSecondsIsAccepted) {
    DemolitionScene* demolition = startLevel();
    axle::Node* anchor = demolition->getAnchor();
    ASSERT_TRUE(touchBegins());
    stepSeconds(2.9f);
    EXPECT_NEAR(anchor->getPositionX(), 100, 0.01);
    EXPECT_FALSE(touchBegins());
    stepSeconds(0.1f);
    EXPECT_NEAR(anchor->getPositionX(), 100, 0.01) << "the refused tap drove the digger";
    EXPECT_TRUE(touchBegins());
    stepSeconds(2);
    EXPECT_NEAR(anchor->getPositionX(), 200, 0.01);
}

TEST_F(DemolitionSceneTest, HousesStandByThemselvesAndBricksTouchingTheGroundOrEachOtherNeverBreak) {
    DemolitionScene* demolition = startLevel();
    // Positions are taken before any further stepping and are relative to the house, so the later
    // distance shows only how far a brick moved within its house.
    std::vector<std::pair<Brick*, Vec2>> start;
    for (axle::Node* house : demolition->getHouses())
        for (Brick* brick : bricksOf(house)) start.emplace_back(brick, brick->getPosition());
    stepSeconds(5);
    EXPECT_TRUE(demolition->getBrokenBricks().empty());
    // Compares unbroken bricks with all children, which also fails if a house holds a child that
    // BrickCount does not count.
    for (axle::Node* house : demolition->getHouses())
        EXPECT_EQ(BrickCount::of(house), static_cast<int>(house->getChildrenCount())) << house->getName();
    for (auto& [brick, at] : start) {
        // Allows a small settling movement as the stack comes to rest under gravity.
        EXPECT_LT(brick->getPosition().distance(at), 1.5f) << brick->getParent()->getName();
        // A standing house costs the frame next to nothing.
        ASSERT_NE(axle::PhysicsBody::of(brick), nullptr);
        EXPECT_TRUE(axle::PhysicsBody::of(brick)->isSleeping()) << brick->getParent()->getName();
    }
    EXPECT_EQ(plays("DemolitionScene/Demolition.wav"), 0);
}

TEST_F(DemolitionSceneTest, ABrickTheDiggerHitsBreaksOnceAndFallsOutOfTheWorld) {
    DemolitionScene* demolition = startLevel();
    ASSERT_TRUE(touchBegins());
    stepSeconds(3);
    // Read again after three more seconds, so the checks below rely on this reference following
    // the level's list if more bricks break meanwhile.
    const axle::RefVector<axle::Node>& broken = demolition->getBrokenBricks();
    ASSERT_FALSE(broken.empty()) << "the first swing reaches the first house";
    EXPECT_EQ(plays("DemolitionScene/Demolition.wav"), 1);

    // Broken bricks fall through the arm and the hull: more contacts, no second break.
    stepSeconds(3);
    // A set drops repeated pointers, so equal sizes mean that no brick was recorded as broken
    // twice.
    std::set<axle::Node*> distinct(broken.begin(), broken.end());
    EXPECT_EQ(distinct.size(), broken.size());
    for (axle::Node* house : demolition->getHouses()) {
        // Broken bricks stay children of their house, so the child count does not shrink. With 11
        // children and 4 of them broken, BrickCount must give 7.
        int brokenHere = 0;
        for (axle::Node* brick : broken) brokenHere += brick->getParent() == house;
        EXPECT_EQ(BrickCount::of(house), static_cast<int>(house->getChildrenCount()) - brokenHere) << house->getName();
    }
    for (axle::Node* brick : broken) {
        EXPECT_EQ(brick->getChildrenCount(), 0u) << "its picture is gone";
        EXPECT_EQ(axle::PhysicsBody::of(brick)->getCollisionBitmask(), 0);
        // The brick's position is relative to its house, so the house converts it; a y below 0 is
        // under the bottom edge of the screen.
        EXPECT_LT(brick->getParent()->convertToWorldSpace(brick->getPosition()).y, 0) << "below the screen";
    }
    EXPECT_EQ(plays("DemolitionScene/Demolition.wav"), 1) << "the crash sound loops, never restarted";
    EXPECT_FALSE(playing(demolition->getCrashSound())) << "stopped 5 s after the tap";
}

TEST_F(DemolitionSceneTest, BrokenBricksPuffWhereTheyBrokeAndThePuffsGoAway) {
    DemolitionScene* demolition = startLevel();
    ASSERT_TRUE(touchBegins());
    int puffs = 0;
    // Looks after each single frame and stops at the first puff, since a puff removes itself and a
    // longer step could miss it.
    for (int frame = 0; frame < 180 && puffs == 0; ++frame) {
        stepFrames(1);
        for (axle::Node* child : demolition->getWorld()->getChildren())
            if (auto* puff = dynamic_cast<axle::ParticleSystem*>(child))
                puffs += puff->getFile() == DemolitionScene::kBrickPuffFile;
    }
    EXPECT_GT(puffs, 0);
    // Bricks may go on breaking after the first puff, so this wait has to outlast the later puffs
    // as well.
    stepSeconds(5);
    for (axle::Node* child : demolition->getWorld()->getChildren())
        EXPECT_EQ(dynamic_cast<axle::ParticleSystem*>(child), nullptr) << "a spent puff stayed";
}

TEST_F(DemolitionSceneTest, TheAttackTurnsTheMotorsOutAt0_9SecondsAndBackUntil3_1Seconds) {
    DemolitionScene* demolition = startLevel();
    Digger* digger = demolition->getDigger();
    axle::Node* upper = digger->getChildByName("diggerarm1");
    axle::Node* lower = digger->getChildByName("diggerarm2");
    const float upperAtRest = upper->getRotation();
    // Both arm parts are children of the digger, so raising the upper one also turns the lower
    // one. Subtracting the two rotations leaves the bend at the elbow alone.
    const float bendAtRest = lower->getRotation() - upper->getRotation();

    struct Step {
        float seconds;  // since playAttack, taken one frame after the change is due
        Rates rates;
        bool motorSound;
    };
    // The motors run outwards from 0.9 to 1.9 seconds, pause, and run back at opposite rates from
    // 2.1 to 3.1. One second at 0.2 and 1 radians per second gives the 11.5 and 57.3 degrees
    // checked below. The motor sound carries on through the pause.
    const Step steps[] = {
        {0.9f, {-0.2f, -1, -1}, true}, {1.9f, {0, 0, 0}, true}, {2.1f, {0.2f, 1, 1}, true}, {3.1f, {0, 0, 0}, false}};
    digger->playAttack();
    stepFrames(1);
    float elapsed = axle::testing::kFrame;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        // Stops one frame before the change is due. For the step at 1.9, elapsed is 0.9 plus a
        // frame, so this advances 1.0 minus two frames; the two frames stepped below then end one
        // frame after the change.
        stepSeconds(step.seconds - elapsed - axle::testing::kFrame);
        // The elbow rate runs 0, -1, 0, 1, 0, so neighbouring values always differ and an early
        // change shows.
        EXPECT_NE(ratesOf(digger).elbow, step.rates.elbow) << "changed a frame early";
        stepFrames(2);
        elapsed = step.seconds + axle::testing::kFrame;
        Rates now = ratesOf(digger);
        EXPECT_FLOAT_EQ(now.shoulder, step.rates.shoulder);
        EXPECT_FLOAT_EQ(now.elbow, step.rates.elbow);
        EXPECT_FLOAT_EQ(now.wrist, step.rates.wrist);
        EXPECT_EQ(playing(digger->getMotorSound()), step.motorSound);
        // Exact comparison works because the table holds the same float literal. If that entry's
        // time changes, this must change with it, or the angle checks are silently skipped.
        if (step.seconds == 1.9f) {
            // Out: the boom lifts by 0.2 rad, the stick opens by 1 rad (counter-clockwise).
            EXPECT_NEAR(upper->getRotation() - upperAtRest, -11.5, 3);
            EXPECT_NEAR(lower->getRotation() - upper->getRotation() - bendAtRest, -57.3, 5);
        }
    }
    EXPECT_NEAR(upper->getRotation(), upperAtRest, 3) << "back where it started";
    EXPECT_NEAR(lower->getRotation() - upper->getRotation(), bendAtRest, 5);
}

TEST_F(DemolitionSceneTest, LeavingMidSwingSilencesTheDiggerAndTheCrash) {
    startLevel();
    ASSERT_TRUE(touchBegins());
    stepSeconds(2.5f);
    ASSERT_GE(audio().activeEffectCount(), 3u) << "engine, motor and crash";
    // Replacing the running scene is what must stop the sounds; nothing here stops them by hand.
    run(vroomly::testing::TestScene::createScene("MenuScene"));
    stepFrames(2);
    EXPECT_EQ(audio().activeEffectCount(), 0u);
}

TEST_F(DemolitionSceneTest, MoveWorldCentresTheTargetThenKeepsTheBoundsOverTheScreen) {
    // 1136 x 640 visible. The bounds are the world's child, the target stands in the world.
    struct Case {
        const char* what;
        Vec2 target;
        axle::Size bounds;
        Vec2 world;  // the world node's position afterwards
    };
    // Centring puts the world at 568 - target.x, 320 - target.y, and a gap at an edge is then
    // closed. Target 200 gives 368, pulled back to 0. Target 2900 gives -2332, leaving the right
    // edge at 668, so it moves to -1864. Height 900 gives -580 and a top edge at 420, so y becomes
    // -360.
    const Case cases[] = {
        {"in the middle", {1500, 320}, {3000, 640}, {568 - 1500, 0}},
        {"near the left end", {200, 320}, {3000, 640}, {0, 0}},
        {"near the right end", {2900, 320}, {3000, 640}, {1136 - 3000, 0}},
        {"high and low", {1500, 900}, {3000, 1000}, {568 - 1500, 640 - 1000}},
        // Centred at 468..968: both corrections add, -468 + (1136 - 968).
        {"bounds narrower than the screen", {100, 320}, {500, 640}, {168, 0}},
    };
    DemolitionScene* demolition = startLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own tree, so no position carries over from the case before, and the
        // level's own world is not the one moved.
        axle::Node* parent = axle::Node::create();
        axle::Node* world = axle::Node::create();
        axle::Node* bounds = axle::Node::create();
        axle::Node* target = axle::Node::create();
        bounds->setContentSize(c.bounds);
        target->setPosition(c.target);
        world->addChild(bounds);
        world->addChild(target);
        parent->addChild(world);
        demolition->moveWorld(world, target, bounds);
        EXPECT_NEAR(world->getPositionX(), c.world.x, 0.01);
        EXPECT_NEAR(world->getPositionY(), c.world.y, 0.01);
    }
}

// Runs the camera tests once per screen size, because how far the world can scroll depends on the
// visible width.
class DemolitionCameraTest : public vroomly::testing::DemolitionTest,
                             public ::testing::WithParamInterface<axle::Size> {};

TEST_P(DemolitionCameraTest, FollowsTheHullAndStopsAtBothEndsOfTheBackground) {
    useScreen(GetParam().width, GetParam().height);
    DemolitionScene* demolition = startLevel();
    // The visible height is fixed at 640 and the width follows the screen's shape: about 853 for
    // 1024 x 768 and 1422 for 2400 x 1080.
    const float visible = 640 * GetParam().width / GetParam().height;
    axle::Node* world = demolition->getWorld();
    axle::Node* hull = demolition->getDigger()->getHull();
    const float background = world->getChildByName("Background")->getContentSize().width;

    EXPECT_NEAR(world->getPositionX(), 0, 0.01) << "the left end: the hull starts left of the middle";
    // Driven as the taps drive it, only faster.
    demolition->getAnchor()->runAction(axle::MoveBy::create(4, Vec2(1100, 0)));
    // Half a second longer than the move, so the hull and the camera can catch up with the anchor.
    stepSeconds(4.5f);
    // In the middle, or left of it by as much as shows the house ahead whole.
    const float hullX = hull->getParent()->convertToWorldSpace(hull->getPosition()).x;
    EXPECT_LT(hullX, visible / 2 + 2);
    EXPECT_GT(hullX, 0);
    // Both moves together carry the anchor the full background width, beyond the point where the
    // camera has to stop.
    demolition->getAnchor()->runAction(axle::MoveBy::create(4, Vec2(background - 1100, 0)));
    stepSeconds(4.5f);
    EXPECT_NEAR(world->getPositionX(), visible - background, 0.01) << "the right end";
    EXPECT_NEAR(world->getPositionY(), 0, 0.01) << "the background is exactly the screen's height";
}

// The camera scrolls what is drawn: houses the digger has not reached sleep on while it follows
// the hull, and are drawn where the scrolled world puts them.
TEST_P(DemolitionCameraTest, FollowingTheDiggerWakesNoHouseItHasNotReached) {
    useScreen(GetParam().width, GetParam().height);
    DemolitionScene* demolition = startLevel();
    axle::Node* world = demolition->getWorld();
    // Gives the houses time to settle and fall asleep, which the loop below requires before the
    // drive starts.
    stepSeconds(2);
    std::vector<std::pair<axle::Node*, Vec2>> standing;
    for (axle::Node* house : demolition->getHouses()) {
        // The first house is left out because the digger may reach it during this drive.
        if (house->getName() == "House1") continue;
        for (axle::Node* brick : house->getChildren()) {
            ASSERT_TRUE(axle::PhysicsBody::of(brick)->isSleeping()) << house->getName();
            standing.emplace_back(brick, brick->getPosition());
        }
    }
    ASSERT_FALSE(standing.empty());
    demolition->getAnchor()->runAction(axle::MoveBy::create(4, Vec2(700, 0)));
    // Checked after every frame, as a brick could wake and be asleep again by the end.
    for (int frame = 0; frame < 270; ++frame) {
        stepFrames(1);
        for (auto& [brick, at] : standing)
            ASSERT_TRUE(axle::PhysicsBody::of(brick)->isSleeping())
                << brick->getParent()->getName() << " woken at frame " << frame;
    }
    // Without this, a camera that never moved would pass the sleep checks for nothing.
    EXPECT_LT(world->getPositionX(), -100) << "the camera followed the digger";
    for (auto& [brick, at] : standing) {
        // Exact equality is meant: a body that slept throughout has not moved at all.
        EXPECT_EQ(brick->getPosition(), at);
        const Vec2 drawn = brick->getParent()->convertToWorldSpace(brick->getPosition());
        // Adds the house and brick offsets by hand and lets only the world node convert them, so a
        // house left behind by the scroll would show up as a difference.
        const Vec2 expected = world->convertToWorldSpace(brick->getParent()->getPosition() + at);
        EXPECT_NEAR(drawn.x, expected.x, 1e-2);
        EXPECT_NEAR(drawn.y, expected.y, 1e-2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DemolitionCameraTest,
                         ::testing::Values(axle::Size(1024, 768), axle::Size(2400, 1080)));

}  // namespace
