/*
 * Builds the digger's bodies, arm motors and sounds on entering the stage, then plays a timed
 * swing by changing nothing but the motors' rates. The motors are chained from the hull outwards,
 * so turning one joint carries the segments beyond it. The bodies have to be made before the
 * motors, which are built from them.
 */
#include "levels/demolition/Digger.h"

#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/Sequence.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsJointMotor.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/ui/ParticleSystem.h"
#include "shell/APhysics.h"

namespace {

const axle::PhysicsMaterial kDiggerMaterial(10, 0.1f, 10);
constexpr float kDiggerDamping = 1;
// Category, collision and contact test alike: the parts meet bricks, not the boundary.
constexpr int kDiggerMask = 1;

// A motor between the bodies of two nodes, added to the world; null when either has no body.
axle::PhysicsJointMotor* addMotor(axle::PhysicsWorld* world, axle::Node* a, axle::Node* b) {
    axle::PhysicsBody* bodyA = a ? axle::PhysicsBody::of(a) : nullptr;
    axle::PhysicsBody* bodyB = b ? axle::PhysicsBody::of(b) : nullptr;
    // Rate 0 means the joint is not driven round until setRates gives it a rate.
    axle::PhysicsJointMotor* motor = axle::PhysicsJointMotor::construct(bodyA, bodyB, 0);
    if (motor && world) world->addJoint(motor);
    return motor;
}

}  // namespace

void Digger::onEnter() {
    Node::onEnter();
    _hull = getChildByName("Hull");
    APhysics::enablePhysics(_physicsWorld, this,
                            {.material = kDiggerMaterial,
                             .gravityEnabled = false,
                             .linearDamping = kDiggerDamping,
                             .angularDamping = kDiggerDamping,
                             .contactTest = kDiggerMask,
                             .collision = kDiggerMask,
                             .category = kDiggerMask});
    axle::Node* upper = getChildByName("diggerarm1");
    axle::Node* lower = getChildByName("diggerarm2");
    axle::Node* bucket = getChildByName("diggerarm3");
    _shoulder = addMotor(_physicsWorld, _hull, upper);
    _elbow = addMotor(_physicsWorld, upper, lower);
    _wrist = addMotor(_physicsWorld, lower, bucket);

    _engineSound = ComAudioEffectWrapper::audioByName(this, "excavator", true);
    _motorSound = ComAudioEffectWrapper::audioByName(this, "motor", true);
    _engineSound.play();

    // Free particles stay where they were emitted, so the smoke trails behind a driving hull
    // instead of moving along with it.
    if (auto* smoke = _hull ? _hull->getChildByName<axle::ParticleSystem*>("Smoke") : nullptr)
        smoke->setPositionType(axle::ParticleSystem::PositionType::Free);
}

// A joint without a motor is skipped, so the others still turn when a part has no body.
void Digger::setRates(float shoulder, float elbow, float wrist) {
    if (_shoulder) _shoulder->setRate(shoulder);
    if (_elbow) _elbow->setRate(elbow);
    if (_wrist) _wrist->setRate(wrist);
}

// Counted from the call, the arm swings out from 0.9 s to 1.9 s, holds until 2.1 s and swings back
// until 3.1 s. Both swings last 1 s at opposite rates, so the shoulder's -0.2 rad out is met by
// 0.2 rad back; changing one swing alone would leave the arm off its starting pose.
void Digger::playAttack() {
    runAction(axle::Sequence::create(
        axle::DelayTime::create(kAttackDelay), axle::CallFunc::create([this] {
            setRates(kShoulderRate, kElbowRate, kWristRate);
            _motorSound.play();
        }),
        axle::DelayTime::create(kSwingSeconds), axle::CallFunc::create([this] { setRates(0, 0, 0); }),
        axle::DelayTime::create(kPauseSeconds),
        axle::CallFunc::create([this] { setRates(-kShoulderRate, -kElbowRate, -kWristRate); }),
        axle::DelayTime::create(kSwingSeconds), axle::CallFunc::create([this] {
            setRates(0, 0, 0);
            _motorSound.stop();
        })));
}
