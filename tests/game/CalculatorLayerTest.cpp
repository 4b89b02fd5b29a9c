/*
 * Drives the menu's adding-sum gate the way a finger would, by tapping nodes found by path, and
 * checks what the gate shows and which URLs it opens. The fixture runs the menu scene, opens the
 * settings panel and then the gate, so each test starts with a sum on screen and an empty answer.
 * The sum differs from run to run, so a test either works out the answer from the label or submits
 * empty answers until the sum it needs comes up. After a wrong OK the shake must run out before
 * the next sum can be read.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/platform/Platform.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/PageView.h"
#include "axle/ui/Text.h"
#include "menu/CalculatorLayer.h"
#include "menu/MenuScene.h"

namespace {

using axle::Vec2;

const std::string kStorePage = "https://play.google.com/store/apps/details?id=com.vroomly.game";
const std::string kGate = "settingsLayer/CalculatorLayer";

// The gate as the menu uses it: settings panel open, rating button pressed.
class CalculatorLayerTest : public vroomly::testing::ShippedContentTest {
protected:
    void SetUp() override {
        ShippedContentTest::SetUp();
        standInForEveryLevel();
        // The URL list is reached through static calls rather than the fixture, and the tests
        // compare it whole, so it is emptied before the menu runs.
        axle::Platform::clearOpenedURLs();
        run(MenuScene::createScene());
        tapNode("SettingsBtn");
        openGate();
    }

    // Needs the settings panel to be showing already. It can be called again after the gate
    // closes, because closing the gate leaves that panel open.
    void openGate() {
        tapNode("settingsLayer/Level1/RatingBtn");
        ASSERT_TRUE(gateShown());
    }

    bool gateShown() const { return find(kGate)->isVisible(); }
    std::string answer() const { return find<axle::Text>(kGate + "/BG/Answer/AnswerLb")->getString(); }
    std::string sample() const { return find<axle::Text>(kGate + "/BG/SampleLb")->getString(); }
    // Works the total out from the label, so "7 + 5 =" gives 12. A label that doesn't parse is
    // reported with ADD_FAILURE, since ASSERT macros can't be used in a function that returns a
    // value; numbers not read count as 0.
    int sum() const {
        int first = 0, second = 0;
        if (std::sscanf(sample().c_str(), "%d + %d =", &first, &second) != 2) ADD_FAILURE() << sample();
        return first + second;
    }

    void press(const std::string& button) { tapNode(kGate + "/BG/" + button); }
    // OK on a wrong answer, and the shake that comes before the new sum.
    void pressOKAndWaitForTheNewSum() {
        press("BtnOK");
        // The extra 0.05 s carries the clock past the end of the shake, so the label read next is
        // the new sum.
        stepSeconds(CalculatorLayer::kShakeSeconds + 0.05f);
    }
    // Each digit button is named by its digit, so "12" taps the node "1" and then the node "2".
    void type(const std::string& digits) {
        for (char digit : digits) press(std::string(1, digit));
    }
    // Wrong answers until the gate asks for `target`; an empty answer is never right.
    void waitForSum(int target) {
        // Call this with an empty answer, because digits already typed would go in with the first
        // OK. Sums run from 4 to 18, and a target outside that range would use up all 500 attempts
        // and fail the assertion below.
        for (int attempt = 0; attempt < 500 && sum() != target; ++attempt) pressOKAndWaitForTheNewSum();
        ASSERT_EQ(sum(), target);
    }
};

TEST_F(CalculatorLayerTest, OpensWithASumOfTwoNumbersFromTwoToNineAndNoAnswer) {
    EXPECT_EQ(answer(), "");
    // Ten slots let the numbers 2 to 9 be used directly as indexes; slots 0 and 1 stay unused.
    std::vector<int> seen(10, 0);
    for (int attempt = 0; attempt < 300; ++attempt) {
        int first = 0, second = 0;
        ASSERT_EQ(std::sscanf(sample().c_str(), "%d + %d =", &first, &second), 2) << sample();
        // Rebuilding the text checks the spacing and the equals sign, which sscanf's count of 2
        // says nothing about.
        EXPECT_EQ(sample(), std::to_string(first) + " + " + std::to_string(second) + " =");
        // This has to be an ASSERT: a number out of range would index past the end of seen just
        // below.
        ASSERT_TRUE(first >= 2 && first <= 9 && second >= 2 && second <= 9) << sample();
        ++seen[first];
        ++seen[second];
        pressOKAndWaitForTheNewSum();
    }
    for (int n = 2; n <= 9; ++n) EXPECT_GT(seen[n], 0) << n;
}

TEST_F(CalculatorLayerTest, ThirdDigitIsIgnored) {
    // With 12 as the sum, "123" is right only if the 3 is dropped, so the page opening shows that
    // the label and the checked answer agree.
    waitForSum(12);
    type("123");
    EXPECT_EQ(answer(), "12");
    press("BtnOK");
    EXPECT_EQ(axle::Platform::getOpenedURLs(), std::vector<std::string>{kStorePage});
}

TEST_F(CalculatorLayerTest, LeadingZeroCountsAsTheDigitAfterIt) {
    // Only a one-digit sum can be typed with a zero in front; comparing "09" with "9" as text
    // would refuse it.
    waitForSum(9);
    type("09");
    EXPECT_EQ(answer(), "09");
    press("BtnOK");
    EXPECT_EQ(axle::Platform::getOpenedURLs(), std::vector<std::string>{kStorePage});
}

TEST_F(CalculatorLayerTest, RightSumOpensTheStorePageOnceAndClosesWithAFreshSum) {
    type(std::to_string(sum()));
    press("BtnOK");
    EXPECT_EQ(axle::Platform::getOpenedURLs(), std::vector<std::string>{kStorePage});
    EXPECT_FALSE(gateShown());
    EXPECT_TRUE(find("settingsLayer")->isVisible());
    EXPECT_EQ(answer(), "");

    openGate();
    EXPECT_EQ(answer(), "");
    // A second more gives a late or repeated opening time to show up in the list.
    stepSeconds(1);
    EXPECT_EQ(axle::Platform::getOpenedURLs().size(), 1u);
}

TEST_F(CalculatorLayerTest, WrongSumKeepsTheGateOpenWithANewSum) {
    const std::string first = sample();
    // One more than the sum is at most 19, so the two-digit limit can't cut it down to something
    // else.
    type(std::to_string(sum() + 1));
    pressOKAndWaitForTheNewSum();
    EXPECT_TRUE(gateShown());
    EXPECT_TRUE(find("settingsLayer")->isVisible());
    EXPECT_EQ(answer(), "");
    EXPECT_TRUE(axle::Platform::getOpenedURLs().empty());

    // A new sum was drawn (it may repeat by chance, so look at a few).
    bool changed = false;
    for (int attempt = 0; attempt < 10 && !changed; ++attempt) {
        // Compared before the next OK, so the first pass looks at the sum drawn by the wrong
        // answer above.
        changed = sample() != first;
        pressOKAndWaitForTheNewSum();
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(axle::Platform::getOpenedURLs().empty());
}

// A wrong answer is seen: the panel shakes, then the new sum shows and the panel is back in place.
TEST_F(CalculatorLayerTest, WrongAnswerShakesThePanelBeforeTheNewSum) {
    EXPECT_TRUE(find(kGate + "/BG/CaptionEN")->isVisible());
    EXPECT_FALSE(find(kGate + "/BG/CaptionRU")->isVisible());
    axle::Node* panel = find(kGate + "/BG");
    const Vec2 home = panel->getPosition();
    for (bool closeWhileShaking : {false, true}) {
        SCOPED_TRACE(closeWhileShaking ? "closed while shaking" : "left to shake");
        if (closeWhileShaking) openGate();
        const std::string before = sample();
        type(std::to_string(sum() + 1));
        press("BtnOK");
        // A sixth of the way in, the panel is well off its place while the old sum still shows.
        stepSeconds(CalculatorLayer::kShakeSeconds / 6);
        EXPECT_GT(panel->getPosition().distance(home), 4);
        EXPECT_EQ(sample(), before);
        if (closeWhileShaking) press("BtnClose");
        // Together with the sixth already stepped this outlasts the shake, so the panel must be
        // home even when the gate was closed midway.
        stepSeconds(CalculatorLayer::kShakeSeconds);
        EXPECT_NEAR(panel->getPosition().distance(home), 0, 0.01);
        EXPECT_EQ(answer(), "");
        EXPECT_EQ(gateShown(), !closeWhileShaking);
    }
}

// The erase key takes back the last digit; what is left counts as typed.
TEST_F(CalculatorLayerTest, EraseTakesBackTheLastDigit) {
    struct Case {
        const char* keys;  // digits, and 'x' for the erase key
        const char* shown;
    };
    // In "123x4" the 3 is ignored, the erase leaves "1" and the 4 makes "14". "12xxx" erases once
    // more than there are digits.
    const std::vector<Case> cases{
        {"x", ""}, {"1x", ""}, {"12x", "1"}, {"12xx", ""}, {"12xxx", ""}, {"1x5", "5"}, {"123x4", "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        press("BtnClose");
        openGate();
        for (const char* k = c.keys; *k; ++k) press(*k == 'x' ? "BtnErase" : std::string(1, *k));
        EXPECT_EQ(answer(), c.shown);
    }
    // What is left is the answer, whatever was typed before: the sum typed after a slip opens
    // the page, and a digit erased is no longer counted.
    struct Answer {
        const char* keys;
        bool opens;  // with the sum 12
    };
    // "13x2" goes 13, 1, 12 and opens the page; "125x" never takes the 5, so the erase leaves 1,
    // which is wrong.
    for (const Answer& a : {Answer{"13x2", true}, Answer{"12x", false}, Answer{"125x", false}, Answer{"1x12", true},
                            Answer{"12xx", false}}) {
        SCOPED_TRACE(a.keys);
        axle::Platform::clearOpenedURLs();
        // A right answer has already closed the gate in the case before, so there may be nothing
        // to close.
        if (gateShown()) press("BtnClose");
        openGate();
        waitForSum(12);
        for (const char* k = a.keys; *k; ++k) press(*k == 'x' ? "BtnErase" : std::string(1, *k));
        press("BtnOK");
        stepSeconds(CalculatorLayer::kShakeSeconds + 0.1f);
        EXPECT_EQ(axle::Platform::getOpenedURLs().size(), a.opens ? 1u : 0u);
        EXPECT_EQ(gateShown(), !a.opens);
    }
}

// A wrong answer is heard as well as seen, and sound off stays silent.
TEST_F(CalculatorLayerTest, WrongAnswerSoundsWithItsShakeWhileSoundIsOn) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        if (soundOff) ComAudioEffectWrapper::disableSound();
        // Plays are compared as a difference, so sounds from earlier passes don't count.
        const int before = plays("MenuScene/wrong.wav");
        pressOKAndWaitForTheNewSum();
        EXPECT_EQ(plays("MenuScene/wrong.wav") - before, soundOff ? 0 : 1);
    }
    const int before = plays("MenuScene/wrong.wav");
    type("1");
    press("BtnErase");
    press("BtnClose");
    EXPECT_EQ(plays("MenuScene/wrong.wav"), before);
}

TEST_F(CalculatorLayerTest, CloseHidesTheGateAndLetsTouchesThroughAgain) {
    type("4");
    press("BtnClose");
    EXPECT_FALSE(gateShown());
    EXPECT_EQ(answer(), "");
    // The exit button lies under the gate, so the settings panel hiding proves that the tap
    // reached it.
    tapNode("settingsLayer/Level4/Exit");
    EXPECT_FALSE(find("settingsLayer")->isVisible());
}

TEST_F(CalculatorLayerTest, TouchesAroundThePanelDoNothingWhileItShows) {
    for (const char* beneath : {"BtnPlay", "BtnLeft", "BtnRight", "SettingsBtn", "settingsLayer/Level4/Exit",
                                "settingsLayer/Level1/Sound", "MoreGamesBtn/btnAdsEN"}) {
        tapNode(beneath);
        // Gives a scene change or a closing panel time to happen before the check.
        stepSeconds(1);
        EXPECT_TRUE(gateShown()) << beneath;
    }
    swipe(Vec2(1100, 600), Vec2(900, 600));
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_EQ(find<axle::PageView>("ScrollMenu")->getCurrentPageIndex(), 0);
    EXPECT_TRUE(find("settingsLayer")->isVisible());
    EXPECT_FALSE(find<axle::CheckBox>("settingsLayer/Level1/Sound")->isSelected());
    EXPECT_TRUE(serviceLines("chartboost").empty());
    EXPECT_TRUE(axle::Platform::getOpenedURLs().empty());
}

}  // namespace
