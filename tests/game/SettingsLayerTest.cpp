/*
 * Plays the menu scene and works its settings panel with simulated touches, then reads the result
 * from node visibility and positions, the recording audio backend, opened URLs and logged service
 * calls. Tests that start with openSettings get a newly made menu scene from each call, so a loop
 * that calls it again starts over. The launch test instead runs the whole application, because it
 * follows the sound switch from the stored setting through a level and back to the menu. While it
 * is open the panel holds back touches meant for the menu, so a test has to tap Exit before it can
 * use the buttons beneath.
 */
#include <string>

#include "ScreenSizes.h"
#include "ShippedContentTest.h"
#include "app/GameApplication.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Settings.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/PageView.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"

namespace {

using State = axle::RecordingAudioBackend::State;

class SettingsLayerTest : public vroomly::testing::ShippedContentTest {
protected:
    void openSettings() {
        run(MenuScene::createScene());
        tapNode("SettingsBtn");
        // A failed ASSERT returns from this helper alone; the test that called it carries on, with
        // the failure recorded.
        ASSERT_TRUE(panelShown());
    }
    bool panelShown() const { return find("settingsLayer")->isVisible(); }
    axle::CheckBox* soundBox() const { return find<axle::CheckBox>("settingsLayer/Level1/Sound"); }
};

// Where links out are not offered (the desktop player's lock), the menu shows no rating or
// more-games button, and a tap where they would be opens nothing.
TEST_F(SettingsLayerTest, NoLinksOutWhereTheyAreNotOffered) {
    // Filled in by the first pass, which has links offered, and read by the second, so the order
    // of the loop's values matters.
    float soundAt = 0, playTimeAt = 0;  // beside the rating button, as the scene file places them
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "offered" : "not offered");
        // Set before openSettings makes the scene, so the menu is built with the switch already in
        // place.
        axle::Platform::setLinksOutOffered(offered);
        axle::Platform::clearOpenedURLs();
        openSettings();
        axle::Node* rating = find("settingsLayer/Level1/RatingBtn");
        EXPECT_EQ(rating->isVisibleInTree(), offered);
        EXPECT_EQ(find("MoreGamesBtn")->isVisibleInTree(), offered);
        if (offered) {
            soundAt = soundBox()->getPositionX();
            playTimeAt = find("settingsLayer/Level1/PlayTimeBtn")->getPositionX();
        } else {
            // The play-time button and the sound box close up around the middle of the row.
            const float shift = -(playTimeAt + soundAt) / 2;
            // The shift puts the middle of the pair at x = 0. With play time at -30 and sound at
            // 90 it is -(-30 + 90) / 2 = -30, which gives -60 and 60: the same spacing, one
            // control on either side.
            EXPECT_FLOAT_EQ(soundBox()->getPositionX(), soundAt + shift);
            EXPECT_FLOAT_EQ(find("settingsLayer/Level1/PlayTimeBtn")->getPositionX(), playTimeAt + shift);
            EXPECT_LT(playTimeAt + shift, 0);
            EXPECT_GT(soundAt + shift, 0);
            // Touches the spot where the hidden button stands. Were it still live, the gate
            // checked below would open.
            tap(centreOf(rating));
            stepSeconds(1);
            EXPECT_FALSE(find("settingsLayer/CalculatorLayer")->isVisible());
            // The panel has to be shut first: an open one stops taps on the more-games button, and
            // the checks below would then pass whatever that button did.
            tapNode("settingsLayer/Level4/Exit");
            stepSeconds(1);
            tap(centreOf(find("MoreGamesBtn/btnAdsEN")));
            stepSeconds(1);
            EXPECT_TRUE(serviceLines("chartboost").empty());
            EXPECT_TRUE(axle::Platform::getOpenedURLs().empty());
        }
    }
    // The switch is static, so it outlives this test's scenes and is put back to the offered state
    // the first pass used.
    axle::Platform::setLinksOutOffered(true);
}

