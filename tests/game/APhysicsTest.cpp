/*
 * Checks how APhysics turns marked scene nodes into physics bodies, shapes and joints. The tests
 * build small node trees whose names, tags or custom property strings carry the marks, hand them
 * to APhysics, and read back the bodies, masks and visibility or ask the world which shapes lie
 * under a point. The scene and its world are shared through the fixture, so loops that build a
 * target per case clear the scene before the next round. Tests that probe points step a frame
 * first, so that shapes are compared with what is drawn.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsJoint.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/scene/ExtensionData.h"
#include "shell/APhysics.h"

namespace {

using axle::Node;
using axle::PhysicsBody;
using axle::PhysicsMaterial;
using axle::PhysicsShape;
using axle::Size;
using axle::Vec2;

class APhysicsTest : public vroomly::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        world = axle::PhysicsWorld::attachTo(scene);
        // Without gravity a dynamic body stays where its node was placed, so later checks can use
        // fixed coordinates, and the pinned boxes move only through contacts and the joint.
        world->setGravity(Vec2(0, 0));
    }

    // A node as the scene file gives it: a size, a place and its custom property.
    static Node* marked(Node* parent, const std::string& name, const std::string& mark, Size size, Vec2 position,
                        Vec2 anchor = Vec2(0, 0)) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(size);
        // With the default anchor of (0, 0) the position is the node's lower left corner; tests
        // that think in centres pass (0.5, 0.5).
        node->setAnchorPoint(anchor);
        node->setPosition(position);
        // The mark is stored as an ExtensionData component, the same one that AUtils::readUserData
        // gives back as text.
        node->addComponent(axle::ExtensionData::create(mark));
        parent->addChild(node);
        return node;
    }

    // Uses the long positional form of enablePhysics. The flag the tests vary is the sixth
    // argument: it decides whether a "shape" sprite stays visible once its polygon has been made.
    void enable(Node* node, bool shapeSpritesVisible = false) {
        APhysics::enablePhysics(world, node, PhysicsMaterial(), false, true, shapeSpritesVisible, 0, 0, 1, 1, 1);
    }

    // Shapes under a world point, as a finger would find them.
    std::vector<Node*> nodesAt(Vec2 point) const {
        std::vector<Node*> nodes;
        // A shape reports the node that owns the body, so callers look for the target and not for
        // the marked sprite. A node is listed once per shape under the point, which contains()
        // does not mind.
        for (PhysicsShape* shape : world->getShapesAtPoint(point)) nodes.push_back(shape->getNode());
        return nodes;
    }

    static bool contains(const std::vector<Node*>& nodes, const Node* node) {
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    }

    axle::Scene* scene = nullptr;
    axle::PhysicsWorld* world = nullptr;
};

TEST_F(APhysicsTest, NodeWithoutBodyChildrenGetsOneBodyFromItsShapeChildren) {
    // The entries of visibleAfter run parallel to marks, one per child, while kinds has entries
    // only for the marks that give a shape, in child order.
    struct Case {
        const char* what;
        std::vector<std::string> marks;
        bool shapeSpritesVisible;
        std::vector<PhysicsShape::Kind> kinds;
        std::vector<bool> visibleAfter;
    };
    using Kind = PhysicsShape::Kind;
    // The mark is found inside longer text but its case counts: "static;shape" gives a polygon,
    // while "circleShape" holds only "Shape" with a capital and so gives a circle and no polygon
    // as well. A polygon's sprite is hidden unless the flag is set; a circle's sprite stays
    // visible even with the flag off.
    const std::vector<Case> cases{
        {"shape and circle", {"shape", "circleShape"}, false, {Kind::Polygon, Kind::Circle}, {false, true}},
        {"shape sprites shown", {"shape"}, true, {Kind::Polygon}, {true}},
        {"circle is not a shape", {"circleShape"}, false, {Kind::Circle}, {true}},
        {"marks in longer text", {"static;shape", "other"}, false, {Kind::Polygon}, {false, true}},
        {"upper case is no mark", {"Shape", "BODY"}, false, {}, {true, true}},
        {"no children", {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = marked(scene, "Crate", "", Size(100, 100), Vec2(300, 300));
        std::vector<Node*> children;
        for (std::size_t i = 0; i < c.marks.size(); ++i)
            children.push_back(marked(node, "part" + std::to_string(i), c.marks[i], Size(40, 20), Vec2(10, 10)));

        enable(node, c.shapeSpritesVisible);

        PhysicsBody* body = PhysicsBody::of(node);
        // A body is expected even when no child gives a shape, as in the last two cases, where the
        // list of shapes is empty.
        ASSERT_NE(body, nullptr);
        std::vector<Kind> kinds;
        for (PhysicsShape* shape : body->getShapes()) kinds.push_back(shape->getKind());
        EXPECT_EQ(kinds, c.kinds);
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(children[i]->isVisible(), c.visibleAfter[i]) << i;
            // The shapes belong to the parent's body; a marked child must not get a body of its
            // own.
            EXPECT_EQ(PhysicsBody::of(children[i]), nullptr);
        }
        // Takes this case's crate and its body away, since the next case puts its crate at the
        // same place.
        scene->removeAllChildren();
    }
}

TEST_F(APhysicsTest, BodyTakesTheArgumentsAndItsShapesTheMasks) {
    Node* node = marked(scene, "Suitcase", "", Size(70, 60), Vec2(300, 300), Vec2(0.5f, 0.5f));
    marked(node, "rect", "shape", Size(66, 44), Vec2(2, 2));
    // The three masks get different values, 2, 1 and 4, so that two of them swapped on the way
    // would show up below.
    APhysics::enablePhysics(world, node,
                            {.material = PhysicsMaterial(0.2f, 0.1f, 0.3f),
                             .linearDamping = 10,
                             .angularDamping = 1,
                             .contactTest = 2,
                             .collision = 1,
                             .category = 4});

    PhysicsBody* body = PhysicsBody::of(node);
    ASSERT_NE(body, nullptr);
    // Neither the tag nor the dynamic and gravity flags are passed above, so these three checks
    // pin down what APhysics uses by itself.
    EXPECT_EQ(body->getTag(), 1);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_TRUE(body->isGravityEnabled());
    EXPECT_FLOAT_EQ(body->getLinearDamping(), 10);
    EXPECT_FLOAT_EQ(body->getAngularDamping(), 1);
    // The material's first number acts as density: 0.2 x 66 x 44 = 580.8. The area is that of the
    // shape sprite, not the suitcase's own 70 x 60.
    EXPECT_NEAR(body->getMass(), 0.2f * 66 * 44, 0.01f);
    PhysicsShape* shape = body->getFirstShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(body->getContactTestBitmask(), 2);
    EXPECT_EQ(body->getCollisionBitmask(), 1);
    EXPECT_EQ(body->getCategoryBitmask(), 4);
    // The masks are checked on the shape as well as on the body, because both have to carry them.
    EXPECT_EQ(shape->getContactTestBitmask(), 2);
    EXPECT_EQ(shape->getCollisionBitmask(), 1);
    EXPECT_EQ(shape->getCategoryBitmask(), 4);
    // Together with the mass this fixes the order of the material's numbers: density 0.2,
    // restitution 0.1, friction 0.3.
    EXPECT_FLOAT_EQ(shape->getMaterial().friction, 0.3f);
    EXPECT_FLOAT_EQ(shape->getMaterial().restitution, 0.1f);
}

TEST_F(APhysicsTest, ShapesCoverTheirSpritesAsDrawnWhateverTheScaleAndAnchor) {
    struct Case {
        const char* what;
        Vec2 targetAnchor;
        float targetScale;
        float spriteScale;
    };
    // The cases change one thing at a time and then combine them. In the last one the 40 x 20
    // sprite is 80 x 40 in the target's space and 40 x 20 again on screen.
    const std::vector<Case> cases{
        {"plain", Vec2(0, 0), 1, 1},
        {"sprite scaled 2", Vec2(0, 0), 1, 2},
        {"target anchored at its centre", Vec2(0.5f, 0.5f), 1, 1},
        {"target scaled 0.5, sprite 2", Vec2(0.5f, 0.5f), 0.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* target = marked(scene, "Crate", "", Size(200, 200), Vec2(400, 300), c.targetAnchor);
        target->setScale(c.targetScale);
        Node* sprite = marked(target, "rect", "shape", Size(40, 20), Vec2(30, 50));
        sprite->setScale(c.spriteScale);
        enable(target, true);
        PhysicsShape* shape = PhysicsBody::of(target)->getFirstShape();
        ASSERT_NE(shape, nullptr);

        // In the target's space the polygon is the sprite's box times the sprite's scale.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // Only the extent of the points is compared, so the order in which the polygon lists its
        // corners does not matter.
        for (Vec2 p : shape->getPoints()) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The target's own scale is left out on purpose: the points are in its space, so its 0.5
        // or 1 must not appear in them.
        EXPECT_NEAR(maxX - minX, 40 * c.spriteScale, 1e-3);
        EXPECT_NEAR(maxY - minY, 20 * c.spriteScale, 1e-3);

        // On screen the shape lies under the sprite.
        stepFrames(1);
        // Two opposite corners are enough because nothing here is rotated. In the plain case they
        // are (430, 350) and (470, 370).
        axle::Rect drawn(sprite->convertToWorldSpace(Vec2(0, 0)), Size(0, 0));
        Vec2 far = sprite->convertToWorldSpace(Vec2(40, 20));
        drawn.size = Size(far.x - drawn.origin.x, far.y - drawn.origin.y);
        Vec2 inside(drawn.getMidX(), drawn.getMidY());
        EXPECT_TRUE(contains(nodesAt(inside), target));
        // Points 1 unit inside and 2 units outside the corners are probed, which leaves room for
        // rounding at the edge itself.
        EXPECT_TRUE(contains(nodesAt(drawn.origin + Vec2(1, 1)), target));
        EXPECT_FALSE(contains(nodesAt(drawn.origin - Vec2(2, 2)), target));
        EXPECT_FALSE(contains(nodesAt(far + Vec2(2, 2)), target));
        scene->removeAllChildren();
    }
}

TEST_F(APhysicsTest, CircleDiameterIsTheSpriteWidthSeenFromTheTarget) {
    struct Case {
        float spriteScale, targetScale;
        float radius;
    };
    // The radius is half the sprite's width times the sprite's scale: 40 x 0.5 / 2 = 10. The
    // target's scale does not count, so sprite scale 2 on a target scaled 3 gives 40 and not 120.
    for (Case c : {Case{1, 1, 20}, Case{0.5f, 1, 10}, Case{2, 3, 40}}) {
        SCOPED_TRACE(c.spriteScale);
        Node* target = marked(scene, "Ball", "", Size(100, 100), Vec2(300, 300), Vec2(0.5f, 0.5f));
        target->setScale(c.targetScale);
        marked(target, "round", "circleShape", Size(40, 40), Vec2(50, 50), Vec2(0.5f, 0.5f))->setScale(c.spriteScale);
        enable(target);
        PhysicsShape* circle = PhysicsBody::of(target)->getFirstShape();
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->getRadius(), c.radius, 1e-3);
        // The sprite's centre is at (50, 50), the middle of the 100 x 100 target and also its
        // anchor, so the circle has no offset.
        EXPECT_NEAR(circle->getOffset().length(), 0, 1e-6);
        scene->removeAllChildren();
    }
}

TEST_F(APhysicsTest, BodyChildrenArePinnedToTheSiblingTheirPinNames) {
    // Two overlapping boxes pinned together, and a pair that is not: only the free pair
    // pushes itself apart.
    Node* truck = marked(scene, "Truck", "", Size(600, 300), Vec2(100, 100));
    // Makes a part with a "body" mark and a "shape" child of the same size, placed by its centre.
    // Parts 60 wide and 30 apart therefore overlap by half.
    auto box = [&](const char* name, Vec2 at) {
        Node* part = marked(truck, name, "body", Size(60, 60), at, Vec2(0.5f, 0.5f));
        marked(part, "rect", "shape", Size(60, 60), Vec2(0, 0));
        return part;
    };
    Node* cabin = box("Cabin", Vec2(100, 100));
    Node* arm = box("Arm", Vec2(130, 100));
    // The pin is a child of the part it holds, and its custom property names the sibling to hold
    // on to. Its place (0, 30) in the arm is (100, 100) in the truck, the cabin's centre.
    marked(arm, APhysics::kPinNodeName, "Cabin", Size(0, 0), Vec2(0, 30));
    Node* left = box("Left", Vec2(400, 100));
    Node* right = box("Right", Vec2(430, 100));
    // No sibling has this name, so no joint is made and the pair counts as free.
    marked(right, APhysics::kPinNodeName, "NoSuchPart", Size(0, 0), Vec2(0, 30));
    enable(truck);

    // A node whose children are bodies gets none itself; it only groups them.
    EXPECT_EQ(PhysicsBody::of(truck), nullptr);
    ASSERT_EQ(world->getJoints().size(), 1u);
    axle::PhysicsJoint* pin = world->getJoints().front();
    // Body A is the named sibling and body B the part that carries the pin.
    EXPECT_EQ(pin->getBodyA(), PhysicsBody::of(cabin));
    EXPECT_EQ(pin->getBodyB(), PhysicsBody::of(arm));
    // With collision on between the two, the solver would push the overlapping boxes apart against
    // the pin.
    EXPECT_FALSE(pin->isCollisionEnabled());

    stepSeconds(1);
    // Both pairs start 30 apart. The pinned one must stay near that, while the free one must
    // separate to about the 60 units of a box's width.
    EXPECT_LT(arm->getPosition().distance(cabin->getPosition()), 35);
    EXPECT_GT(right->getPositionX() - left->getPositionX(), 55);
}

TEST_F(APhysicsTest, HoldersAtAnyDepthTurnTheirMarkersIntoHiddenBodies) {
    Node* site = Node::create();
    scene->addChild(site);
    // A holder is recognised by its name alone; it has no size or tag.
    auto holder = [](Node* parent) {
        Node* node = Node::create();
        node->setName(APhysics::kHolderName);
        parent->addChild(node);
        return node;
    };
    // The tag tells a box marker from a circle marker. Markers are placed by their centres, so a
    // rotation or a scale leaves the centre where it is.
    auto marker = [](Node* parent, int tag, Size size, Vec2 at, float rotation) {
        Node* node = Node::create();
        node->setTag(tag);
        node->setContentSize(size);
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(at);
        node->setRotation(rotation);
        parent->addChild(node);
        return node;
    };
    Node* plank = marker(holder(site), APhysics::kBoxMarkerTag, Size(120, 20), Vec2(200, 200), 30);
    Node* deep = Node::create();
    Node* deeper = Node::create();
    site->addChild(deep);
    deep->addChild(deeper);
    Node* wheel = marker(holder(deeper), APhysics::kCircleMarkerTag, Size(40, 40), Vec2(500, 200), 0);
    // When a holder has both kinds of marker, the circle gets the body and the box gets none.
    Node* both = holder(site);
    Node* boxOfBoth = marker(both, APhysics::kBoxMarkerTag, Size(40, 40), Vec2(700, 200), 45);
    Node* circleOfBoth = marker(both, APhysics::kCircleMarkerTag, Size(50, 50), Vec2(800, 200), 0);
    Node* scaled = marker(holder(site), APhysics::kBoxMarkerTag, Size(40, 20), Vec2(200, 450), 0);
    scaled->setScale(2);
    // This marker has the right tag but hangs directly under the site, so it must be left alone
    // and stay visible.
    Node* notAHolder = marker(site, APhysics::kBoxMarkerTag, Size(40, 40), Vec2(900, 450), 0);

    // The category is left out here, and the loop below expects it to come out as 1.
    APhysics::setBodiesForNode(site, {.gravityEnabled = false, .dynamic = false, .contactTest = 2, .collision = 4});

    for (Node* m : {plank, wheel, circleOfBoth, scaled}) {
        PhysicsBody* body = PhysicsBody::of(m);
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(m->isVisible());
        EXPECT_FALSE(body->isDynamic());
        EXPECT_FALSE(body->isGravityEnabled());
        EXPECT_EQ(body->getCollisionBitmask(), 4);
        EXPECT_EQ(body->getContactTestBitmask(), 2);
        EXPECT_EQ(body->getCategoryBitmask(), 1);
    }
    EXPECT_EQ(PhysicsBody::of(boxOfBoth), nullptr);
    EXPECT_EQ(PhysicsBody::of(notAHolder), nullptr);
    EXPECT_TRUE(notAHolder->isVisible());
    // Making the body must not reset the tilt set on the node.
    EXPECT_FLOAT_EQ(plank->getRotation(), 30);
    EXPECT_EQ(PhysicsBody::of(wheel)->getFirstShape()->getKind(), PhysicsShape::Kind::Circle);
    EXPECT_NEAR(PhysicsBody::of(circleOfBoth)->getFirstShape()->getRadius(), 25, 1e-3);

    // The tilted plank and the scaled box lie where their markers are drawn.
    stepFrames(1);
    // The point is 55 along the tilted plank from its centre. In the next check 55 straight to the
    // right is some 27 off the plank's axis, beyond its half height of 10, so an untilted body
    // would fail.
    EXPECT_TRUE(contains(nodesAt(plank->convertToWorldSpace(Vec2(115, 10))), plank));
    EXPECT_FALSE(contains(nodesAt(Vec2(200 + 55, 200)), plank));
    // A 40 x 20 box at scale 2 reaches 40 to each side and 20 up and down, so 38 and 18 are inside
    // and 42 is outside.
    EXPECT_TRUE(contains(nodesAt(Vec2(200 + 38, 450 + 18)), scaled));
    EXPECT_FALSE(contains(nodesAt(Vec2(200 + 42, 450)), scaled));
}

TEST_F(APhysicsTest, RealSizeIsContentTimesScalePerAxis) {
    // The node has no parent to keep it, so the RefPtr holds it for the length of the test.
    axle::RefPtr<Node> node = Node::create();
    node->setContentSize(Size(40, 30));
    node->setScale(2, 0.5f);
    Size real = APhysics::getRealSize(node.get());
    EXPECT_FLOAT_EQ(real.width, 80);
    EXPECT_FLOAT_EQ(real.height, 15);
}

}  // namespace
