#pragma once
// The second half of the ice-cream level, reached from the van (IcecreamScene). The
// wafer cones come in; after a 5 s hint the cream buttons ("btncream") each fill one
// scoop. When the napkin has moved off the topping panel, toppings dragged onto the
// scoops light a star for each newly decorated scoop; after three the eat button
// appears. It brings the spoon, and each bite cuts a bite-shaped hole through a
// scoop's ice and toppings (an inverted clipping node whose stencil gains one "mask"
// sprite per bite); a bite on a decorated scoop lights a star. 5 s after a bite that
// leaves more than five stars lit, the balloons fly.
//
// For a child alone, the level's help points a bobbing arrow ("hintArrow") at the next cream
// tap, the next scoop still without a topping, then the eat button, then the spoon. A topping let go near a scoop lands
// on the nearest one; let go elsewhere it lies where it was let go, to be taken again, and after a few seconds glides
// onto the next bare scoop (or back into the panel when there is none). Each finger moves only what it took. The panel
// scrolls only while it is uncovered. A tap on a cone, or where its scoop goes, presses its cream tap; a tap on a
// decorated scoop once the eat button shows starts the eating; the spoon let go near a scoop bites the nearest one. Any
// other touch goes to the help: a soft "nudge" and a jump of the arrow.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "axle/ui/Widget.h"
#include "core/AScene.h"

namespace axle {
class Button;
class ScrollView;
class Sprite;
class Touch;
}  // namespace axle

class StarsPanelLayer;

class IcecreamCarScene : public AScene {
public:
    // The phase field: toppings are taken in kToppings only, the spoon in kSpoonReady only.
    enum Phase { kToppings = 0, kFilling = 1, kBiting = 2, kSpoonReady = 3 };

    static constexpr const char* kSceneFile = "IcecreamCarScene.csb";
    static constexpr int kFlakesTag = 100;
    static constexpr int kScoopsToFill = 3;
    static constexpr int kStarsPerRow = 3;
    static constexpr float kArrowHintSeconds = 5;
    static constexpr float kLevelEndSeconds = 5;
    static constexpr float kSpoonReturnSeconds = 0.5f;
    static constexpr float kSpoonRestX = 1020, kSpoonRestY = 285.52f;
    static constexpr float kSpoonRestRotation = -17.54f;
    static constexpr float kSpoonHeldRotation = 11.57f;
    static constexpr float kMissedToppingY = -400;
    static constexpr float kMissedToppingSeconds = 0.5f;
    // A topping let go this close to a scoop's ice lands on it; let go over the cones (their
    // columns, this much either side), on the nearest bare one.
    static constexpr float kNearScoop = 150;
    static constexpr float kConesMargin = 60;
    // A topping left lying this long finds its own way, taking this long: onto the next bare
    // scoop, or back into the panel when every scoop has one.
    static constexpr float kFindWaySeconds = 3;
    static constexpr float kFindWayGlideSeconds = 0.5f;

    using Scoop = std::pair<axle::Node*, axle::Sprite*>;  // (scoop node, its ice)

    // A plain scene (no physics world) holding the level.
    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;

    // Touch listeners for every topping of the panel.
    void initEvents();
    // Hides the eat button and gives it the eat handler.
    void initSpoonEnabledBtn();
    // Each cone comes in; then the hint arrow and, 5 s later, the cream buttons.
    void runWaferconeAnimation();
    void initButtons();
    // Fills the scoop named `name` (found among the cream buttons' children).
    void runIcecreamAnimation(const std::string& name);
    // Puts the scoop's "Ice" inside an inverted clipping node "clipper" with an empty stencil.
    void initClipper(axle::Node* scoop);
    // One more bite-shaped hole: a sprite of "mask"'s picture at `position` in the stencil.
    void addStencil(const axle::Vec2& position, axle::Node* stencil);
    // Cuts the same bite, smaller, out of the darker inside behind the scoop's ice.
    void biteTheInside(axle::Node* scoop, const axle::Vec2& position);
    // Where a bite dropped at `dropped` (in the ice's space) takes its piece, after `before` bites.
    static axle::Vec2 biteOnTheRim(const axle::Sprite* ice, const axle::Vec2& dropped, std::size_t before);
    // Crumbs of the scoop's colour falling from a bite at `inIce`.
    static void dropCrumbs(axle::Node* scoop, const axle::Sprite* ice, const axle::Vec2& inIce);
    // A swallowing touch listener on the sprite: toppings are dragged, the spoon bites.
    void registerTouchesForSprite(axle::Sprite* sprite);
    // The spoon is taken: held tilted, at `location`.
    void spoonTouchEventHandler(axle::Node* spoon, const axle::Vec2& location);

