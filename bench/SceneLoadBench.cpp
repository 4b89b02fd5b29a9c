// Scene-load time for every shipped scene file: parse (cold cache) and build (warm cache).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "axle/base/Ref.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/scene/SceneReader.h"

namespace {

std::vector<std::string> shippedSceneFiles() {
    std::vector<std::string> names;
    std::filesystem::path res = std::filesystem::path(VROOMLY_CONTENT_DIR) / "res";
    if (!std::filesystem::exists(res)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
        if (entry.path().extension() != ".json") continue;
        std::string relative = std::filesystem::relative(entry.path(), res).replace_extension(".csb").string();
        names.push_back(relative);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void prepareFiles() {
    axle::log::setEchoToStderr(false);
    auto* files = axle::FileSystem::getInstance();
    files->setResourceRoot(VROOMLY_CONTENT_DIR);
    files->setSearchPaths({"res", "res/FireScene"});
}

void loadScene(benchmark::State& state, const std::string& name, bool cold) {
    prepareFiles();
    for (auto _ : state) {
        if (cold) axle::SceneReader::clearCache();
        axle::RefPtr<axle::Node> node = axle::SceneReader::createNodeWithFile(name);
        benchmark::DoNotOptimize(node.get());
        if (node) node->cleanup();
        node.reset();
        axle::AutoreleasePool::shared().drain();
    }
}

const bool registered = [] {
    for (const std::string& name : shippedSceneFiles()) {
        benchmark::RegisterBenchmark(("SceneLoad/cold/" + name).c_str(), loadScene, name, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SceneLoad/warm/" + name).c_str(), loadScene, name, false)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
