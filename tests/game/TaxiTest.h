#pragma once
// The taxi level on the shipped content, with the readers start-up registers, and a
// finger that can drag suitcases about. Places are in world points; the taxi parks pinned to
// the right edge, so its places follow the screen's width.

#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "axle/base/Geometry.h"

class Suitcase;
class TaxiScene;

namespace vroomly::testing {

class TaxiTest : public ShippedContentTest {
protected:
    // The parked taxi's place: its right end this far from the screen's right edge.
    static constexpr float kTaxiRightMargin = 30;
    static constexpr float kTaxiWidth = 360;
    // Suitcases are carried this high, clear of anything on the roof.
    static constexpr float kCarryHeight = 440;
    // The top of the ground edge and of the taxi's cabin roof.
    static constexpr float kGround = 88.5f;
    static constexpr float kRoof = 87 + 134;
    // Time from the start to the trunk being open (plane 3 s, taxi 3 s, lid 40 frames).
    static constexpr int kIntroFrames = 180 + 180 + 40;

    void SetUp() override;

    // Runs a fresh level; the intro starts.
    TaxiScene* startLevel();
    // startLevel, then frames until the trunk is open (the level takes touches).
    TaxiScene* startLevelWithTrunkOpen();
    TaxiScene* level() const;

    // Where the taxi parks (its left end), pinned to the right edge.
    float parkedTaxiX() const;
    // Where the taxi's trunk opening is, and a spot above the middle of its roof, as it stands.
    axle::Vec2 trunk() const;
    axle::Vec2 aboveRoof() const;

    // The suitcases in file order.
    std::vector<Suitcase*> suitcases() const;

    // Lifts the suitcase over the taxi and lowers it into the trunk.
    void loadIntoTrunk(Suitcase* suitcase);

    // The lowest point of the suitcase's box in world points: where it stands.
    static float bottomOf(const Suitcase* suitcase);
};

}  // namespace vroomly::testing
