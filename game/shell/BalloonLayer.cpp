/*
 * Runs the balloon celebration that leads from one level to the next. resetBalloons must come
 * first: it builds the set, scatters it across the screen and starts listening for touches;
 * startBalloonsAnimation then launches the balloons one by one on a timer. A pop and the end of a
 * flight both lead to finishBalloon, which counts a balloon once, and when the count reaches the
 * total the next scene is asked for. A balloon is known by its index, shared by `_balloons` and
 * `_counted`. A pool outside the layer keeps balloons built ahead for later sets.
 */
#include "shell/BalloonLayer.h"

#include <random>
#include <string>

#include "app/AnalyticsHelper.h"
#include "audio/NamedSound.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/Touch.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Random.h"
#include "axle/scene/AudioComponent.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "core/AScene.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"

namespace {

constexpr const char* kLaunchKey = "RunNextBalloon";

// Looked up for every balloon at every finger move: the name is made once.
const std::string kAnimationNode = "BaloonAnimationNode";

axle::Node* animationNode(const axle::Node* balloon) { return balloon->getChildByName(kAnimationNode); }

axle::Timeline* flightOf(const axle::Node* balloon) { return dynamic_cast<axle::Timeline*>(balloon->getUserObject()); }

// Besides naming the timer, this key tells buildAheadOn that a host is already building.
constexpr const char* kBuildAheadKey = "BuildBalloonsAhead";

// The references keep a balloon alive while it has no parent. A null `node` means the build
// failed; `flight` is then null too.
struct BuiltBalloon {
    axle::RefPtr<axle::Node> node;
    axle::RefPtr<axle::Timeline> flight;
};

// Balloons built ahead, and the file they were built from (a test may point the search
// paths elsewhere). Reachable until exit: never destroyed after the engine.
struct AheadPool {
    std::string builtFrom;
    std::vector<BuiltBalloon> balloons;
};

AheadPool& aheadPool() {
    static auto* pool = new AheadPool;
    return *pool;
}

// Resolved afresh on each call, so changed search paths show up as a different path and the pool
// can be seen to be out of date.
std::string balloonFilePath() {
    return axle::FileSystem::getInstance()->fullPathForFilename(
        axle::SceneReader::sceneFileName(BalloonLayer::kBalloonFile));
}

// A balloon as the file has it, with a fresh flight timeline; none when the file fails.
BuiltBalloon buildBalloon() {
    BuiltBalloon built;
    built.node = axle::SceneReader::createNodeWithFile(BalloonLayer::kBalloonFile);
    if (built.node) built.flight = axle::SceneReader::createTimeline(BalloonLayer::kBalloonFile);
    return built;
}

// The next balloon built ahead from the file the search paths give now, or a new one.
BuiltBalloon takeBalloon(const std::string& file) {
    AheadPool& pool = aheadPool();
    // Balloons from another file are dropped, and the empty pool then leads to a direct build.
    // `builtFrom` can stay as it is, since that balloon never enters the pool; the build-ahead
    // timer updates it.
    if (pool.builtFrom != file) pool.balloons.clear();
    if (pool.balloons.empty()) return buildBalloon();
    BuiltBalloon built = std::move(pool.balloons.back());
    pool.balloons.pop_back();
    return built;
}

}  // namespace

// Gives back the reference taken in listenToTouches.
BalloonLayer::~BalloonLayer() {
    if (_touchListener) _touchListener->release();
}

bool BalloonLayer::init() {
    if (!Layer::init()) return false;
    _nextToLaunch = 0;
    _balloonTotal = 0;
    _finished = 0;
    return true;
}

// The balloon placed in the scene serves only as a pattern: its height becomes the start height of
// the real ones, so the layer must be entered before resetBalloons for that height to apply.
void BalloonLayer::onEnter() {
    Layer::onEnter();
    if (axle::Node* balloon = getChildByName("Balloon")) {
        _startHeight = balloon->getPositionY();
        balloon->setVisible(false);
    }
}

void BalloonLayer::onLayout() {
    Layer::onLayout();
    const float width = axle::Engine::getInstance()->getWinSize().width;
    // A spread of 1 or less would make the divisor below zero or negative. Otherwise each balloon
    // keeps its relative place: going from 801 to 1201 wide, the stretch is 1200 / 800 = 1.5 and x
    // = 401 moves to 601.
    if (_balloons.empty() || _spreadWidth <= 1 || width == _spreadWidth) return;
    // Each x was drawn from [1, width).
    const float stretch = (width - 1) / (_spreadWidth - 1);
    for (axle::Node* balloon : _balloons) balloon->setPositionX(1 + (balloon->getPositionX() - 1) * stretch);
    _spreadWidth = width;
}

