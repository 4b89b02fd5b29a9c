/*
 * Checks the scene tree: coordinate conversion, child order, stage notifications, removal with and
 * without cleanup, cascading opacity and colour, and attached objects. Notifications and
 * destruction are observed through Recorder nodes, which append lines to a log owned by the
 * fixture, so a test can compare the order of events as a list of strings. Tests that need time or
 * a stage start a scene first and then step frames; the others work on a tree that is on no stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "axle/actions/Actions.h"
#include "axle/core/Component.h"
#include "axle/core/Node.h"

using namespace axle;
using axle::testing::EngineTest;

namespace {

class NodeTest : public EngineTest {
protected:
    std::vector<std::string> log;  // outlives the engine reset in TearDown
};

// Records stage notifications of every node it is used for, in order.
class Recorder : public Node {
public:
    // Until the last assignment _log is null, which the destructor allows for. The node is
    // autoreleased, so a caller that needs it beyond the frame must give it a parent or retain it.
    static Recorder* make(const std::string& name, std::vector<std::string>* log) {
        auto* node = makeAutoreleased<Recorder>();
        node->setName(name);
        node->_log = log;
        return node;
    }
    // The base call comes first because it enters the children: a child's line is logged before
    // its parent's.
    void onEnter() override {
        Node::onEnter();
        _log->push_back("enter " + getName());
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        _log->push_back("ready " + getName());
    }
    // Logged before the base call, which takes the children off the stage, so here the parent's
    // line comes first.
    void onExit() override {
        _log->push_back("exit " + getName());
        Node::onExit();
    }
    // Runs before Node's own destructor, so the name can still be read.
    ~Recorder() override {
        if (_log) _log->push_back("destroyed " + getName());
    }

private:
    // Not owned. It must outlive the node, which still writes to it while being destroyed.
    std::vector<std::string>* _log = nullptr;
};

std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

}  // namespace

TEST_F(NodeTest, ConvertsPointsThroughScaledRotatedAncestors) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    // The point lies 5 right of the anchor point. Turned 90 degrees clockwise that is (0, -5),
    // with the child's position (10, -5), doubled by the parent (20, -10), and with the parent's
    // position (120, 40).
    Vec2 world = child->convertToWorldSpace(Vec2(10, 5));  // right edge, middle
    EXPECT_NEAR(world.x, 120, 1e-3);
    EXPECT_NEAR(world.y, 40, 1e-3);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
    // Between siblings' spaces, and the bounding box in the parent's space.
    Node* other = Node::create();
    other->setPosition(20, 0);
    parent->addChild(other);
    // In the parent's space the point is (10, -5); taking off the other node's position (20, 0)
    // leaves (-10, -5).
    Vec2 inOther = other->convertFromNode(child, Vec2(10, 5));
    EXPECT_NEAR(inOther.x, -10, 1e-3);
    EXPECT_NEAR(inOther.y, -5, 1e-3);
    // A quarter turn about its centre leaves the square where it was, centred on (10, 0): x from 5
    // to 15 and y from -5 to 5.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 5, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 5, 1e-3);
    EXPECT_NEAR(box.size.width, 10, 1e-3);
}

TEST_F(NodeTest, ChildrenSortByZOrderAndKeepArrivalOrderAmongEquals) {
    Node* parent = Node::create();
    for (auto [name, z] : std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", 0}}) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
    }
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "a", "c", "e", "d"}));
    parent->getChildByName("a")->setLocalZOrder(0);  // re-ordering moves it behind its equals
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "c", "e", "a", "d"}));
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    parent->getChildByName("c")->setTag(7);
    EXPECT_EQ(parent->getChildByTag(7)->getName(), "c");
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
}

TEST_F(NodeTest, StageNotificationsReachEveryNodeAndRemovedNodesLiveToFrameEnd) {
    Scene* scene = runScene();
    Recorder* parent = Recorder::make("parent", &log);
    parent->addChild(Recorder::make("child", &log));
    scene->addChild(parent);  // a child added to a running parent enters at once
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent", "ready child", "ready parent"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit child"}));
    EXPECT_EQ(parent->getName(), "parent");  // still valid after removal
    stepFrames(1);
    // Both nodes are freed at the frame's end, the parent first, so the child's line closes the
    // log.
    EXPECT_EQ(log.back(), "destroyed child");
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsAndTimersWithCleanupStopsThem) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int ticks = 0;
    for (Node* n : {a, b}) {
        n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
        n->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    }
    // Without a parent the node would be freed at the frame's end, so it is retained until the
    // scene holds it again. The other one is let go and not touched afterwards.
    a->retain();
    a->removeFromParentAndCleanup(false);
    b->removeFromParentAndCleanup(true);
    stepFrames(10);  // off the stage: both wait
    EXPECT_EQ(ticks, 0);
    scene->addChild(a);
    a->release();
    stepFrames(30);
    // An interval of 0 ticks once a frame, so 30 frames give 30 ticks, none of them from the node
    // removed with cleanup. The move is half done, 60 * 0.5 = 30, because its time stood still off
    // the stage.
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(a->getPositionX(), 30, 1e-3);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Switching the cascade on reaches the child at once, without setting the opacity again.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, which becomes 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    ColorLayer* layer = ColorLayer::create();
    Node* inLayer = Node::create();
    layer->addChild(inLayer);
    layer->setColor(Color3B{255, 0, 0});
    EXPECT_EQ(inLayer->getDisplayedColor(), (Color3B{255, 0, 0}));
}

TEST_F(NodeTest, UserObjectsAndComponentsAreRetainedAndFoundByName) {
    struct Tagged : Component {
        bool init() { return true; }
    };
    Node* node = Node::create();
    Node* value = Node::create();
    node->setUserObject(value);
    // One reference is the autorelease pool's, the other the node's.
    EXPECT_EQ(value->getReferenceCount(), 2u);
    auto* first = makeAutoreleased<Tagged>();
    first->setName("sound");
    auto* second = makeAutoreleased<Tagged>();
    second->setName("sound");
    EXPECT_TRUE(node->addComponent(first));
    // A name can be taken once per node: the second component is refused and the first stays in
    // place.
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(node->getComponent<Tagged>("sound"), first);
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_TRUE(node->removeComponent("sound"));
    EXPECT_EQ(node->getComponent("sound"), nullptr);
}
