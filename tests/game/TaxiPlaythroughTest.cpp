#include <string>
#include <vector>

#include "TaxiTest.h"
#include "app/GameApplication.h"
#include "core/AUtils.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/TaxiScene.h"

namespace {

class TaxiPlaythroughTest : public vroomly::testing::TaxiTest {};

class TaxiPlaythroughOnEveryScreenTest : public TaxiPlaythroughTest,
                                         public ::testing::WithParamInterface<vroomly::testing::ScreenSize> {};

// A child wins the level on every screen shape: the parked taxi, its trunk and the arrow are
// all on the screen, and every drag stays where a finger can reach.
TEST_P(TaxiPlaythroughOnEveryScreenTest, FromTheMenuThroughTheLevelToTheNextOne) {
    useScreen(GetParam());
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "MenuScene");

    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "TaxiScene");
    TaxiScene* taxi = level();
    for (int frame = 0; frame < 2 * kIntroFrames && taxi->getState() != TaxiScene::kInteractive; ++frame) stepFrames(1);
    ASSERT_EQ(taxi->getState(), TaxiScene::kInteractive);
    expectOnScreen(AUtils::convertNodeToWorldSpaceRect(taxi->getTaxi()), "the taxi");
    expectOnScreen(AUtils::convertNodeToWorldSpaceRect(find("arrow")), "the arrow");
    EXPECT_NEAR(taxi->getTaxi()->getPositionX(), parkedTaxiX(), 0.5f);
    const std::vector<std::string> overlay{"GameMenuLayer/BtnHome", "GameMenuLayer/BtnReload", "GameMenuLayer/BtnNext",
                                           "GameMenuLayer/BtnMusic", "StarsPanelLayer/Panel"};
    for (std::size_t i = 0; i < overlay.size(); ++i) {
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(find(overlay[i]));
        expectOnScreen(box, overlay[i]);
        for (std::size_t j = i + 1; j < overlay.size(); ++j)
            EXPECT_FALSE(box.intersectsRect(AUtils::convertNodeToWorldSpaceRect(find(overlay[j]))))
                << overlay[i] << " and " << overlay[j] << " overlap";
    }

    for (Suitcase* suitcase : suitcases()) loadIntoTrunk(suitcase);
    EXPECT_EQ(litStars(), 5);
    EXPECT_EQ(plays("TaxiScene/hedgehogOut.wav"), 5);
    EXPECT_EQ(plays("Sounds/stars.wav"), 5);

    // The lid closes, the taxi drives off and the balloons fly; popping them all ends the level.
    EXPECT_GT(popBalloonsUntilTheNextLevel(30), 0);
    EXPECT_EQ(runningSceneName(), "FireScene");

    EXPECT_EQ(analyticsTrail(), playthroughTrail("TaxiScene", "FireScene"));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TaxiPlaythroughOnEveryScreenTest,
                         ::testing::ValuesIn(vroomly::testing::kScreenSizes), vroomly::testing::screenSizeName);

TEST_F(TaxiPlaythroughTest, BalloonsLeftToFlyAwayOpenTheFireLevelWhenTheLastFlightEnds) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "TaxiScene");
    stepFrames(2 * kIntroFrames);
    for (Suitcase* suitcase : suitcases()) loadIntoTrunk(suitcase);
    // Thirty balloons, the last launched 7.5 s in, each flying 5 s.
    stepSeconds(40 / 60.0f + 3 + 7.5f + 5 + 1);
    EXPECT_NE(serviceLines("screen").back(), "screen BalloonsStart");
    EXPECT_EQ(runningSceneName(), "FireScene");
}

}  // namespace
