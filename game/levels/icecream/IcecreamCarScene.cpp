/*
 * Runs an ice-cream level: taps fill scoops, toppings are dragged onto them from a scrolling
 * panel, and a spoon eats them. _phase gates the steps: kFilling until kScoopsToFill scoops are
 * full and the napkin timeline ends, kToppings until the eat button is pressed, then kSpoonReady
 * and kBiting by turns. Last-frame callbacks of timelines carry control from step to step.
 * initClipper enters each filled scoop with its ice in _scoops, which later drops and bites
 * search; an ice's user object marks it decorated. Fingers are kept apart by touch id in _dragged
 * and _spoonTouch, while _lying holds toppings no finger carries.
 */
#include "levels/icecream/IcecreamCarScene.h"

#include <algorithm>
#include <cmath>

#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/FadeOut.h"
#include "axle/actions/MoveBy.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/RemoveSelf.h"
#include "axle/actions/RotateTo.h"
#include "axle/actions/ScaleTo.h"
#include "axle/actions/Sequence.h"
#include "axle/actions/Spawn.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Button.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "levels/icecream/BoolObject.h"
#include "levels/icecream/LevelSupport.h"
#include "shell/ChildHelp.h"
#include "shell/StarsPanelLayer.h"

namespace {

// A pixel of a bite's picture cuts only where its alpha passes this, so its fully transparent
// parts leave the ice whole.
constexpr float kStencilAlphaThreshold = 0.05f;
// The bitten inside round each bite: a darker copy of the ice, showing in a band as wide as
// the bite is larger than its own cut there.
constexpr const char* kBittenName = "bitten";
// A tint multiplied into the ice's picture: a white pixel comes out as 200, 165, 150.
constexpr axle::Color3B kBittenColour{200, 165, 150};
// With a bite 100 wide the cut in the darker copy is 80 wide, which leaves a band of 10 on each
// side.
constexpr float kBittenInsideScale = 0.8f;
// Where bites go: the rim a little inside the picture's box, no lower than this slope, each
// bite after the first a step further in.
constexpr float kRimInset = 6;
// The least upward part of the direction from the ice's centre to a bite, before that direction is
// brought back to length 1.
constexpr float kLowestBiteSlope = 0.35f;
// Depths are shares of the way from centre to rim: the bites of one scoop land at 0.85, 0.55 and
// 0.25, and from the fourth on at 0, the centre itself.
constexpr float kFirstBiteDepth = 0.85f;
constexpr float kBiteStep = 0.3f;
// Crumbs falling from a bite.
constexpr int kCrumbs = 5;
constexpr float kCrumbScale = 0.2f;
constexpr float kCrumbSeconds = 0.7f;
constexpr float kCrumbFall = 100;
// Above the scoop's other children, which are added without a z of their own, so crumbs fall in
// front of the ice.
constexpr int kCrumbZ = 3;

// Our sprites are anchored at their bottom-left corner; toppings and bites are placed by their centre.
axle::Sprite* centredSprite(axle::Texture* texture) {
    axle::Sprite* sprite = axle::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(axle::Vec2(0.5f, 0.5f));
    return sprite;
}

// The named children of `parent`, all of them, in order.
std::vector<axle::Node*> childrenNamed(const axle::Node* parent, const std::string& name) {
    std::vector<axle::Node*> found;
    // A null parent gives an empty list, so callers loop over the result without a check.
    if (parent)
        for (axle::Node* child : parent->getChildren())
            if (child->getName() == name) found.push_back(child);
    return found;
}

bool containsInOwnBox(const axle::Node* ice, const axle::Vec2& worldPoint) {
    return ice->getBoundingBox().containsPoint(ice->convertToNodeSpace(worldPoint));
}

}  // namespace

axle::Scene* IcecreamCarScene::createScene() { return AScene::wrapInScene<IcecreamCarScene>(); }

// Fails only when the base class or the scene file does. The named children are optional and are
// skipped when absent; those that belong to later steps (arrow, stars, spoon, eat button) are
// hidden here and shown when their step comes.
bool IcecreamCarScene::init() {
    if (!AScene::init()) return false;
    if (!loadSceneFile(kSceneFile)) return false;
    help().setRefusedSound(_sceneNode, "nudge");
    help().setArrowAlways(true);
    // Lets the help put a topping on a bare scoop by itself; the result tells it whether a topping
    // was sent.
    help().setOnItsOwn([this](axle::Node* next) { return toppingOnItsOwn(next); });
    axle::LayoutPass::fillScreen(_sceneNode);
    axle::Node* scrollNode = _sceneNode->getChildByName("ScrollNode");
    if (scrollNode) axle::LayoutPass::fillScreen(scrollNode);
    if (axle::Node* gameMenu = _sceneNode->getChildByName("GameMenuLayer")) {
        axle::Node* scroll = scrollNode ? scrollNode->getChildByName("Scroll") : nullptr;
        float panelWidth = scroll ? scroll->getContentSize().width : 0;
        axle::LayoutPass::fillScreen(gameMenu, axle::Size(panelWidth, 0));
    }

    if (axle::Node* arrow = _sceneNode->getChildByName("arrow")) arrow->setVisible(false);
    _starsPanel = _sceneNode->getChildByName<StarsPanelLayer*>("StarsPanelLayer");
    if (_starsPanel) {
        axle::LayoutPass::fillScreen(_starsPanel);
        _starsPanel->setVisible(false);
    }
    _filledCount = 0;
    _phase = kFilling;
    if (axle::Node* spoon = rightPinChild("spoon")) spoon->setVisible(false);

    initSpoonEnabledBtn();
    axle::LayoutPass::apply(_sceneNode);
    return true;
}

void IcecreamCarScene::onEnter() {
    AScene::onEnter();
    initEvents();
    // Only touch-down matters to the level itself: onLevelTouchBegan returns false on each path,
    // so it never holds a finger and needs no move or end handler.
    listenForTouches([this](axle::Touch* touch) { return onLevelTouchBegan(touch); }, nullptr, nullptr);
    // Under the napkin the panel would scroll unseen, answering nothing.
    enablePanel(false);
    if (_starsPanel) _starsPanel->resetStars(kStarsPerRow);
    runWaferconeAnimation();
}

