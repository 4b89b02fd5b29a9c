#pragma once
// Drives the fire truck "FireTruck" of a world node: two roof lights flashing in turn in a
// two-second cycle, the water jet "Particle_5" switched on and off with its sound
// "Extinguisher", the wheels turning (the truck's own timeline) while it drives, and the
// engine sound "FireCar", which runs from construction until the water is first switched on.
// Owned by the level, which destroys it while the truck is still in the tree: destroying it
// stops its sounds and its drives and leaves the nodes to the tree.

#include "audio/ComAudioEffectWrapper.h"

namespace axle {
class Node;
class ParticleSystem;
class Timeline;
}  // namespace axle

class FireTruckAnimationHandler {
public:
    static constexpr float kDriveSeconds = 3;

    explicit FireTruckAnimationHandler(axle::Node* world);
    virtual ~FireTruckAnimationHandler();
    FireTruckAnimationHandler(const FireTruckAnimationHandler&) = delete;
    FireTruckAnimationHandler& operator=(const FireTruckAnimationHandler&) = delete;

    axle::Node* getNode() const { return _truck; }

    // Water on at the rate of its particle file, its sound on, the engine quiet.
    void enableEmitter();
    // No new water (drops in the air finish their flight) and its sound off.
    void disableEmitter();
    void startWheelsAnimation();
    // The wheels stop; the engine sound goes on.
    void stopWheelsAnimation();
    // Drives to the target's position in kDriveSeconds, wheels turning. The target shares the
    // truck's parent; a null target is ignored.
    void moveToNode(axle::Node* target);

    const ComAudioEffectWrapper& getWaterSound() const { return _waterSound; }
    const ComAudioEffectWrapper& getEngineSound() const { return _engineSound; }
    axle::Timeline* getWheelTimeline() const { return _wheelTimeline; }

private:
    void setUpFlasher();
    void setUpWaterJet();
    void setUpWheels();

    axle::Node* _truck = nullptr;
    axle::ParticleSystem* _waterJet = nullptr;
    axle::Timeline* _wheelTimeline = nullptr;
    ComAudioEffectWrapper _waterSound;
    ComAudioEffectWrapper _engineSound;
    float _waterRate = 0;
};
