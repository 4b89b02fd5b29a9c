/*
 * Runs the settings panel: it places the rows, wires the exit, rating, play-time and sound
 * controls, and shows or hides the whole. The panel's blocker is paused on entering and works only
 * between ShowLayer and HideLayer. Rating and play time both pass through the one calculator held
 * in the panel, so each tap sets its own confirm callback before showing it.
 */
#include "menu/SettingsLayer.h"

#include <algorithm>

#include "audio/ComAudioEffectWrapper.h"
#include "axle/actions/CallFunc.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Platform.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "core/ACustomObjectReader.h"
#include "core/AScene.h"
#include "core/AUtils.h"
#include "menu/CalculatorLayer.h"
#include "menu/PlayTimeLayer.h"

namespace {

// An action without effect, for the last argument of btnAnimation where a button has nothing to do
// there.
axle::CallFunc* nothing() {
    return axle::CallFunc::create([] {});
}

}  // namespace

SettingsLayer::~SettingsLayer() {
    if (_blocker) _blocker->release();
}

bool SettingsLayer::init() {
    if (!Layer::init()) return false;
    // Registered before the panel's children are looked up in onEnter, which expects a child of
    // this class.
    ACustomObjectReader<CalculatorLayer>::registerReader("CalculatorLayer");
    return true;
}

void SettingsLayer::onEnter() {
    Layer::onEnter();
    placeRows();

    auto* dispatcher = axle::Engine::getInstance()->getEventDispatcher();
    if (!_blocker) {
        _blocker = axle::EventListenerTouchOneByOne::create();
        _blocker->retain();
        _blocker->setSwallowTouches(true);
        _blocker->onTouchBegan = [](axle::Touch*) { return true; };
        dispatcher->addEventListenerWithSceneGraphPriority(_blocker, this);
    }
    // Entering leaves the blocker paused, so that a panel not yet opened does not swallow the
    // menu's touches. ShowLayer resumes it.
    dispatcher->pauseEventListenersForTarget(this);

    axle::Node* top = getChildByName("Level4");
    axle::Node* bottom = getChildByName("Level1");
    placeExit();
    if (auto* exit = top ? top->getChildByName<axle::Button*>("Exit") : nullptr) {
        exit->addTouchEventListener([this](axle::Ref* sender, axle::Widget::TouchEventType type) {
            AUtils::btnAnimation(sender, type, axle::CallFunc::create([this] { HideLayer(); }), nothing());
        });
    }
    auto* rating = bottom ? bottom->getChildByName<axle::Button*>("RatingBtn") : nullptr;
    if (rating && !axle::Platform::areLinksOutOffered()) {
        // No way out to the store: the rest of the row closes up around its middle.
        rating->setVisible(false);
        float left = 0, right = 0;
        bool first = true;
        for (axle::Node* child : bottom->getChildren()) {
            if (child == rating) continue;
            // The first child sets both ends; starting from 0 would go wrong for a row lying
            // wholly to one side of it.
            left = first ? child->getPositionX() : std::min(left, child->getPositionX());
            right = first ? child->getPositionX() : std::max(right, child->getPositionX());
            first = false;
        }
        // The row's own x is its middle.
        const float shift = -(left + right) / 2;
        for (axle::Node* child : bottom->getChildren())
            if (child != rating) child->setPositionX(child->getPositionX() + shift);
    } else if (rating) {
        rating->addTouchEventListener([this](axle::Ref* sender, axle::Widget::TouchEventType type) {
            AUtils::btnAnimation(sender, type, axle::CallFunc::create([this] {
                                     // _calculator is looked up at the end of onEnter, after this
                                     // handler is attached, so it is read and checked only when
                                     // the tap comes.
                                     if (!_calculator) return;
                                     _calculator->SetConfirmCallback([this] { rateTouchEventHandler(); });
                                     _calculator->ShowCalculatorLayer();
                                 }),
                                 nothing());
        });
    }
    if (auto* playTime = bottom ? bottom->getChildByName<axle::Button*>("PlayTimeBtn") : nullptr) {
        playTime->addTouchEventListener([this](axle::Ref* sender, axle::Widget::TouchEventType type) {
            AUtils::btnAnimation(sender, type, axle::CallFunc::create([this] {
                                     if (!_calculator) return;
                                     // Set anew on each tap, because the rating button uses the
                                     // same calculator and may have left its own action there. The
                                     // right sum opens the choice, and the choice made then calls
                                     // countPlayTime on whatever scene is running by that time.
                                     _calculator->SetConfirmCallback([] {
                                         PlayTimeLayer::show(PlayTimeLayer::Mode::Day, [] {
                                             axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
                                             if (AScene* running = AScene::loadedIn(scene)) running->countPlayTime();
                                         });
                                     });
                                     _calculator->ShowCalculatorLayer();
                                 }),
                                 nothing());
        });
    }
    setUpSoundBox();

    _calculator = getChildByName<CalculatorLayer*>("CalculatorLayer");
    if (_calculator) _calculator->SetConfirmCallback([this] { rateTouchEventHandler(); });
}

