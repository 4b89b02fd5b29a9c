/*
 * Runs the Christmas factory as a chain of states: a tap brings the tipper, toys are dragged one
 * by one from the current box to the intake, the start button runs the machine, and the finished
 * gift comes forward to be opened. _state decides what a touch does, while _nextState holds the
 * state to enter once the running step is over. The number of toys left in _currentBox drives the
 * power bar, the start button and the choice of the next state, so a toy must leave its box as
 * soon as it is grabbed. After the gift is opened, the raccoon carries it off, and its return ends
 * the level.
 */
#include "levels/jamfactory/ChristmasScene.h"

#include <random>

#include "audio/ComAudioEffectWrapper.h"
#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/Hide.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/RepeatForever.h"
#include "axle/actions/RotateBy.h"
#include "axle/actions/ScaleTo.h"
#include "axle/actions/Sequence.h"
#include "axle/actions/Show.h"
#include "axle/actions/TintTo.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/input/Touch.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Log.h"
#include "axle/platform/Random.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Button.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "shell/ChildHelp.h"

namespace {

// Seconds from the gift setting off on the belt to its move to the front of the screen.
constexpr float kGiftDelay = 4.0f;
// Where the gift is shown, as a part of the screen's height from the bottom.
constexpr float kGiftShownHeight = 0.3f;
constexpr int kRaccoonBackZOrder = 9;
// Where the arrow stands to point down at a toy lying loose.
const axle::Vec2 kArrowOverToy(0, 70);

axle::Node* randomChild(axle::Node* parent) {
    if (!parent || parent->getChildrenCount() == 0) return nullptr;
    // Both bounds are included, so three children give 0 to 2. The check above matters: with no
    // children the unsigned count minus one would wrap to a huge index.
    std::uniform_int_distribution<std::size_t> pick(0, parent->getChildrenCount() - 1);
    return parent->getChildren().at(pick(axle::Random::engine()));
}

void playUnlessSilent(axle::Node* node, const std::string& name) {
    if (ComAudioEffectWrapper::isSoundDisabled()) return;
    if (axle::AudioComponent* sound = namedSound(node, name)) sound->playEffect();
}

}  // namespace

axle::Scene* ChristmasScene::createScene() {
    return createFactoryScene<ChristmasScene>("ChristmasSceneLayer", axle::PhysicsWorld::kDebugDrawNone);
}

bool ChristmasScene::init() {
    if (!initFactory(kSceneFile, {"ChristmasLayer"}, {"Tipler", "AutoClave", "Roll", "Suck", "End", "Wow", "Yum"}))
        return false;
    // The gift's prize comes out of its box at the end: without it the level never finishes.
    return requireNode(getLayerNode(), "Raccoon/Hand_R/FullJarPosition", kSceneFile) && requireSceneFile(kPrizeFile) &&
           requireTimeline(kPrizeFile);
}

// The numbers, not the order of the calls, decide what covers what: the tipper (4) passes behind
// the floor mask (7) and the belt (8), and the autoclave (10) covers them all, with only the bag
// (11) above it here.
void ChristmasScene::setupZOrdersAndVisibility() {
    setChildZOrder("BG", 0);
    orderItemsAndSmokePuffs();
    setChildZOrder("Bag", 11);
    setChildZOrder("Tipper", 4);
    setChildZOrder("FloorMask", 7);
    setupRaccoon();
    setChildZOrder("Conveyor", 8);
    setChildZOrder("ConveyorTop", 9);
    setChildZOrder("Autoclave", 10);
}

axle::Node* ChristmasScene::partsNode() const {
    axle::Node* tipper = child("Tipper");
    return tipper ? tipper->getChildByName("partsNode") : nullptr;
}

// takeToy asks _boxes only whether there was anything to pack; how many boxes remain is read from
// partsNode, which shrinks as emptied boxes are removed.
void ChristmasScene::setupEmptyJarVector() {
    _boxes.clear();
    if (axle::Node* parts = partsNode())
        for (axle::Node* box : parts->getChildren()) _boxes.pushBack(box);
    chooseBox();
}

