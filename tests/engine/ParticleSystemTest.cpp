/*
 * Runs particle systems on a stage for set times and checks how many particles live, where they
 * are and how they look. Most expected values follow from the smoke file: 50 particles living 2 s
 * make a rate of 25 a second, and without speed or gravity a particle stays where it was born.
 * Tests with several cases start a new scene for each, so no particle is carried over. The limits
 * test writes its own small files into a temporary folder instead.
 */
#include <gtest/gtest.h>

#include "SceneTestFixture.h"
#include "TempDir.h"
#include "axle/ui/ParticleSystem.h"

using namespace axle;
using axle::testing::SceneTest;
using axle::testing::TempDir;

namespace {

// Particles/smoke.plist: 50 particles living 2 s, no speed, no gravity, free.
class ParticleSystemTest : public SceneTest {
protected:
    // The system is autoreleased and then held by the new scene, so the returned pointer is good
    // while that scene keeps it.
    ParticleSystem* smokeOnStage() {
        ParticleSystem* smoke = ParticleSystem::create("Particles/smoke.plist");
        runScene()->addChild(smoke);
        return smoke;
    }
};

}  // namespace

TEST_F(ParticleSystemTest, ReadsItsFileAndEmitsAtTotalOverLifetime) {
    ParticleSystem* smoke = smokeOnStage();
    EXPECT_EQ(smoke->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 25);
    EXPECT_FLOAT_EQ(smoke->getStartSize(), 32);
    ASSERT_NE(smoke->getTexture(), nullptr);
    EXPECT_EQ(smoke->getTexture()->getPath(), "Particles/smoke.png");  // beside the file
    EXPECT_EQ(smoke->getStartColor().a, 128);

    stepSeconds(1);
    EXPECT_NEAR(static_cast<double>(smoke->getParticleCount()), 25, 1);
    stepSeconds(3);
    // After 4 s the count is level: 25 particles are born and 25 die each second, which keeps 25 *
    // 2 = 50 alive.
    EXPECT_NEAR(static_cast<double>(smoke->getParticleCount()), 50, 1);
}

TEST_F(ParticleSystemTest, StoppingOrZeroRateLetsLiveParticlesFinish) {
    for (bool viaRate : {false, true}) {
        ParticleSystem* smoke = smokeOnStage();
        stepSeconds(1);
        // Taken as the births end, when the oldest particle is about 1 s old and has another
        // second to live.
        std::size_t live = smoke->getParticleCount();
        if (viaRate)
            smoke->setEmissionRate(0);
        else
            smoke->stop();
        stepSeconds(0.5f);
        // The oldest is now about 1.5 s old, so none has died and none was added.
        EXPECT_EQ(smoke->getParticleCount(), live) << viaRate;
        stepSeconds(1.6f);
        // 2.1 s after the last birth even the youngest is past its 2 s.
        EXPECT_EQ(smoke->getParticleCount(), 0u) << viaRate;
        // A rate of 0 pauses the births but leaves the system active; stop() makes it inactive.
        EXPECT_EQ(smoke->isActive(), viaRate);
    }
}

TEST_F(ParticleSystemTest, ResetClearsAndStartsAgain) {
    ParticleSystem* smoke = smokeOnStage();
    stepSeconds(1);
    smoke->stop();
    smoke->reset();
    EXPECT_TRUE(smoke->isActive());
    EXPECT_EQ(smoke->getParticleCount(), 0u);
    stepSeconds(0.5f);
    // 25 a second for half a second is 12.5, counted from an empty system.
    EXPECT_NEAR(static_cast<double>(smoke->getParticleCount()), 12, 1);
}

TEST_F(ParticleSystemTest, FreeParticlesStayPutWhenTheEmitterMovesGroupedOnesFollow) {
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        ParticleSystem* smoke = smokeOnStage();
        smoke->setPositionType(type);
        smoke->setPosition(100, 100);
        stepSeconds(0.5f);
        // Stopped before the move, so no particle is born at the new place and each one must show
        // its birth at x = 100 or the emitter's shift to 300.
        smoke->stop();
        smoke->setPosition(300, 100);
        stepFrames(1);
        std::vector<Vec2> where = smoke->getParticleWorldPositions();
        ASSERT_FALSE(where.empty());
        float expectedX = type == ParticleSystem::PositionType::Free ? 100.f : 300.f;
        for (const Vec2& p : where) EXPECT_FLOAT_EQ(p.x, expectedX);
    }
}

