/*
 * Builds physics bodies, shapes and pin joints from a node tree, reading which nodes matter from
 * their property text, names or tags. enablePhysics picks the nodes that need a body and hands
 * each to createBody, which attaches the body and fills it with shapes made by the two convert
 * helpers; joints come last, once the bodies exist. setBodiesForNode is a separate path that walks
 * the whole subtree and makes ready-shaped bodies without those helpers. The overloads taking a
 * struct only unpack it into the long argument lists.
 */
#include "shell/APhysics.h"

#include <string>
#include <vector>

#include "axle/core/Node.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsJointPin.h"
#include "axle/physics/PhysicsShape.h"
#include "axle/physics/PhysicsWorld.h"
#include "core/AUtils.h"
#include "shell/APhysicsUserData.h"

namespace {

// A mark counts wherever it stands in the property text, and case matters: "circleShape" does not
// contain "shape", because of its capital S, so a circle child is not also taken for a polygon.
bool hasMark(const axle::Node* node, const char* mark) {
    return AUtils::readUserData(node).find(mark) != std::string::npos;
}

// `sprite`'s point as seen in `target`'s node space.
axle::Vec2 pointInTarget(const axle::Node* target, const axle::Node* sprite, axle::Vec2 point) {
    return target->convertToNodeSpace(sprite->convertToWorldSpace(point));
}

// All three masks are plain ints, so a swapped pair compiles unnoticed; the order here is contact
// test, collision, category.
void setMasks(axle::PhysicsShape* shape, int contactTest, int collision, int category) {
    shape->setContactTestBitmask(contactTest);
    shape->setCollisionBitmask(collision);
    shape->setCategoryBitmask(category);
}

}  // namespace

axle::PhysicsShape* APhysics::convertSpriteToShape(axle::Node* target, axle::Node* sprite,
                                                   const axle::PhysicsMaterial& material, int contactTestBitmask,
                                                   int collisionBitmask, int categoryBitmask) {
    const axle::Size& size = sprite->getContentSize();
    // Node space has its origin at the bottom-left corner; a body's is the anchor point.
    const axle::Size& targetSize = target->getContentSize();
    // For a 100 by 40 target anchored at (0.5, 0.5) the origin is (50, 20), so a corner at (0, 0)
    // in its node space becomes (-50, -20) in body space.
    axle::Vec2 origin(target->getAnchorPoint().x * targetSize.width, target->getAnchorPoint().y * targetSize.height);
    // Each transform taken once for the four corners, applied in the same order as pointInTarget.
    const axle::AffineTransform toWorld = sprite->getNodeToWorldTransform();
    const axle::AffineTransform toTarget = target->getWorldToNodeTransform();
    std::vector<axle::Vec2> points;
    points.reserve(4);
    // The corners run round the edge from the bottom left, by way of the top left, so neighbours
    // in the list share a side; another order could make the outline cross itself.
    for (axle::Vec2 corner : {axle::Vec2(0, 0), axle::Vec2(0, size.height), axle::Vec2(size.width, size.height),
                              axle::Vec2(size.width, 0)}) {
        points.push_back(toTarget.apply(toWorld.apply(corner)) - origin);
    }
    axle::PhysicsShape* shape = axle::PhysicsShape::createPolygon(points, material);
    if (shape) setMasks(shape, contactTestBitmask, collisionBitmask, categoryBitmask);
    return shape;
}

axle::PhysicsShape* APhysics::convertSpriteToCircleShape(axle::Node* target, axle::Node* sprite,
                                                         const axle::PhysicsMaterial& material, int contactTestBitmask,
                                                         int collisionBitmask, int categoryBitmask) {
    axle::Vec2 left = pointInTarget(target, sprite, axle::Vec2(0, 0));
    axle::Vec2 right = pointInTarget(target, sprite, axle::Vec2(sprite->getContentSize().width, 0));
    axle::PhysicsShape* shape = axle::PhysicsShape::createCircle(left.distance(right) / 2, material);
    if (shape) setMasks(shape, contactTestBitmask, collisionBitmask, categoryBitmask);
    return shape;
}

