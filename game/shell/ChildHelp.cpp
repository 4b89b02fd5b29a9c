/*
 * Nudges a small child through a level: it answers refused touches, points an arrow at what the
 * level waits for and sends idle items on their way. A touch listener and a per-frame tick, both
 * set up by start and taken down by stop, share one clock; the listener stamps the latest touch
 * with it, and tick reads the stamp to tell whether anybody plays. Each tick also asks the level
 * for its next node, and a change of that node restarts the wait that leads to the arrow. After
 * setOver(true) refused and answer do nothing and tick stops prompting, while the clock runs on.
 */
#include "shell/ChildHelp.h"

#include <algorithm>

#include "audio/NamedSound.h"
#include "axle/actions/FadeOut.h"
#include "axle/actions/RemoveSelf.h"
#include "axle/actions/ScaleTo.h"
#include "axle/actions/Sequence.h"
#include "axle/actions/Spawn.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Widget.h"
#include "core/AUtils.h"

namespace {

constexpr const char* kTickKey = "childHelp";
constexpr float kArrowScale = 0.8f;
// 160 scaled by 0.8 gives 128 points, the room pointAt wants free above a thing.
constexpr float kArrowHeight = 160 * kArrowScale;  // the picture and its bob
constexpr int kArrowZ = 900;
constexpr float kSquashSeconds = 0.1f, kSquash = 1.15f;
constexpr float kJumpSeconds = 0.1f, kJump = 1.3f;
constexpr float kSparkleSeconds = 0.35f, kSparkleScale = 0.5f;

// The smallest picture under `at` that a squash shows on: seen, not a background, not moved
// by physics or an animation of its own (a squash there would fight it).
axle::Node* squashable(axle::Node* root, const axle::Vec2& at) {
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    const float largest = ChildHelp::kBackgroundShare * visible.width * visible.height;
    axle::Node* best = nullptr;
    // Starting at the background limit lets one comparison do two jobs: a picture must be smaller
    // than the limit and smaller than the best so far. On a 1000 by 600 screen the limit is 0.3 *
    // 600000 = 180000 square points.
    float bestArea = largest;
    std::vector<axle::Node*> stack = {root};
    while (!stack.empty()) {
        axle::Node* node = stack.back();
        stack.pop_back();
        // Leaving before the children are pushed drops the whole branch, so a visible child of a
        // hidden parent is not picked.
        if (!node->isVisible() || node->getOpacity() == 0) continue;
        for (axle::Node* child : node->getChildren()) stack.push_back(child);
        if (!dynamic_cast<axle::Sprite*>(node) && !dynamic_cast<axle::Widget*>(node)) continue;
        if (axle::PhysicsBody::of(node) || node->getNumberOfRunningActions() > 0) continue;
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(node);
        const float area = box.size.width * box.size.height;
        if (!box.containsPoint(at) || area <= 0 || area >= bestArea) continue;
        best = node;
        bestArea = area;
    }
    return best;
}

}  // namespace

ChildHelp::ChildHelp(axle::Node* owner) : _owner(owner) {}

// The listener and the scheduled tick both capture this, so they have to go before the object
// does.
ChildHelp::~ChildHelp() { stop(); }

void ChildHelp::start() {
    if (_started) return;
    _started = true;
    _listener = axle::EventListenerTouchOneByOne::create();
    _listener->onTouchBegan = [this](axle::Touch* touch) {
        _lastTouch = _clock;
        _lastTouchAt = touch->getLocation();
        // A first finger on an empty screen opens a new touch and clears the mark; after that the
        // mark sticks. Fingers counting 1, 2, 3, 2 leave _palm true until all have lifted and one
        // lands again.
        if (_fingers++ == 0) _palm = false;
        _palm = _palm || _fingers >= kPalmFingers;
        return true;
    };
    _listener->onTouchMoved = [this](axle::Touch*) { _lastTouch = _clock; };
    _listener->onTouchEnded = [this](axle::Touch*) {
        _lastTouch = _clock;
        _fingers = std::max(0, _fingers - 1);
    };
    // A cancelled finger has to lower the count as a lifted one does, or the next touch would not
    // start from zero.
    _listener->onTouchCancelled = _listener->onTouchEnded;
    // Before every other listener, swallowing nothing: it only notes that a child plays.
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener, -1);
    // Without this the first tick would take the frames run before start for time passed.
    _frame = axle::Engine::getInstance()->getTotalFrames();
    // Every frame; the time passed is counted in frames, which are of fixed length.
    _owner->schedule(
        [this](float) {
            axle::Engine* engine = axle::Engine::getInstance();
            const std::uint64_t frame = engine->getTotalFrames();
            // Frames in which the tick did not run are made up here: 3 frames at an interval of
            // 1/60 s give 0.05 s.
            const auto dt = static_cast<float>(static_cast<double>(frame - _frame) * engine->getAnimationInterval());
            _frame = frame;
            tick(dt);
        },
        0, kTickKey);
}

