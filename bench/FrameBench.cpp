// One frame in mid-play per level, reached by the level's script (Levels.h), next to the
// same physics world stepped by the solver alone (RawSpace), frame by frame in turn; the
// allocations such a frame makes; what 10,000 plane taps leave behind in the taxi level.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "GameRun.h"
#include "Levels.h"
#include "RawSpace.h"
#include "SideBySide.h"
#include "axle/audio/AudioEngine.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"

namespace {

constexpr int kFrames = 3000;
constexpr double kDt = 1.0 / 60.0;
// A level moves on by itself (bricks land, apples roll away, a held finger drives on): each
// play of the script is measured for this many frames after its moment only, and played
// again until kFrames frames are measured.
constexpr int kWindow = 120;

struct Window {
    std::vector<double> ours, raw;
    std::uint64_t allocations = 0;
    int bodies = 0, asleep = 0, rawAsleep = 0, asleepApart = 0;
    std::string scene;
};

// One play of the level's script to its moment, then kWindow frames of ours and of the same
// world in a bare solver space, in turn; false when the script fails or the level moved on.
bool measureWindow(const std::string& script, Window& into, std::string& error) {
    bench::GameRun game;
    if (!game.play(script)) {
        error = "the level's script failed";
        return false;
    }
    const std::string scene = game.sceneName();
    axle::PhysicsWorld* world = game.world();
    std::unique_ptr<bench::RawSpace> raw;
    if (world) raw = std::make_unique<bench::RawSpace>(*world);
    // One frame of each untimed: the copy's first step fills its fresh solver buffers (a few
    // page faults), which ours, long running, no longer pays.
    game.frame();
    if (raw) raw->step(kDt);
    bench::Samples samples = bench::interleaveSamples(
        kWindow,
        [&game, &into] {
            std::uint64_t before = bench::allocations();
            game.frame();
            into.allocations += bench::allocations() - before;
        },
        [&raw] {
            if (raw) raw->step(kDt);
        });
    if (game.sceneName() != scene) {
        error = "the level left " + scene + " while measured";
        return false;
    }
    into.ours.insert(into.ours.end(), samples.ours.begin(), samples.ours.end());
    into.raw.insert(into.raw.end(), samples.raw.begin(), samples.raw.end());
    into.scene = scene;
    if (world) {
        into.bodies = static_cast<int>(world->getBodies().size());
        into.asleep = bench::sleepingBodies(*world);
        into.rawAsleep = raw->sleepingBodies();
        into.asleepApart = raw->sleepingApart();
    }
    return true;
}

void frameInLevel(benchmark::State& state, const std::string& script) {
    for (auto _ : state) {
        Window all;
        std::string error;
        while (static_cast<int>(all.ours.size()) < kFrames)
            if (!measureWindow(script, all, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        bench::report(state, bench::SideBySide{bench::percentiles(all.ours), bench::percentiles(all.raw)});
        state.counters["allocs_per_frame"] =
            static_cast<double>(all.allocations) / static_cast<double>(all.ours.size());
        state.counters["bodies"] = all.bodies;
        state.counters["asleep"] = all.asleep;
        state.counters["raw_asleep"] = all.rawAsleep;
        state.counters["asleep_apart"] = all.asleepApart;
        state.SetLabel(all.scene);
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("LevelFrame/Menu", frameInLevel, std::string("menu.script"))
        ->Iterations(1)
        ->Unit(benchmark::kMicrosecond);
    for (const bench::Level& level : bench::kLevels)
        benchmark::RegisterBenchmark((std::string("LevelFrame/") + level.name).c_str(), frameInLevel,
                                     std::string(level.script))
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

bench::Percentiles framesTimed(bench::GameRun& game, int frames) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) times.push_back(bench::timed([&game] { game.frame(); }));
    return bench::percentiles(std::move(times));
}

// The headless audio backend keeps a record of every call: not the game's memory.
void forgetAudioCalls() {
    if (auto* recording = dynamic_cast<axle::RecordingAudioBackend*>(axle::AudioEngine::getInstance()->getBackend()))
        recording->clearCalls();
}

// Each tap sends the plane away and back with fresh timelines; none may be left behind.
void BM_TaxiPlaneTaps(benchmark::State& state) {
    auto taps = static_cast<int>(state.range(0));
    bench::GameRun game;
    if (!game.play("taxi.script")) {
        state.SkipWithError("the taxi script failed");
        return;
    }
    for (auto _ : state) {
        forgetAudioCalls();
        bench::Percentiles before = framesTimed(game, kFrames);
        auto heapBefore = static_cast<double>(mallinfo2().uordblks);
        for (int i = 0; i < taps; ++i) {
            if (!game.play("tap Plane\nwait 5.75\n", true)) {
                state.SkipWithError("the plane could not be tapped");
                return;
            }
            forgetAudioCalls();
        }
        bench::Percentiles after = framesTimed(game, kFrames);
        auto heapAfter = static_cast<double>(mallinfo2().uordblks);
        bench::report(state, "before", before);
        bench::report(state, "after", after);
        state.counters["heap_before_kib"] = heapBefore / 1024;
        state.counters["heap_after_kib"] = heapAfter / 1024;
        state.counters["heap_per_tap_b"] = (heapAfter - heapBefore) / taps;
    }
}
BENCHMARK(BM_TaxiPlaneTaps)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
