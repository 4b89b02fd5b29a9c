/*
 * Plays the eating scene by touch and checks its rules: filling scoops, dropping toppings,
 * pressing eat and biting with the spoon. The phases run from kFilling through kToppings to
 * kSpoonReady, with kBiting during a bite, and most tests first drive the scene to the phase they
 * need with the fixture's helpers. Results are read back from the scene's phase and star count,
 * the children of its nodes and the recorded sounds. Six stars end the level: three from
 * decorating, the rest from bites. The waits are tied to the scene's animation times, so a changed
 * duration can move a check into the wrong phase.
 */
#include "IcecreamTest.h"
#include "axle/input/EventDispatcher.h"
#include "axle/ui/Button.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "shell/BalloonLayer.h"
#include "shell/StarsPanelLayer.h"

namespace {

using axle::Vec2;
using vroomly::testing::IcecreamTest;

constexpr const char* kWow = "IcecreamScene/wow3.wav";
constexpr const char* kYum = "IcecreamCarScene/yum.wav";

class IcecreamCarSceneTest : public IcecreamTest {
protected:
    // Everything up to the spoon lying ready: filled, decorated, eat pressed.
    IcecreamCarScene* startWithTheSpoonReady() {
        // The order is forced: toppings are taken once the scoops are filled, the eat button shows
        // once all three are decorated, and pressing it brings the spoon. At the end three stars
        // are lit.
        IcecreamCarScene* level = startEating();
        fillAllScoops();
        decorateAllScoops();
        bringTheSpoon();
        EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);
        EXPECT_TRUE(spoon()->isVisible());
        return level;
    }
    // The topping under the finger is a child of the scene named "activeSprite"; once it lands or
    // is let go, no child answers to that name.
    bool dragging() const { return eating()->getChildByName("activeSprite") != nullptr; }
    // Toppings become children of the ice sprite, so its child count is the number that landed.
    std::size_t toppingsOn(std::size_t n) const { return ice(n)->getChildren().size(); }
    // Each bite adds one child to the stencil of the scoop's clipper, so the stencil's child count
    // is the number of holes. A scoop without a clipper counts as unbitten.
    std::size_t bitesOn(std::size_t n) const {
        auto* clipper = eating()->getScoops()[n].first->getChildByName<axle::ClippingNode*>("clipper");
        return clipper ? clipper->getStencil()->getChildren().size() : 0;
    }
};

TEST_F(IcecreamCarSceneTest, ACreamButtonFillsOnlyItsOwnScoopAndOnlyOnce) {
    IcecreamCarScene* level = startEating();
    std::vector<axle::Button*> buttons = creamButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // An early press is dropped, not kept for later: two seconds on, still nothing is filled.
    pressCream(buttons[1]);
    stepSeconds(2);
    EXPECT_EQ(level->getFilledCount(), 0) << "pressed before the hint is over";

    waitForCreamButtons();
    for (axle::Button* button : buttons) EXPECT_TRUE(button->isEnabled());
    pressCream(buttons[1]);
    EXPECT_FALSE(buttons[1]->isEnabled());
    // The button is disabled by now, so this press must add neither a click nor a second scoop;
    // the counts of one below show that.
    pressCream(buttons[1]);
    stepSeconds(1.2f);
    EXPECT_EQ(plays("IcecreamCarScene/Click.wav"), 1);
    EXPECT_EQ(plays(kWow), 1);
    ASSERT_EQ(level->getScoops().size(), 1u);
    // Scoops are listed as they are filled, not by button position, so the middle button's scoop
    // has index 0 here.
    EXPECT_EQ(level->getScoops()[0].first, buttons[1]->getChildByName("icecream2"));
    EXPECT_NE(buttons[1]->getChildByName("icecream2")->getChildByName("clipper"), nullptr);
    EXPECT_FALSE(buttons[0]->getChildByName("icecream1")->isVisible());
    EXPECT_FALSE(buttons[2]->getChildByName("icecream3")->isVisible());
    // One scoop of three is not enough to leave the filling phase.
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kFilling);
}

