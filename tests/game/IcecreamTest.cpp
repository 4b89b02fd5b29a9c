/*
 * Gives the ice cream tests their moves: starting either scene, filling scoops, dragging toppings,
 * fetching the spoon and biting. Moves that set off an animation mostly wait for it too, with a
 * small margin, so they can be called one after another in the order of play. Scene state is
 * looked up again on each call and not stored, so the helpers follow a change of scene.
 */
#include "IcecreamTest.h"

#include "axle/audio/RecordingAudioBackend.h"
#include "axle/ui/Button.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "levels/icecream/IcecreamScene.h"
#include "shell/StarsPanelLayer.h"

namespace vroomly::testing {

namespace {

// "wafercone", then the hint arrow.
constexpr float kConesAndHintSeconds = 1 + IcecreamCarScene::kArrowHintSeconds;
// "icecreamFilling" and "napkinanimation".
constexpr float kFillAndNapkinSeconds = 1 + 0.7f;
// "napkinanimationOn" and "spoonMoveTo".
constexpr float kSpoonComingSeconds = 0.7f + 1;
// "inSpoonVisible" and the way back.
constexpr float kBiteSeconds = 0.7f + IcecreamCarScene::kSpoonReturnSeconds;

}  // namespace

void IcecreamTest::SetUp() {
    ShippedContentTest::SetUp();
    registerShellReaders();
}

IcecreamScene* IcecreamTest::startVan() {
    run(IcecreamScene::createScene());
    return van();
}

// Null when the running level is some other scene, so a test can also use this to ask which scene
// is up.
IcecreamScene* IcecreamTest::van() const { return dynamic_cast<IcecreamScene*>(runningLevel()); }

IcecreamCarScene* IcecreamTest::startEating() {
    run(IcecreamCarScene::createScene());
    return eating();
}

IcecreamCarScene* IcecreamTest::eating() const { return dynamic_cast<IcecreamCarScene*>(runningLevel()); }

// Collected in child order, which gives the tests a fixed index for each button; empty when no
// level is running.
std::vector<axle::Button*> IcecreamTest::creamButtons() const {
    std::vector<axle::Button*> found;
    if (AScene* level = runningLevel())
        for (axle::Node* child : level->getSceneNode()->getChildren())
            if (auto* button = dynamic_cast<axle::Button*>(child); button && child->getName() == "btncream")
                found.push_back(button);
    return found;
}

void IcecreamTest::waitForCreamButtons() { stepSeconds(kConesAndHintSeconds + 0.1f); }

void IcecreamTest::pressCream(axle::Button* button) { tap(centreOf(button)); }

void IcecreamTest::fillAllScoops() {
    waitForCreamButtons();
    // The buttons are pressed without waiting in between, so the fillings overlap and one wait of
    // 1.8 s covers them and the napkin.
    for (axle::Button* button : creamButtons()) pressCream(button);
    stepSeconds(kFillAndNapkinSeconds + 0.1f);
    // A failed ASSERT here ends this helper but not the test that called it.
    ASSERT_EQ(eating()->getPhase(), IcecreamCarScene::kToppings);
}

void IcecreamTest::dragTopping(const std::string& topping, axle::Vec2 to) {
    auto* panel = find<axle::ScrollView>("ScrollNode/Scroll");
    axle::Node* sprite = panel ? panel->getContentChildByName(topping) : nullptr;
    ASSERT_NE(sprite, nullptr) << topping;
    swipe(centreOf(sprite), to);
}

void IcecreamTest::decorateAllScoops() {
    const char* toppings[] = {"cherry", "strawberry", "choco_stick"};
    // Scoop n gets topping n, with n counting in the order the scoops were filled. All three must
    // be filled, or iceCentre gives a point off the screen.
    for (std::size_t n = 0; n < 3; ++n) dragTopping(toppings[n], iceCentre(n));
}

void IcecreamTest::bringTheSpoon() {
    tapNode("ButtonEatv");
    stepSeconds(kSpoonComingSeconds + 0.2f);
}

void IcecreamTest::biteAt(axle::Vec2 to) {
    // The grip point is fixed in the spoon's own space and converted at each call, so it is found
    // even where an earlier miss left the spoon.
    if (axle::Sprite* held = spoon()) swipe(held->convertToWorldSpace(axle::Vec2(32, 190)), to);
    // The wait covers a full bite and the spoon's return, and is the same after a miss.
    stepSeconds(kBiteSeconds + 0.2f);
}

axle::Sprite* IcecreamTest::ice(std::size_t n) const {
    IcecreamCarScene* level = eating();
    if (!level || n >= level->getScoops().size()) return nullptr;
    return level->getScoops()[n].second;
}

axle::Vec2 IcecreamTest::iceCentre(std::size_t n) const {
    axle::Sprite* picture = ice(n);
    // Without a scoop the answer is a point just outside the screen's lower left corner, so a drag
    // there hits no ice.
    return picture ? centreOf(picture) : axle::Vec2(-1, -1);
}

axle::Sprite* IcecreamTest::spoon() const { return find<axle::Sprite>("RightPinNode/spoon"); }

int IcecreamTest::litStars() const {
    IcecreamCarScene* level = eating();
    // The -1 keeps a missing scene or panel apart from a panel with no star lit.
    return level && level->getStarsPanel() ? level->getStarsPanel()->getLightedStarsCount() : -1;
}

int IcecreamTest::plays(const std::string& file) const {
    int count = 0;
    // Only the start of an effect counts; other actions and other kinds of sound with the same
    // file are left out.
    for (const axle::AudioCall& call : audio().calls())
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == file) ++count;
    return count;
}

}  // namespace vroomly::testing