// Leaves _currentBox null when no box is left, so its users check it first.
void ChristmasScene::chooseBox() { _currentBox = randomChild(partsNode()); }

void ChristmasScene::onEnter() {
    FactoryScene::onEnter();
    runSantaBreathAnimation();
    listenForSantaTouches();
    // The music comes last because this return skips it when sound is off; Santa must breathe and
    // answer touches either way.
    if (ComAudioEffectWrapper::isSoundDisabled()) return;
    auto* audio = axle::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(kMusicFile);
    audio->playBackgroundMusic(kMusicFile, true);
    audio->setBackgroundMusicVolume(kMusicVolume);
}

void ChristmasScene::onEnterTransitionDidFinish() {
    FactoryScene::onEnterTransitionDidFinish();
    setupConveyorAndFloor();
    resertPowerBar();
    setupAutoclave();
    setupGurlandAnimation();
    // Noted before the arrow is sent to any toy, since onLooseItemsTended needs this place to
    // bring it back.
    if (axle::Node* arrow = child("arrow")) _arrowHome = arrow->getPosition();
    _state = TipperArrive;
}

void ChristmasScene::setupGurlandAnimation() {
    axle::Node* garland = child("garland_on");
    axle::Node* tree = child("tree_light");
    if (!garland || !tree) return;
    // A four-second cycle: two seconds with the garland as it was, then two with the tree lit
    // instead. The action runs on the scene and holds both nodes by plain pointer, so neither may
    // be removed while the scene runs.
    runAction(axle::RepeatForever::create(
        axle::Sequence::create(axle::DelayTime::create(2.0f), axle::CallFunc::create([garland, tree] {
                                   garland->setVisible(false);
                                   tree->setVisible(true);
                               }),
                               axle::DelayTime::create(2.0f), axle::CallFunc::create([garland, tree] {
                                   garland->setVisible(true);
                                   tree->setVisible(false);
                               }))));
}

void ChristmasScene::runSantaBreathAnimation() {
    axle::Node* santa = child("Santa");
    if (!santa) return;
    // Clears the laugh or an older breath first; otherwise two timelines would move Santa at once.
    santa->stopAllActions();
    if (axle::Timeline* breath = axle::SceneReader::createTimeline(kSantaFile)) {
        breath->play("idle", true);
        santa->runAction(breath);
    }
}

// A child who touches Santa hears him laugh; touches while he laughs change nothing.
void ChristmasScene::listenForSantaTouches() {
    axle::Node* santa = child("Santa");
    if (!santa) return;
    AUtils::listenForTouches(
        santa,
        [this, santa](axle::Touch* touch) {
            if (!_santaLaughing && AUtils::convertNodeToWorldSpaceRect(santa).containsPoint(touch->getLocation()))
                runSantaHoHo();
            // The touch is left unclaimed even when Santa laughs, so the same tap can still do its
            // work in the game, such as bringing the tipper.
            return false;
        },
        nullptr, nullptr);
}

void ChristmasScene::runSantaHoHo() {
    axle::Node* santa = child("Santa");
    if (!santa) return;
    playUnlessSilent(santa, "ohoho");
    // onGiftMade calls this without looking at _santaLaughing. A laugh already running is dropped
    // here together with its callback, and the new one takes over clearing the flag.
    santa->stopAllActions();
    if (axle::Timeline* laugh = axle::SceneReader::createTimeline(kSantaFile)) {
        // Set only when there is a timeline, because its last frame is the only thing that clears
        // the flag; otherwise Santa would ignore touches for good.
        _santaLaughing = true;
        laugh->setLastFrameCallback([this] {
            _santaLaughing = false;
            runSantaBreathAnimation();
        });
        laugh->play("santa", false);
        santa->runAction(laugh);
    }
}

