#include "core/AScene.h"

#include "app/AnalyticsHelper.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/platform/Clock.h"
#include "axle/scene/SceneReader.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "core/Character.h"
#include "shell/BalloonLayer.h"

namespace {

const char* timeOnSceneLabel(std::int64_t seconds) {
    if (seconds <= 9) return "Less10sec";
    if (seconds <= 999) return "More10Sec";
    return "More1000Sec";
}

}  // namespace

AScene::AScene() = default;

AScene::~AScene() = default;

bool AScene::init() {
    if (!Layer::init()) return false;
    ACustomObjectReader<BalloonLayer>::registerReader("BalloonLayer");
    return true;
}

void AScene::onEnter() {
    Layer::onEnter();
    auto* audio = axle::AudioEngine::getInstance();
    audio->playBackgroundMusic(kBackgroundMusic, true);
    if (ComAudioEffectWrapper::isSoundDisabled()) audio->pauseBackgroundMusic();

    std::string name = getSceneName();
    AnalyticsHelper::logEvent("runScene", name, _prevSceneName == name ? "restart" : " new", 0);
    _enterTime = axle::Clock::nowSeconds();

    _balloonLayer = _sceneNode ? _sceneNode->getChildByName<BalloonLayer*>("BalloonLayer") : nullptr;
    if (_balloonLayer) _balloonLayer->resetBalloons(30, nullptr);
    if (!_charactersAlive) Character::bringAllToLife(_sceneNode);
    _charactersAlive = true;
}

void AScene::onExit() {
    std::string name = getSceneName();
    _prevSceneName = name;
    std::int64_t seconds = axle::Clock::nowSeconds() - _enterTime;
    AnalyticsHelper::logTimer("Time On Scene", seconds, name, timeOnSceneLabel(seconds));
    Layer::onExit();
}

std::string AScene::getSceneName() const { return _sceneNode ? _sceneNode->getName() : std::string(); }

void AScene::onLevelEnded() {
    if (_balloonLayer) _balloonLayer->startBalloonsAnimation();
}

bool AScene::loadSceneFile(const std::string& file) {
    axle::Node* node = axle::SceneReader::createNodeWithFile(file);
    if (!node) return false;
    setSceneNode(node);
    return true;
}

void AScene::setSceneNode(axle::Node* node) {
    _sceneNode = node;
    if (node) addChild(node);
}

void AScene::listenForTouches(std::function<bool(axle::Touch*)> began, std::function<void(axle::Touch*)> moved,
                              std::function<void(axle::Touch*)> ended) {
    AUtils::listenForTouches(this, std::move(began), std::move(moved), std::move(ended));
}

AScene* AScene::loadedIn(const axle::Scene* scene) {
    if (!scene) return nullptr;
    for (axle::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<AScene*>(child); layer && layer->_sceneNode) return layer;
    return nullptr;
}

void AScene::adopt(axle::Scene* scene, AScene* layer) {
    scene->setName(layer->getSceneName());
    scene->addChild(layer);
}