// Null before the scene file is loaded as well as for a missing name, so callers test the result.
axle::Node* IcecreamCarScene::child(const std::string& name) const {
    return _sceneNode ? _sceneNode->getChildByName(name) : nullptr;
}

axle::Node* IcecreamCarScene::rightPinChild(const std::string& name) const {
    axle::Node* rightPin = child("RightPinNode");
    return rightPin ? rightPin->getChildByName(name) : nullptr;
}

axle::ScrollView* IcecreamCarScene::panel() const {
    axle::Node* scrollNode = child("ScrollNode");
    return scrollNode ? scrollNode->getChildByName<axle::ScrollView*>("Scroll") : nullptr;
}

void IcecreamCarScene::initEvents() {
    axle::ScrollView* scroll = panel();
    if (!scroll) return;
    // The sprites among the panel's content are the toppings. They stay where they are as sources;
    // a drag carries a copy.
    for (axle::Node* topping : scroll->getContentChildren())
        if (auto* sprite = dynamic_cast<axle::Sprite*>(topping)) registerTouchesForSprite(sprite);
    scroll->addTouchEventListener([this](axle::Ref*, axle::Widget::TouchEventType type) { onPanelTouch(type); });
}

void IcecreamCarScene::initSpoonEnabledBtn() {
    auto* eat = dynamic_cast<axle::Button*>(child("ButtonEatv"));
    if (!eat) return;
    eat->setVisible(false);
    // Touch-down books the press through pressUnlessPalm. A later event of the touch, with no
    // press still waiting, goes to onEatButton directly, which ignores it once the phase is
    // kSpoonReady.
    eat->addTouchEventListener([this, eat](axle::Ref* sender, axle::Widget::TouchEventType type) {
        if (type == axle::Widget::TouchEventType::Began)
            pressUnlessPalm(eat, help().lastTouchAt(), [this, eat] { onEatButton(eat); });
        else if (!help().isPalm() && !_pressing.count(eat))
            onEatButton(sender);
    });
}

// Starts the chain that ends in live taps: the cone's timeline, then onConeReady with the arrow
// hint, then initButtons.
void IcecreamCarScene::runWaferconeAnimation() {
    for (axle::Node* button : childrenNamed(_sceneNode, "btncream")) {
        if (!button->getChildByName("wafercone")) continue;
        if (axle::Timeline* cone = icecream::playTimeline(button, kSceneFile, "wafercone", false))
            cone->setLastFrameCallback([this] { onConeReady(); });
    }
}

// Shows the arrow for kArrowHintSeconds and only then arms the taps. Without an "arrow" child it
// returns at once and the taps stay unarmed.
void IcecreamCarScene::onConeReady() {
    axle::Node* arrow = child("arrow");
    if (!arrow) return;
    arrow->setVisible(true);
    axle::Timeline* hint = nullptr;
    if (axle::Node* pointer = arrow->getChildByName("arrow")) {
        hint = axle::SceneReader::createTimeline(ChildHelp::kArrowFile);
        if (hint) {
            pointer->runAction(hint);
            hint->playFrom(0, true);
        }
    }
    // The delayed callback below pauses the timeline, so it holds a reference to keep the object
    // alive until then. It may be null when the arrow has no pointer or its file gave no timeline.
    axle::RefPtr<axle::Timeline> keep(hint);
    runAction(
        axle::Sequence::create(axle::DelayTime::create(kArrowHintSeconds), axle::CallFunc::create([this, arrow, keep] {
                                   if (keep) keep->pause();
                                   arrow->setVisible(false);
                                   initButtons();
                               })));
}

// From here _tapsReady lets nextThing point at a tap and lets onLevelTouchBegan press the nearest
// one for a touch beside it.
void IcecreamCarScene::initButtons() {
    _tapsReady = true;
    for (axle::Node* node : childrenNamed(_sceneNode, "btncream")) {
        auto* button = dynamic_cast<axle::Button*>(node);
        if (!button) continue;
        button->setEnabled(true);
        button->addTouchEventListener(
            [this](axle::Ref* sender, axle::Widget::TouchEventType type) { onCreamButton(sender, type); });
    }
}

// Also called by onLevelTouchBegan with a made-up Began event, so a touch near a tap takes the
// same way as one on it.
void IcecreamCarScene::onCreamButton(axle::Ref* sender, axle::Widget::TouchEventType type) {
    auto* button = dynamic_cast<axle::Button*>(sender);
    if (!button || type != axle::Widget::TouchEventType::Began) return;
    pressUnlessPalm(button, help().lastTouchAt(), [this, button] { pressTap(button); });
}

void IcecreamCarScene::pressTap(axle::Button* button) {
    // The press was booked earlier in the frame, so the state is checked again here; a tap fills
    // its scoop once and is then disabled, which is how the rest of the level knows it is used.
    if (!button->isEnabled()) return;
    startNamedSound(_sceneNode, "Click");
    runIcecreamAnimation(AUtils::readUserData(button));
    button->setEnabled(false);
}

// Runs `press` at the end of this frame's input unless the touches turn out to be a palm, in which
// case the touch is refused at `at`. The palm test is made twice: now, for fingers already down,
// and after the input, for those that landed in the same frame.
void IcecreamCarScene::pressUnlessPalm(axle::Node* what, const axle::Vec2& at, std::function<void()> press) {
    answered();
    if (help().isPalm()) {
        help().refused(at);
        return;
    }
    // One press per node may wait at a time: a second touch on it in the same frame finds it in
    // the set and does nothing.
    if (!_pressing.insert(what).second) return;
    // A palm's fingers land together: the press waits for the rest of this frame's touches,
    // but not for the clock, so a finger alone presses at touch-down.
    axle::RefPtr<axle::Node> keep(this);
    axle::Engine::getInstance()->afterInput([this, keep, what, at, press = std::move(press)] {
        // Cleared before the early return, so a press that is dropped does not block the node for
        // later ones.
        _pressing.erase(what);
        // The reference above keeps the scene object alive, but it may have left the screen since
        // the press was booked; then nothing is started.
        if (!isRunning()) return;
        if (help().isPalm())
            help().refused(at);
        else
            press();
    });
}

