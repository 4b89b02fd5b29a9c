/*
 * Drives the jeep as a set of separately moving bodies while the jeep node itself stays where it
 * is. onEnter looks the parts up once and the other methods work from those pointers, so they have
 * an effect only after it. The fire has no motion of its own: it is placed again on each frame
 * while lit.
 */
#include "levels/construction/BlueJeep.h"

#include "axle/base/Ref.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/ui/ParticleSystem.h"

BlueJeep* BlueJeep::create() { return axle::makeAutoreleased<BlueJeep>(); }

void BlueJeep::onEnter() {
    Node::onEnter();
    _hull = getChildByName("Hull");
    _nose = getChildByName(kClassName);
    _fire = getChildByName("Fire");
    scheduleUpdate();
    // Free smoke stays where it puffed out while the jeep races on.
    if (auto* smoke = _hull ? _hull->getChildByName<axle::ParticleSystem*>("Smoke") : nullptr)
        smoke->setPositionType(axle::ParticleSystem::PositionType::Free);
}

void BlueJeep::update(float) {
    if (_fire && _fire->isVisible()) placeFire();
}

void BlueJeep::showFire() {
    if (!_fire || !isVisible()) return;
    _fire->setVisible(true);
    placeFire();
}

void BlueJeep::placeFire() {
    if (!_nose) return;
    // The fire's origin is its touch area's corner: the flame's base goes on the bonnet.
    const axle::Node* flame = _fire->getChildByName("FireEmitter");
    // The emitter's position is in the fire's space, so it is scaled first: (50, 10) in a fire
    // scaled 0.5 gives a base of (25, 5).
    const axle::Vec2 base = flame ? flame->getPosition() * _fire->getScale() : axle::Vec2();
    _fire->setPosition(convertToNodeSpace(_nose->convertToWorldSpace(kFireOnNose)) - base);
}

bool BlueJeep::isVisible() const { return _hull && _hull->isVisible(); }

void BlueJeep::startJeep() {
    // Read before the loop, which moves the hull too: with the hull at (200, 50), a part at (150,
    // 20) lands on (-50, -30).
    const axle::Vec2 hullAt = _hull ? _hull->getPosition() : axle::Vec2();
    axle::RefVector<axle::Node> parts = getChildren();
    for (axle::Node* part : parts) {
        axle::PhysicsBody* body = axle::PhysicsBody::of(part);
        if (!body) continue;
        part->setPosition(part->getPosition() - hullAt);
        part->setRotation(0);
        body->setEnabled(true);
        body->setVelocity(axle::Vec2(kStartSpeed, 0));
        part->setVisible(true);
    }
}

void BlueJeep::hideJeep() {
    axle::RefVector<axle::Node> parts = getChildren();
    for (axle::Node* part : parts) {
        axle::PhysicsBody* body = axle::PhysicsBody::of(part);
        if (!body) continue;
        body->setEnabled(false);
        part->setVisible(false);
    }
    if (_fire) _fire->setVisible(false);
}
