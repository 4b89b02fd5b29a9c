#pragma once
// The construction level's jeep: a node whose children are its parts. Those the scene file
// marks as bodies get physics bodies when the level sets it up (APhysics). startJeep sends
// it racing to the right from its start place, the node's origin; hideJeep takes it out of
// the world. Parts without a body are never moved, shown or hidden by either.
// Built from scene files by ACustomObjectReader<BlueJeep>, registered as "BlueJeepReader".
//
// Scene-file parts: "Hull" with a particle emitter "Smoke" (its exhaust), the other body
// parts (the nose among them, named "BlueJeep"), and for the level a hidden `Fire` child
// "Fire", which showFire lights on the nose's bonnet; it rides there and hides with the jeep.

#include "axle/core/Node.h"

class BlueJeep : public axle::Node {
public:
    static constexpr const char* kClassName = "BlueJeep";
    // Points per second given to every part at the start of a run.
    static constexpr float kStartSpeed = 1600;
    // Where the fire's flame stands, in the nose's space: on its bonnet, behind the push bar.
    static constexpr axle::Vec2 kFireOnNose{60, 58};

    static BlueJeep* create();
    void onEnter() override;
    // Keeps a lit fire on the nose.
    void update(float dt) override;

    // Whether the hull shows: the jeep is driving. (The jeep node itself stays visible.)
    bool isVisible() const;
    // Every part with a body goes back to the start place (the hull on the node's origin,
    // the others keeping their offset from it), unrotated, enabled, moving right at
    // kStartSpeed, and shows. Restarts a run that is under way.
    void startJeep();
    // Every part with a body leaves the simulation and hides; so does the fire.
    void hideJeep();
    // Lights the fire on the nose, while the jeep shows.
    void showFire();

    axle::Node* getHull() const { return _hull; }

public:
    BlueJeep() = default;

private:
    void placeFire();

    axle::Node* _hull = nullptr;
    axle::Node* _nose = nullptr;
    axle::Node* _fire = nullptr;
};
