/*
 * Checks how actions live alongside the nodes that run them: waiting off the stage or under pause,
 * surviving a change of parent, being stopped from inside their own call-backs, found by tag,
 * refused when already running, and following another node. The tests build nodes under the
 * fixture's running scene, start actions, advance the engine with stepFrames and then read
 * positions and counts. Steps made with mark note the frame on which they fire, so a run that
 * stalls, repeats or goes on too long shows up as a wrong frame list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ActionSteps.h"
#include "EngineFixture.h"
#include "TestRows.h"
#include "axle/actions/Actions.h"
#include "axle/core/Node.h"

using namespace axle;
using axle::testing::EngineTest;
using axle::testing::Frames;
using axle::testing::mark;
using axle::testing::right;
using axle::testing::rowName;

namespace {

using axle::testing::PrintTo;

// Re-parents without clean-up, the way a level hands a jar to the raccoon.
void reparent(Node* node, Node* parent) {
    // Removal drops the old parent's reference, which may be the last one, so this one carries the
    // node over to the new parent.
    RefPtr<Node> keep(node);
    // Passing false leaves the node's actions in place; with clean-up they would be gone before
    // the node reached its new parent.
    node->removeFromParentAndCleanup(false);
    parent->addChild(node);
}

// Gives a test a running scene to hang nodes on. The base set-up has to come first, because
// runScene works on the engine it prepares.
class ActionLifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }
    // The parent's reference keeps the new node alive, so the returned plain pointer is good for
    // as long as the node stays attached.
    Node* addNode(Node* parent) {
        Node* n = Node::create();
        parent->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
};

// Waiting must not use up an action's time. Both nodes sit out 60 frames, then need 30 more for
// the half-second delay, so their marks fire on frame 90 and their moves end at x = 100.
TEST_F(ActionLifecycle, ActionsWaitWhileTheTargetIsOffTheStageOrPaused) {
    Node* late = Node::create();
    Node* paused = addNode(scene);
    paused->pause();
    Frames lateFrames, pausedFrames;
    for (auto [n, frames] : {std::pair{late, &lateFrames}, std::pair{paused, &pausedFrames}}) {
        n->runAction(Sequence::create(DelayTime::create(0.5f), mark(*frames)));
        n->runAction(right(0.5f));
    }
    stepFrames(60);
    EXPECT_TRUE(lateFrames.empty());
    EXPECT_TRUE(pausedFrames.empty());
    EXPECT_EQ(late->getPositionX(), 0);
    EXPECT_EQ(paused->getPositionX(), 0);
    scene->addChild(late);
    paused->resume();
    stepFrames(30);
    EXPECT_EQ(lateFrames, Frames{90});
    EXPECT_EQ(pausedFrames, Frames{90});
    EXPECT_FLOAT_EQ(late->getPositionX(), 100);
    EXPECT_FLOAT_EQ(paused->getPositionX(), 100);
}

// A node moved to another parent without clean-up while its sequence runs.
struct ReparentRow {
    std::string name;
    // True moves the node from a step of its own sequence, false from the test between two frames.
    bool insideCallBack;
    // False leaves the new parent outside the scene for another 30 frames, during which the
    // sequence has to wait.
    bool destinationOnStage;
    // The frame of the closing mark: 30 for the move right plus 30 for the move up, and 30 more if
    // the run waited off the stage.
    Frames expected;
};

class Reparenting : public ActionLifecycle, public ::testing::WithParamInterface<ReparentRow> {};

TEST_P(Reparenting, KeepsTheRunningSequence) {
    const ReparentRow& row = GetParam();
    Node* from = addNode(scene);
    Node* to = Node::create();
    if (row.destinationOnStage) scene->addChild(to);
    // In the off-stage row no parent holds this node while frames are stepped, so the test holds
    // it.
    RefPtr<Node> holder(to);
    Node* n = addNode(from);
    Frames frames;
    // The step is present in all rows, so the sequence has the same shape and timing whether or
    // not it moves the node.
    auto hop = CallFunc::create([&] {
        if (row.insideCallBack) reparent(n, to);
    });
    n->runAction(Sequence::create(right(0.5f), hop, MoveBy::create(0.5f, Vec2(0, 100)), mark(frames)));
    stepFrames(30);
    if (!row.insideCallBack) reparent(n, to);
    stepFrames(30);
    if (!row.destinationOnStage) scene->addChild(to);
    stepFrames(30);
    EXPECT_EQ(n->getParent(), to);
    EXPECT_EQ(frames, row.expected);
    // Both moves must have run in full exactly once: a sequence restarted by the new parent would
    // go beyond 100, a dropped one would stop short.
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getPositionY(), 100);
}

INSTANTIATE_TEST_SUITE_P(Nodes, Reparenting,
                         ::testing::Values(ReparentRow{"InsideItsOwnCallBack", true, true, {60}},
                                           ReparentRow{"BetweenFrames", false, true, {60}},
                                           ReparentRow{"InsideItsCallBackOntoANodeOffStage", true, false, {90}}),
                         rowName<ReparentRow>);

// Call-backs that end the run of the very action that calls them, as a step of each
// kind of composite (each must notice).
struct EndingRow {
    std::string name;
    // Builds the step that ends the run, given the node that will run it.
    std::function<FiniteTimeAction*(Node*)> ending;
    bool stillOnStage;
    // Zero where the run was stopped or cleaned up; one where the node merely left the stage and
    // still holds its run.
    std::size_t runningAfter;
};

// Puts the ending step after a first step and adds a one-second move that must not take effect.
struct Shape {
    std::string name;
    std::function<Action*(FiniteTimeAction* first, FiniteTimeAction* ending)> build;
};

class SelfEndingCallBacks : public ActionLifecycle,
                            public ::testing::WithParamInterface<std::tuple<EndingRow, Shape>> {};

// Set on the outermost action, so stopping by this tag from a call-back ends the whole run and not
// just one step.
constexpr int kRunTag = 7;

// The first step takes 0.1 s, so the mark fires on frame 6 at x = 100 and the ending follows. The
// 180 frames leave ample time for the remaining move; had it gone on, x would have reached 200.
TEST_P(SelfEndingCallBacks, EndTheRunSafely) {
    const auto& [row, shape] = GetParam();
    Node* parent = addNode(scene);
    // Several endings take the node or its parent out of the tree, and the expectations below
    // still read the node.
    RefPtr<Node> n(addNode(parent));
    Frames frames;
    Action* run = shape.build(Sequence::create(right(0.1f), mark(frames)), row.ending(n.get()));
    run->setTag(kRunTag);
    n->runAction(run);
    stepFrames(180);
    EXPECT_EQ(frames, Frames{6});
    EXPECT_EQ(n->isRunning(), row.stillOnStage);
    EXPECT_EQ(n->getNumberOfRunningActions(), row.runningAfter);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
}

FiniteTimeAction* call(std::function<void()> f) { return CallFunc::create(std::move(f)); }

// Combines six endings with three shapes into 18 tests, named like RemoveSelf_MidSequence.
INSTANTIATE_TEST_SUITE_P(
    CallBacks, SelfEndingCallBacks,
    ::testing::Combine(
        ::testing::Values(
            EndingRow{"StopsAllActionsOfItsTarget", [](Node* n) { return call([n] { n->stopAllActions(); }); }, true,
                      0},
            EndingRow{"StopsItsRunByTag", [](Node* n) { return call([n] { n->stopActionByTag(kRunTag); }); }, true, 0},
            EndingRow{"RemovesItsTargetWithCleanUp", [](Node* n) { return call([n] { n->removeFromParent(); }); },
                      false, 0},
            EndingRow{"RemoveSelf", [](Node*) { return RemoveSelf::create(); }, false, 0},
            EndingRow{"RemovesTheParentWithCleanUp",
                      [](Node* n) { return call([n] { n->getParent()->removeFromParent(); }); }, false, 0},
            // Without clean-up the run goes on, waiting off the stage.
            EndingRow{"RemovesItsTargetWithoutCleanUp",
                      [](Node* n) { return call([n] { n->removeFromParentAndCleanup(false); }); }, false, 1}),
        ::testing::Values(
            Shape{"MidSequence", [](FiniteTimeAction* first,
                                    FiniteTimeAction* ending) { return Sequence::create(first, ending, right(1)); }},
            Shape{
                "RepeatedStep",
                [](FiniteTimeAction* first, FiniteTimeAction* ending) {
                    // A second pass is still due when the first one ends the run, so the repeat
                    // has to notice the end as well as the sequence around it.
                    return Sequence::create(first, Repeat::create(ending, 2), right(1));
                }},
            Shape{"BesideAMoveInASpawn",
                  [](FiniteTimeAction* first,
                     FiniteTimeAction* ending) { return Sequence::create(first, Spawn::create(ending, right(1))); }})),
    [](const auto& p) { return std::get<0>(p.param).name + "_" + std::get<1>(p.param).name; });

// Two actions share tag 2. Lookup gives the one started first, and stopping by tag removes just
// that one, so the scaling goes on to 1.5 by frame 30 while the rotation stays at 0.
TEST_F(ActionLifecycle, FindsAndStopsActionsByTag) {
    Node* n = addNode(scene);
    Node* other = addNode(scene);
    Action* move = right(1);
    Action* turn = RotateBy::create(1, 90);
    Action* grow = ScaleTo::create(1, 2);
    move->setTag(1);
    turn->setTag(2);
    grow->setTag(2);
    EXPECT_EQ(n->runAction(move), move);
    n->runAction(turn);
    n->runAction(grow);
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(n->getActionByTag(2), turn);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    EXPECT_EQ(other->getActionByTag(1), nullptr);

    n->stopActionByTag(2);
    EXPECT_EQ(n->getActionByTag(2), grow);
    stepFrames(30);
    EXPECT_EQ(n->getRotation(), 0);
    EXPECT_NEAR(n->getScale(), 1.5f, 1e-3);

    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    stepFrames(30);
    // The move had reached x = 50 after 30 of its 60 frames when everything was stopped, and it
    // must stay there.
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
}

// An action object serves one target at a time. Starting it on a second node adds nothing there
// and logs a message, while the first node's run goes on undisturbed; a clone has its own progress
// and can run beside it.
TEST_F(ActionLifecycle, AnActionAlreadyRunningIsRefusedAndItsCloneRuns) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Action* move = right(1);
    a->runAction(move);
    b->runAction(move);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    bool told = false;
    for (const LogLine& line : logLines()) told |= line.text.find("already running") != std::string::npos;
    EXPECT_TRUE(told);
    b->runAction(move->clone());
    stepFrames(60);
    EXPECT_FLOAT_EQ(a->getPositionX(), 100);
    EXPECT_FLOAT_EQ(b->getPositionX(), 100);
}

// A world following its truck on the default 1136 x 640 screen.
struct FollowRow {
    std::string name;
    // In the world's own coordinates, before its scale is applied.
    Vec2 truck;
    // An empty Rect means no limits.
    Rect bounds;
    float worldScale;
    Vec2 expectedWorld;
};

class Following : public ActionLifecycle, public ::testing::WithParamInterface<FollowRow> {};

// The world goes to the screen's centre (568, 320) minus the truck's position times the scale,
// then is held so that the bounds still cover the screen.
TEST_P(Following, PutsTheTruckMidScreenWithinTheTown) {
    const FollowRow& row = GetParam();
    Node* world = addNode(scene);
    world->setScale(row.worldScale);
    Node* truck = addNode(world);
    truck->setPosition(row.truck);
    world->runAction(Follow::create(truck, row.bounds));
    stepFrames(1);
    EXPECT_NEAR(world->getPositionX(), row.expectedWorld.x, 1e-3);
    EXPECT_NEAR(world->getPositionY(), row.expectedWorld.y, 1e-3);
}

// Exactly as high as the screen, so at scale 1 the world cannot move vertically.
constexpr Rect kTown(0, 0, 3000, 640);

// Unbounded, a truck at (1500, 300) gives 568 - 1500 = -932 and 320 - 300 = 20. In the town, x
// stays between 1136 - 3000 = -1864 and 0. A town 500 wide cannot fill the screen and is centred
// at (1136 - 500) / 2 = 318. At scale 2 the truck counts as (3000, 600), giving -2432 and -280.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Following,
    ::testing::Values(FollowRow{"UnboundedCentresTheTruck", {1500, 300}, Rect(), 1, {-932, 20}},
                      FollowRow{"LeftEdgeOfTheTown", {100, 300}, kTown, 1, {0, 0}},
                      FollowRow{"MiddleOfTheTown", {1500, 300}, kTown, 1, {-932, 0}},
                      FollowRow{"RightEdgeOfTheTown", {2900, 300}, kTown, 1, {-1864, 0}},
                      FollowRow{"TownNarrowerThanTheScreenIsCentred", {100, 300}, Rect(0, 0, 500, 640), 1, {318, 0}},
                      FollowRow{"TallTownScrollsUpAndDown", {1500, 1000}, Rect(0, 0, 3000, 2000), 1, {-932, -680}},
                      FollowRow{"ScaledWorld", {1500, 300}, kTown, 2, {-2432, -280}}),
    rowName<FollowRow>);

TEST_F(ActionLifecycle, FollowStartedBeforeTheWorldEntersTracksADrivingTruck) {
    Node* world = Node::create();
    Node* truck = addNode(world);
    truck->setPosition(100, 300);
    world->runAction(Follow::create(truck, kTown));
    scene->addChild(world);
    // The drive starts near the left edge, where the world is held at 0, and ends at x = 2000,
    // where the limits leave room to centre the truck.
    truck->runAction(MoveTo::create(1, Vec2(2000, 300)));
    stepFrames(1);
    EXPECT_NEAR(world->getPositionX(), 0, 1e-3);
    // The follower moves before the truck in each frame, so it settles one frame after the drive.
    stepFrames(60);
    Vec2 onScreen = world->convertToWorldSpace(truck->getPosition());
    EXPECT_NEAR(onScreen.x, 568, 1e-2);
    EXPECT_NEAR(world->getPositionY(), 0, 1e-3);
}

}  // namespace
