// Replays depend on it: the same seed and the same touches give the same world, bit for bit.

#include <bit>
#include <cstdint>
#include <string>

#include "TaxiTest.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/platform/Clock.h"
#include "axle/platform/Random.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/TaxiScene.h"

namespace {

class TaxiDeterminismTest : public vroomly::testing::TaxiTest {
protected:
    // Every node's transform and every body's state below `node`, folded into one number.
    static void fold(std::uint64_t& hash, const axle::Node* node) {
        auto mix = [&hash](float value) { hash = (hash ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211ull; };
        mix(node->getPositionX());
        mix(node->getPositionY());
        mix(node->getRotation());
        mix(node->getScaleX());
        mix(node->getScaleY());
        mix(node->isVisible() ? 1.0f : 0.0f);
        if (const auto* body = axle::PhysicsBody::of(node)) {
            mix(body->getPosition().x);
            mix(body->getPosition().y);
            mix(body->getVelocity().x);
            mix(body->getVelocity().y);
        }
        for (const axle::Node* child : node->getChildren()) fold(hash, child);
    }

    // Plays the level into its balloons: one suitcase loaded, one left on the apron, the rest in.
    std::uint64_t playAndHash() {
        axle::Random::setSeed(4242);
        axle::Clock::set(1'800'000'000.0);
        TaxiScene* taxi = startLevelWithTrunkOpen();
        auto cases = suitcases();
        loadIntoTrunk(cases[0]);
        drag(centreOf(cases[1]), {axle::Vec2(centreOf(cases[1]).x, kCarryHeight), axle::Vec2(500, kCarryHeight)});
        for (std::size_t i = 2; i < cases.size(); ++i) loadIntoTrunk(cases[i]);
        loadIntoTrunk(cases[1]);
        stepSeconds(12);  // the taxi leaves; balloons drawn from the seeded sources fly
        EXPECT_EQ(taxi->getState(), TaxiScene::kInteractive);
        std::uint64_t hash = 14695981039346656037ull;
        fold(hash, engine()->getRunningScene());
        return hash;
    }
};

TEST_F(TaxiDeterminismTest, SameSeedAndTouchesGiveTheSameWorld) {
    std::uint64_t first = playAndHash();
    relaunch();
    std::uint64_t second = playAndHash();
    EXPECT_EQ(first, second);
}

}  // namespace