TEST_F(IcecreamCarSceneTest, ToppingsAreRefusedUntilTheNapkinIsOffAndFromTheEatPressOn) {
    IcecreamCarScene* level = startEating();
    waitForCreamButtons();
    for (axle::Button* button : creamButtons()) pressCream(button);
    // Filling takes 1 s and the napkin another 0.7 s. At 1.2 s all three scoops are counted but
    // the napkin is still moving; the 0.6 s further down brings the total to 1.8 s, past the 1.7 s
    // needed.
    stepSeconds(1.2f);
    ASSERT_EQ(level->getScoops().size(), 3u);
    ASSERT_EQ(level->getPhase(), IcecreamCarScene::kFilling) << "the napkin is still moving";
    dragTopping("cherry", iceCentre(0));
    EXPECT_EQ(toppingsOn(0), 0u);

    stepSeconds(0.6f);
    ASSERT_EQ(level->getPhase(), IcecreamCarScene::kToppings);
    decorateAllScoops();
    EXPECT_EQ(litStars(), 3);
    EXPECT_TRUE(find("ButtonEatv")->isVisible());

    tapNode("ButtonEatv");
    dragTopping("mint", iceCentre(0));
    // The one child is the cherry from decorateAllScoops; the mint was refused and never became a
    // dragged sprite.
    EXPECT_EQ(toppingsOn(0), 1u);
    EXPECT_FALSE(dragging());
}

TEST_F(IcecreamCarSceneTest, ToppingsLandWhereDroppedFlakesAtTheOriginUnderTheRestAndMissesFallAway) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    const Vec2 onIce = iceCentre(0) + Vec2(10, 5);
    dragTopping("cherry", onIce);
    dragTopping("flakes", iceCentre(0) + Vec2(-30, -20));
    ASSERT_EQ(toppingsOn(0), 2u);
    // Three plays come from the filled scoops and two from the toppings that landed.
    EXPECT_EQ(plays(kWow), 3 + 2);
    // Children are kept in z-order: the flakes come first.
    auto* flakes = dynamic_cast<axle::Sprite*>(ice(0)->getChildren()[0]);
    auto* cherry = dynamic_cast<axle::Sprite*>(ice(0)->getChildren()[1]);
    ASSERT_TRUE(cherry && flakes);
    EXPECT_EQ(flakes->getTexture()->getPath(), "IcecreamCarScene/flakes.png");
    // The cherry's position is relative to the ice, so it is turned into world space before being
    // compared with the drop point.
    EXPECT_LT(ice(0)->convertToWorldSpace(cherry->getPosition()).distance(onIce), 1);
    EXPECT_EQ(cherry->getLocalZOrder(), 2);
    // The flakes were let go 30 left of and 20 below the centre, yet they sit at the ice's origin:
    // for them the drop point only picks the scoop.
    EXPECT_EQ(flakes->getPosition(), Vec2(0, 0));
    EXPECT_EQ(flakes->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(flakes->getLocalZOrder(), 1);

    // A second topping on a decorated scoop lights nothing.
    EXPECT_EQ(litStars(), 1);
    EXPECT_FALSE(find("ButtonEatv")->isVisible());

    // This point lies off the scoops, so the topping counts as a miss and the star count stays at
    // one.
    dragTopping("mint", Vec2(500, 600));
    EXPECT_EQ(litStars(), 1);
    EXPECT_NE(level->getChildByName(""), nullptr) << "the missed topping falls";
    stepSeconds(IcecreamCarScene::kMissedToppingSeconds + 0.1f);
    EXPECT_EQ(level->getChildren().size(), 1u) << "only the scene node is left";
}

TEST_F(IcecreamCarSceneTest, ADraggedToppingIsTaggedAsFlakesOrNotAndFallsAwayWhenTheSystemCancelsIt) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    auto* panel = find<axle::ScrollView>("ScrollNode/Scroll");
    // The same drag runs for an ordinary topping with tag 0 and for the flakes with kFlakesTag.
    // Each pass leaves the scene as it found it, so the second starts from the same state.
    for (auto [topping, tag] : {std::pair{"cherry", 0}, std::pair{"flakes", IcecreamCarScene::kFlakesTag}}) {
        SCOPED_TRACE(topping);
        touchDown(centreOf(panel->getContentChildByName(topping)));
        stepFrames(1);
        // The finger is over the ice but not lifted, so the cancel arrives in mid-drag. Although
        // the sprite is above a scoop, it must fall away and not land.
        touchMove(iceCentre(0));
        stepFrames(1);
        ASSERT_TRUE(dragging());
        EXPECT_EQ(level->getChildByName("activeSprite")->getTag(), tag);
        engine()->getEventDispatcher()->cancelAllTouches();
        EXPECT_FALSE(dragging());
        stepSeconds(IcecreamCarScene::kMissedToppingSeconds + 0.1f);
        EXPECT_EQ(level->getChildren().size(), 1u);
        EXPECT_EQ(toppingsOn(0), 0u);
        EXPECT_EQ(litStars(), 0);
    }
}

