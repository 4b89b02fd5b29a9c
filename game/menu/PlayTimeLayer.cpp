/*
 * Shows one reusable layer in two modes and turns a tap on a clock face into a change of PlayTime.
 * show finds or builds the layer, onEnter wires its buttons once, and setUp prepares captions and
 * callbacks for each showing. A tap goes through choose, which applies the minutes, closes the
 * layer and then runs the callback.
 */
#include "menu/PlayTimeLayer.h"

#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Button.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "menu/PlayTime.h"

namespace {

// Gives "Off" for 0 and "Minutes10" for 10. Wiring, marking and minutesOf share it, so the names
// in the scene file must match this form.
std::string buttonName(int minutes) { return minutes == 0 ? "Off" : "Minutes" + std::to_string(minutes); }

}  // namespace

PlayTimeLayer::~PlayTimeLayer() {
    if (_blocker) _blocker->release();
}

PlayTimeLayer* PlayTimeLayer::find() {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (axle::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<PlayTimeLayer*>(child)) return layer;
    return nullptr;
}

bool PlayTimeLayer::isShown() {
    PlayTimeLayer* layer = find();
    return layer && layer->isVisible();
}

bool PlayTimeLayer::show(Mode mode, std::function<void()> chosen, std::function<void()> quit) {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    if (!scene) return false;
    PlayTimeLayer* layer = find();
    if (!layer) {
        ACustomObjectReader<PlayTimeLayer>::registerReader("PlayTimeLayer");
        layer = dynamic_cast<PlayTimeLayer*>(axle::SceneReader::createNodeWithFile(kFile));
        if (!layer) return false;
        axle::LayoutPass::apply(layer);
        // Added before setUp, which relies on the layer being in place to resume its listeners. On
        // a later show the layer is already there and only setUp runs.
        scene->addChild(layer, kZOrder);
    }
    layer->setUp(mode, std::move(chosen), std::move(quit));
    return true;
}

int PlayTimeLayer::minutesOf(const std::string& name) {
    for (int minutes : PlayTime::kChoices)
        if (name == buttonName(minutes)) return minutes;
    return -1;
}

bool PlayTimeLayer::init() {
    if (!ColorLayer::init()) return false;
    axle::LayoutPass::fillScreen(this);
    return true;
}

void PlayTimeLayer::onEnter() {
    ColorLayer::onEnter();
    if (!_blocker) {
        _blocker = axle::EventListenerTouchOneByOne::create();
        // The layer keeps its own reference, given back in the destructor, so the pointer stays
        // valid as long as the layer lives.
        _blocker->retain();
        _blocker->setSwallowTouches(true);
        // Claiming each touch, with swallowing on, keeps taps beside the buttons from reaching the
        // scene beneath.
        _blocker->onTouchBegan = [](axle::Touch*) { return true; };
        axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_blocker, this);
    }
    axle::Node* bg = getChildByName("BG");
    // The layer can enter more than once; the flag keeps the handlers from being attached again.
    if (!bg || _wired) return;
    _wired = true;
    for (int minutes : PlayTime::kChoices) {
        auto* button = bg->getChildByName<axle::Button*>(buttonName(minutes));
        if (!button) continue;
        if (axle::Node* label = AUtils::findLocalisedChild(button, "Label")) label->setVisible(true);
        button->addTouchEventListener([this, minutes](axle::Ref*, axle::Widget::TouchEventType type) {
            if (type == axle::Widget::TouchEventType::Ended) choose(minutes);
        });
    }
    if (auto* button = bg->getChildByName<axle::Button*>("BtnClose"))
        button->addTouchEventListener([this](axle::Ref*, axle::Widget::TouchEventType type) {
            if (type == axle::Widget::TouchEventType::Ended) close();
        });
    if (auto* button = bg->getChildByName<axle::Button*>("BtnQuit"))
        button->addTouchEventListener([this](axle::Ref*, axle::Widget::TouchEventType type) {
            if (type != axle::Widget::TouchEventType::Ended) return;
            // Copied first, because close clears _quit. The callback runs last, when the layer is
            // already hidden and may be shown anew.
            std::function<void()> quit = _quit;
            close();
            if (quit) quit();
        });
}

void PlayTimeLayer::setUp(Mode mode, std::function<void()> chosen, std::function<void()> quit) {
    _mode = mode;
    _chosen = std::move(chosen);
    _quit = std::move(quit);
    axle::Node* bg = getChildByName("BG");
    if (bg) {
        // The layer is reused, so a caption from the other mode may still be visible. Captions of
        // every language are hidden, then the one that fits is shown.
        for (const std::string& suffix : AUtils::getLocalisationSuffixes()) {
            if (axle::Node* c = bg->getChildByName("DayCaption" + suffix)) c->setVisible(false);
            if (axle::Node* c = bg->getChildByName("MoreCaption" + suffix)) c->setVisible(false);
        }
        if (axle::Node* caption = AUtils::findLocalisedChild(bg, mode == Mode::Day ? "DayCaption" : "MoreCaption"))
            caption->setVisible(true);
        if (axle::Node* quitButton = bg->getChildByName("BtnQuit")) quitButton->setVisible(mode == Mode::Tonight);
        // The day's choice is marked; tonight every clock adds to today.
        axle::Node* selected = bg->getChildByName("Selected");
        // With 20 minutes a day this finds "Minutes20", and with the limit off it finds "Off".
        axle::Node* current = bg->getChildByName(buttonName(PlayTime::getMinutesADay()));
        if (selected) {
            selected->setVisible(mode == Mode::Day && current);
            if (current) selected->setPosition(current->getPosition());
        }
    }
    setVisible(true);
    // Undoes the pause from close, without which a reused layer would let touches through.
    axle::Engine::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// In Day mode 0 is a choice like the others. In Tonight mode 0 turns the daily limit off for the
// days to come as well, while any other number raises today's allowance and leaves the daily
// setting alone.
void PlayTimeLayer::choose(int minutes) {
    if (_mode == Mode::Day) {
        PlayTime::setMinutesADay(minutes);
    } else if (minutes == 0) {
        PlayTime::setMinutesADay(0);
    } else {
        PlayTime::addMinutesToday(minutes);
    }
    // Copied for the same reason as _quit: close empties the member before the call.
    std::function<void()> chosen = _chosen;
    close();
    if (chosen) chosen();
}

// A hidden layer must not go on swallowing touches, so its listener is paused too. Closing with
// "BtnClose" comes straight here, and neither callback runs.
void PlayTimeLayer::close() {
    setVisible(false);
    axle::Engine::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
    _chosen = nullptr;
    _quit = nullptr;
}
