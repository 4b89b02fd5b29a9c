// Our physics layer next to the solver alone, in the same world: a wall of bricks on a
// static ground, built through PhysicsWorld and copied into a bare solver space (RawSpace:
// the same static ground type on both sides), then stepped in turn, frame by frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "RawSpace.h"
#include "SideBySide.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"

using namespace axle;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 2000;
constexpr float kBrickW = 30, kBrickH = 15;
constexpr float kGroundTop = 40;
const PhysicsMaterial kMaterial(0.1f, 0.1f, 0.7f);

// Rows of `columns` bricks on a static slab, inside a node as a level's house would be.
PhysicsWorld* buildWall(int bricks, int columns, bool sleeping) {
    Engine::reset();
    Scene* scene = Scene::create();
    Engine::getInstance()->runWithScene(scene);
    PhysicsWorld* world = PhysicsWorld::attachTo(scene);
    world->setGravity(Vec2(0, -1000));
    if (sleeping) world->setSleepTimeThreshold(0.5f);
    Node* ground = Node::create();
    ground->setPosition(568, kGroundTop - 10);
    auto* slab = PhysicsBody::createBox(Size(1136, 20), kMaterial);
    slab->setDynamic(false);
    ground->addComponent(slab);
    scene->addChild(ground);
    Node* house = Node::create();
    house->setPosition(100, kGroundTop);
    scene->addChild(house);
    for (int i = 0; i < bricks; ++i) {
        Node* brick = Node::create();
        int row = i / columns, column = i % columns;
        brick->setPosition(static_cast<float>(column) * (kBrickW + 1) + kBrickW / 2 + (row % 2 ? 8.0f : 0.0f),
                           static_cast<float>(row) * kBrickH + kBrickH / 2);
        brick->addComponent(PhysicsBody::createBox(Size(kBrickW, kBrickH), kMaterial));
        house->addChild(brick);
    }
    return world;
}

void settle(PhysicsWorld* world, bench::RawSpace& raw, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        world->stepSystem(kDt);
        raw.step(kDt);
    }
}

// A settled wall of state.range(0) bricks, sleeping off or on, stepped by us and by the solver alone.
void BM_BrickWall(benchmark::State& state, bool sleeping) {
    auto bricks = static_cast<int>(state.range(0));
    PhysicsWorld* world = buildWall(bricks, 30, sleeping);
    bench::RawSpace raw(*world);
    settle(world, raw, 3);
    for (auto _ : state) {
        bench::SideBySide figures = bench::interleave(
            kFrames, [world] { world->stepSystem(kDt); }, [&raw] { raw.step(kDt); });
        bench::report(state, figures);
    }
    state.counters["bricks"] = bricks;
    state.counters["ours_asleep"] = bench::sleepingBodies(*world);
    state.counters["raw_asleep"] = raw.sleepingBodies();
    Engine::reset();
}
BENCHMARK_CAPTURE(BM_BrickWall, awake, false)->Arg(390)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BrickWall, sleeping, true)->Arg(400)->Iterations(1)->Unit(benchmark::kMicrosecond);

// One standing house, awake and asleep in turn (blocks of frames, the house let fall asleep
// between them untimed, so that load drifting over the run weighs on both alike): what
// sleeping saves.
void BM_StandingHouseAsleepVersusAwake(benchmark::State& state) {
    constexpr int kBlock = 100;
    PhysicsWorld* world = buildWall(390, 30, false);
    for (int i = 0; i < 180; ++i) world->stepSystem(kDt);
    for (auto _ : state) {
        std::vector<double> awake, asleep;
        while (static_cast<int>(awake.size()) < kFrames) {
            for (int i = 0; i < kBlock; ++i) awake.push_back(bench::timed([world] { world->stepSystem(kDt); }));
            world->setSleepTimeThreshold(0.5f);
            for (int i = 0; i < 60; ++i) world->stepSystem(kDt);
            for (int i = 0; i < kBlock; ++i) asleep.push_back(bench::timed([world] { world->stepSystem(kDt); }));
            world->setSleepTimeThreshold(kPhysicsInfinity);
        }
        bench::Percentiles a = bench::percentiles(awake), s = bench::percentiles(asleep);
        bench::report(state, "awake", a);
        bench::report(state, "asleep", s);
        state.counters["asleep_share_p50"] = a.p50 > 0 ? s.p50 / a.p50 : 0;
    }
    Engine::reset();
}
BENCHMARK(BM_StandingHouseAsleepVersusAwake)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