// The tap's user data names the scoop to fill. It is looked for under all the "btncream" nodes, so
// it need not be a child of the tap that was pressed.
void IcecreamCarScene::runIcecreamAnimation(const std::string& name) {
    for (axle::Node* button : childrenNamed(_sceneNode, "btncream")) {
        axle::Node* scoop = button->getChildByName(name);
        if (!scoop) continue;
        startNamedSound(scoop, "wow3");
        if (axle::Timeline* fill = icecream::playTimeline(scoop, kSceneFile, "icecreamFilling", false))
            fill->setLastFrameCallback([this, scoop] { onScoopFilled(scoop); });
    }
}

// The scoop's ice goes into its clipper at once, so it stands in _scoops before toppings are
// allowed. The toppings phase begins only when the napkin's timeline has finished, not when the
// last scoop is full.
void IcecreamCarScene::onScoopFilled(axle::Node* scoop) {
    scoop->stopAllActions();
    initClipper(scoop);
    ++_filledCount;
    if (_filledCount < kScoopsToFill) return;
    if (axle::Timeline* napkin = icecream::playTimeline(rightPinChild("nep"), kSceneFile, "napkinanimation", false))
        napkin->setLastFrameCallback([this] {
            _phase = kToppings;
            enablePanel(true);
        });
}

namespace {

axle::ClippingNode* invertedClipper(const char* name) {
    // The stencil starts as an empty node and the clipper is inverted: what the stencil draws is
    // cut out, so with no bites yet the whole content shows. Each bite is then one more child of
    // the stencil.
    axle::ClippingNode* clipper = axle::ClippingNode::create(axle::Node::create());
    clipper->setName(name);
    clipper->setAlphaThreshold(kStencilAlphaThreshold);
    clipper->setInverted(true);
    return clipper;
}

}  // namespace

void IcecreamCarScene::initClipper(axle::Node* scoop) {
    // The reference keeps the ice alive between leaving the scoop and joining the clipper, when no
    // parent holds it.
    axle::RefPtr<axle::Sprite> ice(scoop->getChildByName<axle::Sprite*>("Ice"));
    if (!ice) return;
    // Behind the ice, a darker copy of it cut by smaller bites: round each bite the ice shows
    // its bitten inside, within the scoop's own outline, rather than what lies behind it.
    axle::ClippingNode* bitten = invertedClipper(kBittenName);
    // The copy repeats anchor, position, scale and rotation, since the two clippers sit at the
    // same place in the scoop and the pictures must cover each other exactly.
    axle::Sprite* inside = axle::Sprite::createWithTexture(ice->getTexture());
    inside->setAnchorPoint(ice->getAnchorPoint());
    inside->setPosition(ice->getPosition());
    inside->setScaleX(ice->getScaleX());
    inside->setScaleY(ice->getScaleY());
    inside->setRotation(ice->getRotation());
    inside->setColor(kBittenColour);
    bitten->addChild(inside);
    // Added before the ice's own clipper: children of equal z are drawn in the order they were
    // added, so the darker copy lies behind.
    scoop->addChild(bitten);
    axle::ClippingNode* clipper = invertedClipper("clipper");
    scoop->addChild(clipper);
    ice->removeFromParentAndCleanup(false);
    clipper->addChild(ice.get());
    // Pairs the scoop node with its ice. The ice is now a grandchild of the scoop, so later code
    // takes it from here instead of asking the scoop for its child "Ice".
    _scoops.emplace_back(scoop, ice.get());
}

// The "mask" sprite of the scene only lends its picture, which gives the bite its shape.
// `position` is in the ice's own space and is used unchanged in the stencil's.
void IcecreamCarScene::addStencil(const axle::Vec2& position, axle::Node* stencil) {
    auto* mask = dynamic_cast<axle::Sprite*>(child("mask"));
    if (!mask || !stencil) return;
    axle::Sprite* bite = centredSprite(mask->getTexture());
    bite->setPosition(position);
    stencil->addChild(bite);
}

void IcecreamCarScene::biteTheInside(axle::Node* scoop, const axle::Vec2& position) {
    // The same bite, a little smaller, in the bitten inside behind the ice.
    auto* mask = dynamic_cast<axle::Sprite*>(child("mask"));
    auto* inside = scoop->getChildByName<axle::ClippingNode*>(kBittenName);
    if (!mask || !inside) return;
    axle::Sprite* smaller = centredSprite(mask->getTexture());
    smaller->setPosition(position);
    smaller->setScale(kBittenInsideScale);
    inside->getStencil()->addChild(smaller);
}

// Finds the centre of a bite in the ice's own space. The drop point gives only the direction from
// the centre; how far out the bite lies comes from `before`, the number of bites already cut from
// this scoop.
axle::Vec2 IcecreamCarScene::biteOnTheRim(const axle::Sprite* ice, const axle::Vec2& dropped, std::size_t before) {
    // A spoon takes its bite out of the scoop's edge, from the side the finger came, never
    // from below where the cone is; each bite after goes a little further in.
    const axle::Size size = ice->getContentSize();
    const axle::Vec2 centre(size.width / 2, size.height / 2);
    axle::Vec2 towards = dropped - centre;
    // A drop almost on the centre has no usable direction and would divide by about zero below, so
    // it counts as straight up.
    if (towards.length() < 1) towards = axle::Vec2(0, 1);
    towards = towards / towards.length();
    // A drop level with the centre on the right, (1, 0), becomes (1, 0.35) and then about (0.94,
    // 0.33). One straight below, (0, -1), becomes (0, 0.35) and then (0, 1), a bite from the top.
    if (towards.y < kLowestBiteSlope) {
        towards.y = kLowestBiteSlope;
        towards = towards / towards.length();
    }
    const float rx = size.width / 2 - kRimInset, ry = size.height / 2 - kRimInset;
    // Distance from the centre to an ellipse of half-axes rx and ry along the unit vector
    // `towards`. With rx 100, ry 50 and direction (0.6, 0.8) it is 1 / sqrt(0.000036 + 0.000256),
    // about 58.5.
    const float toRim = 1.0f / std::sqrt((towards.x / rx) * (towards.x / rx) + (towards.y / ry) * (towards.y / ry));
    // The floor at 0 keeps a fourth or later bite at the centre; a negative depth would carry it
    // through to the opposite side.
    const float depth = std::max(0.0f, kFirstBiteDepth - kBiteStep * static_cast<float>(before));
    return centre + towards * (toRim * depth);
}