void BalloonLayer::resetBalloons(int count, axle::Node* node) {
    (void)node;
    // The old set must go before the counters restart: a flight's callback holds only an index,
    // which will soon mean a new balloon.
    for (axle::Node* balloon : _balloons) removeChild(balloon, true);
    _balloons.clear();
    unschedule(kLaunchKey);
    _nextToLaunch = 0;
    _finished = 0;
    _started = false;
    _balloonTotal = count;
    // A negative count is taken as 0 here, because cast to an unsigned size it would become
    // enormous.
    _counted.assign(static_cast<std::size_t>(count > 0 ? count : 0), false);
    _spriteSource = getChildByName("SpritesNode");

    const float width = axle::Engine::getInstance()->getWinSize().width;
    _spreadWidth = width;
    const std::string file = balloonFilePath();
    for (int i = 0; i < count; ++i) {
        BuiltBalloon built = takeBalloon(file);
        axle::Node* balloon = built.node.get();
        if (!balloon) break;
        balloon->setUserObject(built.flight.get());
        _balloons.pushBack(balloon);
        addChild(balloon);

        std::mt19937 generator(axle::Random::deviceSeed());
        balloon->setPosition(std::uniform_real_distribution<float>(1.0f, width)(generator), _startHeight);

        // Zero colours must not reach the modulo below. With 5 children a draw of 17 picks index
        // 2. A child that is not a sprite gives no picture, and such a balloon can fly but not be
        // popped.
        std::size_t colours = _spriteSource ? _spriteSource->getChildrenCount() : 0;
        auto* source =
            colours ? dynamic_cast<axle::Sprite*>(_spriteSource->getChildren()[axle::Random::engine()() % colours])
                    : nullptr;
        axle::Node* flying = animationNode(balloon);
        if (source && flying) {
            axle::Sprite* picture = axle::Sprite::createWithTexture(source->getTexture());
            // isBalloonContainsPoint finds the picture by this name. It hangs under the animated
            // node, so touches are tested where the balloon is drawn in its flight.
            picture->setName("Balloon");
            flying->addChild(picture);
        }
    }
    listenToTouches();
    // The next level's balloons, while this one plays.
    buildAheadOn(this);
}

void BalloonLayer::buildAheadOn(axle::Node* host) {
    if (!host || host->isScheduled(kBuildAheadKey)) return;
    // An interval of 0 runs this every frame, and each run builds at most one balloon, which
    // spreads the loading instead of halting the game for the whole stock. The run that fills the
    // pool also ends the timer.
    host->schedule(
        [host](float) {
            AheadPool& pool = aheadPool();
            const std::string file = balloonFilePath();
            if (pool.builtFrom != file) {
                pool.balloons.clear();
                pool.builtFrom = file;
            }
            BuiltBalloon built;
            if (static_cast<int>(pool.balloons.size()) < kBuiltAhead) built = buildBalloon();
            // Full, or a file that fails: the levels build (or miss) their own as before.
            const bool made = built.node.get() != nullptr;
            if (made) pool.balloons.push_back(std::move(built));
            if (!made || static_cast<int>(pool.balloons.size()) >= kBuiltAhead) host->unschedule(kBuildAheadKey);
        },
        0, kBuildAheadKey);
}

int BalloonLayer::builtAhead() { return static_cast<int>(aheadPool().balloons.size()); }