void ChildHelp::stop() {
    if (!_started) return;
    _started = false;
    if (_listener) axle::Engine::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    _listener = nullptr;
    _owner->unschedule(kTickKey);
}

// The holder is kept as a plain pointer, so it has to live as long as refused may be called.
void ChildHelp::setRefusedSound(axle::Node* holder, std::string name) {
    _soundHolder = holder;
    _soundName = std::move(name);
}

// Passing false lets the help speak again, but the loose items dropped here do not come back.
void ChildHelp::setOver(bool over) {
    _over = over;
    if (over) {
        hideArrow();
        _loose.clear();
    }
}

// _lastTouch starts at -1000, so nobody counts as playing before the first touch. A finger that
// rests without moving stops counting too, since landing, moving and lifting are what renew the
// stamp.
bool ChildHelp::isPlaying() const { return _clock - _lastTouch <= kPlayingSeconds; }

bool ChildHelp::isArrowShown() const { return _arrow && _arrow->isVisible(); }

void ChildHelp::refused(const axle::Vec2& at) {
    if (_over) return;
    if (_clock - _lastSound >= kRefusedSoundGap && !_soundName.empty()) {
        _lastSound = _clock;
        startNamedSound(_soundHolder, _soundName);
    }
    squashAt(at);
    if (axle::Node* next = nextThing()) {
        // Read before pointAt, which makes the arrow visible: an arrow that has just appeared
        // stays still, one that was there already jumps.
        const bool shown = isArrowShown();
        pointAt(next);
        if (shown) jumpArrow();
        // The action count also keeps a thing that squashAt has just squashed from being squashed
        // twice.
        if (!axle::PhysicsBody::of(next) && next->getNumberOfRunningActions() == 0) squash(next);
    }
}

void ChildHelp::answer(const axle::Vec2& at) {
    if (!_over) squashAt(at);
}

void ChildHelp::progressed() {
    _still = 0;
    if (!_arrowAlways) hideArrow();
}

// An _onItsOwn that returns false leaves _still growing, so the level is asked again on the
// following ticks while the child plays on.
void ChildHelp::tick(float dt) {
    _clock += dt;
    tendLoose(dt);
    if (_over) return;
    axle::Node* next = nextThing();
    // _lastNext is compared and never followed, so the node it names need not exist any more.
    if (next != _lastNext) {
        _lastNext = next;
        progressed();
    } else {
        _still += dt;
    }
    // progressed leaves the arrow up when _arrowAlways is set, so a busy level has to hide it
    // here.
    if (!next) {
        hideArrow();
        return;
    }
    // An arrow already showing is placed anew each tick, so it follows a thing that moves.
    if (_arrowAlways || _still >= kPromptSeconds || isArrowShown()) pointAt(next);
    // A child plays on and does not take it: it goes by itself, once, then the wait starts again.
    if (_onItsOwn && _still >= kOnItsOwnSeconds && isPlaying() && _onItsOwn(next)) progressed();
}

void ChildHelp::pointAt(axle::Node* thing) {
    if (!thing->getParent()) return;
    if (!_arrow) {
        _arrow = axle::Node::create();
        _arrow->setName(kArrowName);
        _arrow->setScale(kArrowScale);
        if (axle::Node* picture = axle::SceneReader::createNodeWithFile(kArrowFile)) {
            _arrow->addChild(picture);
            if (axle::Timeline* bob = axle::SceneReader::createTimeline(kArrowFile)) {
                picture->runAction(bob);
                bob->playFrom(0, true);
            }
        }
        // The arrow is attached once, to what layer() is at that moment, so setScene belongs
        // before the first prompt.
        layer()->addChild(_arrow, kArrowZ);
    }
    // Above the thing, pointing down; below it, pointing up, when above would leave the screen.
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(thing);
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    // With a visible height of 640, a thing whose top is at 500 needs 500 + 8 + 128 = 636 and gets
    // the arrow above; one with its top at 510 needs 646 and gets it below.
    const bool above = box.getMaxY() + kArrowGap + kArrowHeight <= visible.height;
    const axle::Vec2 tip(std::clamp(box.getMidX(), 0.0f, visible.width),
                         above ? box.getMaxY() + kArrowGap : box.getMinY() - kArrowGap);
    _arrow->setPosition(layer()->convertToNodeSpace(tip));
    _arrow->setRotation(above ? 0 : 180);
    _arrow->setVisible(true);
}

