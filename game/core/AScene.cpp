/*
 * Carries a scene through its time on the stage, around one loaded node tree. init() registers the
 * balloon reader, a derived class then loads its file, and onEnter() looks up the balloon layer in
 * it, wakes the characters and starts the play-time tick and the help. onExit() reports the length
 * of the stay and stops the help. The require checks log what a scene file lacks so that loading
 * can fail early, while adopt() and loadedIn() put a layer into an engine scene and find it there
 * again.
 */
#include "core/AScene.h"

#include "app/AnalyticsHelper.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/core/Engine.h"
#include "axle/core/Scheduler.h"
#include "axle/platform/Clock.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Texture.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "core/Character.h"
#include "menu/GoodnightScene.h"
#include "menu/PlayTime.h"
#include "shell/BalloonLayer.h"
#include "shell/ChildHelp.h"

namespace {

// Whole seconds at both borders: 9 gives "Less10sec", 10 and 999 give "More10Sec", 1000 gives
// "More1000Sec".
const char* timeOnSceneLabel(std::int64_t seconds) {
    if (seconds <= 9) return "Less10sec";
    if (seconds <= 999) return "More10Sec";
    return "More1000Sec";
}

}  // namespace

AScene::AScene() : _help(std::make_unique<ChildHelp>(this)) {
    // nextThing() is virtual and looked up at each call, so a level's override answers even though
    // this runs in the base constructor.
    _help->setNextThing([this] { return nextThing(); });
}

// Defined here because the header only declares ChildHelp, and unique_ptr needs the complete type
// to delete it.
AScene::~AScene() = default;

bool AScene::init() {
    if (!Layer::init()) return false;
    // The scene's layer spans the screen, whatever size the screen takes later.
    axle::LayoutPass::fillScreen(this);
    // Has to come before loadSceneFile(), which is why a derived init() calls this one first.
    ACustomObjectReader<BalloonLayer>::registerReader("BalloonLayer");
    return true;
}

void AScene::onEnter() {
    Layer::onEnter();
    ComAudioEffectWrapper::startMusic(kBackgroundMusic, true);

    std::string name = getSceneName();
    // The name is compared with that of the scene that last left, so a fresh instance of the same
    // level also counts as "restart".
    AnalyticsHelper::logEvent("runScene", name, _prevSceneName == name ? "restart" : " new", 0);
    _enterTime = axle::Clock::nowSeconds();

    _balloonLayer = _sceneNode ? _sceneNode->getChildByName<BalloonLayer*>("BalloonLayer") : nullptr;
    if (_balloonLayer) _balloonLayer->resetBalloons(30, nullptr);
    // Bringing a character to life adds a touch listener and an endless breath, so a second entry
    // of the same layer must not do it again.
    if (!_charactersAlive) Character::bringAllToLife(_sceneNode);
    _charactersAlive = true;
    PlayTime::sceneStarted();
    countPlayTime();
    _help->setScene(_sceneNode);
    _help->start();
}

void AScene::countPlayTime() {
    axle::Scheduler* scheduler = axle::Engine::getInstance()->getScheduler();
    // Keyed by this layer and "playTime", so entering again while the tick is still scheduled does
    // not count each second twice.
    if (!PlayTime::isOn() || scheduler->isScheduled("playTime", this)) return;
    scheduler->schedule(
        [this](float dt) {
            // The second just played is added before the test, so the tick that uses up the day's
            // time can already open the goodnight scene.
            PlayTime::count(dt);
            if (PlayTime::isUsedUp() && givesWayToGoodnight()) GoodnightScene::open();
        },
        this, 1.0f, axle::Scheduler::kRepeatForever, 0, "playTime");
}

bool AScene::givesWayToGoodnight() const { return PlayTime::getSecondsOver() >= PlayTime::kGraceSeconds; }

void AScene::onExit() {
    std::string name = getSceneName();
    _prevSceneName = name;
    std::int64_t seconds = axle::Clock::nowSeconds() - _enterTime;
    AnalyticsHelper::logTimer("Time On Scene", seconds, name, timeOnSceneLabel(seconds));
    _help->stop();
    Layer::onExit();
}

std::string AScene::getSceneName() const { return _sceneNode ? _sceneNode->getName() : std::string(); }

void AScene::onLevelEnded() {
    _help->setOver(true);
    if (_balloonLayer) _balloonLayer->startBalloonsAnimation();
}

bool AScene::loadSceneFile(const std::string& file) {
    axle::Node* node = axle::SceneReader::createNodeWithFile(file);
    if (!node) return false;
    setSceneNode(node);
    // The scene node is already set and added when this fails; the false result is what tells
    // init() to give up.
    return requireBalloons();
}

bool AScene::requireBalloons() const {
    // A scene without a balloon layer passes, as it has no use for the balloon file.
    if (!_sceneNode || !_sceneNode->getChildByName<BalloonLayer*>("BalloonLayer")) return true;
    return requireSceneFile(BalloonLayer::kBalloonFile) && requireTimeline(BalloonLayer::kBalloonFile);
}

axle::Node* AScene::requireNode(axle::Node* parent, const std::string& path, const std::string& file) {
    axle::Node* node = parent;
    // Each round looks up one name among the children of the node found before and stops at the
    // first one missing. For "a/b" the first round takes "a" and sets start to 2, the second takes
    // "b" and sets start to 4, past the size of 3, which ends the loop.
    for (std::size_t start = 0; node && start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        node = node->getChildByName(path.substr(start, end - start));
        start = end + 1;
    }
    if (!node)
        axle::log::error("scene file \"%s\" has no node \"%s\"; the level cannot be played", file.c_str(),
                         path.c_str());
    return node;
}

bool AScene::requireTimeline(const std::string& file) {
    // The reader has said what is wrong with the file.
    if (axle::SceneReader::createTimeline(file)) return true;
    axle::log::error("timeline \"%s\" could not be loaded; the level cannot be played", file.c_str());
    return false;
}

bool AScene::requireSceneFile(const std::string& file) {
    // The file is built only to learn whether it can be; the resulting node is not added to the
    // scene.
    if (axle::SceneReader::createNodeWithFile(file)) return true;
    axle::log::error("scene file \"%s\" could not be loaded; the level cannot be played", file.c_str());
    return false;
}

bool AScene::requirePicture(const axle::Node* node, const std::string& file) {
    // A null node and a node that is not a sprite both end up with no picture here, so they fail
    // with the message below instead of being dereferenced.
    const auto* sprite = dynamic_cast<const axle::Sprite*>(node);
    const axle::Texture* picture = sprite ? sprite->getTexture() : nullptr;
    if (picture && picture->hasSize()) return true;
    axle::log::error("scene file \"%s\": node \"%s\" has no picture%s%s; the level cannot be played", file.c_str(),
                     node ? node->getName().c_str() : "", picture ? " " : "",
                     picture ? picture->getPath().c_str() : "");
    return false;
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
    // A layer without a scene node is passed over, so a scene whose loading failed gives null just
    // as an empty one does.
    for (axle::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<AScene*>(child); layer && layer->_sceneNode) return layer;
    return nullptr;
}

void AScene::adopt(axle::Scene* scene, AScene* layer) {
    // Takes the name from the scene node, so the layer must have loaded it before it is adopted.
    scene->setName(layer->getSceneName());
    scene->addChild(layer);
}