    int getPhase() const { return _phase; }
    int getFilledCount() const { return _filledCount; }
    const std::vector<Scoop>& getScoops() const { return _scoops; }
    StarsPanelLayer* getStarsPanel() const { return _starsPanel; }
    // What the child does next: a cream tap, a bare scoop, the eat button or the spoon.
    axle::Node* nextThing() const override;

private:
    void onConeReady();
    void onCreamButton(axle::Ref* sender, axle::Widget::TouchEventType type);
    void pressTap(axle::Button* button);
    // A press on a tap or the eat button (`what`) by the finger that landed at `at` happens once
    // the frame's touches are all in, unless they make a palm: a palm presses nothing.
    void pressUnlessPalm(axle::Node* what, const axle::Vec2& at, std::function<void()> press);
    void onScoopFilled(axle::Node* scoop);
    void onEatButton(axle::Ref* sender);
    axle::ScrollView* panel() const;
    void enablePanel(bool enabled);
    // A touch on the panel between the toppings that does not scroll it is nudged when it lifts.
    void onPanelTouch(axle::Widget::TouchEventType type);
    void onSpoonArrived(axle::Sprite* spoon);

    // Whether a finger at the point takes the topping: on its picture, or beside a small one.
    static bool fingerOnTopping(axle::Sprite* topping, const axle::Vec2& location);
    bool onSpriteTouchBegan(axle::Sprite* target, axle::Touch* touch);
    void onSpriteTouchMoved(axle::Sprite* target, axle::Touch* touch);
    void onSpriteTouchEnded(axle::Sprite* target, axle::Touch* touch);
    void onSpriteTouchCancelled(axle::Sprite* target, axle::Touch* touch);
    void dropTopping(axle::Sprite* dragged, const axle::Vec2& location);
    // The scoop whose ice holds `location`, else the nearest within kNearScoop; null when none.
    const Scoop* scoopFor(const axle::Vec2& location) const;
    // A scoop's ice and its cone, in world space.
    static axle::Rect columnOf(const Scoop& scoop);
    bool overTheCones(const axle::Vec2& location) const;
    // The scoop whose column is nearest across; `bare`: only scoops without a topping.
    const Scoop* nearestAcross(const axle::Vec2& location, bool bare) const;
    // Where something let go at `location` (the finger) with its centre at `place` lands on
    // the scoop's ice: `place` when the finger is over the ice, else pulled inside its edge.
    static axle::Vec2 onTheIce(const Scoop& scoop, const axle::Vec2& location, const axle::Vec2& place);
    // The topping `touch`'s finger carried, no longer carried; null when it carried none.
    axle::Sprite* takeDragged(const axle::Touch* touch);
    void putOn(const Scoop& scoop, axle::Sprite* dragged, const axle::Vec2& worldPlace);
    // A missed topping lies where it was let go until a finger takes it or it finds its way.
    void leaveLying(axle::Sprite* topping);
    void findWay(axle::Sprite* topping);
    // A bare scoop a playing child leaves bare for long: a topping from the panel glides onto it.
    bool toppingOnItsOwn(axle::Node* next);
    static axle::Vec2 centreOf(const axle::Node* node);
    void backToPanel(axle::Sprite* topping);
    void letFall(axle::Node* topping);
    // A touch that nothing else took.
    bool onLevelTouchBegan(axle::Touch* touch);
    bool onGameMenu(const axle::Vec2& location) const;
    void nudge(const axle::Vec2& at);
    void answered();
    void bite(axle::Sprite* spoon, const axle::Vec2& location);
    void returnSpoon(axle::Sprite* spoon);
    // The stars panel shows and lights its next star.
    void lightStar();

    axle::Node* child(const std::string& path) const;
    axle::Node* rightPinChild(const std::string& name) const;

    int _phase = kFilling;
    StarsPanelLayer* _starsPanel = nullptr;
    int _filledCount = 0;
    std::vector<Scoop> _scoops;
    // Each finger's topping; the spoon's finger (-1: none).
    std::unordered_map<int, axle::Sprite*> _dragged;
    int _spoonTouch = -1;
    // Toppings lying where they were let go, and the panel topping each one came from.
    std::unordered_set<axle::Sprite*> _lying;
    std::unordered_map<axle::Sprite*, axle::Sprite*> _sources;
    bool _endScheduled = false;
    bool _tapsReady = false;
    std::uint64_t _answeredFrame = 0;
    // Taps and the eat button with a press waiting for the frame's touches.
    std::unordered_set<axle::Node*> _pressing;
    axle::Vec2 _panelAtTouch;
};
