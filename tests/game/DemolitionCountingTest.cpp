/*
 * Tests when a house counts as down and how that lights the stars, on a small fixture level whose
 * brick counts are known. A house is still standing with 9 bricks and down with 8, and the level
 * notices the change in the frame after the break. The fixture level has to be chosen in SetUp,
 * before startLevel() loads the scene.
 */
#include <string>

#include "DemolitionTest.h"
#include "levels/demolition/BrickCount.h"
#include "levels/demolition/DemolitionScene.h"

namespace {

// tests/fixtures/game/Demolition/DemolitionScene.json: the shipped digger; "House12", a
// column of 12 bricks over its cab that falls onto it brick by brick; "House8", 8 bricks
// out of its reach; "HouseOnHull", one brick laid over the still hull.
class DemolitionCountingTest : public vroomly::testing::DemolitionTest {
protected:
    void SetUp() override {
        DemolitionTest::SetUp();
        useFixtureLevel();
    }

    axle::Node* house(const std::string& name) const { return find("World/" + name); }
};

TEST_F(DemolitionCountingTest, SmallHousesAreDownInTheFirstFrameAndLightOneStarBetweenThem) {
    DemolitionScene* demolition = startLevel();
    ASSERT_NE(demolition, nullptr);
    EXPECT_EQ(BrickCount::of(house("House8")), 8);
    // With 8 bricks and 1 brick, both houses are at or under the limit from the start, so the
    // count goes from 0 to 2 in one frame and lights one star, not two.
    EXPECT_EQ(demolition->getObjectivesCompleted(), 2) << "House8 and HouseOnHull";
    EXPECT_EQ(litStars(), 1) << "one star per frame in which the count rose, by however much";
    EXPECT_TRUE(logged("NEW OBJECTIVE COMPLETED !!!"));
}

TEST_F(DemolitionCountingTest, AContactWithZeroRelativeVelocityPlaysTheCrashButBreaksNothing) {
    DemolitionScene* demolition = startLevel();
    EXPECT_EQ(plays("DemolitionScene/Demolition.wav"), 1);
    EXPECT_TRUE(demolition->getBrokenBricks().empty());
    EXPECT_EQ(BrickCount::of(house("HouseOnHull")), 1);
}

TEST_F(DemolitionCountingTest, ATwelveBrickHouseIsDownAfterItsFourthBreak) {
    DemolitionScene* demolition = startLevel();
    axle::Node* column = house("House12");
    ASSERT_EQ(BrickCount::of(column), 12);
    // One budget for both loops: 600 frames, or 10 s, from the start to the fourth break.
    int frames = 0;
    while (BrickCount::of(column) > 9 && frames++ < 600) stepFrames(1);
    ASSERT_EQ(BrickCount::of(column), 9) << "the column never reached the cab";
    // The last pass steps the frame of the fourth break itself. The star count must still be 1
    // there, since the star comes one frame later, after the single step below.
    while (BrickCount::of(column) == 9 && frames++ < 600) {
        stepFrames(1);
        EXPECT_EQ(litStars(), 1) << "down with 9 left";
    }
    EXPECT_EQ(BrickCount::of(column), 8);
    stepFrames(1);
    EXPECT_EQ(demolition->getObjectivesCompleted(), 3);
    EXPECT_EQ(litStars(), 2);
    // Long enough for more bricks to break, which the last check confirms; without further breaks
    // the star check would prove nothing.
    stepSeconds(3);
    EXPECT_EQ(litStars(), 2) << "the house counts once, however many more bricks break";
    EXPECT_LT(BrickCount::of(column), 8);
}

}  // namespace
