#pragma once
// Turns nodes marked in the scene editor into physics bodies. Two conventions:
//
// - custom-property marks (APhysicsUserData): a child marked "body" gets a body of its
//   own, children marked "shape" or "circleShape" become shapes of their parent's body,
//   and a child "PhysicsJointPin" of a body node pins it to the sibling its property names;
// - named holders: every node named "Body" below a node holds a marker child, tag 1 for
//   a box or tag 2 for a circle, that becomes an invisible body.
//
// Static functions, no state; main thread, during scene set-up. Bodies join the world
// of the scene their node is in (now or when it enters one).

#include "axle/base/Geometry.h"
#include "axle/physics/PhysicsMaterial.h"

namespace axle {
class Node;
class PhysicsBody;
class PhysicsShape;
class PhysicsWorld;
}  // namespace axle

class APhysics {
public:
    APhysics() = delete;

    static constexpr const char* kPinNodeName = "PhysicsJointPin";
    static constexpr const char* kHolderName = "Body";
    static constexpr int kBoxMarkerTag = 1;
    static constexpr int kCircleMarkerTag = 2;

    // A four-point polygon covering `sprite`'s content rectangle, in `target`'s body space
    // (so the sprite's scale and place relative to the target are honoured).
    static axle::PhysicsShape* convertSpriteToShape(axle::Node* target, axle::Node* sprite,
                                                    const axle::PhysicsMaterial& material, int contactTestBitmask,
                                                    int collisionBitmask, int categoryBitmask);
    // A circle centred on `target`'s origin whose diameter is `sprite`'s width seen from `target`.
    static axle::PhysicsShape* convertSpriteToCircleShape(axle::Node* target, axle::Node* sprite,
                                                          const axle::PhysicsMaterial& material, int contactTestBitmask,
                                                          int collisionBitmask, int categoryBitmask);

    // One body on `node` from its "shape" and "circleShape" children ("shape" children are
    // then shown or hidden by `shapeSpritesVisible`). `world` is not used.
    static axle::PhysicsBody* createBody(axle::PhysicsWorld* world, axle::Node* node,
                                         const axle::PhysicsMaterial& material, bool gravityEnabled, bool dynamic,
                                         bool shapeSpritesVisible, float linearDamping, float angularDamping,
                                         int contactTestBitmask, int collisionBitmask, int categoryBitmask);
    // A body for every child marked "body" and their pin joints (added to `world`); with no
    // such child, one body for `node` itself.
    static void enablePhysics(axle::PhysicsWorld* world, axle::Node* node, const axle::PhysicsMaterial& material,
                              bool gravityEnabled, bool dynamic, bool shapeSpritesVisible, float linearDamping,
                              float angularDamping, int contactTestBitmask, int collisionBitmask, int categoryBitmask);

    // Bodies for the markers of every "Body" holder at any depth below `node`, each covering
    // its marker as drawn (the body takes the marker's scale, so its size is the content size).
    // Note the order of the masks: collision before contact test.
    static void setBodiesForNode(axle::Node* node, bool gravityEnabled, bool dynamic, int collisionBitmask,
                                 int contactTestBitmask, int categoryBitmask, const axle::PhysicsMaterial& material);

    // What the helpers below make of a node, for call sites that read without the header:
    //     APhysics::enablePhysics(world, node, {.linearDamping = 10, .contactTest = 2});
    // Fields left out keep these defaults.
    struct BodyOptions {
        axle::PhysicsMaterial material{};
        bool gravityEnabled = true;
        bool dynamic = true;
        bool shapeSpritesVisible = false;
        float linearDamping = 0;
        float angularDamping = 0;
        int contactTest = 1;
        int collision = 1;
        int category = 1;
    };
    static void enablePhysics(axle::PhysicsWorld* world, axle::Node* node, const BodyOptions& options);
    // Holders' bodies take the material, gravity, dynamic flag and masks; damping and shape
    // visibility do not apply.
    static void setBodiesForNode(axle::Node* node, const BodyOptions& options);

    // The masks of a shape made from a sprite.
    struct ShapeMasks {
        int contactTest = 1;
        int collision = 1;
        int category = 1;
    };
    static axle::PhysicsShape* convertSpriteToShape(axle::Node* target, axle::Node* sprite,
                                                    const axle::PhysicsMaterial& material, const ShapeMasks& masks);

    // Content size times scale, per axis.
    static axle::Size getRealSize(const axle::Node* node);

    // A finger's hold on `body`: a node named "mouse" with a static body of infinite mass, added
    // to `parent` at the world point `location` and pinned to `body` there with a maximum force
    // of the body's mass times `forcePerMass`. Moving the node pulls the body; removing it (with
    // clean-up) lets go. Returns the node.
    static axle::Node* grabWithFinger(axle::PhysicsWorld* world, axle::Node* parent, axle::PhysicsBody* body,
                                      axle::Vec2 location, float forcePerMass);
};
