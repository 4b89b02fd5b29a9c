/*
 * Runs the truck's lights, water, wheels and sounds together for the level. The constructor looks
 * up the truck and its parts once and keeps plain pointers to them; the later calls only switch
 * what was found, and a missing part is passed over. Water and engine sound are linked: switching
 * the water on silences the engine, and the next drive starts it again.
 */
#include "levels/fire/FireTruckAnimationHandler.h"

#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/Hide.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/RepeatForever.h"
#include "axle/actions/Sequence.h"
#include "axle/actions/Show.h"
#include "axle/core/Node.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/ParticleSystem.h"

namespace {
constexpr float kFlashSeconds = 1;
// The drive's call-backs reach this handler: they must not outlive it.
constexpr int kDriveTag = 0x46697265;
}  // namespace

FireTruckAnimationHandler::FireTruckAnimationHandler(axle::Node* world) {
    _truck = world ? world->getChildByName("FireTruck") : nullptr;
    setUpFlasher();
    setUpWaterJet();
    setUpWheels();
}

FireTruckAnimationHandler::~FireTruckAnimationHandler() {
    if (_truck) _truck->stopAllActionsByTag(kDriveTag);
}

void FireTruckAnimationHandler::setUpFlasher() {
    if (!_truck) return;
    auto flash = [] {
        return axle::Sequence::create(axle::DelayTime::create(kFlashSeconds), axle::Hide::create(),
                                      axle::DelayTime::create(kFlashSeconds), axle::Show::create());
    };
    if (axle::Node* light = _truck->getChildByName("taxi_light"))
        light->runAction(axle::RepeatForever::create(flash()));
    // The reversed sequence hides first and shows after a second, so this light is dark while the
    // other is lit: seconds 0 to 1 belong to the first light, 1 to 2 to this one.
    if (axle::Node* light = _truck->getChildByName("taxi_light_0"))
        light->runAction(axle::RepeatForever::create(flash()->reverse()));
    _engineSound = ComAudioEffectWrapper::audioByName(_truck, "FireCar", true);
    _engineSound.play();
}

void FireTruckAnimationHandler::setUpWaterJet() {
    if (!_truck) return;
    _waterJet = _truck->getChildByName<axle::ParticleSystem*>("Particle_5");
    _waterSound = ComAudioEffectWrapper::audioByName(_truck, "Extinguisher", true);
    // The rate must be read before disableEmitter sets it to 0; enableEmitter puts this value
    // back.
    if (_waterJet) _waterRate = _waterJet->getEmissionRate();
    disableEmitter();
}

void FireTruckAnimationHandler::setUpWheels() {
    if (!_truck) return;
    _wheelTimeline = dynamic_cast<axle::Timeline*>(_truck->getActionByTag(_truck->getTag()));
    if (!_wheelTimeline) return;
    // Started and paused at once, so that startWheelsAnimation only has to resume a looping
    // timeline, which goes on from the frame where the last drive left it.
    _wheelTimeline->playFrom(0, true);
    _wheelTimeline->pause();
}

void FireTruckAnimationHandler::enableEmitter() {
    if (_waterJet) _waterJet->setEmissionRate(_waterRate);
    _waterSound.play();
    _engineSound.stop();
}

void FireTruckAnimationHandler::disableEmitter() {
    if (_waterJet) _waterJet->setEmissionRate(0);
    _waterSound.stop();
}

void FireTruckAnimationHandler::startWheelsAnimation() {
    if (_wheelTimeline) _wheelTimeline->resume();
    _engineSound.play();
}

void FireTruckAnimationHandler::stopWheelsAnimation() {
    if (_wheelTimeline) _wheelTimeline->pause();
}

void FireTruckAnimationHandler::moveToNode(axle::Node* target) {
    if (!_truck || !target) return;
    // The target's position is read now: a target that moves later does not change the drive.
    axle::Action* drive = axle::Sequence::create(axle::CallFunc::create([this] { startWheelsAnimation(); }),
                                                 axle::MoveTo::create(kDriveSeconds, target->getPosition()),
                                                 axle::CallFunc::create([this] { stopWheelsAnimation(); }));
    drive->setTag(kDriveTag);
    _truck->runAction(drive);
}
