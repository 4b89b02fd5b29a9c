/*
 * Plays the ice cream eating level by touch and checks the rules of its stages: cream buttons fill
 * the scoops, toppings are dragged on, the eat button brings the spoon, and bites follow. The
 * stages build on each other, so most tests call the fixture's helpers in that order before they
 * reach their subject. Stars tie the stages together: the first topping on a scoop lights one and
 * so does a bite, and the sixth starts the countdown to the balloons. The last part goes through
 * the stages on several screen sizes and checks that the next thing to touch is in clear view.
 */
#include <cmath>

#include "IcecreamTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/TouchArea.h"
#include "axle/ui/Button.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "shell/BalloonLayer.h"
#include "shell/ChildHelp.h"
#include "shell/StarsPanelLayer.h"

namespace {

using axle::Vec2;
using vroomly::testing::IcecreamTest;

// Played for a filled scoop and again for a topping that lands, so its count covers both.
constexpr const char* kWow = "IcecreamScene/wow3.wav";
constexpr const char* kYum = "IcecreamCarScene/yum.wav";

class IcecreamCarSceneTest : public IcecreamTest {
protected:
    // Everything up to the spoon lying ready: filled, decorated, eat pressed.
    IcecreamCarScene* startWithTheSpoonReady() {
        IcecreamCarScene* level = startEating();
        fillAllScoops();
        decorateAllScoops();
        bringTheSpoon();
        // The phase turns to kSpoonReady at the eat press, before the spoon has come in, so its
        // visibility is checked as well.
        EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);
        EXPECT_TRUE(spoon()->isVisible());
        return level;
    }
    // A topping in a finger's hold is a child of the level under this name; the child is gone once
    // the topping is let go or the touch is cancelled.
    bool dragging() const { return eating()->getChildByName("activeSprite") != nullptr; }
    // Toppings become children of the scoop's ice node, so its child count is the number of
    // toppings.
    std::size_t toppingsOn(std::size_t n) const { return ice(n)->getChildren().size(); }
    // A bite adds a hole to the clipper's stencil, so the holes are counted there. A scoop without
    // a clipper counts as unbitten, but n must be the index of a scoop that has been filled.
    std::size_t bitesOn(std::size_t n) const {
        auto* clipper = eating()->getScoops()[n].first->getChildByName<axle::ClippingNode*>("clipper");
        return clipper ? clipper->getStencil()->getChildren().size() : 0;
    }
};

TEST_F(IcecreamCarSceneTest, ACreamButtonFillsOnlyItsOwnScoopAndOnlyOnce) {
    IcecreamCarScene* level = startEating();
    std::vector<axle::Button*> buttons = creamButtons();
    ASSERT_EQ(buttons.size(), 3u);
    pressCream(buttons[1]);
    stepSeconds(2);
    EXPECT_EQ(level->getFilledCount(), 0) << "pressed before the hint is over";

    waitForCreamButtons();
    for (axle::Button* button : buttons) EXPECT_TRUE(button->isEnabled());
    pressCream(buttons[1]);
    EXPECT_FALSE(buttons[1]->isEnabled());
    // The button is disabled by now, so this press must be ignored: the click and the fill sound
    // below are both expected once.
    pressCream(buttons[1]);
    stepSeconds(1.2f);
    EXPECT_EQ(plays("IcecreamCarScene/Click.wav"), 1);
    EXPECT_EQ(plays(kWow), 1);
    // The list holds filled scoops, not one entry per button, so the middle button's scoop is at
    // index 0 when it is the only one filled.
    ASSERT_EQ(level->getScoops().size(), 1u);
    EXPECT_EQ(level->getScoops()[0].first, buttons[1]->getChildByName("icecream2"));
    EXPECT_NE(buttons[1]->getChildByName("icecream2")->getChildByName("clipper"), nullptr);
    EXPECT_FALSE(buttons[0]->getChildByName("icecream1")->isVisible());
    EXPECT_FALSE(buttons[2]->getChildByName("icecream3")->isVisible());
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kFilling);
}

