/*
 * Plays the taxi level for its tests. A test starts the scene, steps frames until the level takes
 * touches, moves suitcases with a simulated finger, then reads back where they stand, how many
 * stars are lit and which effects played. The level, the suitcases and the stars panel are looked
 * up in the running scene at each call rather than cached, so a pointer from one call should not
 * be kept across a restart of the level.
 */
#include "TaxiTest.h"

#include <algorithm>
#include <cmath>

#include "axle/audio/RecordingAudioBackend.h"
#include "axle/physics/PhysicsBody.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/TaxiScene.h"
#include "shell/StarsPanelLayer.h"

namespace vroomly::testing {

namespace {

// Upper limit for one finger move; drag cuts longer legs into several moves so that the finger
// never jumps.
constexpr float kFingerPointsPerFrame = 12;
constexpr int kHoldFrames = 20;

}  // namespace

void TaxiTest::SetUp() {
    ShippedContentTest::SetUp();
    registerShellReaders();
}

TaxiScene* TaxiTest::startLevel() {
    run(TaxiScene::createScene());
    return level();
}

TaxiScene* TaxiTest::startLevelWithTrunkOpen() {
    TaxiScene* taxi = startLevel();
    if (!taxi) return nullptr;
    // Steps one frame at a time to stop on the first interactive frame. The limit is twice the
    // intro, 800 frames, so a stuck intro ends in a failed expectation instead of an endless loop.
    for (int frame = 0; frame < 2 * kIntroFrames && taxi->getState() != TaxiScene::kInteractive; ++frame) stepFrames(1);
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive) << "the trunk never opened";
    return taxi;
}

TaxiScene* TaxiTest::level() const { return dynamic_cast<TaxiScene*>(runningLevel()); }

std::vector<Suitcase*> TaxiTest::suitcases() const {
    std::vector<Suitcase*> found;
    if (axle::Node* holder = find("RightPinNode"))
        for (axle::Node* child : holder->getChildren())
            if (auto* suitcase = dynamic_cast<Suitcase*>(child)) found.push_back(suitcase);
    return found;
}

void TaxiTest::drag(axle::Vec2 from, const std::vector<axle::Vec2>& path, int id) {
    touchDown(from, id);
    stepFrames(1);
    axle::Vec2 at = from;
    for (axle::Vec2 to : path) {
        // Rounding up keeps each move within the limit: a 30 point leg gives 3 moves of 10 points.
        // The minimum of 1 still sends a move for a leg of zero length.
        int steps = std::max(1, static_cast<int>(std::ceil(at.distance(to) / kFingerPointsPerFrame)));
        for (int i = 1; i <= steps; ++i) {
            touchMove(at + (to - at) * (static_cast<float>(i) / steps), id);
            stepFrames(1);
        }
        at = to;
    }
    // The finger rests at the last point before it lifts, so anything that trails it has time to
    // catch up.
    stepFrames(kHoldFrames);
    touchUp(at, id);
    stepFrames(1);
}

void TaxiTest::loadIntoTrunk(Suitcase* suitcase) {
    axle::Vec2 from = centreOf(suitcase);
    drag(from, {axle::Vec2(from.x, kCarryHeight), axle::Vec2(kTrunk.x, kCarryHeight), kTrunk});
}

void TaxiTest::dropOnRoof(Suitcase* suitcase) {
    axle::Vec2 from = centreOf(suitcase);
    drag(from, {axle::Vec2(from.x, kCarryHeight), axle::Vec2(kAboveRoof.x, kCarryHeight), kAboveRoof});
}

// The shape's points are taken relative to the anchor, so the anchor's offset is added before the
// conversion to world space: in a 100 by 60 node anchored at its middle, (-50, -30) becomes (0,
// 0). Trying each corner keeps the result right for a tilted suitcase. Without a body or shape the
// result is NAN, which fails any ordered comparison.
float TaxiTest::bottomOf(const Suitcase* suitcase) {
    const axle::PhysicsBody* body = axle::PhysicsBody::of(suitcase);
    if (!body || !body->getFirstShape()) return NAN;
    const axle::Size& size = suitcase->getContentSize();
    const axle::Vec2 origin(suitcase->getAnchorPoint().x * size.width, suitcase->getAnchorPoint().y * size.height);
    float lowest = INFINITY;
    for (axle::Vec2 corner : body->getFirstShape()->getPoints())
        lowest = std::min(lowest, suitcase->convertToWorldSpace(corner + origin).y);
    return lowest;
}

// Returns -1 without a panel, so that a missing panel is not taken for one with no stars lit.
int TaxiTest::litStars() const {
    auto* panel = find<StarsPanelLayer>("StarsPanelLayer");
    return panel ? panel->getLightedStarsCount() : -1;
}

int TaxiTest::plays(const std::string& file) const {
    int count = 0;
    for (const axle::AudioCall& call : audio().calls())
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == file) ++count;
    return count;
}

}  // namespace vroomly::testing
