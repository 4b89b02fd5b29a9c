/*
 * Plays the ice-cream level from application launch to the level after it, once for each listed
 * screen size. Control passes from the menu to the van scene, then to the eating scene and its
 * balloons, and each stage needs the one before it to have finished, so the scene name is asserted
 * before its nodes are used. Nodes the child touches are gathered along the way and measured
 * against the visible area. At the end the recorded service lines are compared with the full
 * expected trail of screens and events.
 */
#include <string>
#include <vector>

#include "IcecreamTest.h"
#include "ScreenSizes.h"
#include "TestScene.h"
#include "app/GameApplication.h"
#include "axle/ui/Button.h"
#include "axle/ui/PageView.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "menu/MenuScene.h"

namespace {

using vroomly::testing::IcecreamTest;
using vroomly::testing::TestScene;

using Screen = vroomly::testing::ScreenSize;

class IcecreamPlaythroughTest : public IcecreamTest, public ::testing::WithParamInterface<Screen> {
protected:
    // Every node the child has to touch lies wholly on the screen.
    void expectOnScreen(const std::vector<axle::Node*>& nodes) {
        // The limits are inclusive, so a node flush with an edge passes. The checks are non-fatal,
        // so one run names each node that sticks out and the side it crosses.
        const axle::Size visible = engine()->getVisibleSize();
        for (axle::Node* node : nodes) {
            axle::Rect box = AUtils::convertNodeToWorldSpaceRect(node);
            EXPECT_GE(box.getMinX(), 0) << node->getName();
            EXPECT_LE(box.getMaxX(), visible.width) << node->getName();
            EXPECT_GE(box.getMinY(), 0) << node->getName();
            EXPECT_LE(box.getMaxY(), visible.height) << node->getName();
        }
    }
};

TEST_P(IcecreamPlaythroughTest, FromTheMenusFifthPageToTheNextLevel) {
    useScreen(GetParam().width, GetParam().height);
    MenuScene::setLevelFactoryForTesting("JamScene", [] { return TestScene::createScene("JamScene"); });
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "MenuScene");
    // Four turns from the first page reach the fifth. The extra 0.1 s lets a page come to rest
    // before the next tap.
    for (int page = 0; page < 4; ++page) {
        tapNode("BtnRight");
        stepSeconds(axle::PageView::kTurnSeconds + 0.1f);
    }
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "IcecreamScene");

    stepFrames(kArrivalFrames + 2);
    expectOnScreen({find("IcecreamCar/IcecreamCar")});
    // The sun and clouds take taps from now on: each is spread over the screen's width and within reach.
    const axle::Rect screen(axle::Vec2(0, 0), engine()->getVisibleSize());
    // Children that are not sprites are skipped, and only the centre is tested, so a cloud may
    // overhang an edge.
    for (axle::Node* sky : find("SunCloudLayer")->getChildren()) {
        if (!dynamic_cast<axle::Sprite*>(sky)) continue;
        EXPECT_TRUE(screen.containsPoint(centreOf(sky))) << sky->getName();
    }
    stepFrames(kRolletFrames);
    stepSeconds(1.6f);
    ASSERT_EQ(runningSceneName(), "IcecreamCarScene");
    IcecreamCarScene* level = eating();

    // The hint arrow over the cream taps, all the way up its bob.
    stepSeconds(1.1f);
    for (int frame = 0; frame < 50; ++frame, stepFrames(1)) expectOnScreen({find("arrow/arrow/ArrowPicture")});

    // Nodes are collected at different steps but measured together after decorating, so these
    // pointers must stay valid until then.
    std::vector<axle::Node*> touched;
    for (axle::Button* button : creamButtons()) touched.push_back(button);
    auto* panel = find<axle::ScrollView>("ScrollNode/Scroll");
    for (const char* topping : {"cherry", "strawberry", "choco_stick"})
        touched.push_back(panel->getContentChildByName(topping));
    fillAllScoops();
    for (std::size_t n = 0; n < 3; ++n) touched.push_back(ice(n));
    decorateAllScoops();
    touched.push_back(find("ButtonEatv"));
    expectOnScreen(touched);
    bringTheSpoon();
    expectOnScreen({spoon()});
    for (std::size_t n = 0; n < 3; ++n) biteAt(iceCentre(n));
    // Decorating has already lit three stars, so the three bites must add the other three.
    EXPECT_EQ(litStars(), 6);
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);

    stepSeconds(IcecreamCarScene::kLevelEndSeconds);
    int taps = 0;
    // Each pass counts towards the limit of 1800, whether it pops a balloon or steps a frame. A
    // level that never ends therefore leaves the loop and fails the scene check below.
    for (int frame = 0; frame < 60 * 30 && runningSceneName() == "IcecreamCarScene"; ++frame) {
        if (popABalloon())
            ++taps;
        else
            stepFrames(1);
    }
    EXPECT_EQ(runningSceneName(), "JamScene");
    EXPECT_GT(taps, 0);

    // Only lines that begin with "screen " or "event " are kept. Comparing whole vectors makes a
    // missing, extra or reordered line fail.
    std::vector<std::string> trail;
    for (const std::string& line : serviceLines())
        if (line.rfind("screen ", 0) == 0 || line.rfind("event ", 0) == 0) trail.push_back(line);
    // clang-format off
    const std::vector<std::string> expected{
        "screen StartApp",
        "event runScene|MenuScene| new|0",
        "screen MenuScene",
        "screen GameScene",
        "event runScene|IcecreamScene| new|0",
        "event runScene|IcecreamCarScene| new|0",
        "screen BalloonsStart",
        "event All balloons blasted|IcecreamCarScene||0",
        "screen BalloonsEnd",
        "screen GameScene",
        "event runScene|JamScene| new|0",
    };
    // clang-format on
    EXPECT_EQ(trail, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, IcecreamPlaythroughTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
