#pragma once
// The demolition level. Each accepted tap drives the digger 100 points to the right and
// swings its arm; a brick the digger hits breaks into a puff and drops out of the world; a
// house with no more than 8 bricks left is down and lights a star; the third star ends the
// level with the balloons. The camera keeps the digger's hull in the middle of the screen
// within the background.
//
// Bitmasks (category / collision / contact test): boundary 2/3/2, brick 1/3/1, digger
// parts 1/1/1, broken brick 1/0/1. So bricks rest on the boundary and on each other, the
// digger passes through the boundary, and only brick-brick and brick-digger pairs are
// reported.

#include "audio/ComAudioEffectWrapper.h"
#include "axle/base/Ref.h"
#include "axle/input/EventListener.h"
#include "core/AScene.h"

namespace axle {
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class Touch;
}  // namespace axle

class Digger;
class StarsPanelLayer;

class DemolitionScene : public AScene {
public:
    static constexpr const char* kSceneFile = "DemolitionScene.csb";
    static constexpr const char* kBrickPuffFile = "DemolitionScene/particle_brick.plist";
    // A house is down once it has no more bricks than this.
    static constexpr int kBricksLeftWhenDown = 8;
    // How far one tap drives the digger, and over how long; taps are refused until
    // kBusySeconds after an accepted one.
    static constexpr float kDriveDistance = 100;
    // With open ground ahead (the next standing house's nearest brick beyond the arm's reach
    // after an ordinary drive) a tap drives on, up to kLongestDrive in the same time, to put
    // that brick kArmReach ahead of the hull's centre, well inside the arm's sweep (which ends
    // kArmSweepEnd ahead): no child taps past nothing for long.
    static constexpr float kLongestDrive = 300;
    static constexpr float kArmReach = 300;
    static constexpr float kArmSweepEnd = 380;
    static constexpr float kDriveSeconds = 2;
    static constexpr float kBusySeconds = 3;
    // The digger swings its arm this long after the tap.
    static constexpr float kAttackDelay = 1;
    // The crash sound stops this long after the tap that was accepted last.
    static constexpr float kCrashSoundSeconds = 5;

    // A scene with a physics world (gravity (0, -1000), 2 substeps) holding the level.
    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;

    // The boundary, the anchor, its weld to the hull and the bricks' bodies, all in the world
    // node, the physics root: the camera scrolling it moves none of them in the solver.
    void initPhysics();
    // The tap handler and the brick-hit handler.
    void initEvents();
    // Moves `world` so that `target` is in the middle of the screen; then, when `house` is
    // given, on as far as brings its unbroken bricks wholly in view while `target` stays on
    // screen; then back as little as keeps `bounds` covering the whole screen.
    void moveWorld(axle::Node* world, axle::Node* target, axle::Node* bounds, const axle::Node* house = nullptr);
    // The first house with an unbroken brick ahead of the hull's back: the one being knocked
    // or the next to be; null when none is left.
    axle::Node* houseAhead() const;
    void update(float dt) override;

    axle::PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    axle::Node* getAnchor() const { return _anchor; }
    axle::Node* getWorld() const { return _world; }
    Digger* getDigger() const { return _digger; }
    int getObjectivesCompleted() const { return _objectivesCompleted; }
    const axle::RefVector<axle::Node>& getHouses() const { return _houses; }
    const axle::RefVector<axle::Node>& getBrokenBricks() const { return _brokenBricks; }
    bool isBusy() const { return _busy != 0; }
    // The digger, while a tap drives it on.
    axle::Node* nextThing() const override;
    axle::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener.get(); }
    const ComAudioEffectWrapper& getCrashSound() const { return _crashSound; }

private:
    bool onTap(axle::Touch* touch);
    // How far the next accepted tap drives.
    float driveDistance() const;
    bool onBrickHit(axle::PhysicsContact& contact);
    void breakBrick(axle::Node* brick, axle::PhysicsBody* body);
    void collectHouses();
    bool bricksHavePictures() const;
    int countDemolishedHouses() const;

    axle::PhysicsWorld* _physicsWorld = nullptr;
    axle::Node* _anchor = nullptr;
    axle::Node* _world = nullptr;
    StarsPanelLayer* _starsPanel = nullptr;
    Digger* _digger = nullptr;
    int _objectivesCompleted = 0;
    axle::RefVector<axle::Node> _houses;
    axle::RefVector<axle::Node> _brokenBricks;
    axle::RefPtr<axle::EventListenerTouchOneByOne> _touchListener;
    int _busy = 0;
    ComAudioEffectWrapper _crashSound;
};