// Attaches a new body to `node`, then adds one shape for each marked direct child. The body has no
// shapes yet when its own masks are set, so the same masks are passed to the convert helpers for
// every shape. Returns null, with the node untouched, when no body can be created.
axle::PhysicsBody* APhysics::createBody(axle::PhysicsWorld* world, axle::Node* node,
                                        const axle::PhysicsMaterial& material, bool gravityEnabled, bool dynamic,
                                        bool shapeSpritesVisible, float linearDamping, float angularDamping,
                                        int contactTestBitmask, int collisionBitmask, int categoryBitmask) {
    (void)world;
    axle::PhysicsBody* body = axle::PhysicsBody::create();
    if (!body) return nullptr;
    body->setDynamic(dynamic);
    body->setTag(1);
    body->setContactTestBitmask(contactTestBitmask);
    body->setCollisionBitmask(collisionBitmask);
    body->setCategoryBitmask(categoryBitmask);
    body->setGravityEnable(gravityEnabled);
    node->addComponent(body);
    body->setLinearDamping(linearDamping);
    body->setAngularDamping(angularDamping);

    axle::RefVector<axle::Node> children = node->getChildren();
    for (axle::Node* child : children) {
        if (hasMark(child, APhysicsUserData::SHAPE_USER_DATA)) {
            if (axle::PhysicsShape* shape =
                    convertSpriteToShape(node, child, material, contactTestBitmask, collisionBitmask, categoryBitmask))
                body->addShape(shape, true);
            child->setVisible(shapeSpritesVisible);
        }
        // Tested apart from the mark above, so a property holding both marks yields both shapes.
        // Unlike a polygon child, a circle child keeps its visibility.
        if (hasMark(child, APhysicsUserData::CIRCLE_SHAPE_USER_DATA)) {
            if (axle::PhysicsShape* shape = convertSpriteToCircleShape(node, child, material, contactTestBitmask,
                                                                       collisionBitmask, categoryBitmask))
                body->addShape(shape, true);
        }
    }
    return body;
}

// Works in two passes over the direct children: first the bodies, then the pins. A pin may name a
// sibling that comes later in the list, and in a single pass that sibling would have no body to
// join yet.
void APhysics::enablePhysics(axle::PhysicsWorld* world, axle::Node* node, const axle::PhysicsMaterial& material,
                             bool gravityEnabled, bool dynamic, bool shapeSpritesVisible, float linearDamping,
                             float angularDamping, int contactTestBitmask, int collisionBitmask, int categoryBitmask) {
    axle::RefVector<axle::Node> children = node->getChildren();
    bool madeBody = false;
    for (axle::Node* child : children) {
        if (!hasMark(child, APhysicsUserData::BODY_USER_DATA)) continue;
        createBody(world, child, material, gravityEnabled, dynamic, shapeSpritesVisible, linearDamping, angularDamping,
                   contactTestBitmask, collisionBitmask, categoryBitmask);
        madeBody = true;
    }
    // Without a marked child `node` becomes the single body, and the pin pass is skipped because
    // there are no siblings to join.
    if (!madeBody) {
        createBody(world, node, material, gravityEnabled, dynamic, shapeSpritesVisible, linearDamping, angularDamping,
                   contactTestBitmask, collisionBitmask, categoryBitmask);
        return;
    }

    for (axle::Node* child : children) {
        if (!hasMark(child, APhysicsUserData::BODY_USER_DATA)) continue;
        axle::Node* pin = child->getChildByName(kPinNodeName);
        if (!pin) continue;
        // The pin's whole property text is used as the sibling's name, so it can hold nothing
        // else. When no child has that name, or there is no world, the bodies stay and only the
        // joint is left out.
        axle::Node* other = node->getChildByName(AUtils::readUserData(pin));
        if (!other || !world) continue;
        // The pin's position is in its parent's space; the joint takes a world point, which both
        // bodies can share.
        axle::Vec2 anchor = child->convertToWorldSpace(pin->getPosition());
        axle::PhysicsJointPin* joint =
            axle::PhysicsJointPin::construct(axle::PhysicsBody::of(other), axle::PhysicsBody::of(child), anchor);
        if (!joint) continue;
        // The pinned pair usually overlaps at the pin; colliding with each other would push them
        // apart against the joint.
        joint->setCollisionEnable(false);
        world->addJoint(joint);
    }
}