// The thin choco stick and the small cherry are taken by a finger that lands beside them,
// within a small finger's size of their middle, and carried onto a scoop.
TEST_F(IcecreamCarSceneTest, ASmallToppingIsTakenByAFingerBesideIt) {
    startEating();
    fillAllScoops();
    auto* panel = find<axle::ScrollView>("ScrollNode/Scroll");
    std::size_t n = 0;
    for (const char* name : {"choco_stick", "cherry"}) {
        SCOPED_TRACE(name);
        axle::Node* sprite = panel->getContentChildByName(name);
        ASSERT_NE(sprite, nullptr);
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(sprite);
        ASSERT_LT(box.size.width, axle::kMinTouchSide);
        // Takes the larger of two distances from the sprite's middle. The first ends 3 points
        // outside the sprite's edge; the second, which wins for a thin sprite, ends 12 points
        // inside half the minimum touch side. Either way the finger misses the picture itself, as
        // the next assertion confirms.
        const Vec2 beside(box.getMidX() - std::max(box.size.width / 2 + 3, axle::kMinTouchSide / 2 - 12),
                          box.getMidY());
        ASSERT_FALSE(box.containsPoint(beside));
        swipe(beside, iceCentre(n));
        EXPECT_EQ(toppingsOn(n), 1u);
        ++n;
    }
}

TEST_F(IcecreamCarSceneTest, ToppingsAreRefusedUntilTheNapkinIsOffAndFromTheEatPressOn) {
    IcecreamCarScene* level = startEating();
    waitForCreamButtons();
    for (axle::Button* button : creamButtons()) pressCream(button);
    // After 1.2 s all three scoops are full, but the phase changes only when the napkin is off;
    // the further 0.6 s below covers that.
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
    // After the eat press the panel gives up no more toppings, so the scoop keeps the single one
    // it got from decorateAllScoops.
    dragTopping("mint", iceCentre(0));
    EXPECT_EQ(toppingsOn(0), 1u);
    EXPECT_FALSE(dragging());
}

TEST_F(IcecreamCarSceneTest, ToppingsLandWhereDroppedFlakesAtTheOriginUnderTheRestAndMissesFindTheirWay) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    // An off-centre drop, so a cherry that snapped to the middle of the ice would fail the
    // distance check below.
    const Vec2 onIce = iceCentre(0) + Vec2(10, 5);
    dragTopping("cherry", onIce);
    dragTopping("flakes", iceCentre(0) + Vec2(-30, -20));
    ASSERT_EQ(toppingsOn(0), 2u);
    // Three from filling the scoops and two from the landings.
    EXPECT_EQ(plays(kWow), 3 + 2);
    // Children are kept in z-order: the flakes come first.
    auto* flakes = dynamic_cast<axle::Sprite*>(ice(0)->getChildren()[0]);
    // The cherry was dropped first but has z-order 2, so it comes after the flakes, which have 1.
    auto* cherry = dynamic_cast<axle::Sprite*>(ice(0)->getChildren()[1]);
    ASSERT_TRUE(cherry && flakes);
    EXPECT_EQ(flakes->getTexture()->getPath(), "IcecreamCarScene/flakes.png");
    EXPECT_LT(ice(0)->convertToWorldSpace(cherry->getPosition()).distance(onIce), 1);
    EXPECT_EQ(cherry->getLocalZOrder(), 2);
    EXPECT_EQ(flakes->getPosition(), Vec2(0, 0));
    EXPECT_EQ(flakes->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(flakes->getLocalZOrder(), 1);

    // A second topping on a decorated scoop lights nothing.
    EXPECT_EQ(litStars(), 1);
    EXPECT_FALSE(find("ButtonEatv")->isVisible());

    // A miss lies where it was let go, then goes onto the next scoop still without a topping;
    // with every scoop decorated, back into the panel.
    dragTopping("mint", Vec2(500, 600));
    // A topping that lies loose lights nothing; its star comes when it reaches a bare scoop.
    EXPECT_EQ(litStars(), 1);
    EXPECT_NE(level->getChildByName(""), nullptr) << "the missed topping lies where it was let go";
    // A miss rests for kFindWaySeconds and then glides for kFindWayGlideSeconds; the extra 0.1 s
    // lets the glide finish. Scoop 0 is already decorated, so the mint goes to scoop 1.
    stepSeconds(IcecreamCarScene::kFindWaySeconds + IcecreamCarScene::kFindWayGlideSeconds + 0.1f);
    EXPECT_EQ(level->getChildren().size(), 1u) << "only the scene node is left";
    EXPECT_EQ(toppingsOn(1), 1u);
    EXPECT_EQ(litStars(), 2);
    dragTopping("strawberry", iceCentre(2));
    dragTopping("mint", Vec2(500, 600));
    stepSeconds(IcecreamCarScene::kFindWaySeconds + IcecreamCarScene::kFindWayGlideSeconds + 0.1f);
    EXPECT_EQ(level->getChildren().size(), 1u);
    // Two toppings on scoop 0 and one on each of the others make four. A fifth would mean that the
    // last mint had gone onto a scoop.
    EXPECT_EQ(toppingsOn(0) + toppingsOn(1) + toppingsOn(2), 4u) << "back in the panel";
    EXPECT_EQ(litStars(), 3);
}