void SettingsLayer::onLayout() {
    Layer::onLayout();
    // Placed on entering; placed again when the screen changes size while it runs.
    if (!isRunning()) return;
    // Rows before exit: placeExit subtracts the position of "Level4", which placeRows has just
    // changed.
    placeRows();
    placeExit();
}

void SettingsLayer::placeExit() {
    axle::Node* top = getChildByName("Level4");
    axle::Node* exit = top ? top->getChildByName<axle::Button*>("Exit") : nullptr;
    if (!exit) return;
    const axle::Node* panel = getChildByName("Panel");
    if (!panel) {
        // Without a panel only x is set: on a window 1000 wide the button goes to 400 within its
        // row.
        exit->setPositionX(axle::Engine::getInstance()->getWinSize().width * 0.5f - 100);
        return;
    }
    // Inside the panel's top right corner, where every app puts its close sign.
    const axle::Rect box = panel->getBoundingBox();
    const axle::Size size = exit->getContentSize();
    // The exit is a child of the row, so the row's position is taken off the panel's corner. With
    // the right edge at 900, an inset of 20, a width of 80 and the row at 500, x is 900 - 20 - 40
    // - 500 = 340.
    exit->setPosition(axle::Vec2(box.getMaxX() - kCloseInset - size.width / 2 - top->getPositionX(),
                                 box.getMaxY() - kCloseInset - size.height / 2 - top->getPositionY()));
}

// Heights are shares of the visible part, which is centred in the window. With a window height of
// 1000 and 800 visible, the offset is 100, "Level1" goes to 260 and "Level4" to 820.
void SettingsLayer::placeRows() {
    auto* engine = axle::Engine::getInstance();
    const double visibleHeight = engine->getVisibleSize().height;
    const double bottomOffset = (engine->getWinSize().height - visibleHeight) * 0.5;
    if (axle::Node* row = getChildByName("Level1"))
        row->setPositionY(static_cast<float>(bottomOffset + visibleHeight * 0.2));
    if (axle::Node* row = getChildByName("Level4"))
        row->setPositionY(static_cast<float>(bottomOffset + visibleHeight * 0.9));
}

void SettingsLayer::setUpSoundBox() {
    axle::Node* row = getChildByName("Level1");
    auto* sound = row ? row->getChildByName<axle::CheckBox*>("Sound") : nullptr;
    if (!sound) return;
    // The box works the other way round from its name: ticked means that sound is off.
    sound->setSelected(ComAudioEffectWrapper::isSoundDisabled());
    sound->addEventListener([](axle::Ref*, axle::CheckBox::EventType type) {
        if (type == axle::CheckBox::EventType::Selected) {
            ComAudioEffectWrapper::disableSound();
            return;
        }
        // Held while sound is still off, so switching on starts this track alone.
        ComAudioEffectWrapper::startMusic(kSoundOnMusic, true);
        ComAudioEffectWrapper::enableSound();
        axle::AudioEngine::getInstance()->setBackgroundMusicVolume(0.8f);
    });
}

// Pairs with HideLayer. Visibility and listeners change together, since a visible panel with a
// paused blocker would let taps through to the menu.
void SettingsLayer::ShowLayer() {
    setVisible(true);
    axle::Engine::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

void SettingsLayer::HideLayer() {
    setVisible(false);
    axle::Engine::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

// Looks up the store address under the platform's name. A missing entry, one that is not a string,
// or an empty address ends the call without opening anything.
void SettingsLayer::rateTouchEventHandler() {
    axle::ValueMap links = axle::FileSystem::getInstance()->readValueMapFromFile(kLinksFile);
    auto link = links.find(AUtils::getPlatformString());
    if (link == links.end() || link->second.getType() != axle::Value::Type::String) return;
    const std::string address = link->second.asString();
    if (!address.empty()) axle::Platform::openURL(address);
}