// Looks at every node below `node`, but not at `node` itself, and needs the holder's name to match
// exactly. The markers are found by tag among the holder's children.
void APhysics::setBodiesForNode(axle::Node* node, bool gravityEnabled, bool dynamic, int collisionBitmask,
                                int contactTestBitmask, int categoryBitmask, const axle::PhysicsMaterial& material) {
    axle::RefVector<axle::Node> children = node->getChildren();
    for (axle::Node* child : children) {
        if (child->getName() == kHolderName) {
            axle::Node* box = child->getChildByTag(kBoxMarkerTag);
            axle::Node* circle = child->getChildByTag(kCircleMarkerTag);
            float rotation = 0;
            axle::PhysicsBody* body = nullptr;
            // Sized by content, not getRealSize: a body already takes its node's scale.
            if (box) {
                // The box is built upright; the marker's rotation turns it once attached.
                rotation = box->getRotation();
                box->setRotation(0);
                body = axle::PhysicsBody::createBox(box->getContentSize(), material);
            }
            // With both markers present the circle's body replaces the box's and goes on the
            // circle marker.
            if (circle) body = axle::PhysicsBody::createCircle(circle->getContentSize().width / 2, material);
            axle::Node* marker = circle ? circle : box;
            if (body && marker) {
                body->setDynamic(dynamic);
                body->setContactTestBitmask(contactTestBitmask);
                body->setCollisionBitmask(collisionBitmask);
                body->setCategoryBitmask(categoryBitmask);
                body->setGravityEnable(gravityEnabled);
                marker->addComponent(body);
                marker->setRotation(rotation);
                marker->setVisible(false);
            }
        }
        // Holders are descended into as well, so one holder inside another is still found.
        if (child->getChildrenCount() > 0)
            setBodiesForNode(child, gravityEnabled, dynamic, collisionBitmask, contactTestBitmask, categoryBitmask,
                             material);
    }
}

// Only the node's own scale counts, not that of its ancestors: 80 by 20 at scales 0.5 and 2 gives
// 40 by 40. A mirrored node, with a negative scale, gives a negative size.
axle::Size APhysics::getRealSize(const axle::Node* node) {
    const axle::Size& size = node->getContentSize();
    return axle::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

// `location` is a world point: it is converted for placing the node but passed unchanged to the
// joint, so the finger and the grabbed spot start out together. `world`, `parent` and `body` must
// not be null. If the joint cannot be made, the node is still returned but holds nothing.
axle::Node* APhysics::grabWithFinger(axle::PhysicsWorld* world, axle::Node* parent, axle::PhysicsBody* body,
                                     axle::Vec2 location, float forcePerMass) {
    axle::PhysicsBody* fingerBody = axle::PhysicsBody::create();
    fingerBody->setMass(axle::kPhysicsInfinity);
    fingerBody->setMoment(axle::kPhysicsInfinity);
    fingerBody->setDynamic(false);
    axle::Node* finger = axle::Node::create();
    finger->setName("mouse");
    finger->addComponent(fingerBody);
    finger->setPosition(parent->convertToNodeSpace(location));
    parent->addChild(finger);
    if (axle::PhysicsJointPin* pin = axle::PhysicsJointPin::construct(fingerBody, body, location)) {
        // Scaling the limit by mass lets light and heavy bodies follow the finger alike: with
        // `forcePerMass` 1000, a mass of 2 gets at most 2000 and a mass of 5 at most 5000.
        pin->setMaxForce(body->getMass() * forcePerMass);
        world->addJoint(pin);
    }
    return finger;
}

void APhysics::enablePhysics(axle::PhysicsWorld* world, axle::Node* node, const BodyOptions& options) {
    enablePhysics(world, node, options.material, options.gravityEnabled, options.dynamic, options.shapeSpritesVisible,
                  options.linearDamping, options.angularDamping, options.contactTest, options.collision,
                  options.category);
}

// The long form wants collision before contact test, the reverse of enablePhysics; filling it from
// named fields keeps callers clear of that difference.
void APhysics::setBodiesForNode(axle::Node* node, const BodyOptions& options) {
    setBodiesForNode(node, options.gravityEnabled, options.dynamic, options.collision, options.contactTest,
                     options.category, options.material);
}

axle::PhysicsShape* APhysics::convertSpriteToShape(axle::Node* target, axle::Node* sprite,
                                                   const axle::PhysicsMaterial& material, const ShapeMasks& masks) {
    return convertSpriteToShape(target, sprite, material, masks.contactTest, masks.collision, masks.category);
}