axle::Node* ChildHelp::layer() const { return _scene ? _scene : _owner; }

void ChildHelp::hideArrow() {
    if (_arrow) _arrow->setVisible(false);
}

void ChildHelp::jumpArrow() {
    // The tag shows that a jump is still running; quick refusals do not pile up jumps.
    if (!_arrow || _arrow->getActionByTag(kJumpTag)) return;
    axle::Action* jump = axle::Sequence::create(axle::ScaleTo::create(kJumpSeconds, kArrowScale * kJump),
                                                axle::ScaleTo::create(kJumpSeconds, kArrowScale));
    jump->setTag(kJumpTag);
    _arrow->runAction(jump);
}

void ChildHelp::squashAt(const axle::Vec2& at) {
    axle::Node* thing = _scene ? squashable(_scene, at) : nullptr;
    if (thing)
        squash(thing);
    else
        sparkleAt(at);
}

// Width times 1.15 and height divided by 1.15 keep the area the same. The scales read here are
// what the thing returns to, so it must be at rest: started in mid-squash, it would settle at a
// stretched size. Both callers check for running actions first.
void ChildHelp::squash(axle::Node* thing) {
    const float x = thing->getScaleX(), y = thing->getScaleY();
    axle::Action* squash = axle::Sequence::create(axle::ScaleTo::create(kSquashSeconds, x * kSquash, y / kSquash),
                                                  axle::ScaleTo::create(kSquashSeconds, x, y));
    squash->setTag(kSquashTag);
    thing->runAction(squash);
}

void ChildHelp::sparkleAt(const axle::Vec2& at) {
    axle::Sprite* sparkle = axle::Sprite::create(kSparklePicture);
    if (!sparkle) return;
    sparkle->setAnchorPoint(axle::Vec2(0.5f, 0.5f));
    sparkle->setPosition(layer()->convertToNodeSpace(at));
    // It grows from 0.25 to 0.5 while it fades, then removes itself.
    sparkle->setScale(kSparkleScale / 2);
    layer()->addChild(sparkle, kArrowZ);
    sparkle->runAction(axle::Sequence::create(axle::Spawn::create(axle::ScaleTo::create(kSparkleSeconds, kSparkleScale),
                                                                  axle::FadeOut::create(kSparkleSeconds)),
                                              axle::RemoveSelf::create()));
}

void ChildHelp::watchLoose(axle::Node* item, float seconds, FindWay findWay) {
    // Watching an item again replaces its entry, so it is listed once and its wait starts from
    // zero.
    forgetLoose(item);
    _loose.push_back({item, 0, seconds, std::move(findWay)});
}

void ChildHelp::forgetLoose(const axle::Node* item) {
    std::erase_if(_loose, [item](const Loose& loose) { return loose.item.get() == item; });
}

bool ChildHelp::isLoose(const axle::Node* item) const {
    return std::any_of(_loose.begin(), _loose.end(), [item](const Loose& loose) { return loose.item.get() == item; });
}

void ChildHelp::restartWaits() {
    for (Loose& loose : _loose) loose.waited = 0;
}

std::vector<axle::Node*> ChildHelp::looseItems() const {
    std::vector<axle::Node*> items;
    for (const Loose& loose : _loose) items.push_back(loose.item.get());
    return items;
}

void ChildHelp::tendLoose(float dt) {
    // The entry's RefPtr keeps the node alive, so its parent can still be asked for after the
    // level has removed it.
    std::erase_if(_loose, [](const Loose& loose) { return !loose.item->getParent(); });
    if (_loose.empty()) return;
    // Nobody plays: the item waits where it is, for a child to come back.
    if (!isPlaying()) return;
    for (Loose& loose : _loose) loose.waited += dt;
    // The walk works on a copy: sending an item on changes the list. One goes at a time, since
    // it may change what the others can do.
    const std::vector<Loose> items = _loose;
    for (const Loose& loose : items) {
        // An earlier findWay in this walk may have returned false and still taken other items off
        // the list.
        if (loose.waited < loose.seconds || !isLoose(loose.item.get())) continue;
        // On false the item stays listed and is tried again next tick with a longer wait, which
        // lets findWay settle for less as time goes by.
        if (loose.findWay(loose.item.get(), loose.waited)) {
            forgetLoose(loose.item.get());
            return;
        }
    }
}
