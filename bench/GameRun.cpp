/*
 * Launches the game with fixed settings and lets one headless runner drive it, by whole scripts or
 * frame by frame. The scene queries ask the engine singleton rather than the runner, so they show
 * whatever scene is running at that moment. Because much of this state is process-wide, the
 * destructor resets it for the next run.
 */
#include "GameRun.h"

#include <fstream>
#include <sstream>

#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/platform/Random.h"
#include "axle/platform/Settings.h"
#include "menu/MenuScene.h"

namespace bench {

GameRun::GameRun() {
    axle::log::setEchoToStderr(false);
    // Clock mode, seed, settings path and content root are set before the launch below, so that
    // start-up code already sees them.
    axle::Clock::setMode(axle::Clock::Mode::Simulated);
    axle::Random::setSeed(1);
    axle::Settings::getInstance()->setPath("");
    axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
    axle::FileSystem::getInstance()->setSearchPaths({});
    _app.initGLContextAttrs();
    _app.applicationDidFinishLaunching();
    _runner =
        std::make_unique<vroomly::player::HeadlessRunner>(_host, nullptr, vroomly::player::HeadlessRunner::Setup{});
}

GameRun::~GameRun() {
    // The runner goes before the engine and audio singletons are reset, and before the _host it
    // was built with.
    _runner.reset();
    axle::Engine::reset();
    axle::AudioEngine::reset();
    // This static list outlives the object, so it is emptied here or the next launch would find
    // the old names in it.
    MenuScene::_sceneNames.clear();
}

bool GameRun::play(const std::string& script, bool isText) {
    std::string text = script;
    if (!isText) {
        std::ifstream in(std::string(VROOMLY_BENCH_DIR) + "/scripts/" + script);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    auto parsed = vroomly::player::Script::parse(text);
    // A script that does not parse is never run; the runner's 0 means success.
    return !parsed.error && _runner->run(parsed.script) == 0;
}

void GameRun::frame() { _runner->runSeconds(vroomly::player::HeadlessRunner::kFrameSeconds); }

axle::PhysicsWorld* GameRun::world() const {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    return scene ? scene->findSystem<axle::PhysicsWorld>() : nullptr;
}

std::string GameRun::sceneName() const {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    return scene ? scene->getName() : std::string();
}

}  // namespace bench
