#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "axle/core/Node.h"

using namespace axle;
using axle::testing::EngineTest;

using NodeTest = EngineTest;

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
    Vec2 world = child->convertToWorldSpace(Vec2(10, 5));  // right edge, middle
    EXPECT_NEAR(world.x, 120, 1e-3);
    EXPECT_NEAR(world.y, 40, 1e-3);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
}
