/*
 * Starts the whole app and plays the construction level as a child would, on one screen size after
 * another: through the menu, pieces onto the site, the jeep, the earthquake, and home again. The
 * steps build on each other, as the jeep needs the site set up and the earthquake needs the jeep
 * out. The panel's left edge is measured once and serves as the right limit of the site in the
 * later checks. At the end the recorded analytics must match the path taken.
 */
#include <string>
#include <vector>

#include "ConstructionTest.h"
#include "ScreenSizes.h"
#include "app/GameApplication.h"
#include "axle/ui/PageView.h"
#include "axle/ui/ScrollView.h"
#include "core/AUtils.h"
#include "levels/construction/BlueJeep.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/fire/Fire.h"

namespace {

using axle::Rect;
using axle::Vec2;

using Screen = vroomly::testing::ScreenSize;

class ConstructionPlaythroughTest : public vroomly::testing::ConstructionTest,
                                    public ::testing::WithParamInterface<Screen> {
protected:
    static Rect boxOf(const axle::Node* node) { return AUtils::convertNodeToWorldSpaceRect(node); }
    // The box lies within the visible screen, from x = 0 to `right`.
    static bool within(const Rect& box, float right) {
        // The height is 640 points on all the screen shapes and only the width differs, which is
        // why just the right limit is passed in. A box that touches a limit still counts as
        // inside.
        return box.getMinX() >= 0 && box.getMaxX() <= right && box.getMinY() >= 0 && box.getMaxY() <= 640;
    }
};

TEST_P(ConstructionPlaythroughTest, FromTheMenuEveryActionOfTheSandboxWorksOnScreenAndTheChildLeavesHome) {
    const Screen screen = GetParam();
    useScreen(screen.width, screen.height);
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "MenuScene");
    const float width = engine()->getVisibleSize().width;

    for (int page = 0; page < 3; ++page) {
        tapNode("BtnRight");
        // The turn is waited out, and one more frame run, so that the next press meets a page at
        // rest.
        stepSeconds(axle::PageView::kTurnSeconds);
        stepFrames(1);
    }
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "ConstructionScene");

    // The panel at the right edge, the site to its left; the buttons above the site, none
    // covering another.
    const Rect panel = boxOf(find("Scroll"));
    EXPECT_FLOAT_EQ(panel.getMaxX(), width);
    const float siteRight = panel.getMinX();
    for (axle::Node* picture : find<axle::ScrollView>("Scroll")->getContentChildren())
        EXPECT_TRUE(within(boxOf(picture), width)) << picture->getName();
    std::vector<Rect> buttons;
    for (const char* button : {"GameMenuLayer/BtnHome", "GameMenuLayer/BtnReload", "btn_excavator", "btn_volcano",
                               "GameMenuLayer/BtnMusic", "GameMenuLayer/BtnNext"}) {
        buttons.push_back(boxOf(find(button)));
        EXPECT_TRUE(within(buttons.back(), siteRight)) << button;
    }
    // Starting j at i + 1 compares a pair once and no button with itself: six buttons make 15
    // pairs.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i].intersectsRect(buttons[j])) << i << ", " << j;
    EXPECT_TRUE(within(boxOf(find("basement/Kerb")), siteRight));
    EXPECT_NEAR(boxOf(find("ObjectPool")).getMaxX(), siteRight, 0.5);

    // Pieces out of the panel onto the site, one of them carried a little further.
    for (auto [picture, x] : {std::pair{"DoorPurple", 0.3f}, {"BrickRed", 0.5f}, {"Roof", 0.5f}})
        dropFromPanel(picture, Vec2(siteRight * x, 300));
    // The door was let go at 0.3 of the site's width, the brick and the roof both at half of it.
    // Two seconds let them come down before their boxes are read.
    stepSeconds(2);
    std::vector<axle::Node*> pieces = placedPieces();
    ASSERT_EQ(pieces.size(), 3u);
    for (axle::Node* piece : pieces) EXPECT_TRUE(within(boxOf(piece), siteRight)) << piece->getName();

    // The jeep races in from the left, crashes and stays on the site; its fire follows.
    press("btn_excavator");
    stepSeconds(0.3f);
    Rect hull = boxOf(jeep()->getHull());
    // Shortly after the press it is enough that some of the hull is over the site; it need not be
    // wholly in view until it has stopped, 3 s later.
    EXPECT_GT(hull.getMaxX(), 0);
    EXPECT_LT(hull.getMinX(), siteRight);
    stepSeconds(3);
    hull = boxOf(jeep()->getHull());
    EXPECT_TRUE(within(hull, siteRight)) << hull.getMinX() << ".." << hull.getMaxX();
    // The fire shows 2 s after the nose's first contact, so 3.3 s after the press it should be
    // burning.
    auto* fire = find<Fire>("BlueJeep/Fire");
    EXPECT_TRUE(fire->isVisible());
    EXPECT_TRUE(fire->isOnScreen());
    EXPECT_TRUE(within(boxOf(fire->getChildByName("TouchArea")), siteRight));

    press("btn_volcano");
    EXPECT_FALSE(jeep()->isVisible());
    stepSeconds(2.1f);
    // Only the top edge is compared, so a piece may have tumbled or moved but must not have
    // dropped below the screen.
    for (axle::Node* piece : placedPieces()) EXPECT_GT(boxOf(piece).getMaxY(), 0) << "still on the site";

    tapNode("GameMenuLayer/BtnHome");
    stepFrames(2);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    // The whole list is compared in order, so a report that is added, lost or moved fails the
    // test. The presses inside the level are expected to leave no entry.
    EXPECT_EQ(analyticsTrail(),
              (std::vector<std::string>{"screen StartApp", "event runScene|MenuScene| new|0", "screen MenuScene",
                                        "screen GameScene", "timing Time On Scene|MenuScene|Less10sec",
                                        "event runScene|ConstructionScene| new|0",
                                        "timing Time On Scene|ConstructionScene|Less10sec",
                                        "event runScene|MenuScene| new|0", "screen MenuScene"}));
}

// From a 4:3 tablet (853 points wide) to a 2.2:1 phone (about 1422).
INSTANTIATE_TEST_SUITE_P(EveryScreen, ConstructionPlaythroughTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
