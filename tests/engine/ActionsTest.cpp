/*
 * Checks what actions do to a node over time: the frame on which steps fire, how unused time
 * passes to the next step, the values halfway and at the end, and what reversing gives. Most tests
 * are tables whose rows build an action; the shared test body runs it on the fixture's node, steps
 * the engine and compares. Rows take builder functions instead of finished actions, so the actions
 * are created inside the running test, after the engine is set up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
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

// The node is on the running scene from the start, so its actions advance from the first stepped
// frame instead of waiting for it to enter.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        runScene()->addChild(node);
    }
    Node* node = nullptr;
};

// Frame-exact timing at 1/60 s over 300 frames.
struct TimingRow {
    std::string name;
    // Receives the list that the row's mark steps write to, which belongs to the test body and
    // outlives the run.
    std::function<Action*(Frames&)> build;
    // The frames on which the marks fire, in order, counted from 1.
    Frames expected;
};

class ActionTiming : public ActionsTest, public ::testing::WithParamInterface<TimingRow> {};

// The whole list is compared after five seconds, so a late step, a missing one and an extra one
// all fail.
TEST_P(ActionTiming, FiresEachStepOnTheFrameItsTimeIsReached) {
    Frames frames;
    node->runAction(GetParam().build(frames));
    stepFrames(300);
    EXPECT_EQ(frames, GetParam().expected);
}

// Lists first, first + step and so on up to and including last. The step must be above 0 or the
// loop would not end.
Frames every(std::uint64_t first, std::uint64_t step, std::uint64_t last) {
    Frames frames;
    for (std::uint64_t f = first; f <= last; f += step) frames.push_back(f);
    return frames;
}

// An expected frame is the due time in seconds times 60. A step due at time zero fires on frame 1,
// as nothing runs before the first frame is stepped.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ActionTiming,
    ::testing::Values(
        TimingRow{"DelayThenCall", [](Frames& f) { return Sequence::create(DelayTime::create(1), mark(f)); }, {60}},
        TimingRow{"ThreeOneSecondMoves",
                  [](Frames& f) {
                      // The rounding of three added durations must not push the call from frame
                      // 180 to 181.
                      Vec2 d(10, 0);
                      return Sequence::create(MoveBy::create(1, d), MoveBy::create(1, d), MoveBy::create(1, d),
                                              mark(f));
                  },
                  {180}},
        TimingRow{"CallFirstFiresOnTheFirstFrame",
                  [](Frames& f) { return Sequence::create(mark(f), DelayTime::create(0.5f), mark(f)); },
                  {1, 30}},
        TimingRow{"DurationsBelowTheirDecimalValue",
                  [](Frames& f) { return Sequence::create(DelayTime::create(0.7f), DelayTime::create(0.3f), mark(f)); },
                  {60}},
        TimingRow{"NestedSequences",
                  [](Frames& f) {
                      // The second inner sequence starts on the frame that ends the first: 0.25 s
                      // is 15 frames, so the marks fall on 15 and 30.
                      return Sequence::create(Sequence::create(DelayTime::create(0.25f), mark(f)),
                                              Sequence::create(DelayTime::create(0.25f), mark(f)));
                  },
                  {15, 30}},
        TimingRow{"SpawnEndsWithItsLongest",
                  [](Frames& f) {
                      // The spawn lasts as long as its longer delay, so the mark waits for frame
                      // 60 and does not fire at 30.
                      return Sequence::create(Spawn::create(DelayTime::create(0.5f), DelayTime::create(1)), mark(f));
                  },
                  {60}},
        TimingRow{"PourTenOneTenthApart",
                  [](Frames& f) {
                      // The first pass marks frame 60 and the later ones follow 6 frames apart,
                      // the tenth on 60 + 9 * 6 = 114. Its trailing delay still has to run, so the
                      // closing mark comes on frame 120.
                      return Sequence::create(DelayTime::create(1),
                                              Repeat::create(Sequence::create(mark(f), DelayTime::create(0.1f)), 10),
                                              mark(f));
                  },
                  [] {
                      Frames f = every(60, 6, 114);
                      f.push_back(120);
                      return f;
                  }()},
        TimingRow{"ButtonReleaseBounce",
                  [](Frames& f) {
                      // Easing bends the progress but not the duration: 0.8 s still ends on frame
                      // 48.
                      return Sequence::create(mark(f), EaseElasticOut::create(ScaleTo::create(0.8f, 1.0f)), mark(f));
                  },
                  {1, 48}},
        TimingRow{"RepeatForeverWithoutDrift",
                  [](Frames& f) { return RepeatForever::create(Sequence::create(DelayTime::create(0.5f), mark(f))); },
                  every(30, 30, 300)},
        TimingRow{"RepeatForeverOfAnInstantOncePerFrame", [](Frames& f) { return RepeatForever::create(mark(f)); },
                  every(1, 1, 300)}),
    rowName<TimingRow>);

// One long frame, or a frame that straddles the end of a step, hands the rest on.
struct LeftoverRow {
    std::string name;
    std::function<Action*()> build;
    // The length of one frame in seconds, chosen per row to overshoot or straddle the end of a
    // step.
    float dt;
    int frames;
    float expectedX;
};

class ActionLeftover : public ActionsTest, public ::testing::WithParamInterface<LeftoverRow> {};

TEST_P(ActionLeftover, NextStepGetsTheTimeThePreviousDidNotUse) {
    node->runAction(GetParam().build());
    // Steps the engine directly, because the row sets the frame length itself.
    for (int i = 0; i < GetParam().frames; ++i) engine()->step(GetParam().dt);
    EXPECT_NEAR(node->getPositionX(), GetParam().expectedX, 1e-3);
}

// A single 0.5 s frame over moves of 0.2 s finishes two and half of the third: 100 + 100 + 50 =
// 250. With the 0.025 s delay, two frames of 1/60 s leave about 0.0083 s for the 0.1 s move, so x
// is about 8.33. Fifty steps of 0.02f add up to slightly less than one second, yet the delay has
// to count as over.
INSTANTIATE_TEST_SUITE_P(
    Composites, ActionLeftover,
    ::testing::Values(
        LeftoverRow{"DelayEndsMidFrame", [] { return Sequence::create(DelayTime::create(0.025f), right(0.1f)); },
                    1.0f / 60, 2, 100 * (2.0f / 60 - 0.025f) / 0.1f},
        LeftoverRow{"OneFrameCrossesThreeMoves", [] { return Sequence::create(right(0.2f), right(0.2f), right(0.2f)); },
                    0.5f, 1, 250},
        LeftoverRow{"RepeatPasses", [] { return Repeat::create(right(0.2f), 3); }, 0.5f, 1, 250},
        LeftoverRow{"RepeatForeverPasses", [] { return RepeatForever::create(right(0.2f)); }, 0.5f, 1, 250},
        LeftoverRow{"SpawnThenMove",
                    [] {
                        // The spawn uses 0.3 s of the 0.4 s frame, and the remaining 0.1 s is half
                        // of the move, so x = 50.
                        return Sequence::create(Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.3f)),
                                                right(0.2f));
                    },
                    0.4f, 1, 50},
        LeftoverRow{"FiftiethsThatFallShortOfOneSecond",
                    [] { return Sequence::create(DelayTime::create(1), MoveBy::create(0, Vec2(100, 0))); }, 0.02f, 50,
                    100},
        LeftoverRow{"CallBackTakesNoTime", [] { return Sequence::create(CallFunc::create([] {}), right(0.2f)); }, 0.1f,
                    1, 50}),
    rowName<LeftoverRow>);

// Each interval action halfway (frame 30) and at its end (frame 60) of one second.
struct ValueRow {
    std::string name;
    // Sets the node's starting state, or starts a second action beside the tested one; null when
    // the defaults will do.
    std::function<void(Node*)> prepare;
    std::function<Action*()> build;
    // Reads the one value that the row compares.
    std::function<float(Node*)> probe;
    float half;
    float end;
};

class IntervalValues : public ActionsTest, public ::testing::WithParamInterface<ValueRow> {};

// The halfway check is looser because the curve values in the table are rounded. The end has to
// match to float precision, and the finished action must have left the node.
TEST_P(IntervalValues, PassHalfwayAndLandOnTheirEnd) {
    const ValueRow& row = GetParam();
    if (row.prepare) row.prepare(node);
    node->runAction(row.build());
    stepFrames(30);
    EXPECT_NEAR(row.probe(node), row.half, 1e-2);
    stepFrames(30);
    EXPECT_FLOAT_EQ(row.probe(node), row.end);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

float x(Node* n) { return n->getPositionX(); }
float rotation(Node* n) { return n->getRotation(); }
float opacity(Node* n) { return n->getOpacity(); }
// The move shared by the easing rows. Without easing x would be 50 halfway, so the value seen
// there is the curve's own at 0.5, times 100: sin(45 degrees) gives 70.711 for the sine-out.
MoveTo* toHundred() { return MoveTo::create(1, Vec2(100, 0)); }

// Turning from 10 to 350 takes the short way, 20 degrees back, so it passes 0 and ends at -10. Two
// moves at once add up: 50 + 100 gives 75 halfway and 150 at the end. ScaleBy multiplies the
// starting 1.5 by 2, passing 2.25 on the way to 3. The reversed sine-out starts slowly, so from
// 100 it has covered only 29.289 halfway.
INSTANTIATE_TEST_SUITE_P(
    Actions, IntervalValues,
    ::testing::Values(
        ValueRow{"MoveTo", nullptr, [] { return MoveTo::create(1, Vec2(100, 50)); }, x, 50, 100},
        ValueRow{"MoveBy", [](Node* n) { n->setPosition(10, 0); }, [] { return right(1); }, x, 60, 110},
        ValueRow{"MoveBysAtOnceAddUp", [](Node* n) { n->runAction(MoveBy::create(1, Vec2(50, 0))); },
                 [] { return right(1); }, x, 75, 150},
        ValueRow{"RotateToTheShortWay", [](Node* n) { n->setRotation(10); }, [] { return RotateTo::create(1, 350); },
                 rotation, 0, -10},
        ValueRow{"RotateBy", nullptr, [] { return RotateBy::create(1, 90); }, rotation, 45, 90},
        ValueRow{"ScaleToPerAxis", nullptr, [] { return ScaleTo::create(1, 2, 3); },
                 [](Node* n) { return n->getScaleY(); }, 2, 3},
        ValueRow{"ScaleBy", [](Node* n) { n->setScale(1.5f); }, [] { return ScaleBy::create(1, 2); },
                 [](Node* n) { return n->getScaleX(); }, 2.25f, 3},
        ValueRow{"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1); }, opacity, 100, 0},
        ValueRow{"FadeIn", [](Node* n) { n->setOpacity(55); }, [] { return FadeIn::create(1); }, opacity, 155, 255},
        ValueRow{"FadeTo", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(1, 100); }, opacity, 150,
                 100},
        ValueRow{"TintTo", nullptr, [] { return TintTo::create(1, 0, 105, 200); },
                 [](Node* n) { return static_cast<float>(n->getColor().g); }, 180, 105},
        ValueRow{"EaseSineOut", nullptr, [] { return EaseSineOut::create(toHundred()); }, x, 70.711f, 100},
        ValueRow{"EaseSineIn", nullptr, [] { return EaseSineIn::create(toHundred()); }, x, 29.289f, 100},
        ValueRow{"EaseSineInOut", nullptr, [] { return EaseSineInOut::create(toHundred()); }, x, 50, 100},
        ValueRow{"EaseElasticOutOvershoots", nullptr, [] { return EaseElasticOut::create(toHundred()); }, x, 101.5625f,
                 100},
        ValueRow{"EaseElasticOutLongerPeriod", nullptr, [] { return EaseElasticOut::create(toHundred(), 0.45f); }, x,
                 97.606f, 100},
        ValueRow{"CustomCurve", nullptr, [] { return ActionEase::create(toHundred(), [](float p) { return p * p; }); },
                 x, 25, 100},
        ValueRow{"ReversedSineOutEasesIn", [](Node* n) { n->setPosition(100, 0); },
                 [] { return EaseSineOut::create(right(1))->reverse(); }, x, 70.711f, 0},
        ValueRow{"EasedSequenceSeeksForward", nullptr,
                 [] { return EaseSineInOut::create(Sequence::create(right(0.5f), right(0.5f))); }, x, 100, 200}),
    rowName<ValueRow>);

// Reversed composites, sampled at given frames: position x and rotation.
struct Sample {
    // Counted from the start of the reversed action, not from the start of the test.
    int frame;
    float x;
    float rotation;
};

struct ReverseRow {
    std::string name;
    std::function<FiniteTimeAction*()> forward;
    // Must be in rising order of frame, since the test steps forward by the difference between
    // neighbours.
    std::vector<Sample> samples;
};

class ReversedComposites : public ActionsTest, public ::testing::WithParamInterface<ReverseRow> {};

TEST_P(ReversedComposites, UndoTheForwardActionBackwards) {
    // The node lets go of the action once it has finished, and reverse() is called on it after
    // that.
    RefPtr<FiniteTimeAction> forward = GetParam().forward();
    node->runAction(forward.get());
    // Two seconds, as long as the longest forward action in the table, so the reversal starts from
    // a completed run.
    stepFrames(120);
    node->runAction(forward->reverse());
    int frame = 0;
    for (const Sample& s : GetParam().samples) {
        stepFrames(s.frame - frame);
        frame = s.frame;
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(node->getPositionX(), s.x, 1e-3);
        EXPECT_NEAR(node->getRotation(), s.rotation, 1e-3);
    }
}

// The reversed sequence first turns back from 90 to 0, then moves back from 100 to 0. In the spawn
// the half-second turn ended early, so its reverse waits 30 frames and both finish on frame 60.
// The repeat undoes its last pass first: from x = 200 and 90 degrees it turns to 45, then moves to
// 100.
INSTANTIATE_TEST_SUITE_P(
    Composites, ReversedComposites,
    ::testing::Values(ReverseRow{"SequenceLastStepFirst",
                                 [] { return Sequence::create(right(1), RotateBy::create(1, 90)); },
                                 {{30, 100, 45}, {60, 100, 0}, {90, 50, 0}, {120, 0, 0}}},
                      ReverseRow{"SpawnShorterActionDelayed",
                                 [] { return Spawn::create(right(1), RotateBy::create(0.5f, 90)); },
                                 {{30, 50, 90}, {45, 25, 45}, {60, 0, 0}}},
                      ReverseRow{
                          "RepeatOfASequence",
                          [] { return Repeat::create(Sequence::create(right(0.5f), RotateBy::create(0.5f, 45)), 2); },
                          {{30, 200, 45}, {60, 100, 45}, {120, 0, 0}}}),
    rowName<ReverseRow>);

TEST_F(ActionsTest, ReversedBlinkSequenceLightsTheOtherLampInTurn) {
    Node* other = Node::create();
    node->getParent()->addChild(other);
    Sequence* blink = Sequence::create(DelayTime::create(1), Hide::create(), DelayTime::create(1), Show::create());
    node->runAction(RepeatForever::create(blink));
    // Reversing swaps Hide and Show as well as the order, so this lamp hides at once, shows after
    // a second and waits another second before starting over.
    other->runAction(RepeatForever::create(blink->reverse()));
    for (int frame = 1; frame <= 600; ++frame) {
        stepFrames(1);
        // The first lamp goes dark on frame 60 and lights again on frame 120. Ten seconds cover
        // five such rounds, so drift between the two lamps would show.
        bool firstLit = (frame % 120) < 60;
        ASSERT_EQ(node->isVisible(), firstLit) << "frame " << frame;
        ASSERT_NE(other->isVisible(), node->isVisible()) << "frame " << frame;
    }
}

TEST_F(ActionsTest, ReverseIsNullWhenAStepCannotBeReversed) {
    // MoveTo has no reverse, and one such step makes the reverse of the whole sequence null.
    EXPECT_EQ(Sequence::create(right(1), MoveTo::create(1, Vec2(0, 0)))->reverse(), nullptr);
    // A null step makes create return null too, rather than a sequence without that step.
    EXPECT_EQ(Sequence::create({right(1), nullptr}), nullptr);
}

}  // namespace