TEST_F(ParticleSystemTest, MissingFileGivesAnInertSystemAndAWarning) {
    ParticleSystem* none = ParticleSystem::create("Particles/none.plist");
    // A file that is not found still gives an object that can be added to a scene and stepped; it
    // just emits nothing.
    ASSERT_NE(none, nullptr);
    runScene()->addChild(none);
    stepSeconds(1);
    EXPECT_EQ(none->getParticleCount(), 0u);
    EXPECT_FALSE(none->isActive());
    EXPECT_TRUE(logged("particle file \"Particles/none.plist\" not found"));
}

TEST_F(ParticleSystemTest, EachParticleMovesFromStartToEndSizeAndColourOverItsLife) {
    // 32 points at half opacity at birth, 8 points and opaque at the end of its 2 s.
    ParticleSystem* smoke = smokeOnStage();
    while (smoke->getParticleCount() == 0) stepFrames(1);
    // Stopping right after the first birth leaves a single particle, whose age is then known from
    // the frames stepped.
    smoke->stop();
    std::vector<ParticleSystem::ParticleLook> looks;
    struct Case {
        int frames;
        float size;
        int alpha;
    };
    // The frames add up: 0, 60 and 114, which is 0, 50 and 95 percent of 120 frames of life. The
    // size goes 32 - 24 * 0.5 = 20 and 32 - 24 * 0.95 = 9.2, the alpha 128 + 127 * 0.5 = 191.5 and
    // 128 + 127 * 0.95 = 248.65.
    for (Case c : {Case{0, 32, 128}, Case{60, 20, 191}, Case{54, 9.2f, 248}}) {
        stepFrames(c.frames);
        smoke->getParticleLooks(looks);
        ASSERT_EQ(looks.size(), 1u) << c.frames;
        EXPECT_NEAR(looks[0].size, c.size, 0.3f) << c.frames;
        EXPECT_NEAR(looks[0].color.a, c.alpha, 2) << c.frames;
        EXPECT_EQ(looks[0].color.r, 255);
    }
}

TEST_F(ParticleSystemTest, CountsAndRatesBeyondTheLimitsAreBroughtToThemWithAWarning) {
    struct Case {
        const char* what;
        std::string entries;
        int total;
        float rate;
        bool warned;
    };
    // When no rate is given it is the count over the lifespan, so 500 particles living 1 s give
    // 500 a second. A count that is not a number becomes 0 without a warning, while a negative one
    // becomes 0 with a warning.
    const Case cases[] = {
        // The default rate follows the limited count over the lifespan of 1 s.
        {"a million particles", "<key>maxParticles</key><integer>1000000</integer>", ParticleSystem::kMaxParticles,
         ParticleSystem::kMaxParticles, true},
        {"the largest integer", "<key>maxParticles</key><integer>2147483647</integer>", ParticleSystem::kMaxParticles,
         ParticleSystem::kMaxParticles, true},
        {"a rate of 1e30", "<key>maxParticles</key><integer>60</integer><key>emissionRate</key><real>1e30</real>", 60,
         ParticleSystem::kMaxEmissionRate, true},
        {"negative", "<key>maxParticles</key><integer>-5</integer>", 0, 0, true},
        {"not a number", "<key>maxParticles</key><real>nan</real>", 0, 0, false},
        {"within the limits", "<key>maxParticles</key><integer>500</integer>", 500, 500, false},
    };
    TempDir dir;
    useResourceRoot(dir.path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same name is rewritten for each case, so the test relies on the file being read anew
        // each time.
        dir.write("p.plist", "<plist><dict><key>particleLifespan</key><real>1</real>" + c.entries + "</dict></plist>");
        // The log keeps the lines of earlier cases, so only those added from here on are searched.
        std::size_t before = logLines().size();
        ParticleSystem* system = ParticleSystem::create("p.plist");
        runScene()->addChild(system);
        EXPECT_EQ(system->getTotalParticles(), c.total);
        EXPECT_FLOAT_EQ(system->getEmissionRate(), c.rate);
        bool warned = false;
        for (std::size_t i = before; i < logLines().size(); ++i)
            warned = warned || logLines()[i].text.find("limited to") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
        stepFrames(3);
        EXPECT_LE(system->getParticleCount(), static_cast<std::size_t>(c.total));
        // Three frames are enough for a birth even at the lowest rate above zero here: 500 a
        // second gives 25 particles in that time.
        EXPECT_EQ(system->getParticleCount() > 0, c.total > 0);
        system->removeFromParent();
    }
}