void ChristmasScene::runArrowAnimation() {
    axle::Node* arrow = child("arrow");
    if (!arrow) return;
    arrow->setVisible(true);
    if (axle::Timeline* hint = axle::SceneReader::createTimeline(ChildHelp::kArrowFile)) {
        hint->playFrom(0, true);
        arrow->runAction(hint);
    }
}

void ChristmasScene::stopArrowAnimation() {
    if (axle::Node* arrow = child("arrow")) {
        arrow->setVisible(false);
        arrow->stopAllActions();
    }
}

void ChristmasScene::resertPowerBar() {
    axle::Node* power = autoclaveChild("power");
    if (!power) return;
    for (axle::Node* cell : power->getChildren()) {
        cell->setVisible(false);
        cell->stopAllActions();
    }
}

// Lights the cell whose index is the number of toys still in the box, the grabbed one being
// already out. With five toys and five cells the first toy lights cell 4 and the last lights cell
// 0. With more toys than cells the early ones light nothing: six toys and four cells stay dark at
// 5 and 4 left, then light from 3 down.
void ChristmasScene::runNextPowerBar() {
    if (!_currentBox) return;
    for (axle::Node* toy : _currentBox->getChildren()) toy->stopAllActions();
    axle::Node* power = autoclaveChild("power");
    const std::size_t left = _currentBox->getChildrenCount();
    if (!power || left >= power->getChildrenCount()) return;
    axle::Node* cell = power->getChildren().at(left);
    cell->setVisible(true);
    cell->runAction(getFlashesAnimation());
}

// Two dips to grey in two seconds, ending on 255 so that the cell or button keeps its full colour
// afterwards. Each call builds a new sequence for the one node that runs it.
axle::Sequence* ChristmasScene::getFlashesAnimation() {
    return axle::Sequence::create(axle::TintTo::create(0.5f, 150, 150, 150), axle::TintTo::create(0.5f, 255, 255, 255),
                                  axle::TintTo::create(0.5f, 150, 150, 150), axle::TintTo::create(0.5f, 255, 255, 255));
}

bool ChristmasScene::onTouchBegan(axle::Touch* touch) {
    const axle::Vec2 at = touch->getLocation();
    switch (_state) {
        case Busy:
        case PressStart:
            return false;
        case TipperArrive: {
            _nextState = GrabJar;
            playEffect("Tipler");
            if (axle::Node* tipper = child("Tipper")) {
                // Only the x changes; the tipper keeps the height it has in the scene file.
                _tipperParked = axle::Vec2(230, tipper->getPositionY());
                tipper->runAction(
                    axle::Sequence::create(axle::MoveTo::create(2.0f, _tipperParked), axle::CallFunc::create([this] {
                                               runArrowAnimation();
                                               _state = _nextState;
                                               _audioManager->StopAllEffect();
                                               axle::log::debug("TipperUnload");
                                           })));
            }
            // Taps do nothing while the tipper travels. The callback above replaces this with
            // _nextState, here GrabJar, when the move ends two seconds later.
            _state = Busy;
            axle::log::debug("IsAnimated");
            return true;
        }
        case GrabJar:
            return takeToy(at);
        case GiftShown:
            runPrizeDisappearAnimation();
            // Changed at once, not when the prize has gone, so a second tap cannot start the
            // opening again.
            _state = Done;
            return true;
        default:
            return true;
    }
}

