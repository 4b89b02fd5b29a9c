/*
 * Plays the demolition level as a child would, from the launch of the application through the menu
 * to the opening of the next level, on four screen shapes. Blind taps at a steady pace must win
 * within set time limits without driving the digger off the screen. Then the balloons are popped,
 * and the recorded service lines are compared with the expected order of screens and events.
 */
#include <string>
#include <vector>

#include "DemolitionTest.h"
#include "TestScene.h"
#include "app/GameApplication.h"
#include "levels/demolition/DemolitionScene.h"
#include "levels/demolition/Digger.h"
#include "menu/MenuScene.h"
#include "shell/BalloonLayer.h"

namespace {

using vroomly::testing::TestScene;

struct Screen {
    const char* name;
    float width, height;
};

class DemolitionPlaythroughTest : public vroomly::testing::DemolitionTest,
                                  public ::testing::WithParamInterface<Screen> {
protected:
    // The visible height is 640 points on all these screens and the width follows the shape: 1024
    // x 768 gives 853.3 and 2400 x 1080 gives 1422.2.
    float visibleWidth() const { return 640 * GetParam().width / GetParam().height; }
};

TEST_P(DemolitionPlaythroughTest, FromTheMenuByTapsAloneToTheBalloonsAndTheNextLevel) {
    // The next page's level is not built yet: a stand-in shows that it is opened.
    MenuScene::setLevelFactoryForTesting("ConstructionScene",
                                         [] { return TestScene::createScene("ConstructionScene"); });
    // The screen is set before the launch, so the menu and the level are both laid out for it.
    useScreen(GetParam().width, GetParam().height);
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "MenuScene");
    for (const char* button : {"BtnRight", "BtnRight"}) {
        tapNode(button);
        // Gives the page time to finish turning before the next tap.
        stepSeconds(1);
    }
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "DemolitionScene");
    DemolitionScene* demolition = level();
    axle::Node* hull = demolition->getDigger()->getHull();

    // A child taps about every 2 s; taps while the digger is busy do nothing.
    int taps = 0;
    float seconds = 0;
    // Ends when the newest screen line announces the balloons, or gives up after 180 s of stepped
    // time, which then fails the upper limit below. An accepted tap keeps the digger busy for 3 s,
    // so of taps at 0, 2 and 4 s the one at 2 s is refused.
    while (serviceLines("screen").back() != "screen BalloonsStart" && seconds < 180) {
        tap(kSky);
        stepSeconds(2);
        seconds += 2;
        ++taps;
        // The hull's position is relative to its parent, so it is converted to world points before
        // being compared with the screen's edges.
        const float hullX = hull->getParent()->convertToWorldSpace(hull->getPosition()).x;
        ASSERT_GT(hullX, 0);
        ASSERT_LT(hullX, visibleWidth()) << "the hull left the screen";
    }
    EXPECT_EQ(litStars(), 3);
    EXPECT_GE(seconds, 40) << "won in " << seconds << " s: too quick to be a game";
    EXPECT_LE(seconds, 120) << "won in " << seconds << " s, " << taps << " taps";
    RecordProperty("seconds_to_win", static_cast<int>(seconds));

    // Read before the wait, so neither the rest of an earlier drive nor the new tap may move the
    // anchor. The 3 s also take the tap past the busy time, which leaves the end of the level as
    // the reason for its being ignored.
    const float driven = demolition->getAnchor()->getPositionX();
    stepSeconds(3);
    tap(kSky);
    stepSeconds(3);
    EXPECT_FLOAT_EQ(demolition->getAnchor()->getPositionX(), driven) << "taps after the end drive nothing";

    // At most 1800 passes. A frame is stepped here only when there was no balloon to pop, for
    // example while new ones are still rising into reach.
    for (int frame = 0; frame < 60 * 30 && runningSceneName() == "DemolitionScene"; ++frame)
        if (!popABalloon()) stepFrames(1);
    EXPECT_EQ(runningSceneName(), "ConstructionScene");

    const std::vector<std::string> screens = serviceLines("screen");
    const std::vector<std::string> expected{"screen StartApp",      "screen MenuScene",   "screen GameScene",
                                            "screen BalloonsStart", "screen BalloonsEnd", "screen GameScene"};
    EXPECT_EQ(screens, expected);
    const std::vector<std::string> events = serviceLines("event");
    // Fatal, because the lines below index the second and third events.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1], "event runScene|DemolitionScene| new|0");
    EXPECT_EQ(events[2], "event All balloons blasted|DemolitionScene||0");
}

INSTANTIATE_TEST_SUITE_P(Screens, DemolitionPlaythroughTest,
                         ::testing::Values(Screen{"Tablet4to3", 1024, 768}, Screen{"Phone3to2", 960, 640},
                                           Screen{"Design16to9", 1136, 640}, Screen{"Phone22to10", 2400, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& row) { return std::string(row.param.name); });

}  // namespace
