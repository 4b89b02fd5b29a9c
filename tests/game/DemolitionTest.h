#pragma once
// The demolition level on the shipped content, with the readers start-up registers. A tap
// anywhere drives the digger; places are in world points on the screen the test picks.

#include <string>

#include "ShippedContentTest.h"
#include "axle/base/Geometry.h"

class DemolitionScene;

namespace vroomly::testing {

class DemolitionTest : public ShippedContentTest {
protected:
    // A tap on the open sky, clear of the overlay's buttons.
    static constexpr axle::Vec2 kSky{400, 400};
    // Frames from one accepted tap to the next one that is accepted (3 s).
    static constexpr int kBusyFrames = 180;

    void SetUp() override;

    // Runs a fresh level; it enters at once.
    DemolitionScene* startLevel();
    DemolitionScene* level() const;
    // Reads the level from tests/fixtures/game/Demolition instead of the shipped file.
    void useFixtureLevel();

    // What the level's tap handler answers to a finger coming down on the sky (whether it
    // claims the touch), asked directly; the dispatcher's taps cannot tell.
    bool touchBegins();
    int litStars() const;
    // Times the sound file was started since the test began.
    int plays(const std::string& file) const;
};

}  // namespace vroomly::testing