// Returns true only when a toy is now held. While one is already out, no second one leaves the
// box: the touch must land on the first one's glow to pick it up again.
bool ChristmasScene::takeToy(const axle::Vec2& at) {
    if (_draggedNode) {
        axle::Node* glow = _draggedNode->getChildByName("circle");
        if (!glow || !AUtils::convertNodeToWorldSpaceRect(glow).containsPoint(at)) return false;
        pickUp(_draggedNode, at);
        return true;
    }
    // Nothing to pack at all: the level ends as when the last box is done.
    if (_boxes.empty() || !_currentBox) return finishWithoutGift();

    // Counted before the toy leaves the box, so 1 means that this grab empties it. _nextState is
    // only a note here; onToySucked makes it the state once the machine has the toy.
    if (_currentBox->getChildrenCount() == 1) {
        stopArrowAnimation();
        _nextState = PressStart;
    } else {
        _nextState = GrabJar;
    }
    axle::Node* tipper = child("Tipper");
    if (!tipper || !AUtils::touchArea(tipper).containsPoint(at)) return false;

    // An emptied box goes only now, at the next grab, because onGiftMade still reads its texture
    // for the gift.
    if (_currentBox->getChildrenCount() == 0) {
        _currentBox->removeFromParent();
        _currentBox = nullptr;
        if (partsNode()->getChildrenCount() == 0) return finishWithoutGift();
        chooseBox();
    }

    axle::Node* chosen = randomChild(_currentBox);
    // The copy is made before the original is removed, as the removal may destroy it. That removal
    // also lowers the count that runNextPowerBar and onToySucked read.
    axle::Sprite* toy = centredCopy(chosen);
    toy->setName("toy");
    chosen->removeFromParent();
    // Sized by the toy alone, so the glow around it does not widen the body.
    axle::PhysicsBody* body = axle::PhysicsBody::createBox(toy->getContentSize(), axle::PhysicsMaterial(1, 0.5f, 0.1f));

    axle::Sprite* glow = centredCopy(child("rays"));
    // takeToy looks for this name when a dropped toy is picked up again, and onJarAtIntake when it
    // hides the glow.
    glow->setName("circle");
    axle::Node* holder = axle::Node::create();
    holder->addChild(glow);
    holder->addChild(toy);
    makeItemBody(holder, body, 2);
    glow->runAction(axle::RepeatForever::create(axle::RotateBy::create(4.0f, 360)));
    // The holder must carry this name although it holds a toy: intakeFor and wantsInIntake accept
    // nothing else.
    _layerNode->addChild(holder, kCarriedZOrder, "EmptyJar");
    toy->setLocalZOrder(kCarriedZOrder);
    pickUp(holder, at);
    axle::log::debug("Grad EmptyJar");
    return true;
}

// Ends the level without machine or raccoon. It returns false so that takeToy can hand the result
// straight on as a touch that took nothing.
bool ChristmasScene::finishWithoutGift() {
    _levelOver = true;
    onLevelEnded();
    _state = Done;
    stopArrowAnimation();
    return false;
}

void ChristmasScene::onTouchMoved(axle::Touch* touch) {
    if (!_draggedNode) return;
    const axle::Vec2 at = touch->getLocation();
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    // Near any edge of the screen the item stops following and waits at its last place, so it
    // cannot be dragged out of reach.
    if (at.x > kDragInset && at.x < visible.width - kDragInset && at.y > kDragInset &&
        at.y < visible.height - kDragInset)
        moveToTouch(_draggedNode, at);
}

axle::Node* ChristmasScene::intakeFor(const axle::Node* item) const {
    return item->getName() == "EmptyJar" ? intakeMarker("JarEdge") : nullptr;
}

// An item is wanted only in GrabJar, so nothing enters while the machine is busy or waits for its
// start button.
bool ChristmasScene::wantsInIntake(const axle::Node* item) const {
    return item->getName() == "EmptyJar" && _state == GrabJar;
}

void ChristmasScene::takeIn(axle::Node* item, axle::Node* edge) { onJarAtIntake(item, edge); }

axle::Node* ChristmasScene::stageThing() const {
    switch (_state) {
        case TipperArrive:
            // Any tap brings the tipper: Santa, in the middle of the room, shows where.
            return child("Santa");
        case GrabJar:
            return _nextState != PressStart ? child("Tipper") : nullptr;
        case GiftShown:
            return _gift;
        default:
            return nullptr;
    }
}

