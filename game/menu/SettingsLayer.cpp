#include "menu/SettingsLayer.h"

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
#include "core/AUtils.h"
#include "menu/CalculatorLayer.h"

namespace {

axle::CallFunc* nothing() {
    return axle::CallFunc::create([] {});
}

}  // namespace

SettingsLayer::~SettingsLayer() {
    if (_blocker) _blocker->release();
}

bool SettingsLayer::init() {
    if (!Layer::init()) return false;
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
    dispatcher->pauseEventListenersForTarget(this);

    axle::Node* top = getChildByName("Level4");
    axle::Node* bottom = getChildByName("Level1");
    if (auto* exit = top ? top->getChildByName<axle::Button*>("Exit") : nullptr) {
        placeCloseButton(top, exit);
        exit->addTouchEventListener([this](axle::Ref* sender, axle::Widget::TouchEventType type) {
            AUtils::btnAnimation(sender, type, axle::CallFunc::create([this] { HideLayer(); }), nothing());
        });
    }
    auto* rating = bottom ? bottom->getChildByName<axle::Button*>("RatingBtn") : nullptr;
    if (rating && !axle::Platform::areLinksOutOffered()) {
        // No way out to the store: the sound box alone, in the middle of its row.
        rating->setVisible(false);
        if (axle::Node* sound = bottom->getChildByName("Sound"))
            sound->setPositionX((sound->getPositionX() + rating->getPositionX()) / 2);
    } else if (rating) {
        rating->addTouchEventListener([this](axle::Ref* sender, axle::Widget::TouchEventType type) {
            AUtils::btnAnimation(sender, type, axle::CallFunc::create([this] {
                                     if (_calculator) _calculator->ShowCalculatorLayer();
                                 }),
                                 nothing());
        });
    }
    setUpSoundBox();

    _calculator = getChildByName<CalculatorLayer*>("CalculatorLayer");
    if (_calculator) _calculator->SetConfirmCallback([this] { rateTouchEventHandler(); });
}

void SettingsLayer::placeCloseButton(axle::Node* row, axle::Node* exit) {
    const axle::Node* panel = getChildByName("Panel");
    if (!panel) {
        exit->setPositionX(axle::Engine::getInstance()->getWinSize().width * 0.5f - 100);
        return;
    }
    // Inside the panel's top right corner, where every app puts its close sign.
    const axle::Rect box = panel->getBoundingBox();
    const axle::Size size = exit->getContentSize();
    exit->setPosition(axle::Vec2(box.getMaxX() - kCloseInset - size.width / 2 - row->getPositionX(),
                                 box.getMaxY() - kCloseInset - size.height / 2 - row->getPositionY()));
}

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

void SettingsLayer::ShowLayer() {
    setVisible(true);
    axle::Engine::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

void SettingsLayer::HideLayer() {
    setVisible(false);
    axle::Engine::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void SettingsLayer::rateTouchEventHandler() {
    axle::ValueMap links = axle::FileSystem::getInstance()->readValueMapFromFile(kLinksFile);
    auto link = links.find(AUtils::getPlatformString());
    if (link == links.end() || link->second.getType() != axle::Value::Type::String) return;
    const std::string address = link->second.asString();
    if (!address.empty()) axle::Platform::openURL(address);
}
