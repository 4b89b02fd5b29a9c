// Every frame of every bundled demo, drawn off screen: a frame whose pixels changed must have
// moved the draw epoch (else the window would show a stale picture), and the epoch moves in at
// most a few more frames than those whose pixels change (else the window draws for nothing).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "Host.h"
#include "OffscreenCanvas.h"
#include "Renderer.h"
#include "app/GameApplication.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/platform/Random.h"
#include "axle/platform/Settings.h"
#include "menu/MenuScene.h"

namespace {

using vroomly::player::HeadlessRunner;
using vroomly::player::OffscreenCanvas;
using vroomly::player::Renderer;

// Small enough for the suite, large enough that a moving picture moves pixels.
constexpr int kWidth = 568, kHeight = 320;

// Each observed frame lands in at most one of two branches: moved frames count in epochMoves and,
// if their pixels differ too, in pixelChanges; frames that did not move but differ count in stale.
// Pixel changes in all are therefore pixelChanges plus stale.
struct Tally {
    std::uint64_t frames = 0, epochMoves = 0, pixelChanges = 0, stale = 0;
    std::string firstStale;
};

class DrawGuardTest : public ::testing::TestWithParam<const char*> {
protected:
    // The simulated clock and fixed seed keep a run from depending on real time or on chance, so
    // frame counts can be compared between runs.
    void SetUp() override {
        axle::log::setEchoToStderr(false);
        axle::Clock::setMode(axle::Clock::Mode::Simulated);
        axle::Random::setSeed(1);
        axle::Settings::getInstance()->setPath("");
        axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
        axle::FileSystem::getInstance()->setSearchPaths({});
    }
    // These outlive a single test, so without the reset one demo's state would leak into the next.
    void TearDown() override {
        axle::Engine::reset();
        axle::AudioEngine::reset();
        MenuScene::_sceneNames.clear();
    }
};

// Rows are packed without padding: 568 pixels of 4 bytes make a pitch of 2272, matching the
// vector's layout.
std::vector<Uint32> pixelsOf(SDL_Renderer* sdl) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
    return pixels;
}

TEST_P(DrawGuardTest, EveryPixelChangeMovesTheEpochAndFewMovesChangeNoPixel) {
    std::ifstream in(std::string(VROOMLY_CONTENT_DIR) + "/demo/" + GetParam());
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = vroomly::player::Script::parse(text.str());
    ASSERT_FALSE(parsed.error);

    std::string error;
    std::unique_ptr<OffscreenCanvas> canvas = OffscreenCanvas::create(kWidth, kHeight, error);
    ASSERT_TRUE(canvas) << error;
    auto resolve = [](const std::string& path) { return axle::FileSystem::getInstance()->fullPathForFilename(path); };
    // Declared after the canvas so that it is destroyed first, since it draws through the canvas's
    // SDL renderer.
    Renderer renderer(canvas->getRenderer(), resolve);

    GameApplication app;
    vroomly::player::Host host;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    axle::Engine::getInstance()->getView()->setFrameSize(axle::Size(kWidth, kHeight));
    HeadlessRunner::Setup setup;
    setup.width = kWidth;
    setup.height = kHeight;
    HeadlessRunner runner(host, nullptr, setup);

    Tally tally;
    // Empty at first, so the first frame's pixels always count as changed.
    std::vector<Uint32> shown;
    std::uint64_t drawnEpoch = 0;
    const axle::Scene* drawnScene = nullptr;
    runner.setFrameObserver([&] {
        ++tally.frames;
        axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
        const std::uint64_t epoch = axle::Node::getDrawEpoch();
        // Another running scene counts as a move even when the epoch stands still.
        const bool moved = epoch != drawnEpoch || scene != drawnScene;
        // Drawn even when nothing moved, unlike in the window: only so can a change the epoch
        // missed be seen.
        renderer.draw(scene);
        std::vector<Uint32> pixels = pixelsOf(canvas->getRenderer());
        const bool changed = pixels != shown;
        if (moved) {
            ++tally.epochMoves;
            tally.pixelChanges += changed;
            // Read again after drawing, so that moves made by the drawing itself are not charged
            // to the next frame: 10 before and 12 after stores 12.
            drawnEpoch = axle::Node::getDrawEpoch();
            drawnScene = scene;
        } else if (changed) {
            if (!tally.stale++)
                tally.firstStale = "frame " + std::to_string(tally.frames) + " in " + (scene ? scene->getName() : "");
        }
        // Kept for every frame, so each is compared with the one just before it and a lasting
        // stale change counts once.
        shown = std::move(pixels);
    });
    ASSERT_EQ(runner.run(parsed.script), 0);
    // The observer refers to locals declared after the runner, which are destroyed before it.
    runner.setFrameObserver(nullptr);

    RecordProperty("frames", static_cast<int>(tally.frames));
    RecordProperty("epochMoves", static_cast<int>(tally.epochMoves));
    RecordProperty("pixelChanges", static_cast<int>(tally.pixelChanges));
    std::cout << GetParam() << ": " << tally.frames << " frames, the epoch moved in " << tally.epochMoves
              << ", pixels changed in " << tally.pixelChanges << "\n";
    EXPECT_EQ(tally.stale, 0u) << "pixels changed with the epoch still, first at " << tally.firstStale;
    // 100 changed frames allow 125 moves; the 5 gives room to a demo that hardly changes.
    EXPECT_LE(static_cast<double>(tally.epochMoves), 1.2 * static_cast<double>(tally.pixelChanges) + 5);
}

INSTANTIATE_TEST_SUITE_P(Demos, DrawGuardTest,
                         ::testing::Values("taxi.script", "fire.script", "demolition.script", "icecream.script",
                                           "jam.script", "construction.script", "christmas.script"),
                         [](const auto& row) {
                             // GoogleTest allows no dot in a test name, so "taxi.script" becomes
                             // "taxi"; the part before the dot must be unique in the list.
                             std::string name = row.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