TEST_F(IcecreamCarSceneTest, ADraggedToppingIsTaggedAsFlakesOrNotAndIsLeftLikeAMissWhenTheSystemCancelsIt) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    auto* panel = find<axle::ScrollView>("ScrollNode/Scroll");
    // The second round builds on the first: by then the cancelled cherry has found its way to
    // scoop 0 and lit a star, so the flakes begin with one star lit and end on scoop 1.
    for (auto [topping, tag] : {std::pair{"cherry", 0}, std::pair{"flakes", IcecreamCarScene::kFlakesTag}}) {
        SCOPED_TRACE(topping);
        touchDown(centreOf(panel->getContentChildByName(topping)));
        stepFrames(1);
        touchMove(iceCentre(0));
        stepFrames(1);
        ASSERT_TRUE(dragging());
        EXPECT_EQ(level->getChildByName("activeSprite")->getTag(), tag);
        // Cancelling has to end the drag at once, with no frame in between. The topping then goes
        // through the same wait and glide as a miss.
        engine()->getEventDispatcher()->cancelAllTouches();
        EXPECT_FALSE(dragging());
        EXPECT_NE(level->getChildByName(""), nullptr) << "left lying";
        EXPECT_EQ(litStars(), tag ? 1 : 0);
        stepSeconds(IcecreamCarScene::kFindWaySeconds + IcecreamCarScene::kFindWayGlideSeconds + 0.1f);
        EXPECT_EQ(level->getChildren().size(), 1u);
        EXPECT_EQ(toppingsOn(tag ? 1 : 0), 1u) << "on the next bare scoop";
        EXPECT_EQ(litStars(), tag ? 2 : 1);
    }
}

TEST_F(IcecreamCarSceneTest, OnlyTheEatButtonsFirstEventStartsTheEating) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    decorateAllScoops();
    auto* eat = find<axle::Button>("ButtonEatv");
    ASSERT_TRUE(eat->isVisible());
    // Eating starts at touch-down. By the next frame the phase has changed and the button is
    // hidden, so lifting the finger has nothing left to press.
    touchDown(centreOf(eat));
    stepFrames(1);
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);
    EXPECT_FALSE(eat->isVisible());
    // The panel is hidden but its stars stay lit; it is shown again with the first bite.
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

// A palm laid on a tap or the eat button presses nothing and leaves it to be pressed; a finger
// alone presses at touch-down.
TEST_F(IcecreamCarSceneTest, APalmOnATapOrTheEatButtonPressesNothing) {
    const struct {
        bool eat;
        int fingers;
    } rows[] = {{false, 1}, {false, 3}, {false, 5}, {true, 1}, {true, 3}, {true, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << (row.eat ? "eat button, " : "tap, ") << row.fingers << " fingers");
        IcecreamCarScene* level = startEating();
        axle::Node* target = nullptr;
        if (row.eat) {
            fillAllScoops();
            decorateAllScoops();
            target = find("ButtonEatv");
        } else {
            waitForCreamButtons();
            target = creamButtons()[1];
        }
        // Earlier rows may have clicked too, so clicks are counted from this value.
        const int clicks = plays("IcecreamCarScene/Click.wav");
        // A tap counts as pressed once its button is disabled, the eat button once the phase has
        // moved on.
        auto pressed = [&] {
            return row.eat ? level->getPhase() == IcecreamCarScene::kSpoonReady
                           : !static_cast<axle::Button*>(target)->isEnabled();
        };
        const Vec2 at = centreOf(target);
        // Fingers land 12 points apart, starting 24 to the left of the middle, with odd ids 6
        // points higher: id 0 at (-24, 0), id 1 at (-12, 6), id 2 at (0, 0). They all go down
        // before a frame is stepped, so the level gets them together, as from a palm.
        for (int id = 0; id < row.fingers; ++id) touchDown(at + Vec2(12.0f * id - 24, 6.0f * (id % 2)), id);
        stepFrames(1);
        EXPECT_EQ(pressed(), row.fingers == 1);
        stepFrames(20);
        for (int id = 0; id < row.fingers; ++id) touchUp(at + Vec2(12.0f * id - 24, 6.0f * (id % 2)), id);
        stepFrames(1);
        EXPECT_EQ(pressed(), row.fingers == 1);
        if (!row.eat) {
            EXPECT_EQ(plays("IcecreamCarScene/Click.wav") - clicks, row.fingers == 1 ? 1 : 0);
            stepSeconds(1.2f);
            EXPECT_EQ(level->getFilledCount(), row.fingers == 1 ? 1 : 0);
        }
        // Nothing is left frozen: one finger then presses it.
        tap(at);
        EXPECT_TRUE(pressed());
    }
}

