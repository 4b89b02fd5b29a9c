// The cost of one frame in mid-play, per scene: the whole frame (input, actions, timers,
// physics, pool) as the game runs it, without rendering.

#include <benchmark/benchmark.h>

#include <string>

#include "app/GameApplication.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/platform/Random.h"
#include "axle/platform/Settings.h"
#include "menu/MenuScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void stepSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) axle::Engine::getInstance()->step(kFrame);
}

// Launches the game on the bundled content, opens `level` (the menu when empty) and plays
// `warmUp` seconds into it before the measured frames.
void frameInScene(benchmark::State& state, const std::string& level, float warmUp) {
    axle::log::setEchoToStderr(false);
    axle::Clock::setMode(axle::Clock::Mode::Simulated);
    axle::Random::setSeed(1);
    axle::Settings::getInstance()->setPath("");
    axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
    axle::FileSystem::getInstance()->setSearchPaths({});
    {
        GameApplication app;
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        stepSeconds(0.5f);
        if (!level.empty()) MenuScene::openSceneByName(level);
        stepSeconds(warmUp);
        for (auto _ : state) axle::Engine::getInstance()->step(kFrame);
        state.SetLabel(axle::Engine::getInstance()->getRunningScene()->getName());
    }
    axle::Engine::reset();
    axle::AudioEngine::reset();
    MenuScene::_sceneNames.clear();
}

BENCHMARK_CAPTURE(frameInScene, Menu, std::string(), 1.0f)->Unit(benchmark::kMicrosecond);
// Trunk open, suitcases on the apron.
BENCHMARK_CAPTURE(frameInScene, Taxi, std::string("TaxiScene"), 8.0f)->Unit(benchmark::kMicrosecond);
// Every fire burning with its flames and smoke, the truck's lights flashing.
BENCHMARK_CAPTURE(frameInScene, Fire, std::string("FireScene"), 3.0f)->Unit(benchmark::kMicrosecond);

}  // namespace
