#include <string>

#include "FactoryTest.h"
#include "TestScene.h"
#include "app/GameApplication.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "menu/MenuScene.h"

namespace {

using vroomly::testing::ScreenSize;
using vroomly::testing::TestScene;

class ChristmasPlaythroughTest : public vroomly::testing::FactoryTest,
                                 public ::testing::WithParamInterface<ScreenSize> {};

// From the menu's seventh page: the box's toys into the machine, the gift made, opened and
// carried off, the balloons, and the first level again.
TEST_P(ChristmasPlaythroughTest, FromTheMenuThroughTheGiftAndTheBalloonsToTheNextLevel) {
    useScreen(GetParam().width, GetParam().height);
    MenuScene::setLevelFactoryForTesting("TaxiScene", [] { return TestScene::createScene("TaxiScene"); });
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    playFromMenu(6);
    ASSERT_EQ(runningSceneName(), "ChristmasLayer");
    auto* christmas = dynamic_cast<ChristmasScene*>(factory());
    ASSERT_NE(christmas, nullptr);
    ASSERT_TRUE(waitForState(TipperArrive, 1));

    tap(kClear);
    ASSERT_TRUE(waitForState(GrabJar, 2.1f));
    EXPECT_TRUE(find("ChristmasLayer/arrow")->isVisible());
    const std::size_t toys = christmas->getCurrentBox()->getChildrenCount();
    ASSERT_GT(toys, 0u);
    for (std::size_t i = 0; i < toys; ++i) {
        drag(centreOf(find("ChristmasLayer/Tipper")), {kJarIntake});
        stepSeconds(0.7f);
        ASSERT_TRUE(waitForState(i + 1 < toys ? GrabJar : PressStart, 2)) << "toy " << i;
    }
    EXPECT_FALSE(find("ChristmasLayer/arrow")->isVisible());
    pressStart();
    ASSERT_TRUE(waitForState(GiftShown, 10));
    EXPECT_NEAR(centreOf(christmas->getGift()).x, engine()->getVisibleSize().width / 2, 2);
    // On a wide screen the middle is in front of the machine: the waiting gift must be drawn over it.
    EXPECT_GT(christmas->getGift()->getLocalZOrder(), find("ChristmasLayer/Autoclave")->getLocalZOrder());

    tap(kClear);
    EXPECT_EQ(christmas->getState(), Done);
    for (int frame = 0; frame < 10 * 60 && !balloonsStarted(); ++frame) stepFrames(1);
    EXPECT_TRUE(balloonsStarted());
    EXPECT_EQ(christmas->getGift()->getName(), "Jar");
    for (int frame = 0; frame < 20 * 60 && runningSceneName() == "ChristmasLayer"; ++frame) stepFrames(1);
    EXPECT_EQ(runningSceneName(), "TaxiScene");
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ChristmasPlaythroughTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
