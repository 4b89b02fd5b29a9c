#pragma once
// The fire level. A fire truck stands in a town wider than the screen; fires burn in the
// places "Skyscraper", "CrushCar" and "Park", put out in that order. While a finger is down
// anywhere the truck sprays and the current fire burns down; each fire out lights a star and
// spraying goes straight on to the next. After the last fire of a place the truck drives to
// the next stop; after the last fire of all the balloons fly and touches are off.

#include <deque>
#include <memory>
#include <set>

#include "core/AScene.h"

namespace axle {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace axle

class Fire;
class FireTruckAnimationHandler;
class StarsPanelLayer;

class FireScene : public AScene {
public:
    static constexpr const char* kSceneFile = "FireScene.csb";
    static constexpr const char* kPlaces[] = {"Skyscraper", "CrushCar", "Park"};
    static constexpr const char* kTruckStops[] = {"TruckArrivalPoint2", "TruckArrivalPoint3"};

    // The level in a plain scene, without a physics world.
    static axle::Scene* createScene();
    FireScene();
    ~FireScene() override;
    bool init() override;
    void onEnter() override;

    // Finds the fires of each place, in order, and takes them over from real touches.
    void parseFireObjects();
    // The current fire is out: a star, the next fire, maybe a drive, maybe the end.
    void fireExtinguished();
    // Drives to the next truck stop, if one is left.
    void moveTruckToNextFire();
    void onFireTouched();
    void onFireTouchEnded();

    FireTruckAnimationHandler* getTruck() const { return _truck.get(); }
    axle::Node* getWorld() const { return _world; }
    const std::deque<Fire*>& getFires() const { return _fires; }
    int getFiresOut() const { return _firesOut; }
    int getFireTotal() const { return _fireTotal; }
    axle::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

private:
    bool onTouchBegan(axle::Touch* touch);
    void onTouchEnded(axle::Touch* touch);

    axle::Node* _world = nullptr;
    StarsPanelLayer* _starsPanel = nullptr;
    std::unique_ptr<FireTruckAnimationHandler> _truck;
    std::deque<int> _firesPerPlace;
    std::deque<Fire*> _fires;
    int _placeProgress = 0;
    int _firesOut = 0;
    int _fireTotal = 0;
    std::deque<axle::Node*> _truckStops;
    axle::EventListenerTouchOneByOne* _touchListener = nullptr;  // retained while registered
    std::set<int> _fingersDown;                                  // ids of the fingers the level's listener holds
};
