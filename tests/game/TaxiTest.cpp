/*
 * Starts the taxi level for the tests and turns its nodes into world points that a simulated
 * finger can aim at. Nodes are looked up again on each call, so a place read from the taxi holds
 * only for where it stands at that moment. Loading a suitcase goes through touches, not through
 * the scene's state.
 */
#include "TaxiTest.h"

#include <algorithm>
#include <cmath>

#include "axle/audio/RecordingAudioBackend.h"
#include "axle/core/Engine.h"
#include "axle/physics/PhysicsBody.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/TaxiScene.h"
#include "shell/StarsPanelLayer.h"

namespace vroomly::testing {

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
    // Stops at the first interactive frame, or after 800 frames, so a stuck intro fails the check
    // below instead of hanging.
    for (int frame = 0; frame < 2 * kIntroFrames && taxi->getState() != TaxiScene::kInteractive; ++frame) stepFrames(1);
    EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive) << "the trunk never opened";
    return taxi;
}

// Null when the running level is not a TaxiScene.
TaxiScene* TaxiTest::level() const { return dynamic_cast<TaxiScene*>(runningLevel()); }

float TaxiTest::parkedTaxiX() const {
    return axle::Engine::getInstance()->getVisibleSize().width - kTaxiRightMargin - kTaxiWidth;
}

axle::Vec2 TaxiTest::trunk() const { return find("RightPinNode/Taxi")->convertToWorldSpace(axle::Vec2(318, 113)); }

axle::Vec2 TaxiTest::aboveRoof() const { return find("RightPinNode/Taxi")->convertToWorldSpace(axle::Vec2(192, 243)); }

std::vector<Suitcase*> TaxiTest::suitcases() const {
    std::vector<Suitcase*> found;
    // Without the holder node the list comes back empty.
    if (axle::Node* holder = find("RightPinNode"))
        for (axle::Node* child : holder->getChildren())
            if (auto* suitcase = dynamic_cast<Suitcase*>(child)) found.push_back(suitcase);
    return found;
}

void TaxiTest::loadIntoTrunk(Suitcase* suitcase) {
    axle::Vec2 from = centreOf(suitcase);
    // Straight up first, then across, then down, so the suitcase clears the roof.
    drag(from, {axle::Vec2(from.x, kCarryHeight), axle::Vec2(trunk().x, kCarryHeight), trunk()});
}

float TaxiTest::bottomOf(const Suitcase* suitcase) {
    const axle::PhysicsBody* body = axle::PhysicsBody::of(suitcase);
    // NAN fails every EXPECT_NEAR, so a missing body cannot pass as standing on the ground.
    if (!body || !body->getFirstShape()) return NAN;
    const axle::Size& size = suitcase->getContentSize();
    // Shape points are taken from the anchor, node space from the lower left corner: a 60x44 box
    // anchored at its middle needs (30, 22) added.
    const axle::Vec2 origin(suitcase->getAnchorPoint().x * size.width, suitcase->getAnchorPoint().y * size.height);
    float lowest = INFINITY;
    for (axle::Vec2 corner : body->getFirstShape()->getPoints())
        lowest = std::min(lowest, suitcase->convertToWorldSpace(corner + origin).y);
    return lowest;
}

}  // namespace vroomly::testing