void IcecreamCarScene::dropCrumbs(axle::Node* scoop, const axle::Sprite* ice, const axle::Vec2& inIce) {
    // The bite is known in the ice's space, but the crumbs hang under the scoop, outside the
    // clipper, so that the bites do not cut them too.
    const axle::Vec2 at = scoop->convertToNodeSpace(ice->convertToWorldSpace(inIce));
    for (int i = 0; i < kCrumbs; ++i) {
        // Tiny copies of the scoop itself: crumbs of its own colour.
        axle::Sprite* crumb = centredSprite(ice->getTexture());
        // Runs -2, -1, 0, 1, 2, so the crumbs fan out evenly round the bite. The outer ones are
        // smaller (scale 0.2 in the middle, 0.152 at the ends) and start 18 to the side.
        const float spread = static_cast<float>(i) - (kCrumbs - 1) / 2.0f;
        crumb->setScale(kCrumbScale * (1.0f - 0.12f * std::abs(spread)));
        crumb->setPosition(at + axle::Vec2(spread * 9, 0));
        scoop->addChild(crumb, kCrumbZ);
        // The outermost crumb on the left moves by (-52, -124), the middle one by (0, -100). Each
        // stays opaque for 0.35 seconds, fades over the next 0.35 and then removes itself, so
        // nothing has to keep track of it.
        crumb->runAction(axle::Sequence::create(
            axle::Spawn::create(
                axle::MoveBy::create(kCrumbSeconds, axle::Vec2(spread * 26, -kCrumbFall - 12 * std::abs(spread))),
                axle::Sequence::create(axle::DelayTime::create(kCrumbSeconds / 2),
                                       axle::FadeOut::create(kCrumbSeconds / 2))),
            axle::RemoveSelf::create()));
    }
}

// Used for panel toppings, their loose copies and the spoon alike; the handlers tell them apart by
// name, phase and the sets the sprite is in. The touch is swallowed once onSpriteTouchBegan
// returns true.
void IcecreamCarScene::registerTouchesForSprite(axle::Sprite* sprite) {
    auto* listener = axle::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, sprite](axle::Touch* touch) { return onSpriteTouchBegan(sprite, touch); };
    listener->onTouchMoved = [this, sprite](axle::Touch* touch) { onSpriteTouchMoved(sprite, touch); };
    listener->onTouchEnded = [this, sprite](axle::Touch* touch) { onSpriteTouchEnded(sprite, touch); };
    listener->onTouchCancelled = [this, sprite](axle::Touch* touch) { onSpriteTouchCancelled(sprite, touch); };
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);
}

bool IcecreamCarScene::fingerOnTopping(axle::Sprite* topping, const axle::Vec2& location) {
    const axle::Size& size = topping->getContentSize();
    if (axle::Rect(0, 0, size.width, size.height).containsPoint(topping->convertToNodeSpace(location))) return true;
    // Beside a small one, within a finger's area, unless something next to it is nearer.
    const axle::RefVector<axle::Node>& around = topping->getParent()->getChildren();
    // Compared among all the siblings, so of several small toppings side by side exactly the
    // nearest one answers a touch between them.
    return AUtils::nearestTouched({around.begin(), around.end()}, location) == topping;
}

// Decides who owns a new finger. In order: the free spoon, a loose topping taken up again, or a
// fresh copy of a panel topping. Returning false leaves the touch to other listeners.
bool IcecreamCarScene::onSpriteTouchBegan(axle::Sprite* target, axle::Touch* touch) {
    const axle::Vec2 location = touch->getLocation();
    // The spoon belongs to the finger that took it.
    if (_phase == kSpoonReady && target->getName() == "spoon" && _spoonTouch < 0) {
        // A touch on a scoop or its cone bites it.
        const bool onAScoop = std::any_of(_scoops.begin(), _scoops.end(), [&location](const Scoop& scoop) {
            return containsInOwnBox(scoop.second, location) || columnOf(scoop).containsPoint(location);
        });
        // The spoon need not be touched itself: with a touch on a scoop or cone it jumps to the
        // finger, and the release then bites there.
        if (onAScoop || AUtils::convertNodeToWorldSpaceRect(target).containsPoint(location)) {
            spoonTouchEventHandler(target, location);
            _spoonTouch = touch->getId();
            answered();
            return true;
        }
    }
    // One finger carries one topping at most; other fingers may carry their own at the same time.
    if (_phase != kToppings || _dragged.count(touch->getId())) return false;

    if (!fingerOnTopping(target, location)) return false;
    if (_lying.count(target)) {
        // Taken again where it lies.
        target->stopAllActions();
        target->setName("activeSprite");
        // Leaves both the set and the help's watch, or the topping could start for a scoop by
        // itself while the finger holds it. Stopping its actions above does the same for a glide
        // already under way.
        _lying.erase(target);
        help().forgetLoose(target);
        _dragged[touch->getId()] = target;
        answered();
        return true;
    }
    if (target->getParent() == this) return false;  // a topping another finger carries
    axle::Sprite* dragged = centredSprite(target->getTexture());
    dragged->setPosition(convertToNodeSpace(location));
    dragged->setName("activeSprite");
    // The copy has no user data of its own, so the kind is kept in its tag, where putOn reads it.
    dragged->setTag(AUtils::readUserData(target) == "flakes" ? kFlakesTag : 0);
    addChild(dragged);
    _dragged[touch->getId()] = dragged;
    // Remembers the panel topping this copy came from, so that backToPanel knows where to send it.
    _sources[dragged] = target;
    // The copy needs its own listener to be picked up again after lying loose; the present drag is
    // still reported to the listener of the panel topping.
    registerTouchesForSprite(dragged);
    answered();
    return true;
}

