#include <optional>
#include <string>

#include "ShippedContentTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Settings.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/PageView.h"
#include "menu/MenuScene.h"

namespace {

using State = axle::RecordingAudioBackend::State;

class SettingsLayerTest : public vroomly::testing::ShippedContentTest {
protected:
    void openSettings() {
        run(MenuScene::createScene());
        tapNode("SettingsBtn");
        ASSERT_TRUE(panelShown());
    }
    bool panelShown() const { return find("settingsLayer")->isVisible(); }
    axle::CheckBox* soundBox() const { return find<axle::CheckBox>("settingsLayer/Level1/Sound"); }
};

TEST_F(SettingsLayerTest, RowsSitAtAFifthAndNineTenthsOfTheHeight) {
    openSettings();
    EXPECT_FLOAT_EQ(find("settingsLayer/Level1")->getPositionY(), 128);
    EXPECT_FLOAT_EQ(find("settingsLayer/Level4")->getPositionY(), 576);
}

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
    EXPECT_FALSE(panelShown());
    stepSeconds(1);
    EXPECT_NEAR(exit->getScale(), 1.0f, 1e-3);
}

// The box shows the stored switch, which only going to the background writes; the
// switch in a level does not change it until then.
TEST_F(SettingsLayerTest, SoundBoxShowsTheStoredSwitch) {
    const struct {
        std::optional<bool> stored;
        bool switchedOff;
        bool selected;
    } cases[] = {
        {std::nullopt, false, false}, {std::nullopt, true, false}, {false, true, false},
        {true, false, true},          {true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? (*c.stored ? "stored off" : "stored on") : "nothing stored") +
                     (c.switchedOff ? ", switched off in a level" : ""));
        relaunch();
        useScreen(1136, 640);
        if (c.stored) axle::Settings::getInstance()->setBool("isSoundDisabled", *c.stored);
        ComAudioEffectWrapper::_isSoundDisabled = c.switchedOff;
        openSettings();
        EXPECT_EQ(soundBox()->isSelected(), c.selected);
    }
}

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

TEST_F(SettingsLayerTest, RatingButtonOpensTheGateOverThePanel) {
    openSettings();
    axle::Node* gate = find("settingsLayer/CalculatorLayer");
    EXPECT_FALSE(gate->isVisible());
    tapNode("settingsLayer/Level1/RatingBtn");
    EXPECT_TRUE(gate->isVisible());
    EXPECT_TRUE(axle::Platform::getOpenedURLs().empty());
}

// The panel's blocker stays paused while it shows: only what is drawn for the panel
// takes touches, and the menu around it still answers.
TEST_F(SettingsLayerTest, MenuAroundTheOpenPanelStillAnswers) {
    standInForEveryLevel();
    openSettings();
    tap(axle::Vec2(568, 300));
    EXPECT_EQ(runningSceneName(), "MenuScene");
    tapNode("BtnRight");
    stepSeconds(axle::PageView::kTurnSeconds);
    stepFrames(1);
    EXPECT_EQ(find<axle::PageView>("ScrollMenu")->getCurrentPageIndex(), 1);
    EXPECT_TRUE(panelShown());
}

}  // namespace