TEST_F(IcecreamCarSceneTest, OnlyTheEatButtonsFirstEventStartsTheEating) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    decorateAllScoops();
    auto* eat = find<axle::Button>("ButtonEatv");
    ASSERT_TRUE(eat->isVisible());
    // The press is split into down and up to show that the phase changes on the down event, before
    // the release.
    touchDown(centreOf(eat));
    stepFrames(1);
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);
    EXPECT_FALSE(eat->isVisible());
    EXPECT_FALSE(level->getStarsPanel()->isVisible());
    EXPECT_EQ(litStars(), 3);
    touchUp(centreOf(eat));
    stepFrames(1);
    EXPECT_FALSE(spoon()->isVisible());
    // The napkin, the spoon's way in and its hint wiggle.
    stepSeconds(3);
    EXPECT_TRUE(spoon()->isVisible());
    EXPECT_NEAR(spoon()->getPositionX(), IcecreamCarScene::kSpoonRestX, 0.01f);
    EXPECT_NEAR(spoon()->getRotation(), IcecreamCarScene::kSpoonRestRotation, 0.01f);
}

TEST_F(IcecreamCarSceneTest, EachBiteOnADecoratedScoopCutsAHoleAndLightsAStar) {
    IcecreamCarScene* level = startWithTheSpoonReady();
    biteAt(iceCentre(0));
    EXPECT_EQ(bitesOn(0), 1u);
    // Three stars come from decorating, so the first bite lights the fourth and the second bite
    // the fifth.
    EXPECT_EQ(litStars(), 4);
    EXPECT_TRUE(level->getStarsPanel()->isVisible());
    EXPECT_EQ(plays(kYum), 1);
    // The same scoop again: another hole, another star. The spoon is back at rest each time.
    biteAt(iceCentre(0) + Vec2(20, 0));
    EXPECT_EQ(bitesOn(0), 2u);
    EXPECT_EQ(litStars(), 5);
    EXPECT_NEAR(spoon()->getPosition().distance(Vec2(IcecreamCarScene::kSpoonRestX, IcecreamCarScene::kSpoonRestY)), 0,
                0.01f);
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);

    // A bite beside every scoop does nothing and leaves the spoon where it was let go.
    biteAt(Vec2(500, 560));
    EXPECT_EQ(litStars(), 5);
    EXPECT_EQ(plays(kYum), 2);
    // The spoon's position is relative to its parent, so the parent's position is taken off the
    // world point before comparing.
    EXPECT_NEAR(spoon()->getPosition().distance(Vec2(500, 560) - spoon()->getParent()->getPosition()), 0, 1);
}

TEST_F(IcecreamCarSceneTest, TheSpoonIsRefusedWhileABiteIsShown) {
    IcecreamCarScene* level = startWithTheSpoonReady();
    // A plain swipe is used because biteAt also waits for the bite to finish, by which time the
    // phase would be kSpoonReady again.
    swipe(spoon()->convertToWorldSpace(Vec2(32, 190)), iceCentre(1));
    ASSERT_EQ(level->getPhase(), IcecreamCarScene::kBiting);
    swipe(iceCentre(1), iceCentre(2));
    EXPECT_EQ(bitesOn(2), 0u);
    // Only the first swipe scored: three stars from decorating and one from the bite.
    EXPECT_EQ(litStars(), 4);
    stepSeconds(1.5f);
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);
}

TEST_F(IcecreamCarSceneTest, TheLevelEnds5sAfterTheSixthStar) {
    startWithTheSpoonReady();
    auto* balloons = find<BalloonLayer>("BalloonLayer");
    for (std::size_t n = 0; n < 2; ++n) biteAt(iceCentre(n));
    ASSERT_EQ(litStars(), 5);
    // The sixth star's bite is made by hand, without the wait at the end of biteAt, which would
    // use up part of the countdown measured below.
    touchDown(spoon()->convertToWorldSpace(Vec2(32, 190)));
    stepFrames(1);
    touchMove(iceCentre(2));
    stepFrames(1);
    touchUp(iceCentre(2));
    ASSERT_EQ(litStars(), 6);
    // The two steps enclose the moment: 0.1 s before the end nothing has started, and 0.1 s after
    // it the balloons have.
    stepSeconds(IcecreamCarScene::kLevelEndSeconds - 0.1f);
    EXPECT_EQ(balloons->getLaunchedCount(), 0);
    EXPECT_TRUE(serviceLines("screen").empty());
    stepSeconds(0.2f);
    EXPECT_EQ(serviceLines("screen"), std::vector<std::string>{"screen BalloonsStart"});
}

}  // namespace
