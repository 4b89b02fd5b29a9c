#pragma once
// The airport level. A plane lands and its suitcases drop onto the apron; a taxi drives
// in and opens its trunk; the child drags the suitcases into the trunk, one star each.
// At the fifth the trunk closes, the taxi drives off and the balloons fly. Tapping the
// plane sends it away and back; tapping the taxi switches its lights.
//
// The story is a chain of timelines from "TaxiScene.csb" and "TaxiScene/Yellowtaxi.csb"
// whose last frames start the next step; touches are taken only in state 1.
//
// A carried suitcase follows its finger exactly and passes through everything, so it
// snags on nothing; let go over the taxi (anywhere along it, roof and bonnet too) it
// glides into the trunk. Let go elsewhere it drops where the child can take it again;
// one left where no finger gets it (on the taxi, out of the apron) finds its own way
// after a few seconds of play, and the arrow points at the trunk again after a miss. A touch
// that nothing answers (before the trunk opens, or on nothing) goes to the level's help, whose
// sound is a soft "nudge"; the help points at a suitcase to take.

#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"
#include "core/AScene.h"

namespace axle {
class PhysicsBody;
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
    static constexpr int kSuitcasesToLoad = 5;

    // A scene with a physics world (gravity (0, -3000)), the ground edge box "edgeNode"
    // and the level.
    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;
    void onLayout() override;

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
    // The taxi's lights go on or off, when the location is on the taxi's body (true then).
    bool carTouchEvent(const axle::Vec2& location);
    // The trunk closes, the taxi drives away, the level ends.
    void runEndAnimation();

    // A suitcase left lying where it does nothing this long finds its own way.
    static constexpr float kFindWaySeconds = 3;
    static constexpr float kOnIntoTrunkSeconds = 10;

    int getState() const { return _state; }
    bool isPlaneAtGate() const { return _planeAtGate != 0; }
    int getLoadedSuitcases() const { return _loadedSuitcases; }
    axle::Node* getTaxi() const { return _taxi; }
    axle::Scene* getPhysicsScene() const { return _physicsScene; }
    // A suitcase on the apron to take, while the trunk waits and no finger carries one.
    axle::Node* nextThing() const override;

private:
    // The body of the visible suitcase nearest a finger beside one (none under it); null when none is that near.
    axle::PhysicsBody* suitcaseBeside(const axle::Vec2& location) const;
    bool onTouchBegan(axle::Touch* touch);
    void onTouchMoved(axle::Touch* touch);
    // Lifted and cancelled fingers end a drag alike.
    void onTouchEnded(axle::Touch* touch);
    bool onContactBegin(axle::PhysicsContact& contact);

    struct Carry {
        axle::Node* anchor = nullptr;
        axle::Node* suitcase = nullptr;
        axle::Vec2 grip;  // the finger's point on the suitcase, in the suitcase's own points
    };
    void carryTo(const Carry& carry, axle::Vec2 location) const;
    void letGo(axle::Node* suitcase);
    bool isOverTaxi(axle::Vec2 world) const;
    bool isWithinReach(axle::Vec2 world) const;
    // The suitcase moves into the trunk, where the trunk takes it.
    void glideIntoTrunk(axle::Node* suitcase);
    // Back onto the apron, left of the taxi, where a finger takes it.
    void returnToApron(axle::Node* suitcase);
    // The suitcase's centre moves to the world point `to`, through everything; then `arrived`.
    void glide(axle::Node* suitcase, axle::Vec2 to, std::function<void(axle::PhysicsBody*)> arrived);
    // Watched by the help while it lies: over the taxi it goes in, out of reach back to the apron,
    // and untouched for long while a child plays it hops in (one at a time).
    void leaveLying(axle::Node* suitcase);
    bool findWay(axle::Node* suitcase, float waited);
    bool isCarried(const axle::Node* suitcase) const;
    // Sound, star and count for a suitcase the trunk has taken; the fifth ends the level.
    void loadSuitcase(axle::Node* suitcase, axle::PhysicsBody* body);
    bool onSky(const axle::Vec2& location) const;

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
    std::unordered_map<int, Carry> _carried;
    std::unordered_set<axle::Node*> _gliding;
    axle::RefPtr<axle::Timeline> _arrowHint;
    axle::RefPtr<axle::Timeline> _wheelTimelines[2];
};
