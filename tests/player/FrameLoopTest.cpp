#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FrameLoop.h"

using namespace vroomly::player;

namespace {

// A game whose steps count, with a scene that changes when told and a timer when told.
struct FakeGame {
    double interval = 1.0 / 60;
    int steps = 0;
    std::uint64_t epoch = 1;
    double nextChange = 0;  // 0: changes every step

    FrameLoop::Game game() {
        return {[this] { return interval; }, [this] { ++steps; }, [this] { return nextChange; },
                [this] { return epoch; }};
    }
};

class FrameLoopTest : public ::testing::Test {
protected:
    // One pass of a host at real time `clock` after `seconds` more: its steps, drawing when the gate says.
    int pass(double seconds, bool live = true) {
        clock += seconds;
        loop.beginPass(clock, live);
        const int steps = loop.runSteps(live);
        if (loop.needsDrawing()) loop.drew();
        return steps;
    }

    FakeGame fake;
    FrameLoop loop{fake.game()};
    double clock = 100;  // any start
};

TEST_F(FrameLoopTest, StepsAsRealTimeAsksAtMostFourAPass) {
    struct Case {
        const char* name;
        double seconds;
        int steps;
    };
    const std::vector<Case> cases{
        {"a frame of a 60 Hz display", 1.0 / 60, 1},
        {"a frame of a 30 Hz display", 1.0 / 30, 2},
        {"a frame of a 20 Hz display", 1.0 / 20, 3},
        {"half a frame", 0.5 / 60, 0},
        {"the other half", 0.5 / 60, 1},
        {"a stall", 10, FrameLoop::kMaxStepsPerPass},
        {"the frame after a stall: the rest was let go", 1.0 / 60, 1},
        {"a clock that went back", -5, 0},
        {"and on", 1.0 / 60, 1},
    };
    loop.start(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pass(c.seconds), c.steps);
    }
    // 40 s at 24 passes a second: game time keeps to real time.
    const int before = fake.steps;
    for (int i = 0; i < 40 * 24; ++i) pass(1.0 / 24);
    EXPECT_NEAR((fake.steps - before) * fake.interval, 40, fake.interval);
}

TEST_F(FrameLoopTest, TimeBeforeTheStartOrWhileNotLiveIsNotStepped) {
    clock += 30;  // loading
    loop.start(clock);
    EXPECT_EQ(pass(1.0 / 60), 1);
    EXPECT_EQ(pass(1.0, false), 0) << "away";
    EXPECT_EQ(pass(1.0 / 60), 1) << "back: the time away is not owed";
}

TEST_F(FrameLoopTest, DrawsWhenTheEpochMovedOrTheContentsWereLost) {
    loop.start(clock);
    pass(1.0 / 60);
    EXPECT_EQ(loop.framesDrawn(), 1u) << "the first frame is drawn";
    for (int i = 0; i < 10; ++i) pass(1.0 / 60);
    EXPECT_EQ(loop.framesDrawn(), 1u) << "nothing changed";
    ++fake.epoch;
    pass(1.0 / 60);
    EXPECT_EQ(loop.framesDrawn(), 2u);
    loop.contentsLost();
    pass(1.0 / 60);
    EXPECT_EQ(loop.framesDrawn(), 3u);
}

TEST_F(FrameLoopTest, AQuietSceneWaitsUntilItsNextChangeAndCatchesUpBeforeTheInput) {
    loop.start(clock);
    pass(1.0 / 60);
    EXPECT_NEAR(loop.waitAfterPass(), fake.interval, 1e-9) << "a scene that changes every step waits a step";
    fake.nextChange = 2.0;
    EXPECT_NEAR(loop.waitAfterPass(), FrameLoop::kLongestWait, 1e-9) << "a later change: the longest wait";
    fake.nextChange = 0.1;
    EXPECT_NEAR(loop.waitAfterPass(), 0.1, 1e-9);
    // Woken by input after the wait: the quiet time is stepped before the input is handled,
    // in steps that change nothing, up to the scene's next change.
    clock += 0.1;
    int stepsBefore = fake.steps;
    loop.beginPass(clock, true);
    EXPECT_EQ(fake.steps - stepsBefore, 6) << "caught up on 0.1 s before the input";
    EXPECT_EQ(loop.runSteps(true), 0) << "nothing owed after the catch-up";
}

TEST(FingerIdsTest, TheMouseIsZeroAndEachFingerTakesTheLowestFreeIdFromOne) {
    FingerIds ids;
    EXPECT_EQ(ids.idFor(7, false, false), -1) << "not down: no id unless claimed";
    EXPECT_EQ(ids.idFor(7, false, true), 1);
    EXPECT_EQ(ids.idFor(-1, true, true), FingerIds::kMouse);
    EXPECT_EQ(ids.idFor(9, false, true), 2);
    EXPECT_EQ(ids.idFor(7, false, true), 1) << "the same finger keeps its id";
    ids.release(7);
    EXPECT_EQ(ids.idFor(11, false, true), 1) << "the lowest free id again";
    EXPECT_EQ(ids.down(), (std::vector<int>{0, 1, 2}));
    ids.clear();
    EXPECT_TRUE(ids.empty());
}

}  // namespace
