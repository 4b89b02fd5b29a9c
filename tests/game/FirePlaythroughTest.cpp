/*
 * Drives the fire level the way a child would, from the menu through five fires to the level after
 * it, once per screen size. One finger goes down before the first fire and is lifted after the
 * last, so going on from fire to fire has to work without a new touch. Progress is read from the
 * fires, the stars and the recorded service calls, and the whole run is compared with the expected
 * analytics trail at the end.
 */
#include <string>
#include <vector>

#include "FireLevelTest.h"
#include "ScreenSizes.h"
#include "TestScene.h"
#include "app/GameApplication.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/ui/PageView.h"
#include "core/AUtils.h"
#include "levels/fire/Fire.h"
#include "levels/fire/FireScene.h"
#include "menu/MenuScene.h"

namespace {

using axle::Vec2;

using Screen = vroomly::testing::ScreenSize;

class FirePlaythroughTest : public vroomly::testing::FireLevelTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The node's whole box lies within the visible screen.
    static bool onScreen(const axle::Node* node, float width) {
        // World coordinates let nodes with different parents be compared with the visible area.
        // The height is 640 points on these screens, while the width varies and is passed in.
        axle::Rect box = AUtils::convertNodeToWorldSpaceRect(node);
        return box.getMinX() >= 0 && box.getMaxX() <= width && box.getMinY() >= 0 && box.getMaxY() <= 640;
    }
};

TEST_P(FirePlaythroughTest, FromTheMenuWithOneLongHoldToTheBalloonsAndTheNextLevel) {
    const Screen screen = GetParam();
    useScreen(screen.width, screen.height);
    // The level after this one in the menu comes with its own work; a stand-in shows it opens.
    MenuScene::setLevelFactoryForTesting("DemolitionScene",
                                         [] { return vroomly::testing::TestScene::createScene("DemolitionScene"); });
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "MenuScene");
    const float width = engine()->getVisibleSize().width;

    tapNode("BtnRight");
    // The page has to finish its turn before the play button is tapped.
    stepSeconds(axle::PageView::kTurnSeconds);
    stepFrames(1);
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "FireScene");
    for (const char* button : {"GameMenuLayer/BtnHome", "GameMenuLayer/BtnReload", "GameMenuLayer/BtnMusic",
                               "GameMenuLayer/BtnNext", "StarsPanelLayer/Panel"})
        EXPECT_TRUE(onScreen(find(button), width)) << button;

    std::vector<Fire*> fires = firesInOrder();
    ASSERT_EQ(fires.size(), 5u);
    press();
    for (std::size_t i = 0; i < fires.size(); ++i) {
        SCOPED_TRACE("fire " + std::to_string(i + 1));
        // Both loops below are bounded by kFramesPerFire, 300 steps, so a fire that is not being
        // sprayed fails the expectations instead of hanging the test. The first loop stops at 4 of
        // the 5 seconds, while the fire still burns and its sound must be playing; the second runs
        // on until the fire is hidden.
        Fire* burning = fires[i];
        // Well before it goes out (and after any drive) the fire is in full view.
        for (int frame = 0; frame < kFramesPerFire && burning->getSprayedTime() < 4; ++frame) stepFrames(1);
        EXPECT_TRUE(onScreen(burning->getChildByName("TouchArea"), width));
        EXPECT_TRUE(burning->isOnScreen());
        EXPECT_EQ(audio().state(burning->getFireSound().getSoundId()), axle::RecordingAudioBackend::State::Playing);
        for (int frame = 0; frame < kFramesPerFire && burning->isVisible(); ++frame) stepFrames(1);
        EXPECT_FALSE(burning->isVisible());
    }
    EXPECT_EQ(litStars(), 5);
    EXPECT_EQ(serviceLines("screen").back(), "screen BalloonsStart");
    lift();

    EXPECT_GT(popBalloonsUntilTheNextLevel(20), 0);
    EXPECT_EQ(runningSceneName(), "DemolitionScene");

    EXPECT_EQ(analyticsTrail(), playthroughTrail("FireScene", "DemolitionScene"));
}

// From a 4:3 tablet (853 points wide) to a 2.2:1 phone (about 1422).
INSTANTIATE_TEST_SUITE_P(EveryScreen, FirePlaythroughTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