void BalloonLayer::listenToTouches() {
    // Later resets keep the same listener, since it reads `_balloons` afresh at each touch.
    if (_touchListener) return;
    _touchListener = axle::EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(false);
    _touchListener->onTouchBegan = [this](axle::Touch* touch) {
        // A pop is only a pop: the overlay's buttons beneath a balloon must not also be pressed.
        _touchListener->setSwallowTouches(isBalloonContainsPoint(touch->getLocation()));
        // Claimed even on a miss, so that moves are reported and a finger dragged onto a balloon
        // pops it.
        return true;
    };
    _touchListener->onTouchMoved = [this](axle::Touch* touch) { isBalloonContainsPoint(touch->getLocation()); };
    _touchListener->onTouchEnded = [](axle::Touch*) {};
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void BalloonLayer::startBalloonsAnimation() {
    // Levels may report their end more than once; one celebration is all they get.
    if (_started) return;
    // Stays set until resetBalloons clears it.
    _started = true;
    AnalyticsHelper::logScreen("BalloonsStart");
    startNamedSound(this, "win");
    schedule([this](float dt) { RunNextBalloon(dt); }, kLaunchInterval, kLaunchKey);
}

void BalloonLayer::RunNextBalloon(float dt) {
    (void)dt;
    // The list can be shorter than the total if building stopped early, so both limits are
    // checked. With 3 balloons, ticks one to three launch them and the fourth ends the timer.
    if (_nextToLaunch >= _balloonTotal || _nextToLaunch >= static_cast<int>(_balloons.size())) {
        unschedule(kLaunchKey);
        return;
    }
    std::size_t index = static_cast<std::size_t>(_nextToLaunch);
    axle::Node* balloon = _balloons[index];
    axle::Timeline* flight = flightOf(balloon);
    if (axle::Node* flying = animationNode(balloon); flight && flying) {
        flight->setLastFrameCallback([this, index] { finishBalloon(index); });
        flying->runAction(flight);
        flight->playFrom(0, false);
    }
    // Moves on even when this balloon could not be launched, so it does not hold up the rest.
    ++_nextToLaunch;
}

// Pops what the point touches and returns whether anything popped, which decides if the touch is
// swallowed. The first pass collects the pictures and the second pops, because whether the nearest
// balloon may be used is known only after all have been tested.
bool BalloonLayer::isBalloonContainsPoint(const axle::Vec2& point) {
    bool popped = false;
    // Every balloon under the finger pops; with none under it, the nearest within a finger's area.
    std::vector<axle::Node*> pictures;
    bool onOne = false;
    for (axle::Node* balloon : _balloons) {
        axle::Node* flying = balloon->isVisible() ? animationNode(balloon) : nullptr;
        axle::Node* picture = flying ? flying->getChildByName("Balloon") : nullptr;
        // Nulls are kept for hidden or pictureless balloons, so index i means the same balloon in
        // both lists.
        pictures.push_back(picture);
        onOne = onOne || (picture && AUtils::convertNodeToWorldSpaceRect(picture).containsPoint(point));
    }
    axle::Node* nearest = onOne ? nullptr : AUtils::nearestTouched(pictures, point);
    for (std::size_t i = 0; i < _balloons.size(); ++i) {
        axle::Node* balloon = _balloons[i];
        axle::Node* picture = pictures[i];
        if (!picture) continue;
        // After a direct hit `nearest` is null, so the rectangle alone decides and overlapping
        // balloons pop together. After a miss only `nearest`, if there is one, gets through.
        if (picture != nearest && !AUtils::convertNodeToWorldSpaceRect(picture).containsPoint(point)) continue;
        axle::Node* flying = animationNode(balloon);
        if (axle::Timeline* flight = flightOf(balloon)) flying->stopAction(flight);
        // Hiding also takes the balloon out of later touch tests, so it cannot pop twice.
        balloon->setVisible(false);
        startNamedSound(this, "BalloonSound");
        finishBalloon(i);
        popped = true;
    }
    if (popped) {
        // One blast at the finger serves all the balloons popped by this touch.
        if (auto* blast = getChildByName<axle::ParticleSystem*>("Blast")) {
            blast->setPosition(convertToNodeSpace(point));
            blast->setLocalZOrder(100);
            blast->reset();
        }
    }
    return popped;
}

void BalloonLayer::finishBalloon(std::size_t index) {
    // A balloon popped while it waited is still launched later; its flight must not count it again.
    if (index >= _counted.size() || _counted[index]) return;
    _counted[index] = true;
    balloonFinishedEvent();
}

void BalloonLayer::balloonFinishedEvent() {
    ++_finished;
    // Each index is counted once, so equality is met a single time: with 5 balloons, four calls
    // return here and the fifth goes on.
    if (_finished != _balloonTotal) return;
    axle::Node* parent = getParent();
    // The level is looked for two parents up; if it is not an AScene, only this event is left out
    // and the scene still changes.
    if (auto* level = dynamic_cast<AScene*>(parent ? parent->getParent() : nullptr))
        AnalyticsHelper::logEvent("All balloons blasted", level->getSceneName(), "", 0);
    AnalyticsHelper::logScreen("BalloonsEnd");
    MenuScene::nextScene();
}