TEST_F(IcecreamCarSceneTest, EachBiteOnADecoratedScoopCutsAHoleAndLightsAStar) {
    IcecreamCarScene* level = startWithTheSpoonReady();
    biteAt(iceCentre(0));
    EXPECT_EQ(bitesOn(0), 1u);
    // Three stars came from the toppings, so the first bite makes four and the second five.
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
    // world point before the two are compared.
    EXPECT_NEAR(spoon()->getPosition().distance(Vec2(500, 560) - spoon()->getParent()->getPosition()), 0, 1);
}

// A bite looks like one: the first comes out of the scoop's top edge (part of the bite lies
// beyond the ice), never a hole in its middle or a bite from below where the cone is; behind
// it the darker bitten inside shows round the cut, the next bite goes further in, and crumbs
// fall from it and are gone within a second.
TEST_F(IcecreamCarSceneTest, ABiteTakesThePiecesEdgeShowsItsInsideAndDropsCrumbs) {
    startWithTheSpoonReady();
    axle::Node* scoop = eating()->getScoops()[0].first;
    // Taken once the scoop is full. The crumbs are extra children of the scoop, while the holes go
    // into the stencils and leave this count alone.
    const std::size_t childrenBefore = scoop->getChildrenCount();
    // The first bite is let go at the middle of the ice and the second 40 points lower; both still
    // have to cut from above.
    for (Vec2 offset : {Vec2(0, 0), Vec2(0, -40)}) {
        SCOPED_TRACE(offset.y);
        touchDown(spoon()->convertToWorldSpace(Vec2(32, 190)));
        stepFrames(1);
        touchMove(iceCentre(0) + offset);
        stepFrames(1);
        touchUp(iceCentre(0) + offset);
        stepFrames(2);
        EXPECT_EQ(scoop->getChildrenCount(), childrenBefore + 5) << "crumbs";
        stepSeconds(1.0f);
        EXPECT_EQ(scoop->getChildrenCount(), childrenBefore) << "the crumbs are gone";
        stepSeconds(1.5f);  // the spoon back at rest
    }
    auto* clipper = scoop->getChildByName<axle::ClippingNode*>("clipper");
    auto* inside = scoop->getChildByName<axle::ClippingNode*>("bitten");
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(clipper->getStencil()->getChildrenCount(), 2u);
    ASSERT_EQ(inside->getStencil()->getChildrenCount(), 2u);
    // Folds z-order and child index into one number that grows with the drawing order: z-order 1
    // at index 0 gives 1000, more than z-order 0 at index 5. This holds while the scoop has fewer
    // than 1000 children.
    EXPECT_LT(inside->getLocalZOrder() * 1000 + scoop->getChildren().indexOf(inside),
              clipper->getLocalZOrder() * 1000 + scoop->getChildren().indexOf(clipper))
        << "the inside is drawn behind the ice";
    const axle::Size iceSize = ice(0)->getContentSize();
    // The cuts' boxes are read from the stencil and held against the size of the ice, with y
    // growing upwards, so a box that ends above the content height reaches past the top edge.
    const axle::Rect first = clipper->getStencil()->getChildren().at(0)->getBoundingBox();
    const axle::Rect second = clipper->getStencil()->getChildren().at(1)->getBoundingBox();
    EXPECT_GT(first.getMaxY(), iceSize.height) << "the first bite takes the top edge";
    EXPECT_GT(first.getMidY(), iceSize.height / 2) << "from above, even when let go below the middle";
    EXPECT_GT(second.getMidY(), iceSize.height / 2) << "from above, even when let go below the middle";
    EXPECT_LT(second.getMidY(), first.getMidY()) << "the next bite goes further in";
    EXPECT_LT(inside->getStencil()->getChildren().at(0)->getBoundingBox().size.width, first.size.width)
        << "the inside's cut is smaller, so a band of it shows round the bite";
}

TEST_F(IcecreamCarSceneTest, TheSpoonIsRefusedWhileABiteIsShown) {
    IcecreamCarScene* level = startWithTheSpoonReady();
    swipe(spoon()->convertToWorldSpace(Vec2(32, 190)), iceCentre(1));
    ASSERT_EQ(level->getPhase(), IcecreamCarScene::kBiting);
    // Starts where the first swipe let the spoon go. During kBiting the spoon must not come along,
    // so scoop 2 stays whole and the stars stay at the three from toppings plus one bite.
    swipe(iceCentre(1), iceCentre(2));
    EXPECT_EQ(bitesOn(2), 0u);
    EXPECT_EQ(litStars(), 4);
    stepSeconds(1.5f);
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);
}

