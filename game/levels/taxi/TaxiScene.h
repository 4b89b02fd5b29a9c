#pragma once
// The airport level. A plane lands and its suitcases drop onto the apron; a taxi drives
// in and opens its trunk; the child drags the suitcases into the trunk, one star each.
// At the fifth the trunk closes, the taxi drives off and the balloons fly. Tapping the
// plane sends it away and back; tapping the taxi switches its lights.
//
// The story is a chain of timelines from "TaxiScene.csb" and "TaxiScene/Yellowtaxi.csb"
// whose last frames start the next step; touches are taken only in state 1.

#include <unordered_map>

#include "axle/base/Ref.h"
#include "core/AScene.h"

namespace axle {
class PhysicsContact;
class PhysicsWorld;
class Timeline;
class Touch;
}  // namespace axle

class StarsPanelLayer;

class TaxiScene : public AScene {
public:
    enum State { kIntro = 0, kDragging = 0, kInteractive = 1, kEnding = 2 };

    static constexpr const char* kSceneFile = "TaxiScene.csb";
    static constexpr const char* kTaxiFile = "TaxiScene/Yellowtaxi.csb";
    static constexpr const char* kArrowFile = "GameMenuLayer/arrow.csb";
    static constexpr int kSuitcasesToLoad = 5;

    // A scene with a physics world (gravity (0, -3000)), the ground edge box "edgeNode"
    // and the level.
    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;

    void initEvents();
    // The plane lands; then the suitcases fall and the taxi arrives and opens its trunk.
    void playCarStartAnimation();
    // Static bodies for the taxi's parts and its trunk.
    void initCarPhysicalBody();
    // Listens for suitcases touching the trunk.
    void enableCollisions();
    void setAllTapEnabled();
    // The plane flies away and lands again, when the location is on the parked plane.
    void planeTouchEvent(const axle::Vec2& location);
    // The taxi's lights go on or off, when the location is on the taxi's body.
    void carTouchEvent(const axle::Vec2& location);
    // The trunk closes, the taxi drives away, the level ends.
    void runEndAnimation();

    int getState() const { return _state; }
    bool isPlaneAtGate() const { return _planeAtGate != 0; }
    int getLoadedSuitcases() const { return _loadedSuitcases; }
    axle::Node* getTaxi() const { return _taxi; }
    axle::Scene* getPhysicsScene() const { return _physicsScene; }

private:
    bool onTouchBegan(axle::Touch* touch);
    void onTouchMoved(axle::Touch* touch);
    // Lifted and cancelled fingers end a drag alike.
    void onTouchEnded(axle::Touch* touch);
    bool onContactBegin(axle::PhysicsContact& contact);

    void onPlaneLanded();
    void onCarArrived();
    void onTrunkOpened(axle::Node* lid, axle::Timeline* lidTimeline);
    void showArrowHint();
    void openPlaneHold();
    void turnWheels();
    void stopWheels();
    axle::PhysicsWorld* physicsWorld() const;

    int _state = kIntro;
    int _planeAtGate = 1;
    axle::Scene* _physicsScene = nullptr;
    axle::Node* _taxi = nullptr;
    int _loadedSuitcases = 0;
    StarsPanelLayer* _starsPanel = nullptr;
    std::unordered_map<int, axle::Node*> _dragAnchors;
    axle::RefPtr<axle::Timeline> _wheelTimelines[2];
};
