/*
 * Puts a level made of the shared shell layers on stage and reads back what it did from the
 * recorded audio calls and log lines. SetUp() prepares the fixture path, the readers, the ad clock
 * and the menu's level list, and has to run before startLevel() builds a ShellLevel. The menu
 * state it writes is static, so the old list is cleared before the names in kLevels go in.
 */
#include "ShellTest.h"

#include <algorithm>

#include "app/AdPacing.h"
#include "axle/audio/AudioEngine.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Settings.h"
#include "axle/scene/LayoutPass.h"
#include "core/ACustomObjectReader.h"
#include "menu/MenuScene.h"
#include "shell/BalloonLayer.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace vroomly::testing {

axle::Scene* ShellLevel::createScene(const std::string& name) {
    axle::Scene* scene = axle::Scene::create();
    // When no level comes back, the scene is returned without children, and runningLevel() then
    // gives null.
    if (auto* level = axle::makeAutoreleased<ShellLevel>(name)) scene->addChild(level);
    return scene;
}

bool ShellLevel::init() {
    if (!AScene::init() || !loadSceneFile("ShellLevel.csb")) return false;
    _sceneNode->setName(_name);
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    // The layers take the visible size before the layout pass, so that the pass works on the final
    // sizes.
    for (const char* shared : {"GameMenuLayer", "StarsPanelLayer", "SunCloudLayer"})
        _sceneNode->getChildByName(shared)->setContentSize(visible);
    axle::LayoutPass::apply(_sceneNode);
    return true;
}

void ShellTest::SetUp() {
    ShippedContentTest::SetUp();
    axle::FileSystem::getInstance()->addSearchPath(VROOMLY_FIXTURES_DIR "/game");
    ACustomObjectReader<StarsPanelLayer>::registerReader("StarsPanelLayer");
    ACustomObjectReader<SunCloudLayer>::registerReader("SunCloudLayer");
    ACustomObjectReader<GameMenuLayer>::registerReader("GameMenuLayer");
    ACustomObjectReader<BalloonLayer>::registerReader("BalloonLayer");
    AdPacing::startClock();
    MenuScene::_sceneNames.clear();
    for (const char* name : kLevels) {
        MenuScene::_sceneNames.emplace_back(name);
        // The lambda copies a pointer to a string literal, which stays valid after the loop has
        // ended.
        MenuScene::setLevelFactoryForTesting(name, [name] { return ShellLevel::createScene(name); });
    }
    MenuScene::_currentSceneIndex = 0;
}

AScene* ShellTest::startLevel(const std::string& name) {
    auto found = std::find(std::begin(kLevels), std::end(kLevels), name);
    // The comparison is by text, and the position becomes the menu's index: "FireScene" gives 1.
    MenuScene::_currentSceneIndex = static_cast<int>(found - std::begin(kLevels));
    run(ShellLevel::createScene(name));
    return runningLevel();
}

std::vector<std::string> ShellTest::effectsPlayed() const {
    std::vector<std::string> files;
    for (const axle::AudioCall& call : audio().calls())
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play") files.push_back(call.file);
    return files;
}

int ShellTest::effectsPlayed(const std::string& file) const {
    std::vector<std::string> files = effectsPlayed();
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

void ShellTest::clearSounds() { audio().clearCalls(); }

int ShellTest::adsShown() const {
    // Counts over the whole log, so clearSounds() does not reset it.
    return static_cast<int>(std::count_if(logLines().begin(), logLines().end(),
                                          [](const axle::LogLine& line) { return line.text == "admob enabled"; }));
}

}  // namespace vroomly::testing
