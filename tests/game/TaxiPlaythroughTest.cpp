/*
 * Plays the real application from the menu through the taxi level to the fire level, using touches
 * and frame steps. One test pops the balloons and also compares the reported analytics trail; the
 * other lets them fly away and expects the level to move on by itself.
 */
#include <string>
#include <vector>

#include "TaxiTest.h"
#include "app/GameApplication.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/TaxiScene.h"

namespace {

class TaxiPlaythroughTest : public vroomly::testing::TaxiTest {};

TEST_F(TaxiPlaythroughTest, FromTheMenuThroughTheLevelToTheNextOne) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "MenuScene");

    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "TaxiScene");
    TaxiScene* taxi = level();
    // Stops at twice the intro's length, so a level that never becomes interactive fails the
    // assertion below instead of looping for ever.
    for (int frame = 0; frame < 2 * kIntroFrames && taxi->getState() != TaxiScene::kInteractive; ++frame) stepFrames(1);
    ASSERT_EQ(taxi->getState(), TaxiScene::kInteractive);

    for (Suitcase* suitcase : suitcases()) loadIntoTrunk(suitcase);
    EXPECT_EQ(litStars(), 5);
    EXPECT_EQ(plays("TaxiScene/hedgehogOut.wav"), 5);
    EXPECT_EQ(plays("Sounds/stars.wav"), 5);

    // The lid closes, the taxi drives off and the balloons fly; popping them all ends the level.
    EXPECT_GT(popBalloonsUntilTheNextLevel(30), 0);
    EXPECT_EQ(runningSceneName(), "FireScene");

    EXPECT_EQ(analyticsTrail(), playthroughTrail("TaxiScene", "FireScene"));
}

TEST_F(TaxiPlaythroughTest, BalloonsLeftToFlyAwayOpenTheFireLevelWhenTheLastFlightEnds) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "TaxiScene");
    stepFrames(2 * kIntroFrames);
    // The last suitcase starts the chain that the wait below adds up: 40 frames for the lid, 3 s
    // of driving, the launches, the last flight and 1 s to spare, about 17.2 s in all.
    for (Suitcase* suitcase : suitcases()) loadIntoTrunk(suitcase);
    // Thirty balloons, the last launched 7.5 s in, each flying 5 s.
    stepSeconds(40 / 60.0f + 3 + 7.5f + 5 + 1);
    // The last reported screen must have moved on from the balloons.
    EXPECT_NE(serviceLines("screen").back(), "screen BalloonsStart");
    EXPECT_EQ(runningSceneName(), "FireScene");
}

}  // namespace
