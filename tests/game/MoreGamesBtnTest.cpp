/*
 * Plays the menu's more-games button through the running scene: which picture and which language
 * button it shows, and when it asks for the more-games page. The tests drive it with stepped time
 * and touches, then read the outcome from node visibility and from the service lines logged under
 * "chartboost". The static switch _gateFirst decides whether a release asks for the page directly
 * or brings up the sum gate first. The two tests about the page therefore set it before they
 * create the menu.
 */
#include <cstdio>
#include <set>
#include <string>

#include "ShippedContentTest.h"
#include "axle/platform/Platform.h"
#include "axle/ui/Button.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"
#include "menu/CalculatorLayer.h"
#include "menu/MenuScene.h"
#include "menu/MoreGamesBtn.h"
#include "menu/ParentalGate.h"

namespace {

using axle::Vec2;

class MoreGamesBtnTest : public vroomly::testing::ShippedContentTest {
protected:
    // Names of the pictures of "images" that are visible now.
    std::set<std::string> shownPictures() const {
        // Names in a set make two moments comparable whatever the child order. Pictures that share
        // a name count once.
        std::set<std::string> shown;
        for (axle::Node* picture : find("MoreGamesBtn/images")->getChildren())
            if (picture->isVisible()) shown.insert(picture->getName());
        return shown;
    }
};

TEST_F(MoreGamesBtnTest, OnePictureShowsAtOnceAndAnotherIsPickedEverySevenSeconds) {
    run(MenuScene::createScene());
    const std::set<std::string> first = shownPictures();
    EXPECT_EQ(first.size(), 1u);
    // Stops half a second short of the seven-second change. The loop below then steps whole
    // periods, so its checks fall at about 13.5 s, 20.5 s and so on, away from the moment of a
    // change.
    stepSeconds(6.5f);
    EXPECT_EQ(shownPictures(), first);

    std::set<std::string> seen;
    for (int tick = 0; tick < 12; ++tick) {
        stepSeconds(MoreGamesBtn::kPictureSeconds);
        std::set<std::string> shown = shownPictures();
        // Must be fatal: the next line dereferences begin(), which is undefined on an empty set.
        ASSERT_EQ(shown.size(), 1u);
        seen.insert(*shown.begin());
    }
    // Twelve periods have to bring up every picture. Names are what is counted, so two children
    // with the same name would fail this too.
    EXPECT_EQ(seen.size(), find("MoreGamesBtn/images")->getChildrenCount());
}

TEST_F(MoreGamesBtnTest, ASinglePictureStaysVisible) {
    auto* button = axle::makeAutoreleased<MoreGamesBtn>();
    axle::Node* images = axle::Node::create();
    images->setName("images");
    axle::Sprite* picture = axle::Sprite::create("MenuScene/more_games_boat.png");
    // Hidden to begin with, so a visible picture can only be the button's doing.
    picture->setVisible(false);
    images->addChild(picture);
    button->addChild(images);
    runScene()->addChild(button);
    // The check precedes the step, so it covers the moment the button joins the scene and the next
    // three periods. With nothing else to pick, a change must not hide the one picture.
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_TRUE(picture->isVisible()) << "tick " << tick;
        stepSeconds(MoreGamesBtn::kPictureSeconds);
    }
}

TEST_F(MoreGamesBtnTest, ShowsTheButtonOfTheDeviceLanguageOnly) {
    // French has no button of its own here; its row checks the fall back to English.
    const struct {
        axle::LanguageType language;
        bool ru, en;
    } cases[] = {
        {axle::LanguageType::Russian, true, false},
        {axle::LanguageType::English, false, true},
        {axle::LanguageType::French, false, true},
    };
    for (const auto& c : cases) {
        axle::Platform::setLanguage(c.language);
        // Only the first round finds no running scene. Later rounds replace the menu, and a frame
        // is stepped before find looks into the new one.
        if (engine()->getRunningScene()) {
            engine()->replaceScene(MenuScene::createScene());
            stepFrames(1);
        } else {
            run(MenuScene::createScene());
        }
        EXPECT_EQ(find("MoreGamesBtn/btnAdsRU")->isVisible(), c.ru) << static_cast<int>(c.language);
        EXPECT_EQ(find("MoreGamesBtn/btnAdsEN")->isVisible(), c.en) << static_cast<int>(c.language);
    }
}