// On the narrowest and the widest screen the panel leaves the menu showing round it and its
// close button sits inside its top right corner, clear of the other controls.
TEST_F(SettingsLayerTest, CloseSitsInThePanelsTopRightCornerAndThePanelLeavesRoomAtFourThree) {
    for (const vroomly::testing::ScreenSize& screen : vroomly::testing::kScreenSizes) {
        SCOPED_TRACE(screen.name);
        // The size is set before the menu is made, so the panel is laid out for this screen from
        // the start.
        useScreen(screen);
        openSettings();
        const axle::Rect panel = AUtils::convertNodeToWorldSpaceRect(find("settingsLayer/Panel"));
        const axle::Rect close = AUtils::convertNodeToWorldSpaceRect(find("settingsLayer/Level4/Exit"));
        const float width = engine()->getVisibleSize().width;
        EXPECT_GE(panel.getMinX(), 60) << "room at the left";
        // On the 4:3 tablet the visible width is about 853, so the panel has to end by x = 793 and
        // can be at most about 733 wide.
        EXPECT_LE(panel.getMaxX(), width - 60) << "room at the right";
        EXPECT_LE(panel.size.height, 560);
        // Both rectangles are upright, so holding the lower left and upper right corners means
        // holding the whole button. It also keeps the two gaps measured next from being negative,
        // so each lies between 0 and 30.
        EXPECT_TRUE(panel.containsPoint(close.origin) &&
                    panel.containsPoint(axle::Vec2(close.getMaxX(), close.getMaxY())))
            << "inside the panel";
        EXPECT_LE(panel.getMaxX() - close.getMaxX(), 30) << "at the right edge";
        EXPECT_LE(panel.getMaxY() - close.getMaxY(), 30) << "at the top edge";
        for (const char* other : {"settingsLayer/Level1/RatingBtn", "settingsLayer/Level1/Sound"})
            EXPECT_FALSE(AUtils::convertNodeToWorldSpaceRect(find(other)).intersectsRect(close)) << other;
        tapNode("settingsLayer/Level4/Exit");
        EXPECT_FALSE(panelShown());
    }
}

// The design height is 640: a fifth of it is 128 and nine tenths is 576.
TEST_F(SettingsLayerTest, RowsSitAtAFifthAndNineTenthsOfTheHeight) {
    openSettings();
    EXPECT_FLOAT_EQ(find("settingsLayer/Level1")->getPositionY(), 128);
    EXPECT_FLOAT_EQ(find("settingsLayer/Level4")->getPositionY(), 576);
}

// Covers both ends of a press. A release 200 points below the button cancels it and leaves the
// panel open, while a release on the button closes the panel. The button swells to 1.2 while held
// and has to settle at 1.0 either way.
TEST_F(SettingsLayerTest, ExitHidesOnReleaseAndACancelledPressOnlySpringsBack) {
    openSettings();
    axle::Node* exit = find("settingsLayer/Level4/Exit");
    const axle::Vec2 at = centreOf(exit);

    touchDown(at);
    stepSeconds(0.1f);
    EXPECT_NEAR(exit->getScale(), 1.2f, 1e-3);
    touchMove(at + axle::Vec2(0, -200));
    touchUp(at + axle::Vec2(0, -200));
    stepSeconds(1);
    EXPECT_TRUE(panelShown());
    EXPECT_NEAR(exit->getScale(), 1.0f, 1e-3);

    touchDown(at);
    stepFrames(1);
    touchUp(at);
    stepFrames(1);
    // One frame after the release is enough: the panel hides without waiting for the button to
    // shrink back.
    EXPECT_FALSE(panelShown());
    // The button has to get back to full size even though its panel is now hidden, or the next
    // opening could show it still enlarged.
    stepSeconds(1);
    EXPECT_NEAR(exit->getScale(), 1.0f, 1e-3);
}

// The box shows the switch as it is now: switched in a level's overlay and back home
// without leaving the app, the box agrees with the overlay.
TEST_F(SettingsLayerTest, SoundBoxShowsTheSwitchAfterTheOverlayChangedIt) {
    // The box is ticked when sound is off. Starting from storedOff = false it is clear at first,
    // the level's music button disables sound, and the box is ticked on return; starting from
    // true, each of these is reversed.
    for (bool storedOff : {false, true}) {
        SCOPED_TRACE(storedOff ? "stored off, switched on in the level" : "stored on, switched off in the level");
        relaunch();
        useScreen(1136, 640);
        // Written before the application launches, because the first look at the box below expects
        // the stored value.
        axle::Settings::getInstance()->setBool("isSoundDisabled", storedOff);
        GameApplication app;
        app.applicationDidFinishLaunching();
        stepFrames(1);
        tapNode("SettingsBtn");
        EXPECT_EQ(soundBox()->isSelected(), storedOff);
        // Closed so that the play button beneath can take the next tap.
        tapNode("settingsLayer/Level4/Exit");

        tapNode("BtnPlay");
        // Gives the change of scene a frame to happen before the running scene's name is read.
        stepFrames(1);
        ASSERT_EQ(runningSceneName(), "TaxiScene");
        tapNode("GameMenuLayer/BtnMusic");
        EXPECT_EQ(ComAudioEffectWrapper::isSoundDisabled(), !storedOff);
        tapNode("GameMenuLayer/BtnHome");
        stepFrames(1);
        ASSERT_EQ(runningSceneName(), "MenuScene");
        tapNode("SettingsBtn");
        EXPECT_EQ(soundBox()->isSelected(), !storedOff);
    }
}