TEST_F(IcecreamCarSceneTest, TheLevelEnds5sAfterTheSixthStar) {
    startWithTheSpoonReady();
    auto* balloons = find<BalloonLayer>("BalloonLayer");
    for (std::size_t n = 0; n < 2; ++n) biteAt(iceCentre(n));
    ASSERT_EQ(litStars(), 5);
    // The third bite is made by hand because biteAt lets time pass until the spoon is back at
    // rest, and the wait below has to be measured from the moment the sixth star lights.
    touchDown(spoon()->convertToWorldSpace(Vec2(32, 190)));
    stepFrames(1);
    touchMove(iceCentre(2));
    stepFrames(1);
    touchUp(iceCentre(2));
    ASSERT_EQ(litStars(), 6);
    stepSeconds(IcecreamCarScene::kLevelEndSeconds - 0.1f);
    EXPECT_EQ(balloons->getLaunchedCount(), 0);
    EXPECT_TRUE(serviceLines("screen").empty());
    // The step before stops 0.1 s short of the end, with nothing launched; this one goes 0.1 s
    // past it.
    stepSeconds(0.2f);
    EXPECT_EQ(serviceLines("screen"), std::vector<std::string>{"screen BalloonsStart"});
}

// Let go on or near a scoop (its tap, its cone, beside it, towards the panel), a topping
// lands on the nearest scoop.
TEST_F(IcecreamCarSceneTest, AToppingLetGoNearAScoopLandsOnTheNearestOne) {
    const struct {
        const char* name;
        std::size_t scoop;
        Vec2 fromIceCentre;
    } rows[] = {{"on the ice", 1, Vec2(0, 0)},
                {"on its cream tap", 0, Vec2(0, 110)},
                {"on its cone", 1, Vec2(0, -120)},
                {"beside it", 0, Vec2(-100, 10)},
                {"between the last scoop and the panel", 2, Vec2(130, -30)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        IcecreamCarScene* level = startEating();
        fillAllScoops();
        dragTopping("cherry", iceCentre(row.scoop) + row.fromIceCentre);
        for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(toppingsOn(n), n == row.scoop ? 1u : 0u) << n;
        EXPECT_EQ(litStars(), 1);
        EXPECT_FALSE(dragging());
        EXPECT_EQ(level->getChildren().size(), 1u) << "nothing left lying";
        // A topping that did not land has been reported by now, and going on would index an empty
        // child list.
        if (toppingsOn(row.scoop) == 0) continue;
        const Vec2 landed = ice(row.scoop)->convertToWorldSpace(ice(row.scoop)->getChildren()[0]->getPosition());
        EXPECT_TRUE(AUtils::convertNodeToWorldSpaceRect(ice(row.scoop)).containsPoint(landed));
    }
    // In the gap between two scoops, both in reach: the nearer one takes it, whichever is first.
    const struct {
        const char* name;
        float share;  // of the gap, from the first scoop's edge
        std::size_t scoop;
    } between[] = {{"nearer the second of two in reach", 0.8f, 1},
                   {"nearer the first of two in reach", 0.2f, 0},
                   {"nearer the third of two in reach", 0.8f, 2}};
    for (const auto& row : between) {
        SCOPED_TRACE(row.name);
        startEating();
        fillAllScoops();
        // The third row uses the gap between scoops 1 and 2, the other two the gap between 0 and
        // 1.
        const std::size_t first = row.scoop == 2 ? 1 : 0;
        const axle::Rect a = AUtils::convertNodeToWorldSpaceRect(ice(first));
        const axle::Rect b = AUtils::convertNodeToWorldSpaceRect(ice(first + 1));
        const float gap = b.getMinX() - a.getMaxX();
        ASSERT_GT(gap, 2);
        // With a share of 0.8, a gap of 50 points puts the drop 40 from the first scoop's edge and
        // 10 from the second's.
        const Vec2 at(a.getMaxX() + gap * row.share, (a.getMidY() + b.getMidY()) / 2);
        // Even the longer of the two distances has to be within reach. Otherwise only one scoop
        // would qualify, and the rule that the nearer one wins would not be tested.
        ASSERT_LE(std::max(row.share, 1 - row.share) * gap, IcecreamCarScene::kNearScoop) << "both in reach";
        dragTopping("cherry", at);
        for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(toppingsOn(n), n == row.scoop ? 1u : 0u) << n;
    }
}

// A topping let go far from every scoop lies where it was let go, and a finger takes it again
// from there.
TEST_F(IcecreamCarSceneTest, AMissedToppingLiesWhereItCanBeTakenAgain) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    const Vec2 missed(500, 600);
    dragTopping("strawberry", missed);
    auto* lying = level->getChildByName<axle::Sprite*>("");
    ASSERT_NE(lying, nullptr);
    // Keeps the sprite alive for the second position check even if the level were to remove it
    // during the wait; the release follows that check.
    lying->retain();
    EXPECT_NEAR(centreOf(lying).distance(missed), 0, 2);
    stepSeconds(IcecreamCarScene::kFindWaySeconds - 0.5f);
    EXPECT_NEAR(centreOf(lying).distance(missed), 0, 2) << "still there to be taken";
    lying->release();

    swipe(missed, iceCentre(2));
    EXPECT_EQ(toppingsOn(2), 1u);
    EXPECT_EQ(litStars(), 1);
    // Waits longer than a miss lies before it moves, to show that the topping taken up again is
    // not sent anywhere a second time.
    stepSeconds(IcecreamCarScene::kFindWaySeconds + 1);
    EXPECT_EQ(level->getChildren().size(), 1u);
    EXPECT_EQ(toppingsOn(0) + toppingsOn(1) + toppingsOn(2), 1u);
}

