#include <cstdio>
#include <string>

#include "TaxiTest.h"
#include "axle/ui/Text.h"
#include "menu/CalculatorLayer.h"
#include "menu/ParentalGate.h"

namespace {

using vroomly::testing::TaxiTest;

// The gate on its own, over a level in play (as the player's child lock asks for it).
class ParentalGateTest : public TaxiTest {
protected:
    void press(const std::string& name) {
        tap(centreOf(ParentalGate::find()->getChildByName("BG")->getChildByName(name)));
        stepFrames(1);
    }
    int sum() const {
        auto* sample =
            dynamic_cast<axle::Text*>(ParentalGate::find()->getChildByName("BG")->getChildByName("SampleLb"));
        int first = 0, second = 0;
        if (std::sscanf(sample->getString().c_str(), "%d + %d =", &first, &second) != 2) ADD_FAILURE();
        return first + second;
    }
};

TEST_F(ParentalGateTest, CoversTheLevelAndRunsItsActionOnceOnTheRightSum) {
    startLevelWithTrunkOpen();
    int passed = 0;
    ASSERT_TRUE(ParentalGate::ask([&] { ++passed; }));
    CalculatorLayer* gate = ParentalGate::find();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isVisible());

    // Nothing of the level beneath takes a tap, not even its overlay.
    tapNode("GameMenuLayer/BtnHome");
    stepFrames(2);
    EXPECT_EQ(runningSceneName(), "TaxiScene");

    press("BtnClose");
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(passed, 0);

    // Asked again: the same gate, the new action in place of the old.
    int again = 0;
    ASSERT_TRUE(ParentalGate::ask([&] { ++again; }));
    EXPECT_EQ(ParentalGate::find(), gate);
    for (char digit : std::to_string(sum())) press(std::string(1, digit));
    press("BtnOK");
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(again, 1);
    EXPECT_FALSE(gate->isVisible());

    tapNode("GameMenuLayer/BtnHome");
    stepFrames(2);
    EXPECT_EQ(runningSceneName(), "MenuScene");
}

}  // namespace
