#include <string>
#include <vector>

#include "TaxiTest.h"
#include "TestScene.h"
#include "app/GameApplication.h"
#include "core/AUtils.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/TaxiScene.h"
#include "menu/MenuScene.h"
#include "shell/BalloonLayer.h"

namespace {

using vroomly::testing::TestScene;

class TaxiPlaythroughTest : public vroomly::testing::TaxiTest {
protected:
    // Screens, events and timers in order, the timers without their milliseconds.
    std::vector<std::string> analyticsTrail() const {
        std::vector<std::string> trail;
        for (const axle::ServiceCall& call : serviceCalls()) {
            if (call.type != "screen" && call.type != "event" && call.type != "timing") continue;
            std::string line = describe(call);
            if (call.type == "timing") {
                // "timing Time On Scene|33000|TaxiScene|More10Sec": the time depends on the pace.
                std::size_t first = line.find('|');
                line.erase(first, line.find('|', first + 1) - first);
            }
            trail.push_back(line);
        }
        return trail;
    }

    // Taps the first balloon on screen, as a child would; false when none is.
    bool popABalloon() {
        auto* layer = find<BalloonLayer>("BalloonLayer");
        if (!layer) return false;
        for (axle::Node* balloon : layer->getBalloons()) {
            axle::Node* picture = vroomly::testing::nodeAtPath(balloon, "BaloonAnimationNode/Balloon");
            if (!balloon->isVisible() || !picture) continue;
            axle::Vec2 at = centreOf(picture);
            if (at.y < 0 || at.y > 640 || at.x < 0 || at.x > engine()->getVisibleSize().width) continue;
            tap(at);
            return true;
        }
        return false;
    }
};

class TaxiPlaythroughOnEveryScreenTest : public TaxiPlaythroughTest,
                                         public ::testing::WithParamInterface<vroomly::testing::ScreenSize> {};

// A child wins the level on every screen shape: the parked taxi, its trunk and the arrow are
// all on the screen, and every drag stays where a finger can reach.
TEST_P(TaxiPlaythroughOnEveryScreenTest, FromTheMenuThroughTheLevelToTheNextOne) {
    useScreen(GetParam());
    // The next page's level is not built yet: a stand-in shows that it is opened.
    MenuScene::setLevelFactoryForTesting("FireScene", [] { return TestScene::createScene("FireScene"); });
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
    int taps = 0;
    for (int frame = 0; frame < 60 * 30 && runningSceneName() == "TaxiScene"; ++frame) {
        if (popABalloon())
            ++taps;
        else
            stepFrames(1);
    }
    EXPECT_EQ(runningSceneName(), "FireScene");
    EXPECT_GT(taps, 0);

    // clang-format off
    const std::vector<std::string> expected{
        "screen StartApp",
        "event runScene|MenuScene| new|0",
        "screen MenuScene",
        "screen GameScene",
        "timing Time On Scene|MenuScene|Less10sec",
        "event runScene|TaxiScene| new|0",
        "screen BalloonsStart",
        "event All balloons blasted|TaxiScene||0",
        "screen BalloonsEnd",
        "screen GameScene",
        "timing Time On Scene|TaxiScene|More10Sec",
        "event runScene|FireScene| new|0",
    };
    // clang-format on
    EXPECT_EQ(analyticsTrail(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TaxiPlaythroughOnEveryScreenTest,
                         ::testing::ValuesIn(vroomly::testing::kScreenSizes), vroomly::testing::screenSizeName);

TEST_F(TaxiPlaythroughTest, WithoutTheNextLevelBuiltTheGameStaysWhereItIs) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "TaxiScene");
    TaxiScene* taxi = level();
    stepFrames(2 * kIntroFrames);
    for (Suitcase* suitcase : suitcases()) loadIntoTrunk(suitcase);
    // Thirty balloons, the last launched 7.5 s in, each flying 5 s.
    stepSeconds(40 / 60.0f + 3 + 7.5f + 5 + 1);
    EXPECT_EQ(serviceLines("screen").back(), "screen BalloonsEnd");
    EXPECT_EQ(runningSceneName(), "TaxiScene");
    EXPECT_EQ(level(), taxi);
}

}  // namespace