// Two fingers each carry their own topping; a second finger cannot take the spoon from the first.
TEST_F(IcecreamCarSceneTest, EachFingerMovesOnlyWhatItTook) {
    startEating();
    fillAllScoops();
    auto* panel = find<axle::ScrollView>("ScrollNode/Scroll");
    const Vec2 cherry = centreOf(panel->getContentChildByName("cherry"));
    const Vec2 mint = centreOf(panel->getContentChildByName("mint"));
    touchDown(cherry, 0);
    stepFrames(1);
    touchDown(mint, 1);
    stepFrames(1);
    // Both fingers travel in ten equal steps over the same frames, so a mix-up between them would
    // put a topping on the wrong scoop.
    for (int i = 1; i <= 10; ++i) {
        touchMove(cherry + (iceCentre(0) - cherry) * (i / 10.0f), 0);
        touchMove(mint + (iceCentre(2) - mint) * (i / 10.0f), 1);
        stepFrames(1);
    }
    touchUp(iceCentre(0), 0);
    touchUp(iceCentre(2), 1);
    stepFrames(1);
    EXPECT_EQ(toppingsOn(0), 1u);
    EXPECT_EQ(toppingsOn(1), 0u);
    EXPECT_EQ(toppingsOn(2), 1u);
    EXPECT_EQ(litStars(), 2);

    // Scoop 1 needs its topping as well, since the eat button appears once all three scoops are
    // decorated.
    dragTopping("strawberry", iceCentre(1));
    bringTheSpoon();
    const Vec2 bowl = spoon()->convertToWorldSpace(Vec2(32, 190));
    touchDown(bowl, 0);
    stepFrames(1);
    touchMove(iceCentre(1), 0);
    stepFrames(1);
    // While the first finger holds the spoon over scoop 1, a second one lands on scoop 2, moves up
    // and lifts. The spoon must neither follow it nor be let go by it.
    touchDown(iceCentre(2), 1);
    stepFrames(1);
    touchMove(iceCentre(2) + Vec2(0, 100), 1);
    stepFrames(1);
    touchUp(iceCentre(2) + Vec2(0, 100), 1);
    stepFrames(1);
    EXPECT_LT(spoon()->convertToWorldSpace(Vec2(32, 190)).distance(iceCentre(1)), 60) << "the first finger holds it";
    touchUp(iceCentre(1), 0);
    stepFrames(1);
    EXPECT_EQ(bitesOn(1), 1u);
    EXPECT_EQ(bitesOn(2), 0u);
}

