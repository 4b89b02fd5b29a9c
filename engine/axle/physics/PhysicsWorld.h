#pragma once
// A scene's physics world: the solver space, its bodies (node components) and joints.
//
// Each frame, after timers, the scene steps it: bodies whose node or an ancestor moved
// are brought to their nodes; `substeps` solver steps of dt/substeps run, with contact
// callbacks inside; then every awake dynamic body writes its pose back to its node.
//
// Sleeping is off by default. A level whose bodies come to rest turns it on with
// setSleepTimeThreshold (0.5 s suits bricks, stacked pieces, suitcases, apples): a group of
// touching dynamic bodies that has stayed under the idle speed that long sleeps and costs
// the frame next to nothing until something wakes it (see PhysicsBody). Leave it off where
// something must see every body move each frame (post-solve listeners on resting pairs).
//
// Physics space: bodies live in the space of the physics root node, the scene itself unless
// a level sets one (its scrolled playfield under a camera node, say). Moving the root or
// anything above it moves what is drawn, never a body: a scrolling camera wakes nothing.
// Body poses, velocities, gravity and the solver's outlines are in that space; the calls
// below that take or give "world" points convert from and to the scene's world space.
//
// Pairing of two shapes: they collide when each one's category shares a bit with the
// other's collision mask and no begin listener refused them; their contact is reported
// (begin, then post-solve every step while they collide) when each one's category shares
// a bit with the other's contact-test mask, also when the masks keep them from colliding.
// Masks are read at every solver step, so a change acts at once on pairs already touching.
// Pairs of two non-dynamic bodies are never reported and never collide.
//
// Inside a step (callbacks, node moves during write-back), changes the solver cannot take
// — enabling, disabling, adding or removing bodies, shapes and joints, waking a sleeping
// body — are queued and applied right after the solver step that is running.

#include <cstdint>
#include <functional>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"
#include "axle/core/Scene.h"
#include "axle/input/EventListener.h"

struct cpSpace;

namespace axle {

class PhysicsBody;
class PhysicsContact;
class PhysicsJoint;
class PhysicsShape;

class PhysicsWorld : public SceneSystem {
public:
    enum DebugDrawBits {
        kDebugDrawNone = 0,
        kDebugDrawShapes = 1,
        kDebugDrawJoints = 2,
        kDebugDrawContacts = 4,
        kDebugDrawAll = 7
    };

    // Outlines in the scene's world points for a renderer.
    struct DebugDraw {
        struct Circle {
            Vec2 center;
            float radius = 0;
            float angle = 0;  // radians, counter-clockwise; the renderer may mark it with a spoke
        };
        struct Segment {
            Vec2 a, b;
            float radius = 0;
        };
        std::vector<std::vector<Vec2>> polygons;
        std::vector<Circle> circles;
        std::vector<Segment> segments;
        std::vector<Segment> jointLines;
        std::vector<Vec2> jointPoints;
        std::vector<Vec2> contactPoints;
    };

    // The scene's world, made and added to the scene (which owns it) when it has none.
    // Bodies of nodes already on the stage in that scene join it.
    static PhysicsWorld* attachTo(Scene* scene);
    // The world of the scene `node` is in, or null.
    static PhysicsWorld* of(const Node* node);
    ~PhysicsWorld() override;

    Scene* getScene() const { return _scene; }
    // Points per second squared; (0, -980) by default.
    Vec2 getGravity() const;
    void setGravity(Vec2 gravity);
    // Solver steps per frame, each of dt / substeps; 1 by default.
    int getSubsteps() const { return _substeps; }
    void setSubsteps(int substeps) { _substeps = substeps < 1 ? 1 : substeps; }
    // Seconds a body must rest before it sleeps; infinite (the default) keeps every body awake.
    float getSleepTimeThreshold() const;
    void setSleepTimeThreshold(float seconds);
    // Points per second under which a body counts as resting; 0 (the default) derives it from gravity.
    float getIdleSpeedThreshold() const;
    void setIdleSpeedThreshold(float pointsPerSecond);
    int getDebugDrawMask() const { return _debugDrawMask; }
    // The outlines are drawn over the scene: a new mask changes the picture.
    void setDebugDrawMask(int mask);
    // What the debug draw mask (or `mask`, for a host that outlines every world) asks for, as the
    // solver has it now. Walks every shape: debug only.
    DebugDraw getDebugDrawData() const { return getDebugDrawData(_debugDrawMask); }
    DebugDraw getDebugDrawData(int mask) const;

    // The node whose space the bodies live in; null (the default) is the scene's world space.
    // Set it before bodies join, or every body is put where its node is at the next step.
    Node* getPhysicsRoot() const { return _root.get(); }
    void setPhysicsRoot(Node* root);
    // Between the scene's world space and the physics root's.
    Vec2 convertToPhysicsSpace(Vec2 worldPoint) const;
    Vec2 convertFromPhysicsSpace(Vec2 physicsPoint) const;

    // The world retains added joints until they are removed (or lose a body).
    void addJoint(PhysicsJoint* joint);
    void removeJoint(PhysicsJoint* joint);
    void removeAllJoints();
    const RefVector<PhysicsJoint>& getJoints() const { return _joints; }

    // Bodies whose node is in this world's scene, enabled or not.
    const std::vector<PhysicsBody*>& getBodies() const { return _bodies; }
    // Shapes of enabled bodies that contain `worldPoint`. Pointers valid until shapes change.
    std::vector<PhysicsShape*> getShapesAtPoint(Vec2 worldPoint) const;

    // True inside a step: structural changes are being queued.
    bool isLocked() const { return _locked; }
    void stepSystem(float dt) override;

private:
    friend class PhysicsBody;

    explicit PhysicsWorld(Scene* scene);
    void defer(std::function<void()> change);
    void applyDeferred();
    void adoptBody(PhysicsBody* body);
    void forgetBody(PhysicsBody* body);
    void bodyEnteredSpace(PhysicsBody* body);
    void bodyLeavingSpace(PhysicsBody* body);
    void activateJoint(PhysicsJoint* joint);
    void deactivateJoint(PhysicsJoint* joint);
    void attachBodiesBelow(Node* node);

    friend struct PhysicsSolverCallbacks;
    bool takesPart(const PhysicsShape* shape) const;
    const RefVector<EventListener>& contactListeners();
    bool dispatchBegin(PhysicsContact& contact);
    void dispatchPostSolve(PhysicsContact& contact);

    Scene* _scene;
    cpSpace* _space;
    RefPtr<Node> _root;
    int _substeps = 1;
    int _debugDrawMask = kDebugDrawNone;
    bool _locked = false;
    std::vector<PhysicsBody*> _bodies;
    RefVector<PhysicsJoint> _joints;
    std::vector<std::function<void()>> _deferred;
    RefVector<EventListener> _stepListeners;
    bool _stepListenersFresh = false;
    // Whether the last frame moved no node (write-backs included), and the epoch it ended on.
    bool _settled = false;
    std::uint64_t _settledEpoch = 0;
    bool _carrying = false;  // a moved static body has its carrying velocity
};

}  // namespace axle
