#pragma once
// A rigid body: a node component (named "PhysicsBody") holding shapes.
//
// The body's origin is its node's anchor point; its pose is the node's, in the world's
// physics space (the scene's world space unless the world has a physics root).
// A dynamic body drives its node (position and rotation, written back through the parent
// after every physics step); a non-dynamic body follows its node, and moving the node or
// any ancestor moves its body before the next step. The body takes part in the simulation
// while its node is in a scene that has a PhysicsWorld and the body is enabled; a body
// whose node is in a scene without one waits until it is in one.
//
// Changes made from contact callbacks (enable, dynamic, mass, shapes, node removal) are
// applied right after the solver step that is running; masks and velocities act at once.
//
// Mass: each shape added "with mass" adds its density times area, moves the centre of
// gravity and adds its moment; setMass and setMoment override the totals afterwards.
// A non-dynamic body reports infinite mass and moment.
//
// Sleeping (when the world's sleep time is set): a dynamic body that has rested long enough
// sleeps, costing the frame next to nothing, until it is touched, hit, pushed (velocity),
// jointed, changed (type, mass, masks, gravity) or its node or an ancestor below the physics
// root is moved.

#include <cstdint>
#include <utility>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/core/Component.h"
#include "axle/physics/PhysicsMaterial.h"
#include "axle/physics/PhysicsShape.h"

struct cpBody;
struct cpVect;

namespace axle {

class PhysicsJoint;
class PhysicsWorld;

class PhysicsBody : public Component {
public:
    static constexpr const char* kComponentName = "PhysicsBody";

    // Dynamic, no shapes (mass 0 until shapes or setMass give it one).
    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static PhysicsBody* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                      Vec2 offset = {});
    // Four segments along the sides of a `size` box centred on `offset`; the body is static.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {}, float border = 1,
                                      Vec2 offset = {});
    // The body component of `node`, or null.
    static PhysicsBody* of(const Node* node);
    ~PhysicsBody() override;

    Node* getNode() const { return getOwner(); }
    // The world the body is in, or null.
    PhysicsWorld* getWorld() const { return _world; }

    // Shapes. A shape already on a body is refused (null).
    PhysicsShape* addShape(PhysicsShape* shape, bool addMassAndMoment = true);
    void removeShape(PhysicsShape* shape, bool reduceMassAndMoment = true);
    void removeAllShapes(bool reduceMassAndMoment = true);
    const RefVector<PhysicsShape>& getShapes() const { return _shapes; }
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.front(); }

    // A non-dynamic (static) body is moved only by its node and pushes dynamic ones.
    bool isDynamic() const { return _dynamic; }
    void setDynamic(bool dynamic);
    bool isGravityEnabled() const { return _gravityEnabled; }
    void setGravityEnable(bool enabled);
    // A disabled body leaves the simulation (nothing touches it, it does not move); enabled
    // again, it comes back where its node is then, with the velocity it had.
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    float getMass() const { return _dynamic ? _mass : kPhysicsInfinity; }
    void setMass(float mass);
    float getMoment() const { return _dynamic ? _moment : kPhysicsInfinity; }
    void setMoment(float moment);
    // Velocities decay as e^(-damping * seconds); 0 means no damping.
    float getLinearDamping() const { return _linearDamping; }
    void setLinearDamping(float damping) { _linearDamping = damping; }
    float getAngularDamping() const { return _angularDamping; }
    void setAngularDamping(float damping) { _angularDamping = damping; }

    // Physics space, points per second; angular velocity in radians per second, counter-clockwise.
    // A non-dynamic body's velocity is its node's motion over the last frame.
    Vec2 getVelocity() const;
    void setVelocity(Vec2 velocity);
    float getAngularVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    // Where the solver has the body's origin, in physics space (its node's anchor point).
    Vec2 getPosition() const;

    // Set on the body and on every shape it has now.
    int getCategoryBitmask() const { return _category; }
    void setCategoryBitmask(int bitmask);
    int getCollisionBitmask() const { return _collision; }
    void setCollisionBitmask(int bitmask);
    int getContactTestBitmask() const { return _contactTest; }
    void setContactTestBitmask(int bitmask);

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // Only a dynamic body in a world with sleeping on ever sleeps.
    bool isSleeping() const;
    void wakeUp();
    // Puts a dynamic body in a world with sleeping on to sleep at once where it is, as if it
    // had rested there (a brick the scene file stacks at rest): it costs the step nothing until
    // something wakes it. Inside a step it falls asleep once the step is over.
    void sleep();

    void onRemove() override;
    void onEnter() override;
    void onExit() override;

public:
    PhysicsBody();

private:
    friend class PhysicsJoint;
    friend class PhysicsWorld;

    struct Pose {
        Vec2 position;
        float angle = 0;  // radians, counter-clockwise
        float scaleX = 1, scaleY = 1;
    };

    static void updateVelocity(cpBody* body, cpVect gravity, double damping, double dt);
    // Applies what was asked (world membership, enabled, type, mass) now, or after the step.
    void refresh();
    void applyState();
    void applyType();
    void enterSpace();
    void leaveSpace();
    void addShapeToSpace(PhysicsShape* shape);
    void removeShapeFromSpace(PhysicsShape* shape);
    void applyShapeMass(PhysicsShape* shape, float sign);
    // Pose of the node in physics space through the parent's frame, cached while no ancestor below the root moves.
    struct ParentFrame {
        AffineTransform toWorld, toLocal;
        double angle = 0;  // counter-clockwise radians of the parent's x axis in the world
        double scaleX = 1, scaleY = 1;
        double turn = 1;  // -1 when the parent mirrors: a clockwise node rotation turns counter-clockwise
    };
    Pose poseFromNode();
    const ParentFrame& parentFrame();
    AffineTransform parentToPhysicsSpace() const;
    template <typename Visit>
    void forEachFrameNode(Visit visit) const;
    bool ancestorsMoved() const;
    bool nodeMoved() const;
    void takeNodeStamp();
    // Static bodies: reindexes the shapes and wakes what they now touch or hold.
    void staticMoved();
    // Static bodies: wakes the bodies resting on it and those jointed to it.
    void wakeHeld();
    void wakeTouching();
    // Puts the body where its node is, keeping its velocity.
    void teleportToNode();
    void syncToNode(float dt);
    void writeBackToNode();
    void applyPose(const Pose& pose);
    void worldDestroyed();

    cpBody* _cp = nullptr;
    RefVector<PhysicsShape> _shapes;
    std::vector<PhysicsJoint*> _joints;
    PhysicsWorld* _world = nullptr;
    PhysicsWorld* _wantedWorld = nullptr;
    bool _inSpace = false;
    bool _refreshQueued = false;
    bool _enabled = true;
    bool _dynamic = true;
    bool _gravityEnabled = true;
    float _mass = 0;
    float _moment = 0;
    Vec2 _centerOfGravity;
    float _linearDamping = 0, _angularDamping = 0;
    int _category = ~0, _collision = ~0, _contactTest = 0;
    int _tag = 0;
    // Transform versions of the ancestors that place it (parent first) and of the node itself when last synced.
    std::vector<std::pair<const Node*, std::uint64_t>> _ancestorStamp;
    std::uint64_t _ownStamp = 0;
    bool _stamped = false;
    ParentFrame _frame;
    float _scaleX = 1, _scaleY = 1;
    bool _carrying = false;
    bool _restWritten = false;  // a moved static body's velocity is still set
};

}  // namespace axle
