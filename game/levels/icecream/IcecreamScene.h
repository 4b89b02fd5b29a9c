#pragma once
// The first half of the ice-cream level: the van drives in with its wheels turning,
// stops and raises its shutter; once it has stopped a tap on it switches its lights.
// 1.5 s after the shutter is up the eating scene (IcecreamCarScene) replaces it.
// No stars and no level end of its own.

#include "core/AScene.h"

namespace axle {
class Touch;
}

class IcecreamScene : public AScene {
public:
    static constexpr const char* kSceneFile = "IcecreamScene.csb";
    static constexpr const char* kCarFile = "IcecreamScene/IcecreamCar.csb";
    static constexpr float kHandOverSeconds = 1.5f;

    // A plain scene (no physics world) holding the level.
    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;

    void initEvents();
    // Wheels turn and the van drives in; when it stops, taps are taken and the shutter rises.
    void moveInCar();
    // The shutter rises; when it is up, "wow3" and, 1.5 s later, the eating scene.
    void rolletOpen();
    // Each light of the van flips, when the location is on the van's body picture.
    void carTouchEvent(const axle::Vec2& location);

    bool isArriving() const { return _arriving != 0; }
    axle::Node* getCar() const;

private:
    bool onTouchBegan(axle::Touch* touch);
    void onCarArrived();
    void onRolletUp();
    void handOver();

    int _arriving = 0;
};
