// Scene loads with the game's readers registered (the game launched, every level opened
// once): each shipped scene file built with its parse cached (warm) and parsed anew
// (cold); and the frame that opens each level, as the first load of a fresh process.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "GameRun.h"
#include "Levels.h"
#include "SideBySide.h"
#include "axle/base/Ref.h"
#include "axle/core/Node.h"
#include "axle/scene/SceneReader.h"
#include "menu/MenuScene.h"

namespace {

std::vector<std::string> shippedSceneFiles() {
    std::vector<std::string> names;
    std::filesystem::path res = std::filesystem::path(VROOMLY_CONTENT_DIR) / "res";
    if (!std::filesystem::exists(res)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
        if (entry.path().extension() != ".json") continue;
        names.push_back(std::filesystem::relative(entry.path(), res).replace_extension(".csb").string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The game with every level's readers registered.
std::unique_ptr<bench::GameRun> gameWithAllReaders() {
    auto game = std::make_unique<bench::GameRun>();
    game->play("menu.script");
    for (const bench::Level& level : bench::kLevels) {
        MenuScene::openSceneByName(level.scene);
        game->frame();
    }
    return game;
}

void loadScene(benchmark::State& state, const std::string& name, bool cold) {
    auto game = gameWithAllReaders();
    for (auto _ : state) {
        if (cold) axle::SceneReader::clearCache();
        axle::RefPtr<axle::Node> node = axle::SceneReader::createNodeWithFile(name);
        benchmark::DoNotOptimize(node.get());
        node.reset();
        axle::AutoreleasePool::shared().drain();
    }
}

// The first open of the level in a fresh process (files read, parsed and built for the first time).
void openLevelFresh(benchmark::State& state, const std::string& scene) {
    for (auto _ : state) {
        std::vector<double> times;
        for (int run = 0; run < 7; ++run) {
            std::string command = bench::selfPath() + " " + bench::kOpenLevelFlag + " " + scene;
            FILE* child = popen(command.c_str(), "r");
            double micros = -1;
            if (child) {
                // The figure is the last line printed.
                char line[256];
                while (std::fgets(line, sizeof line, child))
                    if (double value; std::sscanf(line, "%lf", &value) == 1) micros = value;
                pclose(child);
            }
            if (micros < 0) {
                state.SkipWithError("the child process gave no figure");
                return;
            }
            times.push_back(micros);
        }
        bench::Percentiles figures = bench::percentiles(times);
        state.counters["open_p50_us"] = figures.p50;
        state.counters["open_max_us"] = *std::max_element(times.begin(), times.end());
    }
}

const bool registered = [] {
    for (const std::string& name : shippedSceneFiles()) {
        benchmark::RegisterBenchmark(("SceneLoad/cold/" + name).c_str(), loadScene, name, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SceneLoad/warm/" + name).c_str(), loadScene, name, false)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const bench::Level& level : bench::kLevels)
        benchmark::RegisterBenchmark((std::string("LevelOpen/fresh/") + level.name).c_str(), openLevelFresh,
                                     std::string(level.scene))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

namespace bench {

int openLevelOnce(const std::string& scene) {
    const Level* level =
        std::find_if(std::begin(kLevels), std::end(kLevels), [&](const Level& row) { return row.scene == scene; });
    if (level == std::end(kLevels)) return 1;
    GameRun game;
    if (!game.play("menu.script")) return 1;
    double micros = timed([&] {
        MenuScene::openSceneByName(scene);
        game.frame();
    });
    if (game.sceneName() != level->opensAs) return 1;
    std::printf("%.1f\n", micros);
    return 0;
}

}  // namespace bench
