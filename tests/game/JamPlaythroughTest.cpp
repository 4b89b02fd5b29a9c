#include <string>

#include "FactoryTest.h"
#include "TestScene.h"
#include "app/GameApplication.h"
#include "levels/jamfactory/JamScene.h"
#include "menu/MenuScene.h"

namespace {

using vroomly::testing::TestScene;

using vroomly::testing::ScreenSize;

class JamPlaythroughTest : public vroomly::testing::FactoryTest, public ::testing::WithParamInterface<ScreenSize> {};

// From the menu's sixth page through two jars of jam to the next level: the first with
// apples left ("Yum"), the second made when the last apple has rolled away ("End").
TEST_P(JamPlaythroughTest, FromTheMenuThroughTwoJarsToTheNextLevel) {
    useScreen(GetParam().width, GetParam().height);
    MenuScene::setLevelFactoryForTesting("ChristmassScene", [] { return TestScene::createScene("ChristmassScene"); });
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "MenuScene");
    playFromMenu(5);
    ASSERT_EQ(runningSceneName(), "JamLayer");
    ASSERT_TRUE(waitForState(TipperArrive, 1));
    audio().clearCalls();

    // Each step stops the playthrough with a message when the level is not where it should be.
    ASSERT_NO_FATAL_FAILURE(bringApplesUp());
    ASSERT_NO_FATAL_FAILURE(deliverApple());
    ASSERT_NO_FATAL_FAILURE(deliverJar());
    pressStart();
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->getNextState(), GrabApple);
    ASSERT_TRUE(waitForRaccoon());
    EXPECT_EQ(plays(kYumSound), 1);

    // The conveyor has carried the rest away: the next tap lowers the platform for a new load.
    ASSERT_TRUE(waitForApplesGone());
    ASSERT_NO_FATAL_FAILURE(tapToNextStage(TipperArrive));
    ASSERT_NO_FATAL_FAILURE(bringApplesUp());
    ASSERT_NO_FATAL_FAILURE(deliverApple());
    ASSERT_NO_FATAL_FAILURE(deliverJar());
    ASSERT_TRUE(waitForApplesGone());
    pressStart();
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->getNextState(), Done);
    ASSERT_TRUE(waitForRaccoon());
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->getState(), Done);
    EXPECT_EQ(plays(kYumSound), 1);
    EXPECT_EQ(plays(kWowSound), 2);

    // "End" at the next 0.1 s check, the next level 1.5 s after it.
    for (int frame = 0; frame < 12 && plays(kEndSound) == 0; ++frame) stepFrames(1);
    EXPECT_EQ(plays(kEndSound), 1);
    stepSeconds(1.45f);
    EXPECT_EQ(runningSceneName(), "JamLayer");
    stepSeconds(0.1f);
    EXPECT_EQ(runningSceneName(), "ChristmassScene");
    EXPECT_EQ(plays(kEndSound), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, JamPlaythroughTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