// Sends one topping from the panel to a scoop without a finger. Returns false, with nothing
// changed, outside the toppings phase, without a panel, when `next` is already decorated or when
// the panel shows no topping.
bool IcecreamCarScene::toppingOnItsOwn(axle::Node* next) {
    axle::ScrollView* scroll = panel();
    if (_phase != kToppings || !scroll || next->getUserObject()) return false;
    // The topping the panel shows nearest its top glides onto the bare scoop.
    const axle::Rect shown = AUtils::convertNodeToWorldSpaceRect(scroll);
    axle::Sprite* source = nullptr;
    for (axle::Node* node : scroll->getContentChildren()) {
        auto* topping = dynamic_cast<axle::Sprite*>(node);
        if (!topping || !shown.containsPoint(centreOf(topping))) continue;
        if (!source || centreOf(topping).y > centreOf(source).y) source = topping;
    }
    if (!source) return false;
    axle::Sprite* topping = centredSprite(source->getTexture());
    topping->setPosition(convertToNodeSpace(centreOf(source)));
    topping->setTag(AUtils::readUserData(source) == "flakes" ? kFlakesTag : 0);
    addChild(topping);
    _sources[topping] = source;
    // Counted as lying during its glide, so a finger can catch it on the way and onEatButton can
    // let it fall with the others.
    _lying.insert(topping);
    registerTouchesForSprite(topping);
    findWay(topping);
    return true;
}

axle::Vec2 IcecreamCarScene::centreOf(const axle::Node* node) {
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(node);
    return axle::Vec2(box.getMidX(), box.getMidY());
}

// Ends the spoon's hint or any other movement, then sets it upright for the hand and puts it under
// the finger; from there onSpriteTouchMoved adds the finger's steps.
void IcecreamCarScene::spoonTouchEventHandler(axle::Node* spoon, const axle::Vec2& location) {
    spoon->stopAllActions();
    spoon->setRotation(kSpoonHeldRotation);
    if (axle::Node* parent = spoon->getParent()) spoon->setPosition(parent->convertToNodeSpace(location));
}

void IcecreamCarScene::onSpriteTouchMoved(axle::Sprite* target, axle::Touch* touch) {
    if (target->getName() == "spoon") {
        if (touch->getId() == _spoonTouch) target->setPosition(target->getPosition() + touch->getDelta());
        return;
    }
    // Looked up by finger, not by `target`: when the drag began in the panel, `target` is the
    // source there, and its copy is what has to move.
    auto found = _dragged.find(touch->getId());
    if (found != _dragged.end()) found->second->setPosition(found->second->getPosition() + touch->getDelta());
}

void IcecreamCarScene::onSpriteTouchEnded(axle::Sprite* target, axle::Touch* touch) {
    if (target->getName() == "spoon") {
        // Another finger's release must not bite; only the one that took the spoon frees it.
        if (touch->getId() != _spoonTouch) return;
        _spoonTouch = -1;
        bite(target, touch->getLocation());
        return;
    }
    if (axle::Sprite* dragged = takeDragged(touch)) dropTopping(dragged, touch->getLocation());
}

void IcecreamCarScene::onSpriteTouchCancelled(axle::Sprite* target, axle::Touch* touch) {
    // A topping whose drag the system ends is left like a miss, not hanging over the scene.
    if (target->getName() == "spoon") {
        // The spoon is freed without a bite and stays where it is, ready to be taken again.
        if (touch->getId() == _spoonTouch) _spoonTouch = -1;
        return;
    }
    if (axle::Sprite* dragged = takeDragged(touch)) leaveLying(dragged);
}

// Ends the finger's hold and hands over its topping, or null if it carried none. The entry goes
// first, since the id may come back with a later touch.
axle::Sprite* IcecreamCarScene::takeDragged(const axle::Touch* touch) {
    auto found = _dragged.find(touch->getId());
    if (found == _dragged.end()) return nullptr;
    axle::Sprite* dragged = found->second;
    _dragged.erase(found);
    return dragged;
}

// The scoop whose ice box holds the point, else the nearest within kNearScoop of it, else null.
const IcecreamCarScene::Scoop* IcecreamCarScene::scoopFor(const axle::Vec2& location) const {
    const Scoop* nearest = nullptr;
    float best = kNearScoop;
    for (const Scoop& scoop : _scoops) {
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(scoop.second);
        if (box.containsPoint(location)) return &scoop;
        // Zero while the point lies within the box's width, else the gap to the nearer side. For a
        // box from 100 to 200 both ways and a point at (230, 240) the gaps are 30 and 40, the
        // distance 50.
        const float dx = std::max({box.getMinX() - location.x, 0.0f, location.x - box.getMaxX()});
        const float dy = std::max({box.getMinY() - location.y, 0.0f, location.y - box.getMaxY()});
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance <= best) {
            best = distance;
            nearest = &scoop;
        }
    }
    return nearest;
}

// World box of the ice joined with that of its cone, which hangs under the same button as the
// scoop. Without a cone it is the ice's box alone.
axle::Rect IcecreamCarScene::columnOf(const Scoop& scoop) {
    axle::Rect column = AUtils::convertNodeToWorldSpaceRect(scoop.second);
    if (const axle::Node* button = scoop.first->getParent())
        if (const axle::Node* cone = button->getChildByName("wafercone"))
            column = column.unionWith(AUtils::convertNodeToWorldSpaceRect(cone));
    return column;
}

// One box round all the columns, so the gaps between cones count as well. It is widened by
// kConesMargin at the sides and kNearScoop at the top, but not at the bottom.
bool IcecreamCarScene::overTheCones(const axle::Vec2& location) const {
    if (_scoops.empty()) return false;
    axle::Rect area = columnOf(_scoops.front());
    for (const Scoop& scoop : _scoops) area = area.unionWith(columnOf(scoop));
    return location.x >= area.getMinX() - kConesMargin && location.x <= area.getMaxX() + kConesMargin &&
           location.y >= area.getMinY() && location.y <= area.getMaxY() + kNearScoop;
}

