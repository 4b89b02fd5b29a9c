#pragma once
// A running scene with a physics world, and helpers to put bodies on nodes in it.

#include "EngineFixture.h"
#include "axle/core/Node.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"

namespace axle::testing {

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startWorld();
    }

    // A fresh engine, scene and world in place of the last, for each case of a table.
    void restartWorld() {
        Engine::reset();
        AutoreleasePool::shared().drain();
        startWorld();
    }

    // A new node at `position` in `parent` (the scene by default) carrying `body`.
    Node* place(PhysicsBody* body, Vec2 position, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setPosition(position);
        node->addComponent(body);
        (parent ? parent : scene)->addChild(node);
        return node;
    }

    // A static edge box round the design screen: its bottom edge lies along y = 0.
    Node* addScreenEdges() {
        return place(PhysicsBody::createEdgeBox(Size(1136, 640), PhysicsMaterial(), 2), Vec2(568, 320));
    }

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;

private:
    void startWorld() {
        scene = runScene();
        world = PhysicsWorld::attachTo(scene);
        world->setGravity(Vec2(0, -1000));
    }
};

}  // namespace axle::testing
