// A level left untouched, headless: plays a demo script up to its level's scene, waits there
// the given seconds, then runs the measured seconds of frames, drawing each one off screen, and
// counts the frames in which the draw epoch moved and those whose pixels changed.
//   vroomly-idle-pixels DEMO_SCRIPT [SETTLE_S] [MEASURED_S] [WxH]
// (tools/window-cpu.sh measures the window over the same span.)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "Host.h"
#include "OffscreenCanvas.h"
#include "Renderer.h"
#include "app/GameApplication.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/platform/Random.h"
#include "axle/platform/Settings.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: vroomly-idle-pixels DEMO_SCRIPT [SETTLE_S] [MEASURED_S] [WxH]\n";
        return 2;
    }
    const double settle = argc > 2 ? std::stod(argv[2]) : 15, measured = argc > 3 ? std::stod(argv[3]) : 30;
    int width = 2400, height = 1080;
    if (argc > 4) std::sscanf(argv[4], "%dx%d", &width, &height);
    // The script up to the level's scene (its second wait-scene), then the wait.
    std::ifstream in(argv[1]);
    std::string line, text;
    int scenes = 0;
    while (std::getline(in, line)) {
        text += line + "\n";
        if (line.rfind("wait-scene", 0) == 0 && ++scenes == 2) break;
    }
    text += "wait " + std::to_string(settle) + "\n";
    auto parsed = vroomly::player::Script::parse(text);
    if (parsed.error) return 2;

    axle::log::setEchoToStderr(false);
    axle::Clock::setMode(axle::Clock::Mode::Simulated);
    axle::Random::setSeed(1);
    axle::Settings::getInstance()->setPath("");
    axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
    axle::FileSystem::getInstance()->setSearchPaths({});
    std::string error;
    auto canvas = vroomly::player::OffscreenCanvas::create(width, height, error);
    if (!canvas) return 1;
    vroomly::player::Renderer renderer(canvas->getRenderer(), [](const std::string& path) {
        return axle::FileSystem::getInstance()->fullPathForFilename(path);
    });
    GameApplication app;
    vroomly::player::Host host;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    axle::Engine::getInstance()->getView()->setFrameSize(
        axle::Size(static_cast<float>(width), static_cast<float>(height)));
    vroomly::player::HeadlessRunner::Setup setup;
    setup.width = width;
    setup.height = height;
    vroomly::player::HeadlessRunner runner(host, nullptr, setup);
    if (runner.run(parsed.script) != 0) return 1;

    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<Uint32> shown, pixels(count);
    std::uint64_t drawnEpoch = axle::Node::getDrawEpoch() - 1, frames = 0, moves = 0, changes = 0;
    runner.setFrameObserver([&] {
        ++frames;
        const std::uint64_t epoch = axle::Node::getDrawEpoch();
        renderer.draw(axle::Engine::getInstance()->getRunningScene());
        SDL_RenderReadPixels(canvas->getRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
        if (epoch != drawnEpoch) ++moves;
        if (!shown.empty() && pixels != shown) ++changes;
        drawnEpoch = epoch;
        shown.swap(pixels);
        pixels.resize(count);
    });
    runner.runSeconds(measured);
    runner.setFrameObserver(nullptr);
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    std::cout << (scene ? scene->getName() : "-") << " " << frames << " frames, the epoch moved in " << moves
              << ", pixels changed in " << changes << "\n";
    return 0;
}