// Compares only the sideways distance to each column's middle, so height plays no part. With
// `bare` set, decorated scoops are passed over and the result is null once none is left.
const IcecreamCarScene::Scoop* IcecreamCarScene::nearestAcross(const axle::Vec2& location, bool bare) const {
    const Scoop* nearest = nullptr;
    float best = 0;
    for (const Scoop& scoop : _scoops) {
        if (bare && scoop.second->getUserObject()) continue;
        const float distance = std::abs(columnOf(scoop).getMidX() - location.x);
        if (!nearest || distance < best) {
            nearest = &scoop;
            best = distance;
        }
    }
    return nearest;
}

void IcecreamCarScene::dropTopping(axle::Sprite* dragged, const axle::Vec2& location) {
    // On a scoop's ice it lands there; anywhere else over the cones, on the nearest scoop
    // still bare (else on the nearest).
    const Scoop* scoop = scoopFor(location);
    // scoopFor also returns a scoop the finger merely came near. Only a drop on the ice itself is
    // kept for that scoop; beside it, a bare neighbour is preferred.
    const bool onIce = scoop && AUtils::convertNodeToWorldSpaceRect(scoop->second).containsPoint(location);
    if (!onIce && overTheCones(location)) {
        scoop = nearestAcross(location, true);
        if (!scoop) scoop = nearestAcross(location, false);
    }
    if (!scoop) {
        leaveLying(dragged);
        return;
    }
    // The topping's own centre, which may differ from the finger's position; the finger chooses
    // the scoop, the centre chooses the spot on it.
    const axle::Vec2 place = convertToWorldSpace(dragged->getPosition());
    putOn(*scoop, dragged, onTheIce(*scoop, location, place));
}

// `location` decides whether the drop was on the ice and `place` is the point that is returned,
// held inside the ice's box when it was not.
axle::Vec2 IcecreamCarScene::onTheIce(const Scoop& scoop, const axle::Vec2& location, const axle::Vec2& place) {
    // Let go near the scoop, what the finger holds lands on the ice's edge nearest the finger.
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(scoop.second);
    if (box.containsPoint(location)) return place;
    // A quarter of the shorter side can never exceed half of either side, so the lower bound stays
    // below the upper one, as std::clamp requires. A box 100 by 80 gives 20, hence x from 20 to 80
    // and y from 20 to 60 within it.
    const float inset = std::min(box.size.width, box.size.height) / 4;
    return axle::Vec2(std::clamp(place.x, box.getMinX() + inset, box.getMaxX() - inset),
                      std::clamp(place.y, box.getMinY() + inset, box.getMaxY() - inset));
}

// Replaces the loose topping with a new sprite that is a child of the ice. Being inside the
// clipper, it is bitten away together with the ice.
void IcecreamCarScene::putOn(const Scoop& scoop, axle::Sprite* dragged, const axle::Vec2& worldPlace) {
    auto [node, ice] = scoop;
    startNamedSound(node, "wow3");
    axle::Sprite* topping = centredSprite(dragged->getTexture());
    topping->setPosition(ice->convertToNodeSpace(worldPlace));
    int z = 2;
    // Flakes cover the ice from its bottom-left corner wherever they were dropped, and lie at z 1,
    // under the other toppings at z 2.
    if (dragged->getTag() == kFlakesTag) {
        topping->setAnchorPoint(axle::Vec2(0, 0));
        topping->setPosition(axle::Vec2(0, 0));
        z = 1;
    }
    ice->addChild(topping, z);
    // Only the first topping of a scoop lights a star, though more may be added. The third star
    // therefore means three decorated scoops, and the eat button appears.
    if (!ice->getUserObject()) {
        ice->setUserObject(BoolObject::create(true));
        lightStar();
        if (_starsPanel && _starsPanel->getLightedStarsCount() > 2)
            if (axle::Node* eat = child("ButtonEatv")) eat->setVisible(true);
    }
    // The pointer must be out of all the records before removeFromParent, which may destroy the
    // sprite.
    _lying.erase(dragged);
    _sources.erase(dragged);
    help().forgetLoose(dragged);
    dragged->removeFromParent();
}

// Once the toppings phase is over a missed topping has nowhere to go and falls; before that it
// stays on the screen for kFindWaySeconds and then looks for its own way.
void IcecreamCarScene::leaveLying(axle::Sprite* topping) {
    topping->setName("");
    if (_phase != kToppings) {
        letFall(topping);
        return;
    }
    // Kept whole on the screen, where a finger takes it.
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    const axle::Size size = topping->getContentSize();
    axle::Vec2 at = convertToWorldSpace(topping->getPosition());
    // With a screen 1000 wide and a topping 80 wide, x stays from 40 to 960. The std::max keeps
    // the upper bound from dropping under the lower one for a topping wider than the screen.
    at.x = std::clamp(at.x, size.width / 2, std::max(size.width / 2, visible.width - size.width / 2));
    at.y = std::clamp(at.y, size.height / 2, std::max(size.height / 2, visible.height - size.height / 2));
    topping->setPosition(convertToNodeSpace(at));
    _lying.insert(topping);
    help().watchLoose(topping, kFindWaySeconds, [this](axle::Node* lying, float) {
        findWay(static_cast<axle::Sprite*>(lying));
        return true;
    });
}

// Glides to the first bare scoop in the order they were filled, or back to the panel when none is
// bare. It stays in _lying on the way, so a finger can still take it.
void IcecreamCarScene::findWay(axle::Sprite* topping) {
    for (std::size_t n = 0; n < _scoops.size(); ++n) {
        axle::Sprite* ice = _scoops[n].second;
        if (_phase != kToppings || ice->getUserObject()) continue;
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(ice);
        const axle::Vec2 onIce(box.getMidX(), box.getMidY());
        // The phase can change during the glide, so it is tested again on arrival. Should another
        // topping have got there first, putOn adds this one without lighting a star.
        topping->runAction(axle::Sequence::create(axle::MoveTo::create(kFindWayGlideSeconds, convertToNodeSpace(onIce)),
                                                  axle::CallFunc::create([this, topping, n, onIce] {
                                                      if (_phase == kToppings)
                                                          putOn(_scoops[n], topping, onIce);
                                                      else
                                                          letFall(topping);
                                                  })));
        return;
    }
    backToPanel(topping);
}

