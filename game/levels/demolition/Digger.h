#pragma once
// The digger of the demolition level: a hull and a three-segment arm ("diggerarm1" to
// "diggerarm3"), each a body marked in the scene file and pinned to its neighbour there,
// turned by three motors. It builds its bodies, motors and sounds each time it enters the
// stage, into the world given by setPhysicsWorld (call it first). The level welds the
// hull to a moving anchor, so the digger itself only swings its arm.

#include "audio/ComAudioEffectWrapper.h"
#include "axle/base/Ref.h"
#include "axle/core/Node.h"
#include "axle/physics/PhysicsJointMotor.h"

namespace axle {
class PhysicsWorld;
}

class Digger : public axle::Node {
public:
    static constexpr const char* kClassName = "Digger";

    // Motor rates of the outward swing, radians per second (positive turns a segment
    // clockwise relative to the one it hangs on); the swing back uses the opposites.
    static constexpr float kShoulderRate = -0.2f;
    static constexpr float kElbowRate = -1;
    static constexpr float kWristRate = -1;
    // The attack's steps, seconds: wait, swing out, pause, swing back (3.1 s in all).
    static constexpr float kAttackDelay = 0.9f;
    static constexpr float kSwingSeconds = 1;
    static constexpr float kPauseSeconds = 0.2f;

    Digger() = default;

    void setPhysicsWorld(axle::PhysicsWorld* world) { _physicsWorld = world; }
    void onEnter() override;

    // One swing out and back; a second call while one runs overlaps it, the later steps
    // overwriting the rates.
    void playAttack();

    axle::Node* getHull() const { return _hull; }
    axle::PhysicsJointMotor* getShoulderMotor() const { return _shoulder.get(); }
    axle::PhysicsJointMotor* getElbowMotor() const { return _elbow.get(); }
    axle::PhysicsJointMotor* getWristMotor() const { return _wrist.get(); }
    const ComAudioEffectWrapper& getMotorSound() const { return _motorSound; }
    const ComAudioEffectWrapper& getEngineSound() const { return _engineSound; }

private:
    void setRates(float shoulder, float elbow, float wrist);

    axle::PhysicsWorld* _physicsWorld = nullptr;
    axle::Node* _hull = nullptr;
    axle::RefPtr<axle::PhysicsJointMotor> _shoulder, _elbow, _wrist;
    ComAudioEffectWrapper _motorSound;
    ComAudioEffectWrapper _engineSound;
};
