/*
 * Builds and clears the state around a game test, and turns recorded service calls into short text
 * lines that tests can compare. Much of the game's state is static and would leak into the next
 * test, so one shared reset runs in SetUp, TearDown and relaunch.
 */
#include "GameTest.h"

#include <type_traits>
#include <variant>

#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/AudioEngine.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Random.h"
#include "axle/platform/Settings.h"
#include "axle/scene/SceneReader.h"
#include "core/AScene.h"
#include "menu/MenuScene.h"
#include "menu/MoreGamesBtn.h"
#include "menu/PlayTime.h"

namespace vroomly::testing {

void GameTest::SetUp() {
    EngineTest::SetUp();
    resetGameState();
    axle::Settings::getInstance()->setPath(settingsPath());
    axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_FIXTURES_DIR "/game");
    axle::FileSystem::getInstance()->setSearchPaths({});
    axle::SceneReader::clearCache();
    axle::Platform::setLanguage(axle::LanguageType::English);
    axle::Random::setSeed(20240601);
    // Registered last, so calls made during the set-up above are not recorded. The lambda holds
    // this, so TearDown has to remove it before the fixture is destroyed.
    _observer = axle::ServiceLog::addObserver([this](const axle::ServiceCall& call) { _calls.push_back(call); });
}

void GameTest::TearDown() {
    EngineTest::TearDown();
    axle::ServiceLog::removeObserver(_observer);
    axle::Settings::getInstance()->setPath("");
    axle::FileSystem::getInstance()->setResourceRoot("");
    axle::FileSystem::getInstance()->setSearchPaths({});
    axle::SceneReader::clearCache();
    axle::Platform::useSystemLanguage();
    resetGameState();
}

void GameTest::resetGameState() {
    AScene::_prevSceneName.clear();
    ComAudioEffectWrapper::_isSoundDisabled = false;
    MenuScene::_sceneNames.clear();
    MenuScene::_currentSceneIndex = 0;
    MenuScene::clearLevelFactoriesForTesting();
    MoreGamesBtn::_gateFirst = MoreGamesBtn::kChildrenCategoryBuild;
    PlayTime::resetForTesting();
}

void GameTest::relaunch() {
    // The engines go first and the pool is drained, so that objects waiting for release are gone
    // before the static state is reset.
    axle::Engine::reset();
    axle::AudioEngine::reset();
    axle::AutoreleasePool::shared().drain();
    resetGameState();
    axle::Settings::getInstance()->setPath(settingsPath());
}

std::string GameTest::describe(const axle::ServiceCall& call) {
    std::string out = call.type;
    const char* separator = " ";
    // A space comes before the first field and a bar before later ones; a call without fields is
    // just its type. Numbers go through std::to_string, so a double of 0.5 reads 0.500000.
    for (const auto& [key, value] : call.fields) {
        out += separator;
        separator = "|";
        std::visit(
            [&out](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out += v;
                else
                    out += std::to_string(v);
            },
            value);
    }
    return out;
}

std::vector<std::string> GameTest::serviceLines(const std::string& type) const {
    std::vector<std::string> lines;
    for (const axle::ServiceCall& call : _calls)
        if (type.empty() || call.type == type) lines.push_back(describe(call));
    return lines;
}

axle::RecordingAudioBackend& GameTest::audio() const {
    // The cast is unchecked, so the backend in use has to be the recording one.
    return *static_cast<axle::RecordingAudioBackend*>(axle::AudioEngine::getInstance()->getBackend());
}

}  // namespace vroomly::testing