// _arrowOnToy records that the arrow has been borrowed from the tipper. The animation starts only
// when it is first borrowed, while the position is set on each call, so the arrow keeps up with a
// toy that still moves.
void ChristmasScene::onLooseItemsTended() {
    axle::Node* arrow = child("arrow");
    if (!arrow) return;
    const std::vector<axle::Node*> loose = getLooseItems();
    if (!loose.empty() && _state == GrabJar) {
        // The arrow leaves the tipper for the toy lying loose: that is what to take now.
        if (!_arrowOnToy) runArrowAnimation();
        _arrowOnToy = true;
        arrow->setPosition(loose.front()->getPosition() + kArrowOverToy);
        return;
    }
    if (!_arrowOnToy || !loose.empty()) return;
    arrow->setPosition(_arrowHome);
    // The toy on its way in: the arrow shows again once the machine has it.
    if (_state == Busy) {
        // _arrowOnToy stays true on this path, so a later call, once the state is no longer Busy,
        // comes past here and decides whether the arrow shows again.
        arrow->setVisible(false);
        return;
    }
    _arrowOnToy = false;
    if (_state == GrabJar && _nextState != PressStart)
        runArrowAnimation();
    else
        stopArrowAnimation();
}

void ChristmasScene::onJarAtIntake(axle::Node* holder, axle::Node* edge) {
    // The toy left its box in takeToy, so the count the power bar reads already excludes it.
    runNextPowerBar();
    show(holder->getChildByName("circle"), false);
    suckIntoIntake(holder, edge, holder->getContentSize().height, [this](axle::Node* sucked) { onToySucked(sucked); });
}

void ChristmasScene::onToySucked(axle::Node* holder) {
    // Must come before the removal, which may destroy the holder while it is still remembered as
    // the dragged item.
    forgetIfDragged(holder);
    holder->removeFromParent();
    // The box is empty, so this was its last toy: the start button wakes and flashes for two
    // seconds.
    if (_currentBox && _currentBox->getChildrenCount() == 0 && _startButton) {
        setStartButtonEnabled(true);
        _startButton->runAction(getFlashesAnimation());
    }
    // Takes up what takeToy noted at the grab: GrabJar while the box had more toys, PressStart
    // after the last.
    _state = _nextState;
    show(autoclaveChild("JarBtn_active"), true);
    show(autoclaveChild("JarBtn"), false);
    stopHelpAnimation(EmptyJarHelpSign);
}

void ChristmasScene::onStartPressed(axle::Ref*, axle::Widget::TouchEventType type) {
    if (!isRelease(type)) return;
    if (_startButton) _startButton->stopAllActions();
    // Only a release in PressStart starts the machine. Since the state turns Busy right after, a
    // second press cannot start it twice.
    if (_state != PressStart) return;
    _state = Busy;
    _nextState = GrabJar;
    runMachine([this] { onGiftMade(); });
}

void ChristmasScene::onGiftMade() {
    resertPowerBar();
    // The gift wears the picture of the box just packed; when that box is no sprite, makeProduct
    // gets a null texture instead.
    auto* wrapped = dynamic_cast<axle::Sprite*>(_currentBox);
    _gift = makeProduct(wrapped ? wrapped->getTexture() : nullptr, 0.5f);
    if (axle::Node* prize = axle::SceneReader::createNodeWithFile(kPrizeFile)) {
        prize->setName("prize");
        // The middle of the gift's lower edge: on a gift 200 wide the prize stands at (100, 0).
        prize->setPosition(_gift->getContentSize().width / 2, 0);
        _gift->addChild(prize);
    }
    _conveyorRunning = true;
    rollProduct();
    runSantaHoHo();
    axle::Node* gift = _gift;
    runAction(axle::Sequence::create(axle::DelayTime::create(kGiftDelay),
                                     axle::CallFunc::create([this, gift] { runPrizeMoveAnimation(gift); })));
}