// A bobbing arrow shows the next step: each scoop still without a topping in turn, then
// the eat button, then the spoon until the sixth star.
TEST_F(IcecreamCarSceneTest, TheHintPointsAtTheNextBareScoopThenTheEatButtonThenTheSpoon) {
    IcecreamCarScene* level = startEating();
    fillAllScoops();
    // Returns the arrow only while it is visible, so a hidden arrow and a missing one both count
    // as no hint.
    auto hint = [this]() -> axle::Node* {
        axle::Node* node = eating()->help().arrow();
        EXPECT_TRUE(!node || node->getName() == ChildHelp::kArrowName);
        return node && node->isVisible() ? node : nullptr;
    };
    // The arrow node's position is taken as its tip. It has to be over the middle of the target
    // and kArrowGap above its top edge, within 2 points either way.
    auto pointsAt = [&](const axle::Node* target) {
        const axle::Node* arrow = hint();
        if (!arrow) return false;
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(target);
        const Vec2 tip = arrow->getParent()->convertToWorldSpace(arrow->getPosition());
        return std::abs(tip.x - box.getMidX()) < 2 && std::abs(tip.y - box.getMaxY() - ChildHelp::kArrowGap) < 2;
    };
    const char* toppings[] = {"mint", "strawberry", "cherry"};
    for (std::size_t n : {1u, 0u, 2u}) {
        SCOPED_TRACE(n);
        // The lowest scoop still bare after this drop: after 1 it is 0, after 0 it is 2, and after
        // 2 none is left, written as 3.
        const std::size_t next = n == 1 ? 0 : n == 0 ? 2 : 3;
        if (n == 1) {
            EXPECT_TRUE(pointsAt(ice(0)));
        }
        dragTopping(toppings[n], iceCentre(n));
        if (next < 3) {
            EXPECT_TRUE(pointsAt(ice(next)));
        }
    }
    EXPECT_TRUE(pointsAt(find("ButtonEatv")));
    ASSERT_NE(hint(), nullptr);
    // The bobbing moves this inner picture and not the arrow node, so pointsAt can compare the
    // node's position closely at any moment of the bob.
    const axle::Node* picture = hint()->getChildren()[0]->getChildByName("ArrowPicture");
    ASSERT_NE(picture, nullptr);
    const Vec2 bobbing = picture->getPosition();
    stepSeconds(0.3f);
    EXPECT_NE(picture->getPosition(), bobbing) << "it bobs";

    tapNode("ButtonEatv");
    EXPECT_EQ(hint(), nullptr) << "while the spoon comes";
    stepSeconds(3);
    EXPECT_TRUE(pointsAt(spoon()));
    touchDown(spoon()->convertToWorldSpace(Vec2(32, 190)));
    stepFrames(1);
    EXPECT_EQ(hint(), nullptr) << "while the spoon is held";
    touchMove(iceCentre(0));
    stepFrames(1);
    touchUp(iceCentre(0));
    stepSeconds(1.5f);
    EXPECT_TRUE(pointsAt(spoon()));
    biteAt(iceCentre(1));
    biteAt(iceCentre(2));
    EXPECT_EQ(litStars(), 6);
    // The hint ends with the sixth star although the phase is still kSpoonReady, so the phase
    // alone does not tell that the eating is done.
    EXPECT_EQ(hint(), nullptr) << "all done";
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady);
}