void IcecreamCarScene::backToPanel(axle::Sprite* topping) {
    auto source = _sources.find(topping);
    axle::ScrollView* scroll = panel();
    if (source == _sources.end() || !scroll) {
        letFall(topping);
        return;
    }
    // Where its kind sits in the panel, or the panel's nearest edge when scrolled out of view.
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(scroll);
    // The middle of the source topping in world space. Scrolled out of view it may lie far outside
    // the panel, so it is clamped to the panel's box.
    axle::Vec2 home =
        AUtils::convertNodeToWorldSpaceRect(source->second).origin +
        axle::Vec2(source->second->getContentSize().width / 2, source->second->getContentSize().height / 2);
    home.x = std::clamp(home.x, box.getMinX(), box.getMaxX());
    home.y = std::clamp(home.y, box.getMinY(), box.getMaxY());
    topping->runAction(axle::Sequence::create(axle::MoveTo::create(kFindWayGlideSeconds, convertToNodeSpace(home)),
                                              axle::CallFunc::create([this, topping] {
                                                  // Forgotten only on arrival, until when a finger may
                                                  // catch it; both records go before the sprite is
                                                  // removed.
                                                  _lying.erase(topping);
                                                  _sources.erase(topping);
                                                  topping->removeFromParent();
                                              })));
}

// Takes the topping out of _lying, _sources and the help's watch before it drops, so no finger or
// timer picks it up again. The sprite removes itself at the bottom.
void IcecreamCarScene::letFall(axle::Node* topping) {
    auto* sprite = dynamic_cast<axle::Sprite*>(topping);
    _lying.erase(sprite);
    _sources.erase(sprite);
    help().forgetLoose(topping);
    topping->setName("");
    // Also ends a glide under way, whose closing callback would otherwise still put the topping on
    // a scoop or remove it.
    topping->stopAllActions();
    topping->runAction(axle::Sequence::create(
        axle::MoveTo::create(kMissedToppingSeconds, axle::Vec2(topping->getPositionX(), kMissedToppingY)),
        axle::RemoveSelf::create()));
}

// What a child should touch next, by phase: the first tap still enabled, then the first bare ice,
// then the eat button, then the spoon. Null means there is nothing to point at just now.
axle::Node* IcecreamCarScene::nextThing() const {
    if (_phase == kFilling) {
        // Before the taps are ready the level's own arrow shows the first one.
        if (!_tapsReady) return nullptr;
        for (axle::Node* node : childrenNamed(_sceneNode, "btncream")) {
            auto* button = dynamic_cast<axle::Button*>(node);
            if (button && button->isEnabled()) return button;
        }
        return nullptr;
    }
    if (_phase == kToppings) {
        for (const auto& [scoop, ice] : _scoops)
            if (!ice->getUserObject()) return ice;
        axle::Node* eat = child("ButtonEatv");
        return eat && eat->isVisible() ? eat : nullptr;
    }
    axle::Node* spoon = rightPinChild("spoon");
    // Nothing is pointed at while a finger holds the spoon or once the end of the level is
    // scheduled.
    if (_phase == kSpoonReady && _spoonTouch < 0 && !_endScheduled && spoon && spoon->isVisible()) return spoon;
    return nullptr;
}

bool IcecreamCarScene::onGameMenu(const axle::Vec2& location) const {
    axle::Node* menu = child("GameMenuLayer");
    if (!menu) return false;
    for (axle::Node* item : menu->getChildren())
        if (item->isVisible() && AUtils::convertNodeToWorldSpaceRect(item).containsPoint(location)) return true;
    return false;
}

// The level's fallback for touches nothing else answered: it presses the nearest tap, starts the
// eating, or gives a nudge.
bool IcecreamCarScene::onLevelTouchBegan(axle::Touch* touch) {
    // Touches the panel, the spoon, a topping or a tap took have had their answer this frame.
    const std::uint64_t frame = axle::Engine::getInstance()->getTotalFrames();
    const axle::Vec2 location = touch->getLocation();
    // Relies on the other handlers having called answered() earlier in the same frame. A touch on
    // a visible item of the game menu is the menu's own and gets no nudge either.
    if (_answeredFrame == frame || onGameMenu(location)) return false;
    if (_phase == kFilling && _tapsReady) {
        // Anywhere over the cones, the places their scoops fill and the taps, a touch presses
        // the nearest tap still to press: a small finger lands beside what it means.
        axle::Rect area;
        axle::Button* nearest = nullptr;
        float best = 0;
        for (axle::Node* node : childrenNamed(_sceneNode, "btncream")) {
            auto* button = dynamic_cast<axle::Button*>(node);
            if (!button) continue;
            axle::Rect column = AUtils::convertNodeToWorldSpaceRect(button);
            for (axle::Node* part : button->getChildren())
                column = column.unionWith(AUtils::convertNodeToWorldSpaceRect(part));
            // The first column replaces the empty rectangle; joining the two would stretch the
            // area to the point (0, 0).
            area = area.size.width > 0 ? area.unionWith(column) : column;
            // A tap pressed already presses nothing: it has filled its scoop.
            if (!button->isEnabled() && AUtils::convertNodeToWorldSpaceRect(button).containsPoint(location)) {
                area = axle::Rect();
                nearest = nullptr;
                break;
            }
            const float distance = std::abs(column.getMidX() - location.x);
            // A tap whose press is still waiting is passed over, so a second finger in the same
            // frame goes to the next nearest one.
            if (button->isEnabled() && !_pressing.count(button) && (!nearest || distance < best)) {
                nearest = button;
                best = distance;
            }
        }
        if (nearest && location.x >= area.getMinX() - kConesMargin && location.x <= area.getMaxX() + kConesMargin &&
            location.y >= area.getMinY() && location.y <= area.getMaxY()) {
            onCreamButton(nearest, axle::Widget::TouchEventType::Began);
            return false;
        }
    }
    axle::Node* eat = child("ButtonEatv");
    if (_phase == kToppings && eat && eat->isVisible() && overTheCones(location)) {
        // Every scoop decorated: a touch on them, or their cones, starts the eating.
        pressUnlessPalm(eat, location, [this, eat] { onEatButton(eat); });
        return false;
    }
    nudge(location);
    return false;
}