TEST_F(MoreGamesBtnTest, AsksForTheMoreGamesPageOncePerRelease) {
    MoreGamesBtn::_gateFirst = false;
    run(MenuScene::createScene());
    const Vec2 at = centreOf(find("MoreGamesBtn/btnAdsEN"));
    touchDown(at);
    stepFrames(1);
    // A drift of three points stays on the button, so the press survives and the release still
    // counts.
    touchMove(at + Vec2(3, 3));
    stepFrames(1);
    EXPECT_TRUE(serviceLines("chartboost").empty());
    touchUp(at + Vec2(3, 3));
    stepFrames(1);
    EXPECT_EQ(serviceLines("chartboost"), std::vector<std::string>{"chartboost MoreApp"});

    // Sliding off cancels the press: no ad.
    touchDown(at);
    touchMove(at + Vec2(0, 300));
    touchUp(at + Vec2(0, 300));
    stepFrames(1);
    // The line from the first press is still in the log, so a size of 1 means the cancelled press
    // added none.
    EXPECT_EQ(serviceLines("chartboost").size(), 1u);
}

// A store build for the children's category: the page opens only past the sum gate.
TEST_F(MoreGamesBtnTest, ChildrenCategoryBuildAsksTheSumGateFirst) {
    MoreGamesBtn::_gateFirst = true;
    run(MenuScene::createScene());
    // Looks the gate up afresh at each call and does not check for null, so it may be used only
    // once the gate has been asked for.
    auto gateButton = [](const std::string& name) {
        return ParentalGate::find()->getChildByName("BG")->getChildByName(name);
    };
    auto press = [&](const std::string& name) {
        tap(centreOf(gateButton(name)));
        stepFrames(1);
    };
    const Vec2 moreGames = centreOf(find("MoreGamesBtn/btnAdsEN"));

    tap(moreGames);
    stepFrames(1);
    ASSERT_NE(ParentalGate::find(), nullptr);
    EXPECT_TRUE(ParentalGate::find()->isVisible());
    EXPECT_TRUE(serviceLines("chartboost").empty());
    // The gate covers the menu: the button beneath takes no second tap, play opens nothing.
    tap(moreGames);
    tapNode("BtnPlay");
    stepFrames(1);
    // OK with no digits entered is a wrong answer: the gate stays up and nothing is requested.
    press("BtnOK");
    EXPECT_TRUE(ParentalGate::find()->isVisible());
    EXPECT_TRUE(serviceLines("chartboost").empty());
    EXPECT_EQ(runningSceneName(), "MenuScene");

    press("BtnClose");
    EXPECT_FALSE(ParentalGate::find()->isVisible());
    EXPECT_TRUE(serviceLines("chartboost").empty());

    tap(moreGames);
    stepFrames(1);
    int first = 0, second = 0;
    ASSERT_EQ(std::sscanf(dynamic_cast<axle::Text*>(gateButton("SampleLb"))->getString().c_str(), "%d + %d =", &first,
                          &second),
              2);
    // The digit buttons are named by their digit and pressed from the left: for "7 + 5 =" the sum
    // 12 becomes "1", then "2".
    for (char digit : std::to_string(first + second)) press(std::string(1, digit));
    press("BtnOK");
    // Exactly one line: the request abandoned with BtnClose must not run along with this one.
    EXPECT_EQ(serviceLines("chartboost"), std::vector<std::string>{"chartboost MoreApp"});
    EXPECT_FALSE(ParentalGate::find()->isVisible());
}

}  // namespace