// Whatever a finger touches, something answers: a touch the level has no use for gets the
// soft nudge and a wiggle of what comes next; a cone presses its tap, a decorated scoop
// starts the eating once the eat button shows, the spoon let go beside a scoop bites it.
TEST_F(IcecreamCarSceneTest, EveryTouchIsAnsweredAndWhatAChildMeansIsDone) {
    constexpr const char* kNudge = "IcecreamCarScene/nudge.wav";
    IcecreamCarScene* level = startEating();
    std::vector<axle::Button*> taps = creamButtons();
    // The help's arrow stands over the node.
    auto wiggling = [level](const axle::Node* node) {
        const axle::Node* arrow = level->help().arrow();
        if (!arrow || !arrow->isVisible()) return false;
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(node);
        return std::abs(arrow->getPositionX() - box.getMidX()) < 2;
    };
    // Two seconds in, the cream buttons do not take presses yet, so the touches that follow are of
    // no use to the level and get the nudge.
    stepSeconds(2);
    const Vec2 nowhere(120, 150);
    tap(nowhere);
    EXPECT_EQ(plays(kNudge), 1);
    stepSeconds(1);
    tap(centreOf(find("RightPinNode/nep")));
    EXPECT_EQ(plays(kNudge), 2) << "the covered panel does not scroll unseen";

    waitForCreamButtons();
    tap(centreOf(taps[1]->getChildByName("wafercone")));
    EXPECT_FALSE(taps[1]->isEnabled()) << "the cone pressed its tap";
    EXPECT_EQ(plays("IcecreamCarScene/Click.wav"), 1);
    tap(nowhere);
    EXPECT_EQ(plays(kNudge), 3);
    stepSeconds(0.5f);
    // Button 1 has been used, so the first one still to be pressed is button 0.
    EXPECT_TRUE(wiggling(taps[0]));
    pressCream(taps[0]);
    tap(centreOf(taps[2]->getChildByName("icecream3")));
    EXPECT_FALSE(taps[2]->isEnabled()) << "where its scoop goes pressed its tap";
    // Long enough for the last scoop to fill and the napkin to move off, after which the phase is
    // kToppings.
    stepSeconds(1.8f);
    ASSERT_EQ(level->getPhase(), IcecreamCarScene::kToppings);
    // Still three: the touches on the cone and on the place for a scoop were taken as presses and
    // got no nudge.
    EXPECT_EQ(plays(kNudge), 3);

    tap(nowhere);
    EXPECT_EQ(plays(kNudge), 4);
    EXPECT_TRUE(wiggling(level->getScoops()[0].second)) << "the bare scoop";
    const axle::Rect panel = AUtils::convertNodeToWorldSpaceRect(find("ScrollNode/Scroll"));
    stepSeconds(0.5f);
    // Only 8 points inside the panel's left edge, so the finger lands on the panel and takes no
    // topping.
    tap(Vec2(panel.getMinX() + 8, panel.getMidY()));
    EXPECT_EQ(plays(kNudge), 5) << "the panel between its toppings";
    stepSeconds(0.5f);
    decorateAllScoops();
    EXPECT_EQ(plays(kNudge), 5) << "toppings landing are their own answer";
    // Starts the eating without touching the eat button, which the third decorated scoop has
    // brought up.
    tap(iceCentre(1));
    EXPECT_EQ(level->getPhase(), IcecreamCarScene::kSpoonReady) << "a decorated scoop is there to be eaten";
    stepSeconds(2.5f);

    const Vec2 beside = iceCentre(2) + Vec2(0, 90);
    swipe(spoon()->convertToWorldSpace(Vec2(32, 190)), beside);
    EXPECT_EQ(bitesOn(2), 1u);
    EXPECT_EQ(litStars(), 4);
}

TEST_F(IcecreamCarSceneTest, WithSoundOffTheNudgeIsSilent) {
    // Switched off before the level starts, so the count below covers its opening sounds too.
    ComAudioEffectWrapper::disableSound();
    startEating();
    stepSeconds(2);
    // These taps and the one after filling would each be of no use to the level: first before the
    // buttons open, then with all scoops full.
    for (int i = 0; i < 3; ++i) tap(Vec2(120, 150));
    fillAllScoops();
    tap(Vec2(120, 150));
    int started = 0;
    // Adds one for a call that is both an effect and a play, whatever its file, so a sound other
    // than the nudge would fail the test as well.
    for (const axle::AudioCall& call : audio().calls())
        started += call.kind == axle::AudioCall::Kind::Effect && call.action == "play";
    EXPECT_EQ(started, 0);
}

}  // namespace

namespace {

// Takes the helpers of the fixture above and adds a screen size as the parameter. Deriving from it
// does not run that fixture's own tests again, since GoogleTest registers them for the class they
// name.
class IcecreamHelpTest : public IcecreamCarSceneTest,
                         public ::testing::WithParamInterface<vroomly::testing::ScreenSize> {
protected:
    // What the level waits for lies wholly in view, 60 points clear of every edge.
    void expectNextThingClear(const char* stage) {
        SCOPED_TRACE(stage);
        // The level itself is asked what it waits for, so the check follows its progress and needs
        // no list of nodes here.
        const axle::Node* next = eating()->nextThing();
        ASSERT_NE(next, nullptr);
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(next);
        const axle::Size visible = engine()->getVisibleSize();
        EXPECT_GE(box.getMinX(), 60);
        EXPECT_GE(box.getMinY(), 60);
        EXPECT_LE(box.getMaxX(), visible.width - 60);
        EXPECT_LE(box.getMaxY(), visible.height - 60);
    }
};

// Taps, bare scoops, the eat button and the spoon: each in view where a child looks.
TEST_P(IcecreamHelpTest, EachNextThingIsClearOfTheEdges) {
    // The size has to be set before the level starts, so that the level is laid out for this
    // screen.
    useScreen(GetParam());
    startEating();
    waitForCreamButtons();
    expectNextThingClear("a cream tap");
    // The stages come in playing order, since each helper needs the state that the one before
    // leaves: full scoops for the toppings, decorated ones for the eat button.
    fillAllScoops();
    expectNextThingClear("a bare scoop");
    decorateAllScoops();
    expectNextThingClear("the eat button");
    bringTheSpoon();
    expectNextThingClear("the spoon");
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, IcecreamHelpTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