void IcecreamCarScene::answered() { _answeredFrame = axle::Engine::getInstance()->getTotalFrames(); }

void IcecreamCarScene::nudge(const axle::Vec2& at) {
    answered();
    help().refused(at);
}

void IcecreamCarScene::lightStar() {
    if (!_starsPanel) return;
    _starsPanel->setVisible(true);
    _starsPanel->lightNextStar();
}

// Starts the eating. Setting the phase straight away makes the guard above stop a second call; the
// spoon itself answers only after the napkin and its own move have finished, in onSpoonArrived.
void IcecreamCarScene::onEatButton(axle::Ref* sender) {
    if (_phase == kSpoonReady) return;
    answered();
    enablePanel(false);
    _phase = kSpoonReady;
    // A copy of the set, because letFall erases from _lying and would upset a loop running over
    // it.
    std::vector<axle::Sprite*> lying(_lying.begin(), _lying.end());
    for (axle::Sprite* topping : lying) letFall(topping);
    if (auto* eat = dynamic_cast<axle::Button*>(sender)) {
        eat->setEnabled(false);
        eat->setVisible(false);
    }
    if (_starsPanel) {
        _starsPanel->setVisible(false);
        // The same panel serves twice: it counted decorated scoops until now and counts bites from
        // here on.
        _starsPanel->resetStars(kStarsPerRow);
    }
    axle::Timeline* napkin = icecream::playTimeline(rightPinChild("nep"), kSceneFile, "napkinanimationOn", false);
    if (!napkin) return;
    napkin->setLastFrameCallback([this] {
        auto* spoon = dynamic_cast<axle::Sprite*>(rightPinChild("spoon"));
        if (axle::Timeline* move = icecream::playTimeline(spoon, kSceneFile, "spoonMoveTo", false))
            move->setLastFrameCallback([this, spoon] { onSpoonArrived(spoon); });
    });
}

void IcecreamCarScene::enablePanel(bool enabled) {
    if (axle::ScrollView* scroll = panel()) scroll->setEnabled(enabled);
}

// Tells a scroll from a plain tap: if the content has moved less than 1 between touch-down and the
// end of the touch, the child got no visible answer, so the level nudges. Moves in between are
// ignored.
void IcecreamCarScene::onPanelTouch(axle::Widget::TouchEventType type) {
    axle::ScrollView* scroll = panel();
    if (!scroll) return;
    if (type == axle::Widget::TouchEventType::Began) {
        _panelAtTouch = scroll->getInnerContainerPosition();
    } else if (type != axle::Widget::TouchEventType::Moved &&
               scroll->getInnerContainerPosition().distance(_panelAtTouch) < 1) {
        nudge(help().lastTouchAt());
    }
}

void IcecreamCarScene::onSpoonArrived(axle::Sprite* spoon) {
    spoon->stopAllActions();
    spoon->setVisible(true);
    icecream::playTimeline(spoon, kSceneFile, "spoonHint", false);
    // Only now can the spoon be taken, although the phase has been kSpoonReady since the button
    // was pressed.
    registerTouchesForSprite(spoon);
}

// `where` is the point of release in world space. When no ice is hit nothing changes: the phase
// stays kSpoonReady and the spoon can be taken again from where it lies.
void IcecreamCarScene::bite(axle::Sprite* spoon, const axle::Vec2& where) {
    // Let go near a scoop, or anywhere over the cones, the spoon bites the nearest one at its edge.
    const Scoop* near = overTheCones(where) ? nearestAcross(where, false) : scoopFor(where);
    const axle::Vec2 location = near ? onTheIce(*near, where, where) : where;
    for (const auto& [scoop, ice] : _scoops) {
        const axle::Vec2 point = ice->convertToNodeSpace(location);
        if (!ice->getBoundingBox().containsPoint(point)) continue;
        // The mark was set by putOn, so a bite lights a star only on a decorated scoop. The sixth
        // star schedules the end of the level after kLevelEndSeconds.
        if (dynamic_cast<BoolObject*>(ice->getUserObject())) {
            ice->setUserObject(BoolObject::create(true));
            lightStar();
            if (_starsPanel && _starsPanel->getLightedStarsCount() > 5) {
                _endScheduled = true;
                runAction(axle::Sequence::create(axle::DelayTime::create(kLevelEndSeconds),
                                                 axle::CallFunc::create([this] { onLevelEnded(); })));
            }
        }
        startNamedSound(_sceneNode, "yum");
        answered();
        auto* clipper = scoop->getChildByName<axle::ClippingNode*>("clipper");
        if (!clipper) continue;
        // The stencil's children are the bites made so far, so the count has to be read before
        // addStencil adds this one.
        const axle::Vec2 rim = biteOnTheRim(ice, point, clipper->getStencil()->getChildrenCount());
        addStencil(rim, clipper->getStencil());
        biteTheInside(scoop, rim);
        dropCrumbs(scoop, ice, rim);
        // Blocks the spoon until returnSpoon has brought it back, since onSpriteTouchBegan gives
        // it out only in kSpoonReady.
        _phase = kBiting;
        returnSpoon(spoon);
        return;
    }
}

// Plays the ice showing in the spoon, then moves and turns the spoon to its rest together. Only
// after both does the phase go back to kSpoonReady for the next bite.
void IcecreamCarScene::returnSpoon(axle::Sprite* spoon) {
    axle::Node* inSpoon = spoon->getChildByName("IcecreamInspoon");
    axle::Timeline* shown = icecream::playTimeline(inSpoon, kSceneFile, "inSpoonVisible", false);
    if (!shown) return;
    shown->setLastFrameCallback([this, spoon, inSpoon, shown] {
        inSpoon->stopAction(shown);
        spoon->runAction(axle::Sequence::create(
            axle::Spawn::create(axle::MoveTo::create(kSpoonReturnSeconds, axle::Vec2(kSpoonRestX, kSpoonRestY)),
                                axle::RotateTo::create(kSpoonReturnSeconds, kSpoonRestRotation)),
            axle::CallFunc::create([this] { _phase = kSpoonReady; })));
    });
}
