/*
 * Gives each test a reset engine, a simulated clock at a fixed time and a recorder that collects
 * log lines in _log, where logged() looks for whole-line matches. The touch helpers pass events
 * straight to the dispatcher, and tap() steps a frame after each one. A derived fixture that
 * overrides SetUp must call this one.
 */
#include "EngineFixture.h"

#include <cmath>

#include "axle/audio/AudioEngine.h"
#include "axle/base/Ref.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Clock.h"

namespace axle::testing {

void EngineTest::SetUp() {
    Engine::reset();
    AudioEngine::reset();
    AutoreleasePool::shared().drain();
    Clock::setMode(Clock::Mode::Simulated);
    Clock::set(1'800'000'000.0);
    log::setEchoToStderr(false);
    _recorder = log::addRecorder([this](const LogLine& line) { _log.push_back(line); });
}

void EngineTest::TearDown() {
    Engine::reset();
    AudioEngine::reset();
    AutoreleasePool::shared().drain();
    // The recorder's lambda holds this, so it must go before the fixture does.
    log::removeRecorder(_recorder);
    log::setEchoToStderr(true);
}

Scene* EngineTest::runScene() {
    Scene* scene = Scene::create();
    engine()->runWithScene(scene);
    return scene;
}

void EngineTest::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine()->step(kFrame);
}

// Rounds to the nearest frame: 0.25 s gives 15, while 0.005 s gives 0.3 and so none.
void EngineTest::stepSeconds(float seconds) { stepFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

void EngineTest::tap(Vec2 point, int id) {
    touchDown(point, id);
    stepFrames(1);
    touchUp(point, id);
    stepFrames(1);
}

void EngineTest::touchDown(Vec2 point, int id) { engine()->getEventDispatcher()->touchBegan(id, point); }
void EngineTest::touchMove(Vec2 point, int id) { engine()->getEventDispatcher()->touchMoved(id, point); }
void EngineTest::touchUp(Vec2 point, int id) { engine()->getEventDispatcher()->touchEnded(id, point); }

bool EngineTest::logged(const std::string& text) const {
    for (const LogLine& line : _log)
        if (line.text == text) return true;
    return false;
}

}  // namespace axle::testing
