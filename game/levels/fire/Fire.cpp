/*
 * Runs one fire from its per-frame update: touches, real or fake, only set or clear the sprayed
 * flag, and the update turns that flag into burning time, a thinner plume and finally going out.
 * Visibility is the master switch, since a hidden fire neither sounds nor burns down.
 */
#include "levels/fire/Fire.h"

#include <algorithm>

#include "axle/base/Ref.h"
#include "axle/core/Engine.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"

Fire* Fire::create() { return axle::makeAutoreleased<Fire>(); }

void Fire::onEnter() {
    TouchableNode::onEnter();
    initEvents();
    // Emulation switched on before the listener existed still keeps real touches out.
    if (_touchListener) _touchListener->setEnabled(!_touchEmulation);
    scheduleUpdate();

    // Any of these may be missing: without the touch area only emulation passes the area test,
    // without the flame the fire stays silent, and without the smoke it still burns down by time.
    _touchArea = getChildByName<axle::Sprite*>("TouchArea");
    _flame = getChildByName<axle::ParticleSystem*>("FireEmitter");
    _smoke = getChildByName<axle::ParticleSystem*>("SmokeEmitter");
    const auto interval = static_cast<float>(axle::Engine::getInstance()->getAnimationInterval());
    // The size lost per sprayed frame. A start size of 60 at 1/60 s a frame gives 60 / 60 / 5 =
    // 0.2, which reaches 0 after 300 frames, or 5 s.
    _shrinkStep = _smoke ? _smoke->getStartSize() * interval / kSecondsToPutOut : 0;

    // Entering again must not leave the earlier crackle looping unowned.
    _fireSound.stop();
    _fireSound = ComAudioEffectWrapper::audioByName(this, "FireSound", true);
    if (isVisible()) soundWhileOnScreen();
}

void Fire::update(float dt) {
    if (!isVisible()) {
        // A fire hidden by its owner goes quiet with it.
        _fireSound.stop();
        return;
    }
    soundWhileOnScreen();
    if (!_beingSprayed) return;
    // Time adds up over separate sprays; letting go pauses the count and does not reset it.
    _sprayedTime += dt;
    if (_smoke) _smoke->setStartSize(std::max(0.0f, _smoke->getStartSize() - _shrinkStep));
    if (_sprayedTime >= kSecondsToPutOut) goOut();
}

void Fire::soundWhileOnScreen() {
    if (isOnScreen())
        _fireSound.play();
    else
        _fireSound.stop();
}

void Fire::goOut() {
    // The callback may take this fire off the stage.
    axle::RefPtr<Fire> keep(this);
    // Hidden before the callback runs, so the next update returns early and cannot put the same
    // fire out twice.
    setVisible(false);
    if (_extinguished) _extinguished();
    _fireSound.stop();
}

void Fire::setFireTouchCallbacks(std::function<void()> began, std::function<void()> ended) {
    _touchBegan = std::move(began);
    _touchEnded = std::move(ended);
}

void Fire::setTouchEmulationEnabled(bool enabled) {
    _touchEmulation = enabled;
    if (_touchListener) _touchListener->setEnabled(!enabled);
}

bool Fire::isAreaTouched(axle::Touch* touch) const {
    // The box is in the fire's own space, hence the conversion. The touch must not be null here,
    // even with emulation on.
    if (_touchArea && _touchArea->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return true;
    return _touchEmulation;
}

bool Fire::isOnScreen() const {
    if (!_flame) return false;
    const axle::Vec2 at = convertToWorldSpace(_flame->getPosition());
    const axle::Size window = axle::Engine::getInstance()->getWinSize();
    return at.x >= 0 && at.x <= window.width && at.y >= 0 && at.y <= window.height;
}

void Fire::onTouchBeganAction() {
    if (_touchBegan) _touchBegan();
    _beingSprayed = true;
}

void Fire::onTouchEndedAction() {
    _beingSprayed = false;
    if (_touchEnded) _touchEnded();
}

bool Fire::onTouchBegan(axle::Touch* touch) {
    if (!isAreaTouched(touch)) return false;
    onTouchBeganAction();
    return true;
}

// Sliding off the area ends the spray and sliding back resumes it within the same touch.
void Fire::onTouchMoved(axle::Touch* touch) {
    if (!isAreaTouched(touch))
        onTouchEndedAction();
    else if (!_beingSprayed)
        onTouchBeganAction();
}

void Fire::onTouchEnded(axle::Touch* touch) {
    (void)touch;
    onTouchEndedAction();
}