void ChristmasScene::runPrizeMoveAnimation(axle::Node* gift) {
    // Without this the physics would go on moving the gift against the MoveTo and pull it down
    // while it is shown.
    if (axle::PhysicsBody* body = axle::PhysicsBody::of(gift)) body->setEnabled(false);
    _audioManager->StopAllEffect();
    // The place on the belt, kept so that runPrizeDisappearAnimation can send the gift back there.
    _giftHome = gift->getPosition();
    // Shown over the machinery: on a wide screen the middle is in front of the autoclave. It
    // stops below the belt, where it hides neither Santa nor the tree.
    gift->setLocalZOrder(kCarriedZOrder);
    const axle::Size window = axle::Engine::getInstance()->getVisibleSize();
    // The growth is started as an action of its own, so it runs during the same half second as the
    // move instead of before it. The target is a screen point turned into the parent's space: on a
    // screen 1000 high it lies 300 from the bottom. The gift can be opened only once the move has
    // ended.
    gift->runAction(
        axle::Sequence::create(axle::CallFunc::create([gift] { gift->runAction(axle::ScaleTo::create(0.5f, 1.0f)); }),
                               axle::MoveTo::create(0.5f, gift->getParent()->convertToNodeSpace(axle::Vec2(
                                                              window.width / 2, window.height * kGiftShownHeight))),
                               axle::CallFunc::create([this] { _state = GiftShown; })));
}

// The steps follow one another: the prize plays its timeline and is hidden, the gift glides back
// to _giftHome, and only then does playFinishAnimation run. Without a prize or its timeline
// nothing starts.
void ChristmasScene::runPrizeDisappearAnimation() {
    axle::Node* gift = _gift;
    axle::Node* prize = gift ? gift->getChildByName("prize") : nullptr;
    axle::Timeline* open = prize ? axle::SceneReader::createTimeline(kPrizeFile) : nullptr;
    if (!open) return;
    open->setLastFrameCallback([this, gift, prize] {
        prize->setVisible(false);
        gift->runAction(axle::Sequence::create(axle::MoveTo::create(0.5f, _giftHome),
                                               axle::CallFunc::create([this] { playFinishAnimation(); })));
    });
    prize->runAction(open);
    open->play("PrizeDisappear", false);
}

void ChristmasScene::onRaccoonAppeared() {
    axle::Node* raccoon = child("Raccoon");
    axle::Node* hand = raccoon ? raccoon->getChildByName("Hand_R") : nullptr;
    axle::Node* place = hand ? hand->getChildByName("FullJarPosition") : nullptr;
    if (!place || _fullJars.empty()) return;
    stopSharedAnimation(raccoon);
    axle::Node* gift = _fullJars.back();
    // The gift becomes a child of the place in the raccoon's hand, so it travels with the hand.
    // The raccoon leaves only in the next step, when the gift is already attached.
    gift->runAction(axle::Sequence::create(
        axle::CallFunc::create([gift, place] { reparent(gift, place, axle::Vec2(30, 30), 1.6f); }),
        axle::CallFunc::create([this] { runRaccoonOff(); })));
}

void ChristmasScene::onRaccoonGone() {
    axle::Node* raccoon = child("Raccoon");
    if (!raccoon) return;
    // Behind the machine (10), in front of the belt: coming back, its tail must not cross the machine's face.
    raccoon->setLocalZOrder(kRaccoonBackZOrder);
    // Ends whatever still runs from the way out, so that it does not mix with the walk back in.
    raccoon->stopAllActions();
    // The level ends at the last frame of the return, not when the gift is carried off. As in
    // finishWithoutGift, _levelOver is set before onLevelEnded is called.
    playSharedAnimation(raccoon, "RacoonIncome", [this] {
        playUnlessSilent(_layerNode, "ugu");
        _levelOver = true;
        onLevelEnded();
        _state = Done;
    });
}
