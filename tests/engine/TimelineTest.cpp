/*
 * Steps keyframe timelines through a live node tree frame by frame and compares node state after a
 * known number of frames. The fixture puts one tree on the stage; a test then makes its own
 * timeline, runs it on a node, plays a named animation, steps, and reads positions, visibility,
 * callback counts or the number of running actions. Expected places follow from linear movement:
 * after 60 of the 120 frames of "Move" the node is halfway, at (60, 30). The node that runs a
 * timeline may drop it at its end, so tests that use one afterwards keep a reference of their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SceneTestFixture.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/LayoutRule.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Sprite.h"

using namespace axle;
using axle::testing::SceneTest;

namespace {

// Anim.json: "Mover" (action tag 10) goes from (0, 0) to (120, 60) over "Move" (frames 0-120);
// "Blinker" (11) is shown, hidden at 160 and shown again at 190 during "Blink" (130-190).
class TimelineTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        root = loadOnStage("Anim.csb");
        // A failed assertion returns from SetUp here, so the lookups below do not run on a null
        // root.
        ASSERT_NE(root, nullptr);
        mover = find(root, "Mover");
        blinker = find(root, "Blinker");
    }
    // Each call reads a new timeline, so tag, callback and play state do not carry over from one
    // case to the next.
    Timeline* fresh() { return SceneReader::createTimeline("Anim.csb"); }
    // Adds a second copy of the file beside root, under the same parent, so it is on the stage and
    // its nodes are still where the file put them, whatever has happened to mover.
    Node* anotherTree() {
        Node* tree = SceneReader::createNodeWithFile("Anim.csb");
        root->getParent()->addChild(tree);
        return tree;
    }

    Node* root = nullptr;
    Node* mover = nullptr;
    Node* blinker = nullptr;
};

// The tolerance of 0.01 absorbs float error from stepping, and the node's name is printed because
// several nodes are compared in one test.
void expectAt(const Node* node, float x, float y) {
    EXPECT_NEAR(node->getPositionX(), x, 1e-2) << node->getName();
    EXPECT_NEAR(node->getPositionY(), y, 1e-2) << node->getName();
}

}  // namespace

TEST_F(TimelineTest, BindsTheTargetAndItsDescendantsKeepingToItsOwnFile) {
    Node* buddy = find(root, "Buddy");
    auto* glow = find<Sprite>(buddy, "Glow");
    auto* inner = find<Sprite>(mover, "Inner");
    Timeline* timeline = fresh();
    root->runAction(timeline);
    timeline->play("Move", false);
    // Frame 90 of 120 is three quarters of the way: 0.75 * 120 = 90 and 0.75 * 60 = 45.
    stepFrames(90);

    expectAt(mover, 90, 45);
    // quadIn squares the progress: 0.75 * 0.75 = 0.5625, so the opacity is 255 - 200 * 0.5625 =
    // 142.5. The margin of 2 covers rounding to a whole number.
    EXPECT_NEAR(inner->getOpacity(), 142, 2);  // quadIn from 255 to 55, three quarters through
    EXPECT_EQ(inner->getTexture()->getPath(), "Pictures/other.png");
    EXPECT_NEAR(buddy->getRotation(), 67.5f, 1e-2);  // the instance node, by the outer file's tag
    EXPECT_FLOAT_EQ(glow->getScaleX(), 1.0f);        // tag 2 inside the instance belongs to its own file
}

TEST_F(TimelineTest, RunOnAChildBindsOnlyThatSubtree) {
    Timeline* timeline = fresh();
    mover->runAction(timeline);
    timeline->play("Move", false);
    stepFrames(60);
    expectAt(mover, 60, 30);
    // Buddy has a track in the same animation, as the test above shows, but lies outside Mover's
    // subtree and so is not turned.
    EXPECT_EQ(find(root, "Buddy")->getRotation(), 0);
}

TEST_F(TimelineTest, CallsBackOnceAtTheLastFrameAfterTwoSeconds) {
    int calls = 0;
    // The node drops the timeline once it has ended, so this reference is what keeps isPlaying()
    // callable below.
    RefPtr<Timeline> timeline(fresh());
    timeline->setLastFrameCallback([&] { ++calls; });
    mover->runAction(timeline.get());
    timeline->play("Move", false);

    // The last frame is stepped apart from the first 119, so a callback that comes one frame early
    // or late is noticed.
    stepFrames(119);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(timeline->isPlaying());
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    expectAt(mover, 120, 60);
    EXPECT_FALSE(timeline->isPlaying());
    stepFrames(60);
    EXPECT_EQ(calls, 1);
}

// A timeline that played to its end stays while something can still ask it to play again:
// a holder, a tag to find it by, a loop, a pause before its end. Otherwise it is dropped.
TEST_F(TimelineTest, AnEndedTimelineStaysOnlyWhileSomethingCanReplayIt) {
    // The first row sets no flag and each later row sets one, so a failing row names the reason to
    // stay that was not respected.
    struct Case {
        const char* name;
        bool held, tagged, loop, paused, stays;
    };
    const Case cases[] = {
        {"nothing holds it", false, false, false, false, false},
        {"held", true, false, false, false, true},
        {"tagged", false, true, false, false, true},
        {"looping", false, false, true, false, true},
        {"paused before its end", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Timeline> holder;
        Timeline* timeline = fresh();
        if (c.held) holder = timeline;
        if (c.tagged) timeline->setTag(3);
        mover->runAction(timeline);
        timeline->play("Move", c.loop);
        // The paused row stops halfway through the 120 frames. The other rows take one frame here
        // and reach the end within the 180 that follow.
        stepFrames(c.paused ? 60 : 1);
        if (c.paused) timeline->pause();
        stepFrames(180);
        EXPECT_EQ(mover->getNumberOfRunningActions(), c.stays ? 1u : 0u);
        // A held timeline must replay from the start on the node it stayed on. The holder is then
        // let go with 60 frames left, and 61 more take it past its end, where nothing can replay
        // it any longer.
        if (c.held) {
            holder->play("Move", false);
            stepFrames(60);
            expectAt(mover, 60, 30);
            holder.reset();
            stepFrames(61);
            EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
        }
        // Tagged, looping and paused timelines are still on the node and would spoil the next
        // row's count.
        mover->stopAllActions();
    }
}

TEST_F(TimelineTest, AFreshTimelinePerTapLeavesNothingBehind) {
    for (int tap = 0; tap < 200; ++tap) {
        Timeline* timeline = fresh();
        mover->runAction(timeline);
        timeline->play("Blink", false);
        // "Blink" is 60 frames long (130 to 190), so 61 steps take each timeline past its end
        // before the next tap.
        stepFrames(61);
    }
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelineTest, ATreeReleasedBeforeItIsShownIsFreedAtOnceWithItsNestedTimelines) {
    // Sets the caller's flag when it is destroyed. It keeps a reference to that flag, so the flag
    // has to outlive it.
    struct Probe : Ref {
        explicit Probe(bool& flag) : freed(flag) {}
        ~Probe() override { freed = true; }
        bool& freed;
    };
    bool freed = false;
    {
        RefPtr<Node> tree(SceneReader::createNodeWithFile("Anim.csb"));
        Node* buddy = find(tree.get(), "Buddy");
        ASSERT_NE(dynamic_cast<Timeline*>(buddy->getActionByTag(5)), nullptr);
        auto* probe = new Probe(freed);
        buddy->setUserObject(probe);
        // With the creation reference given up, the node's user object slot is what keeps the
        // probe alive, so the flag turns true when Buddy is destroyed.
        probe->release();
    }
    // The holder has gone out of scope, and draining the pool drops what creation left there. A
    // nested timeline that kept its own node alive in a cycle would leave the flag false.
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(freed);

    // Shown, the nested timeline still plays when asked.
    Node* tree = anotherTree();
    Node* buddy = find(tree, "Buddy");
    // The test never ran this timeline: loading the file put it on Buddy, with tag 5.
    auto* nested = dynamic_cast<Timeline*>(buddy->getActionByTag(5));
    ASSERT_NE(nested, nullptr);
    nested->play("Shine", false);
    stepFrames(30);
    EXPECT_FLOAT_EQ(find(buddy, "Glow")->getScaleX(), 1.5f);
}

TEST_F(TimelineTest, LoopingCallsBackOncePerPass) {
    int calls = 0;
    Timeline* timeline = fresh();
    timeline->setLastFrameCallback([&] { ++calls; });
    blinker->runAction(timeline);
    timeline->play("Blink", true);

    // 30 frames from 130 reach 160, the hiding keyframe. Another 30 complete the first pass, and
    // the 120 after that are two more passes, which makes three calls.
    stepFrames(30);
    EXPECT_FALSE(blinker->isVisible());
    stepFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(blinker->isVisible());
    stepFrames(120);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, PauseHoldsTheFrameAndResumeCarriesOn) {
    int calls = 0;
    Timeline* timeline = fresh();
    timeline->setLastFrameCallback([&] { ++calls; });
    mover->runAction(timeline);
    timeline->play("Move", false);
    stepFrames(30);
    timeline->pause();
    // 200 frames would run far past the end if the pause did not hold. After resuming, 30 + 90 =
    // 120 frames complete the animation.
    stepFrames(200);
    expectAt(mover, 30, 15);
    EXPECT_EQ(calls, 0);
    timeline->resume();
    stepFrames(90);
    EXPECT_EQ(calls, 1);
    expectAt(mover, 120, 60);
}

TEST_F(TimelineTest, PlaysWhetherPlayedBeforeOrAfterItRuns) {
    for (bool playFirst : {true, false}) {
        // Each order gets its own tree, so the second starts from an unmoved Mover.
        Node* tree = anotherTree();
        Node* target = find(tree, "Mover");
        Timeline* timeline = fresh();
        if (playFirst) timeline->play("Move", false);
        target->runAction(timeline);
        if (!playFirst) timeline->play("Move", false);
        stepFrames(60);
        expectAt(target, 60, 30);
    }
}

TEST_F(TimelineTest, RunOnSeveralNodesInTurnFollowsTheLastAtNormalSpeed) {
    Node* other = find(anotherTree(), "Mover");
    Timeline* timeline = fresh();
    mover->runAction(timeline);
    // Running it on a second node takes it off the first. If both still stepped it, it would
    // advance two frames per step and be at its end, not halfway, after 60.
    other->runAction(timeline);
    timeline->play("Move", false);
    stepFrames(60);
    expectAt(other, 60, 30);
    expectAt(mover, 0, 0);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TimelineTest, OneTimelineSharedByTwoNodesRunsOnEachInTurn) {
    Timeline* timeline = fresh();
    // Both nodes refer to the timeline as their user object, so it survives being stopped on one
    // before it runs on the other.
    mover->setUserObject(timeline);
    blinker->setUserObject(timeline);
    timeline->setLastFrameCallback([&] { mover->stopAction(timeline); });
    mover->runAction(timeline);
    timeline->play("Move", false);
    stepFrames(120);
    expectAt(mover, 120, 60);

    timeline->clearLastFrameCallback();
    blinker->runAction(timeline);
    timeline->play("Blink", false);
    stepFrames(30);
    EXPECT_FALSE(blinker->isVisible());
    expectAt(mover, 120, 60);
}

TEST_F(TimelineTest, LastFrameCallbackMayStopPauseReplayOrRerunIt) {
    struct Case {
        const char* name;
        bool loop;
        std::function<void(Node*, Timeline*)> onLastFrame;
        // 240 frames are two lengths of "Move": a replay started by the first call ends exactly
        // there with a second call, which starts the timeline once more and so leaves one action.
        int callsAfter240;
        std::size_t actionsLeft;
    };
    const Case cases[] = {
        {"stop all actions", false, [](Node* n, Timeline*) { n->stopAllActions(); }, 1, 0},
        {"pause", true, [](Node*, Timeline* t) { t->pause(); }, 1, 1},
        {"play again", false, [](Node*, Timeline* t) { t->play("Move", false); }, 2, 1},
        {"run again", false,
         [](Node* n, Timeline* t) {
             n->runAction(t);
             t->play("Move", false);
         },
         2, 1},
    };
    for (const Case& c : cases) {
        Node* target = find(anotherTree(), "Mover");
        Timeline* timeline = fresh();
        int calls = 0;
        timeline->setLastFrameCallback([&calls, &c, target, timeline] {
            ++calls;
            c.onLastFrame(target, timeline);
        });
        target->runAction(timeline);
        timeline->play("Move", c.loop);
        stepFrames(240);
        EXPECT_EQ(calls, c.callsAfter240) << c.name;
        EXPECT_EQ(target->getNumberOfRunningActions(), c.actionsLeft) << c.name;
        // The lambda refers to calls, a local of this iteration, and replayed timelines are still
        // running, so they are stopped before it goes out of scope.
        target->stopAllActions();
    }
}

TEST_F(TimelineTest, OnlyTracksWithAKeyframeInThePlayedRangeChangeNodes) {
    // A place that "Move" never passes through, so any write by its position track would show.
    mover->setPosition(500, 500);
    Timeline* timeline = fresh();
    root->runAction(timeline);
    timeline->play("Blink", false);
    // 40 frames from 130 reach frame 170, between hiding at 160 and showing at 190.
    stepFrames(40);
    expectAt(mover, 500, 500);
    EXPECT_FALSE(blinker->isVisible());
    // An unknown name is refused with false and leaves the running animation as it was.
    EXPECT_FALSE(timeline->play("NoSuchAnimation", true));
    EXPECT_TRUE(timeline->isPlaying());
}

// A node the layout pass pinned to an edge stays pinned while a timeline moves it: the
// keyframes are taken from where its file put it, shifted by how far the pass moved it.
TEST_F(TimelineTest, AnEdgePinnedNodeIsMovedRelativeToItsPin) {
    root->setContentSize(Size(1422, 640));
    LayoutRule* rule = LayoutRule::create();
    // A right distance of 1136 in a width of 1422 puts Mover at 1422 - 1136 = 286. No vertical
    // edge is set, so y follows the keyframes without a shift.
    rule->right = 1136;
    mover->addComponent(rule);
    LayoutPass::apply(root);
    expectAt(mover, 286, 0);

    Timeline* timeline = fresh();
    root->runAction(timeline);
    timeline->play("Move", false);
    stepFrames(60);
    expectAt(mover, 286 + 60, 30);
    stepFrames(60);
    expectAt(mover, 286 + 120, 60);
    expectAt(blinker, 0, 0);
}
