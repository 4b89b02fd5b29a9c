// The cost of our physics layer over the solver: the same resting pile of 60 boxes in a
// screen-sized edge box, stepped through PhysicsWorld and through raw Chipmunk calls.

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <vector>

#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"

using namespace axle;

namespace {

constexpr int kColumns = 10;
constexpr int kBoxes = 60;
constexpr float kSide = 30;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleSteps = 180;
const PhysicsMaterial kMaterial(0.1f, 0.5f, 0.5f);

Vec2 boxPosition(int i) {
    return Vec2(400 + static_cast<float>(i % kColumns) * (kSide + 4),
                40 + static_cast<float>(i / kColumns) * (kSide + 4));
}

// The pile in a world of its own; `pile` is the node that holds the boxes.
PhysicsWorld* buildWorld(Node*& pile) {
    Engine::reset();
    Scene* scene = Scene::create();
    Engine::getInstance()->runWithScene(scene);
    PhysicsWorld* world = PhysicsWorld::attachTo(scene);
    world->setGravity(Vec2(0, -1000));
    Node* edges = Node::create();
    edges->setPosition(568, 320);
    edges->addComponent(PhysicsBody::createEdgeBox(Size(1136, 640), kMaterial, 2));
    scene->addChild(edges);
    pile = Node::create();
    scene->addChild(pile);
    for (int i = 0; i < kBoxes; ++i) {
        Node* box = Node::create();
        box->setPosition(boxPosition(i));
        box->addComponent(PhysicsBody::createBox(Size(kSide, kSide), kMaterial));
        pile->addChild(box);
    }
    for (int i = 0; i < kSettleSteps; ++i) world->stepSystem(kDt);
    return world;
}

void BM_PhysicsWorldStep(benchmark::State& state) {
    Node* pile = nullptr;
    PhysicsWorld* world = buildWorld(pile);
    for (auto _ : state) world->stepSystem(kDt);
    Engine::reset();
}
BENCHMARK(BM_PhysicsWorldStep);

// Every body's ancestor moves each frame, as in a scrolling level: all 60 are re-synced.
void BM_PhysicsWorldStepScrolled(benchmark::State& state) {
    Node* pile = nullptr;
    PhysicsWorld* world = buildWorld(pile);
    float direction = 1;
    for (auto _ : state) {
        pile->setPositionX(pile->getPositionX() + direction);
        direction = -direction;
        world->stepSystem(kDt);
    }
    Engine::reset();
}
BENCHMARK(BM_PhysicsWorldStepScrolled);

void BM_RawChipmunkStep(benchmark::State& state) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -1000));
    cpBody* ground = cpSpaceGetStaticBody(space);
    std::vector<cpShape*> shapes;
    const cpVect corners[4] = {cpv(0, 0), cpv(1136, 0), cpv(1136, 640), cpv(0, 640)};
    for (int i = 0; i < 4; ++i) shapes.push_back(cpSegmentShapeNew(ground, corners[i], corners[(i + 1) % 4], 1));
    std::vector<cpBody*> bodies;
    double mass = kMaterial.density * kSide * kSide;
    for (int i = 0; i < kBoxes; ++i) {
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(mass, cpMomentForBox(mass, kSide, kSide)));
        Vec2 p = boxPosition(i);
        cpBodySetPosition(body, cpv(p.x, p.y));
        bodies.push_back(body);
        shapes.push_back(cpBoxShapeNew(body, kSide, kSide, 0));
    }
    for (cpShape* shape : shapes) {
        cpShapeSetElasticity(shape, kMaterial.restitution);
        cpShapeSetFriction(shape, kMaterial.friction);
        cpSpaceAddShape(space, shape);
    }
    for (int i = 0; i < kSettleSteps; ++i) cpSpaceStep(space, kDt);
    for (auto _ : state) cpSpaceStep(space, kDt);
    for (cpShape* shape : shapes) {
        cpSpaceRemoveShape(space, shape);
        cpShapeFree(shape);
    }
    for (cpBody* body : bodies) {
        cpSpaceRemoveBody(space, body);
        cpBodyFree(body);
    }
    cpSpaceFree(space);
}
BENCHMARK(BM_RawChipmunkStep);

}  // namespace
