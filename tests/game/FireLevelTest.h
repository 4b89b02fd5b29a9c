#pragma once
// The fire level on the shipped content, with the readers start-up registers, a finger to
// hold down anywhere, and what a child hears: which sounds play right now.

#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "axle/base/Geometry.h"

class Fire;
class FireScene;

namespace vroomly::testing {

class FireLevelTest : public ShippedContentTest {
protected:
    // Five seconds of spraying at 60 frames a second put a fire out.
    static constexpr int kFramesPerFire = 5 * 60;
    static constexpr int kDriveFrames = 3 * 60;
    // A spot on the road, clear of the overlay's buttons and of every fire.
    static constexpr axle::Vec2 kAnywhere{200, 40};

    static constexpr const char* kEngineSound = "FireScene/fireCar.wav";
    static constexpr const char* kWaterSound = "FireScene/extinguisher.wav";
    static constexpr const char* kCrackle = "FireScene/fire.wav";

    void SetUp() override;

    // Runs a fresh level.
    FireScene* startLevel();
    FireScene* level() const;
    // Every fire of the world's places, in the order the level puts them out.
    std::vector<Fire*> firesInOrder() const;

    void press(axle::Vec2 at = kAnywhere) { touchDown(at); }
    void lift(axle::Vec2 at = kAnywhere) { touchUp(at); }

    // Effects of that file playing now (started and neither stopped nor ended).
    int playing(const std::string& file) const;
    // Times the file was started since the test began.
    int plays(const std::string& file) const;
    int litStars() const;
};

}  // namespace vroomly::testing
