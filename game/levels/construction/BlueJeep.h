#pragma once
// The construction level's jeep: a node whose children are its parts. Those the scene file
// marks as bodies get physics bodies when the level sets it up (APhysics). startJeep sends
// it racing to the right from its start place, the node's origin; hideJeep takes it out of
// the world. Parts without a body are never moved, shown or hidden by either.
// Built from scene files by ACustomObjectReader<BlueJeep>, registered as "BlueJeepReader".
//
// Scene-file parts: "Hull" with a particle emitter "Smoke" (its exhaust), the other body
// parts, and for the level a hidden `Fire` child "Fire".

#include "axle/core/Node.h"

class BlueJeep : public axle::Node {
public:
    static constexpr const char* kClassName = "BlueJeep";
    // Points per second given to every part at the start of a run.
    static constexpr float kStartSpeed = 1600;

    static BlueJeep* create();
    void onEnter() override;

    // Whether the hull shows: the jeep is driving. (The jeep node itself stays visible.)
    bool isVisible() const;
    // Every part with a body goes back to the start place (the hull on the node's origin,
    // the others keeping their offset from it), unrotated, enabled, moving right at
    // kStartSpeed, and shows. Restarts a run that is under way.
    void startJeep();
    // Every part with a body leaves the simulation and hides.
    void hideJeep();

    axle::Node* getHull() const { return _hull; }

public:
    BlueJeep() = default;

private:
    axle::Node* _hull = nullptr;
};