// Switching off pauses the menu's music. Switching back on does not resume that track: a different
// file plays, looped, at volume 0.8.
TEST_F(SettingsLayerTest, SoundBoxSwitchesSoundOffAndBackOnWithTheSummerTune) {
    openSettings();
    ASSERT_EQ(audio().musicFile(), "MenuScene/background1.mp3");
    tapNode("settingsLayer/Level1/Sound");
    EXPECT_TRUE(soundBox()->isSelected());
    EXPECT_TRUE(ComAudioEffectWrapper::isSoundDisabled());
    EXPECT_EQ(audio().musicState(), State::Paused);

    tapNode("settingsLayer/Level1/Sound");
    EXPECT_FALSE(soundBox()->isSelected());
    EXPECT_FALSE(ComAudioEffectWrapper::isSoundDisabled());
    EXPECT_EQ(audio().musicFile(), "Sounds/SummerSidewalk.mp3");
    EXPECT_EQ(audio().musicState(), State::Playing);
    EXPECT_TRUE(audio().musicLoops());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.8f);
    // Only going to the background stores the switch.
    EXPECT_FALSE(axle::Settings::getInstance()->getBool("isSoundDisabled", false));
}

// The rating button leads to the gate and not straight out of the app, so no URL may have been
// opened at this point.
TEST_F(SettingsLayerTest, RatingButtonOpensTheGateOverThePanel) {
    openSettings();
    axle::Node* gate = find("settingsLayer/CalculatorLayer");
    EXPECT_FALSE(gate->isVisible());
    tapNode("settingsLayer/Level1/RatingBtn");
    EXPECT_TRUE(gate->isVisible());
    EXPECT_TRUE(axle::Platform::getOpenedURLs().empty());
}

// A child's tap never goes through an open panel or gate: not to the page arrows, the
// play button, the page picture or the more-games button beneath.
TEST_F(SettingsLayerTest, NothingBeneathTheOpenPanelOrGateTakesATouch) {
    standInForEveryLevel();
    for (bool gate : {false, true}) {
        for (const char* beneath : {"BtnRight", "BtnPlay", "MoreGamesBtn/btnAdsEN"}) {
            SCOPED_TRACE(std::string(gate ? "gate: " : "panel: ") + beneath);
            // Made anew for each of the six pairs of cover and button, so a page turned or a gate
            // opened in one pair can't affect the next.
            openSettings();
            if (gate) tapNode("settingsLayer/Level1/RatingBtn");
            // With gate false this also confirms that the gate starts shut, so the panel alone is
            // being tested.
            ASSERT_EQ(find("settingsLayer/CalculatorLayer")->isVisible(), gate);
            // Cleared after the panel is open, so calls logged while the menu was being made are
            // not counted against the tap.
            clearServiceCalls();
            tapNode(beneath);
            // Drags 600 points to the left across the menu, to show that a swipe is held back as
            // well as a tap.
            swipe(axle::Vec2(900, 330), axle::Vec2(300, 330));
            // Waits out a full page turn and one more frame, so a turn that had wrongly begun
            // would show in the page index.
            stepSeconds(axle::PageView::kTurnSeconds);
            stepFrames(1);
            EXPECT_EQ(runningSceneName(), "MenuScene");
            EXPECT_EQ(find<axle::PageView>("ScrollMenu")->getCurrentPageIndex(), 0);
            EXPECT_TRUE(serviceLines("chartboost").empty());
            EXPECT_TRUE(panelShown());
        }
    }
}

// The panel's own controls still answer over its blocker.
TEST_F(SettingsLayerTest, ExitStillClosesTheOpenPanelAndTheMenuAnswersAgain) {
    standInForEveryLevel();
    openSettings();
    tapNode("settingsLayer/Level4/Exit");
    EXPECT_FALSE(panelShown());
    // The same arrow that has to stay dead under the open panel turns the page from 0 to 1 here,
    // which shows that it was the panel holding the touch back.
    tapNode("BtnRight");
    stepSeconds(axle::PageView::kTurnSeconds);
    stepFrames(1);
    EXPECT_EQ(find<axle::PageView>("ScrollMenu")->getCurrentPageIndex(), 1);
}

}  // namespace
